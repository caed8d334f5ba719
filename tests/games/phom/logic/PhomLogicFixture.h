#pragma once

// A Phom game logic with a joined room, a recording socket, the own user on
// seat 0 and the Phom timings, fed with fake server events; every view event
// it releases is kept.

#include "game/ingame/phom.pb.h"
#include "games/phom/logic/PhomGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace phompb = ::v2::game::message::protobuf::ingame::phom;

class PhomLogicTest : public GameLogicTest<Phom::PhomGameplay, /*room*/ 9, /*game type*/ 1, OwnUserConfigServices> {
 public:  // the case tables drive the fixture from lambdas
  // Turn lengths: draw 15, discard 20, lay down 25, lay off 30.
  static constexpr int kPick = 15, kThrow = 20, kReveal = 25, kSend = 30;

  void SetUp() override {
    services.config->phomConfig = std::make_shared<Core::Model::PhomConfig>();
    services.config->phomConfig->pickOrTakeTurnSeconds = kPick;
    services.config->phomConfig->throwTurnSeconds = kThrow;
    services.config->phomConfig->revealPhomTurnSeconds = kReveal;
    services.config->phomConfig->sendCardSeconds = kSend;
    GameLogicTest::SetUp();
  }

  // Four seats (own seat 0), waiting.
  void SeatFour() { Send<ingame::PBRestartGame>("1l", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own ten cards dealt, the own seat to discard first.
  void Deal(const CardList& mine = TenCards(), int first = 0) {
    SeatFour();
    Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(mine) + "' firstPosition: " + std::to_string(first));
  }

  // Two melds (7s three of a kind; 3-4-5 of spades) and four loose cards.
  static CardList TenCards() {
    return {&Card::SPADES_7, &Card::CLUBS_7,  &Card::HEARTS_7,  &Card::SPADES_3,  &Card::SPADES_4,
            &Card::SPADES_5, &Card::CLUBS_9,  &Card::DIAMONDS_J, &Card::HEARTS_K, &Card::CLUBS_A};
  }
};

}  // namespace Orvane::Testing
