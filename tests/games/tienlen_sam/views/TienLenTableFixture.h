#pragma once

// The real table with Tien Len registered, headless: the game logic is fed
// fake server events, requests land in a recording socket, and the test
// presses the hand's buttons and taps its cards by name through injected
// input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shell/AppScenes.h"
#include "core/app/GameModules.h"
#include "engine/controls/Image.h"
#include "table/hand/CardDraggable.h"
#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/zone.pb.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"

namespace Orvane::Testing {

namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string CardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class TienLenTableTest : public TableTest {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;

  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  void SetUp() override {
    TableTest::SetUp();
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(2);
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    TLDL::RegisterTienLen();
    services.mainUser = std::make_shared<Core::Model::UserInfo>();
    services.mainUser->id = kMe;
    services.mainUser->userName = "me";
    logic = std::make_shared<TLDL::TLDLGameplay>();
    services.gameLogic = logic.get();
    logic->EnterGameplay();
    view = Table::BuildGameplayTable(*Canvas());
    ASSERT_NE(view, nullptr);
    Advance(0.3);  // the hand script, the controller, then the hub's start
    hand = view->cardOnHand->ScriptHandGame->GetComponent<TLDL::TLCardOnHand>();
    ASSERT_NE(hand, nullptr);
    table = view->scriptHandler->GetComponent<TLDL::TLDLGameplayPlaymate>();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    TLDL::TLDLGameObserver::Instance().EndGame();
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
    FrameStepper step(*engine, 0.02);
    step.Until([&] { return logic->QueuedEventCount() == 0; }, 50);
    Advance(1.5, 0.02);
  }

  Engine::Node* CardNode(const Card* card) const {
    Table::CardSelect* select = hand->FindCard(card);
    return select != nullptr ? &select->GetNode() : nullptr;
  }
  // A tap on the card's left part, which the next card never covers.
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
  std::vector<std::string> Sent() const { return socket->Commands(); }
  std::string LastCards() const {
    for (auto it = socket->requests.rbegin(); it != socket->requests.rend(); ++it)
      if (const auto* ext = std::get_if<Realtime::ExtensionRequest>(&*it); ext && ext->cmd == "tc")
        return ext->params.GetText("c").ValueOr("");
    return "";
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::shared_ptr<TLDL::TLDLGameplay> logic;
  Table::GameplayView* view = nullptr;
  TLDL::TLCardOnHand* hand = nullptr;
  TLDL::TLDLGameplayPlaymate* table = nullptr;
};

}  // namespace Orvane::Testing
