#pragma once

// The real table with Ba Cay registered, headless: the Ba Cay game logic is
// fed fake server events, requests land in a recording socket, and the test
// presses the table's controls by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/app/GameModules.h"
#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "core/shell/AppScenes.h"
#include "domain/cards/CharCardEncryptor.h"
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
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {

namespace bacay = ::v2::game::message::protobuf::ingame::bacay;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string BaCayText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class BaCayTableTest : public TableTest {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat
  static constexpr std::int32_t kStake = 1000;
  static constexpr std::int64_t kGold = 100000;

  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  void SetUp() override {
    TableTest::SetUp();
    if (Engine::SpriteAtlas* badges = engine->Atlases().Get("badges"))
      for (const char* name : {"text_datcuoc", "text_thichuong", "text_nambai", "text_ketthucvan"})
        badges->AddSprite(name, {200, 56});
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(GameType::BACAY.getIntValue());
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    BaCay::RegisterBaCay();
    services.mainUser = std::make_shared<Core::Model::UserInfo>();
    services.mainUser->id = kMe;
    services.mainUser->userName = "p0";
    services.gameName = std::string(GameType::BACAY.getGameName());
    services.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    services.gameConfig->bacayConfig = std::make_shared<Core::Model::BacayConfig>();
    services.gameConfig->bacayConfig->selectChuongSeconds = 3;
    services.gameConfig->bacayConfig->dealToFinishSeconds = 10;
    services.gameConfig->bacayConfig->finishToRestartSeconds = 6;
    logic = std::make_shared<BaCay::BaCayGameplay>();
    services.gameLogic = logic.get();
    logic->EnterGameplay();
    view = Table::BuildGameplayTable(*Canvas());
    ASSERT_NE(view, nullptr);
    Advance(0.3);
    hand = view->cardOnHand->ScriptHandGame->GetComponent<BaCay::BaCayCardOnHand>();
    ASSERT_NE(hand, nullptr);
    table = view->scriptHandler->GetComponent<BaCay::BaCayGameplayPlaymate>();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    BaCay::BaCayGameObserver::Instance().EndGame();
    BaCay::BaCayGameObserver::Instance().cards.clear();
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    Core::GameModules::Clear();
    TableTest::TearDown();
    Core::ResetApplicationState();
  }

  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    auto response = ServerEvent(cmd, FromText<T>(text));
    logic->ProcessEvents(response.Type(), response);
    Settle();
  }
  void SendByte(const std::string& cmd, std::uint8_t value) {
    Realtime::KvObject payload;
    payload.PutByte("", value);
    auto response = ServerEventRaw(cmd, std::move(payload));
    logic->ProcessEvents(response.Type(), response);
    Settle();
  }
  void Settle() {
    FrameStepper step(*engine, 0.02);
    step.Until([&] { return logic->QueuedEventCount() == 0; }, 50);
    Step(2, 0.02);
  }
  static std::string Player(int s) {
    return "position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) + " username: 'p" +
           std::to_string(s) + "' gold: " + std::to_string(kGold);
  }
  static std::string Seats(std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats) text += "positions { " + Player(s) + " } ";
    return text;
  }
  // A waiting table of these seats (own seat 0), the banker at `banker`.
  void Waiting(std::initializer_list<int> seats, int banker = -1) {
    Send<bacay::PB_Bacay_RoomState>("30", "state: 1 roomData { roomStakes: " + std::to_string(kStake) +
                                              " } chuongPosition: " + std::to_string(banker) + " " + Seats(seats));
  }
  void StartBet(int seconds = 10) { SendByte("3b", static_cast<std::uint8_t>(seconds)); }

  Table::GroupUser* Seat(int position) const { return view->GetPlayerInGameWithPosition(position); }
  Table::PlayerView* SeatView(int position) const {
    Table::GroupUser* seat = Seat(position);
    return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  }
  BaCay::CanvasBayCayGame& Canvas2() const { return *hand->canvasContains; }
  void Press(Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->Name();
    Click(node);
    Step(2, 0.02);
  }
  void PressAction() { Press(hand->button.Get()); }
  const Realtime::ExtensionRequest* LastRequest() const {
    for (auto it = socket->requests.rbegin(); it != socket->requests.rend(); ++it)
      if (auto* r = std::get_if<Realtime::ExtensionRequest>(&*it)) return r;
    return nullptr;
  }
  std::vector<std::string> Sent() const { return socket->Commands(); }
  long SentCount(const std::string& cmd) const {
    const auto sent = Sent();
    return std::count(sent.begin(), sent.end(), cmd);
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::shared_ptr<BaCay::BaCayGameplay> logic;
  Table::GameplayView* view = nullptr;
  BaCay::BaCayCardOnHand* hand = nullptr;
  BaCay::BaCayGameplayPlaymate* table = nullptr;
};

}  // namespace Orvane::Testing
