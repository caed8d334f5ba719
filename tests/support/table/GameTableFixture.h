#pragma once

// A game's real table, headless: the room joined, the game registered, its
// game logic fed fake server events, the table scene built and stepped over a
// manual clock; requests land in a recording socket.
//
// A game's fixture names its types and answers the hooks:
//
//   class SamTableTest : public GameTableFixture<Sam::SamGameplay, Sam::SamCardOnHand, Sam::SamGameplayPlaymate> {
//     GameTableRoom Room() const override { return {9, GameType::SAM.getIntValue(), kMe, "me"}; }
//     void RegisterGame() override { Sam::RegisterSam(); }
//     void EndGame() override { Sam::SamGameObserver::Instance().EndGame(); }
//   };
//
// Header only; the test target links what its game's table needs. Include as
// "support/table/GameTableFixture.h" (with tests/core on the include path).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/app/GameModules.h"
#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "core/shell/AppScenes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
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

// The cards as the server writes them: one character a card.
inline std::string CardText(const Core::Model::CardList& cards) {
  std::string text;
  for (const Core::Model::Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

// The room the table joins and who the own user is.
struct GameTableRoom {
  std::int32_t room = 0;
  std::int32_t gameType = 0;
  std::int32_t ownUserId = 0;
  std::string ownName;
};

template <class Logic, class Hand, class Playmate>
class GameTableFixture : public TableTest {
 protected:
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  // What differs from game to game.
  virtual GameTableRoom Room() const = 0;
  virtual void RegisterGame() = 0;
  // The game's singleton observer, reset between tests.
  virtual void EndGame() = 0;
  // Sprites the headless art lacks, added before anything is built.
  virtual void AddArt(Engine::Engine&) {}
  // The game's name, code and configuration in the table services.
  virtual void ConfigureServices(FakeTableServices&) {}

  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  void SetUp() override {
    TableTest::SetUp();
    AddArt(*engine);
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    const GameTableRoom room = Room();
    ::v2::game::message::protobuf::ingame::common::PB_RoomJoin join;
    join.set_roomid(room.room);
    join.set_gametype(room.gameType);
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    ClearTableRegistries();
    RegisterGame();
    services.mainUser = std::make_shared<Core::Model::UserInfo>();
    services.mainUser->id = room.ownUserId;
    services.mainUser->userName = room.ownName;
    ConfigureServices(services);
    logic = std::make_shared<Logic>();
    services.gameLogic = logic.get();
    logic->EnterGameplay();
    view = Table::BuildGameplayTable(*Canvas());
    ASSERT_NE(view, nullptr);
    Advance(0.3);  // the hand script, the controller, then the hub's start
    hand = view->cardOnHand->ScriptHandGame->template GetComponent<Hand>();
    ASSERT_NE(hand, nullptr);
    table = view->scriptHandler->template GetComponent<Playmate>();
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    EndGame();
    ClearTableRegistries();
    Core::GameModules::Clear();
    TableTest::TearDown();
    Core::ResetApplicationState();
  }

  // Hands the event to the game logic; the caller steps or settles after.
  void Deliver(const Core::Network::Socket::ServerResponse& response) { logic->ProcessEvents(response.Type(), response); }
  template <class T>
  void Deliver(const std::string& cmd, const std::string& text) {
    Deliver(ServerEvent(cmd, FromText<T>(text)));
  }
  void DeliverRaw(const std::string& cmd, Realtime::KvObject payload) {
    Deliver(ServerEventRaw(cmd, std::move(payload)));
  }
  // Frames until the logic's queue is empty (at most `maxFrames`).
  void RunOutEvents(int maxFrames) {
    FrameStepper step(*engine, 0.02);
    step.Until([&] { return logic->QueuedEventCount() == 0; }, maxFrames);
  }

  // "position: s userId: 100+s username: 'ps' gold: g".
  static std::string PlayerText(int seat, std::int64_t gold) {
    return "position: " + std::to_string(seat) + " userId: " + std::to_string(kMe + seat) + " username: 'p" +
           std::to_string(seat) + "' gold: " + std::to_string(gold);
  }
  static std::string SeatsText(std::initializer_list<int> seats, std::int64_t gold) {
    std::string text;
    for (int s : seats) text += "positions { " + PlayerText(s, gold) + " } ";
    return text;
  }

  // For the hands that fan out selectable cards under a row of named buttons
  // (instantiated only by the fixtures that call them).
  Engine::Node* CardNode(const Core::Model::Card* card) const {
    Table::CardSelect* select = hand->FindCard(card);
    return select != nullptr ? &select->GetNode() : nullptr;
  }
  // A tap on the card's left part, which the next card never covers.
  void Tap(const Core::Model::Card* card) {
    Engine::Node* node = CardNode(card);
    ASSERT_NE(node, nullptr) << card->getCardstring();
    const Engine::Rect r = node->LocalRect();
    engine->GetInput().InjectClick(node->LocalToWorld({r.x + r.width * 0.2f, r.y + r.height * 0.5f}));
    Step();
    Advance(0.5, 0.02);
  }
  Engine::Node* Button(const char* name) const { return hand->canvasContains->canvasButtonGame->Find(name); }
  // Clicks the named button of the hand's row; false (and a failure) when it is missing.
  bool ClickButton(const char* name) {
    Engine::Node* button = Button(name);
    EXPECT_NE(button, nullptr) << name;
    if (button == nullptr) return false;
    Click(button);
    return true;
  }

  std::vector<std::string> Sent() const { return socket->Commands(); }
  int CountSent(const std::string& cmd) const {
    int n = 0;
    for (const auto& c : Sent()) n += c == cmd ? 1 : 0;
    return n;
  }
  // The last request sent (of this command, when one is named).
  const Realtime::ExtensionRequest* LastSentRequest(std::string_view cmd = {}) const {
    for (auto it = socket->requests.rbegin(); it != socket->requests.rend(); ++it)
      if (const auto* ext = std::get_if<Realtime::ExtensionRequest>(&*it); ext && (cmd.empty() || ext->cmd == cmd))
        return ext;
    return nullptr;
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::shared_ptr<Logic> logic;
  Table::GameplayView* view = nullptr;
  Hand* hand = nullptr;
  Playmate* table = nullptr;

 private:
  static void ClearTableRegistries() {
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
  }
};

}  // namespace Orvane::Testing
