#pragma once

// A Sam game logic with a joined room, a recording socket and the own user
// (seat 0, id 100), fed with fake server events; every view event it
// releases is kept.

#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace sam = ::v2::game::message::protobuf::ingame::sam;

class SamLogicTest : public GameLogicTest<Sam::SamGameplay, /*room*/ 7, /*game type*/ 4> {
 protected:
  void SeatFour() { Send<ingame::PBRestartGame>("2h", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own ten cards dealt: the announcement phase runs.
  void Deal() {
    SeatFour();
    Send<sam::PB_Sam_DealCards>("2a", "cards: '" + CardText(TenCards()) + "'");
  }
  // Dealt, and the phase over with `first` to lead.
  void DealAndLead(int first) {
    Deal();
    Send<sam::PB_Sam_FirstPlayer>("2c", "firstPosition: " + std::to_string(first));
  }

  static CardList TenCards() {
    return {&Card::HEARTS_2, &Card::SPADES_3, &Card::CLUBS_3, &Card::SPADES_4, &Card::CLUBS_4,
            &Card::SPADES_5, &Card::CLUBS_5,  &Card::SPADES_9, &Card::HEARTS_Q, &Card::CLUBS_K};
  }
};

}  // namespace Orvane::Testing
