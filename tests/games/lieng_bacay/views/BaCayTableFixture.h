/*
 * Runs a whole Ba Cay table without a display, from server message to seat, card and button. Send
 * and SendByte deliver a message and then settle, so a test can check the view straight after
 * them. Presses go the other way: they click a visible control, and the request it causes is read
 * back from the recorded ones. Animations longer than the settling need an explicit Advance in the
 * test.
 */
#pragma once

// The real table with Ba Cay registered, headless: the Ba Cay game logic is
// fed fake server events, requests land in a recording socket, and the test
// presses the table's controls by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "domain/gametype/GameType.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"
#include "games/lieng_bacay/views/BaCayCardOnHand.h"
#include "games/lieng_bacay/views/BaCayGameplayPlaymate.h"
#include "games/lieng_bacay/views/BaCayModule.h"
#include "network/model/DataGameConfig.h"
#include "support/table/GameTableFixture.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {

namespace bacay = ::v2::game::message::protobuf::ingame::bacay;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string BaCayText(const CardList& cards) { return CardText(cards); }

class BaCayTableTest : public GameTableFixture<BaCay::BaCayGameplay, BaCay::BaCayCardOnHand, BaCay::BaCayGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kStake = 1000;
  static constexpr std::int64_t kGold = 100000;

  GameTableRoom Room() const override { return {kRoom, GameType::BACAY.getIntValue(), kMe, "p0"}; }
  void RegisterGame() override { BaCay::RegisterBaCay(); }
  // The observer is a shared instance that outlives the test, so its cards are emptied too and
  // cannot leak into the next table.
  void EndGame() override {
    BaCay::BaCayGameObserver::Instance().EndGame();
    BaCay::BaCayGameObserver::Instance().cards.clear();
  }
  void AddArt(Engine::Engine& art) override {
    // These are the phase banners that the tests read back through TurnSprite. An art set without
    // the atlas is left alone.
    if (Engine::SpriteAtlas* badges = art.Atlases().Get("badges"))
      for (const char* name : {"text_datcuoc", "text_thichuong", "text_nambai", "text_ketthucvan"})
        badges->AddSprite(name, {200, 56});
  }
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = std::string(GameType::BACAY.getGameName());
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    table.gameConfig->bacayConfig = std::make_shared<Core::Model::BacayConfig>();
    // The three phase lengths are set here so that the clocks do not depend on a downloaded
    // config.
    table.gameConfig->bacayConfig->selectChuongSeconds = 3;
    table.gameConfig->bacayConfig->dealToFinishSeconds = 10;
    table.gameConfig->bacayConfig->finishToRestartSeconds = 6;
  }

  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    Deliver<T>(cmd, text);
    Settle();
  }
  // For commands whose payload is one bare byte instead of a protobuf message, such as a seat or a
  // number of seconds.
  void SendByte(const std::string& cmd, std::uint8_t value) {
    Realtime::KvObject payload;
    payload.PutByte("", value);
    DeliverRaw(cmd, std::move(payload));
    Settle();
  }
  void Settle() {
    // Events are run out first, then two short frames let the view act on them.
    RunOutEvents(50);
    Step(2, 0.02);
  }
  static std::string Player(int s) { return PlayerText(s, kGold); }
  static std::string Seats(std::initializer_list<int> seats) { return SeatsText(seats, kGold); }
  // A waiting table of these seats (own seat 0), the banker at `banker`.
  void Waiting(std::initializer_list<int> seats, int banker = -1) {
    // The default banker -1 names no seat.
    Send<bacay::PB_Bacay_RoomState>("30", "state: 1 roomData { roomStakes: " + std::to_string(kStake) +
                                              " } chuongPosition: " + std::to_string(banker) + " " + Seats(seats));
  }
  // The seconds travel as one byte, so values above 255 would wrap.
  void StartBet(int seconds = 10) { SendByte("3b", static_cast<std::uint8_t>(seconds)); }

  Table::GroupUser* Seat(int position) const { return view->GetPlayerInGameWithPosition(position); }
  Table::PlayerView* SeatView(int position) const {
    Table::GroupUser* seat = Seat(position);
    // An empty seat gives null here, which a test must not dereference.
    return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  }
  BaCay::CanvasBayCayGame& Canvas2() const { return *hand->canvasContains; }
  void Press(Engine::Node* node) {
    // A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
    // recorded.
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->Name();
    Click(node);
    Step(2, 0.02);
  }
  void PressAction() { Press(hand->button.Get()); }
  const Realtime::ExtensionRequest* LastRequest() const { return LastSentRequest(); }
  long SentCount(const std::string& cmd) const { return CountSent(cmd); }
};

}  // namespace Orvane::Testing
