#pragma once

// A Tien Len game logic with a joined room, a recording socket and the own
// user, fed with fake server events; every view event it releases is kept.

#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;

class TLDLLogicTest : public GameLogicTest<TLDL::TLDLGameplay, /*room*/ 7, /*game type*/ 5> {
 protected:
  // A table of four seats (own seat 0), waiting.
  void SeatFour() { Send<ingame::PBRestartGame>("2", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own 13 cards dealt, seat `first` to play.
  void Deal(const CardList& cards, int first = 0) {
    SeatFour();
    Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(cards) + "' nextPosition: " + std::to_string(first));
  }

  static CardList ThirteenCards() {
    return {&Card::HEARTS_2,  &Card::SPADES_3, &Card::CLUBS_3,  &Card::SPADES_4, &Card::CLUBS_4,
            &Card::SPADES_5,  &Card::CLUBS_5,  &Card::SPADES_6, &Card::CLUBS_6,  &Card::SPADES_9,
            &Card::DIAMONDS_J, &Card::HEARTS_Q, &Card::CLUBS_K};
  }
};

}  // namespace Orvane::Testing
