#pragma once

// The real table with Sam registered, headless: the Sam game logic is fed
// fake server events, requests land in a recording socket, and the test
// presses the hand's buttons and taps its cards by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/GameModules.h"
#include "core/shell/AppScenes.h"
#include "domain/gametype/GameType.h"
#include "engine/controls/Text.h"
#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"
#include "games/tienlen_sam/views/SamModule.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"

namespace Orvane::Testing {

namespace sam = ::v2::game::message::protobuf::ingame::sam;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string SamCardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class SamTableTest : public TableTest {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;
  static constexpr int kAnnounceSeconds = 15;

  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  void SetUp() override {
    TableTest::SetUp();
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(GameType::SAM.getIntValue());
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    TLDL::RegisterTienLen();
    Sam::RegisterSam();
    services.mainUser = std::make_shared<Core::Model::UserInfo>();
    services.mainUser->id = kMe;
    services.mainUser->userName = "me";
    services.gameName = std::string(GameType::SAM.getGameName());
    services.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    services.gameConfig->samConfig = std::make_shared<Core::Model::SamConfig>();
    services.gameConfig->samConfig->announceSamSeconds = kAnnounceSeconds;
    logic = std::make_shared<Sam::SamGameplay>();
    services.gameLogic = logic.get();
    logic->EnterGameplay();
    view = Table::BuildGameplayTable(*Canvas());
    ASSERT_NE(view, nullptr);
    Advance(0.3);
    hand = view->cardOnHand->ScriptHandGame->GetComponent<Sam::SamCardOnHand>();
    ASSERT_NE(hand, nullptr);
    table = view->scriptHandler->GetComponent<Sam::SamGameplayPlaymate>();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    Sam::SamGameObserver::Instance().EndGame();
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
    Step();
  }
  static std::string Seats(std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats)
      text += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) + " username: 'p" +
              std::to_string(s) + "' gold: 5000 } ";
    return text;
  }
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
    FrameStepper step(*engine, 0.02);
    step.Until([&] { return logic->QueuedEventCount() == 0; }, 50);
    Advance(1.5, 0.02);
  }
  Engine::Node* CardNode(const Card* card) const {
    Table::CardSelect* select = hand->FindCard(card);
    return select != nullptr ? &select->GetNode() : nullptr;
  }
  void Tap(const Card* card) {
    Engine::Node* node = CardNode(card);
    ASSERT_NE(node, nullptr) << card->getCardstring();
    const Engine::Rect r = node->LocalRect();
    engine->GetInput().InjectClick(node->LocalToWorld({r.x + r.width * 0.2f, r.y + r.height * 0.5f}));
    Step();
    Advance(0.5, 0.02);
  }
  Engine::Node* Button(const char* name) const { return hand->canvasContains->canvasButtonGame->Find(name); }
  void Press(const char* name) {
    Engine::Node* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    Click(button);
  }
  std::string Caption(const char* name) const;
  std::vector<std::string> Sent() const { return socket->Commands(); }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::shared_ptr<Sam::SamGameplay> logic;
  Table::GameplayView* view = nullptr;
  Sam::SamCardOnHand* hand = nullptr;
  Sam::SamGameplayPlaymate* table = nullptr;
};

}  // namespace Orvane::Testing
