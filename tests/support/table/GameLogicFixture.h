#pragma once

// The common ground of the game logic tests: the application state reset, a
// recording socket and log, and every command and view event released on the
// game channel kept in order (GameEventRecorder); and, over it, a game logic
// in a joined room of its game type with the own user (id 100, seat 0; user
// ids are 100 + seat) installed in the table services (GameLogicTest).
//
//   class MyLogicTest : public GameLogicTest<My::MyGameplay, /*room*/ 7, /*game type*/ 5> {};
//   TEST_F(MyLogicTest, ...) { Send<Pb>("2", "..."); EXPECT_EQ(Of<MyView>().size(), 1u); }

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "core/shell/AppScenes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "network/model/DataGameConfig.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/OwnUserServices.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

// The text of cards in the card codec.
inline std::string CardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

// Thirteen cards of the deck from `first` on, in deck order.
inline CardList Thirteen(std::size_t first = 0) {
  CardList out;
  for (std::size_t i = 0; i < 13; ++i) out.push_back(Card::cards[(first + i) % 52]);
  return out;
}

// A payload holding a message's bytes under the empty key, as the games' own
// events and room states carry them.
inline Realtime::KvObject EmptyKeyPayload(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  Realtime::KvObject payload;
  payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return payload;
}

// The own user and the table's logic, and the game configuration the logic
// reads its turn lengths from.
class OwnUserConfigServices : public OwnUserServices {
 public:
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
};

class GameEventRecorder : public ::testing::Test {
 public:
  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
  }
  void TearDown() override { Core::ResetApplicationState(); }

  // Starts keeping what the game channel releases.
  void Record() {
    subscription = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
        [this](const std::string& command, const std::shared_ptr<Core::Model::DataModel>& data) {
          commands.push_back(command);
          views.push_back(data);
        });
  }
  template <class T>
  std::vector<const T*> Of() const {
    std::vector<const T*> out;
    for (const auto& v : views)
      if (auto* t = dynamic_cast<const T*>(v.get())) out.push_back(t);
    return out;
  }
  void Clear() {
    commands.clear();
    views.clear();
  }
  // How many log lines hold `text`.
  int LogCount(const std::string& text) const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

template <class Logic, std::int32_t RoomId, std::int32_t GameType, class Services = OwnUserServices>
class GameLogicTest : public GameEventRecorder {
 public:
  static constexpr std::int32_t kRoom = RoomId;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  void SetUp() override {
    GameEventRecorder::SetUp();
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(GameType);
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    services.user = std::make_shared<Core::Model::UserInfo>();
    services.user->id = kMe;
    services.logic = &logic;
    Table::TableServices::Install(&services);
    logic.EnterGameplay();
    if (RecordViews()) Record();
    logic.SetIsClientListening(true);
  }
  void TearDown() override {
    Table::TableServices::Install(nullptr);
    GameEventRecorder::TearDown();
  }
  // A fixture that only watches the logic's own effects records nothing.
  virtual bool RecordViews() const { return true; }
  // What follows each delivered event: one frame by default.
  virtual void Settle() { engine.Frame(1.0 / 60); }

  // "position: s userId: 100+s username: 'p<s>'".
  static std::string Seat(int s) {
    return "position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) + " username: 'p" +
           std::to_string(s) + "'";
  }
  // `field { <Seat(s)> }` for each of the seats.
  static std::string Seats(const char* field, std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats) text += std::string(field) + " { " + Seat(s) + " } ";
    return text;
  }

  void Deliver(const Core::Network::Socket::ServerResponse& response) {
    logic.ProcessEvents(response.Type(), response);
    Settle();
  }
  // A message in the "params" of the extension response.
  template <class T>
  void Send(const std::string& cmd, const std::string& text, std::optional<std::int32_t> room = std::nullopt) {
    Deliver(ServerEvent(cmd, FromText<T>(text), room));
  }
  void SendRaw(const std::string& cmd, Realtime::KvObject payload, std::optional<std::int32_t> room = std::nullopt) {
    Deliver(ServerEventRaw(cmd, std::move(payload), room));
  }
  // A message's bytes under the empty key.
  template <class T>
  void SendEmptyKey(const std::string& cmd, const std::string& text) {
    SendRaw(cmd, EmptyKeyPayload(FromText<T>(text)));
  }
  void SendByte(const std::string& cmd, std::uint8_t value) {
    Realtime::KvObject payload;
    payload.PutByte("", value);
    SendRaw(cmd, std::move(payload));
  }
  void SendText(const std::string& cmd, const std::string& text) {
    Realtime::KvObject payload;
    payload.PutText("", text);
    SendRaw(cmd, std::move(payload));
  }

  Services services;
  Logic logic;
};

}  // namespace Orvane::Testing
