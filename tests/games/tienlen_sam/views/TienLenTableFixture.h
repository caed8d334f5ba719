#pragma once

// The real table with Tien Len registered, headless: the game logic is fed
// fake server events, requests land in a recording socket, and the test
// presses the hand's buttons and taps its cards by name through injected
// input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/controls/Image.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/zone.pb.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "support/table/GameTableFixture.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"

namespace Orvane::Testing {

namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

class TienLenTableTest : public GameTableFixture<TLDL::TLDLGameplay, TLDL::TLCardOnHand, TLDL::TLDLGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 9;

  GameTableRoom Room() const override { return {kRoom, 2, kMe, "me"}; }
  void RegisterGame() override { TLDL::RegisterTienLen(); }
  void EndGame() override { TLDL::TLDLGameObserver::Instance().EndGame(); }

  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    Deliver<T>(cmd, text);
    Step();
  }
  static std::string Seats(std::initializer_list<int> seats) { return SeatsText(seats, 5000); }
  // Four seats (own seat 0), the own cards dealt, `first` to play; the deal animation run out.
  void Deal(const CardList& cards, int first) {
    Send<ingame::PBRestartGame>("2", Seats({0, 1, 2, 3}));
    Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(cards) + "' nextPosition: " + std::to_string(first));
    Settle();
  }
  void Play(int seat, const CardList& cards, int next, bool newRound = false, const std::string& extra = "") {
    Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText(cards) + "' throwPosition: " + std::to_string(seat) +
                                             " nextPosition: " + std::to_string(next) + (newRound ? " newRound: true " : " ") + extra);
    Settle();
  }
  void Pass(int seat, int next, bool newRound = false) {
    Send<tlmn::PB_TLMN_GiveUp>("0g", "giveUpPosition: " + std::to_string(seat) + " nextPosition: " + std::to_string(next) +
                                         (newRound ? " newRound: true" : ""));
    Settle();
  }
  // Lets the queued events and the animations run out.
  void Settle() {
    RunOutEvents(50);
    Advance(1.5, 0.02);
  }

  void Press(const char* name) { ClickButton(name); }
  std::string LastCards() const {
    const Realtime::ExtensionRequest* request = LastSentRequest("tc");
    return request != nullptr ? request->params.GetText("c").ValueOr("") : "";
  }
};

}  // namespace Orvane::Testing
