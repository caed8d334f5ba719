#pragma once

// The real table with Sam registered, headless: the Sam game logic is fed
// fake server events, requests land in a recording socket, and the test
// presses the hand's buttons and taps its cards by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "domain/gametype/GameType.h"
#include "engine/controls/Text.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"
#include "games/tienlen_sam/views/SamModule.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "support/table/GameTableFixture.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"

namespace Orvane::Testing {

namespace sam = ::v2::game::message::protobuf::ingame::sam;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string SamCardText(const CardList& cards) { return CardText(cards); }

class SamTableTest : public GameTableFixture<Sam::SamGameplay, Sam::SamCardOnHand, Sam::SamGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr int kAnnounceSeconds = 15;

  GameTableRoom Room() const override { return {kRoom, GameType::SAM.getIntValue(), kMe, "me"}; }
  // Sam's module is Tien Len's with its own rules, so both register.
  void RegisterGame() override {
    TLDL::RegisterTienLen();
    Sam::RegisterSam();
  }
  void EndGame() override { Sam::SamGameObserver::Instance().EndGame(); }
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = std::string(GameType::SAM.getGameName());
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    table.gameConfig->samConfig = std::make_shared<Core::Model::SamConfig>();
    table.gameConfig->samConfig->announceSamSeconds = kAnnounceSeconds;
  }

  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    Deliver<T>(cmd, text);
    Step();
  }
  static std::string Seats(std::initializer_list<int> seats) { return SeatsText(seats, 5000); }
  // Four seats (own seat 0), the own ten cards dealt; the deal animation run out.
  void Deal(const CardList& cards) {
    Send<ingame::PBRestartGame>("2h", Seats({0, 1, 2, 3}));
    Send<sam::PB_Sam_DealCards>("2a", "cards: '" + SamCardText(cards) + "'");
    Settle();
  }
  void Lead(int seat) {
    Send<sam::PB_Sam_FirstPlayer>("2c", "firstPosition: " + std::to_string(seat));
    Settle();
  }
  void Play(int seat, const CardList& cards, int next, const std::string& extra = "") {
    Send<sam::PB_Sam_ThrowCards>("2f", "throwCards: '" + SamCardText(cards) + "' throwPosition: " + std::to_string(seat) +
                                           " nextPosition: " + std::to_string(next) + " " + extra);
    Settle();
  }
  void Settle() {
    RunOutEvents(50);
    Advance(1.5, 0.02);
  }
  void Press(const char* name) { ClickButton(name); }
  std::string Caption(const char* name) const;
};

}  // namespace Orvane::Testing
