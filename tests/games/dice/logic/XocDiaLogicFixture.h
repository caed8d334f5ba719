#pragma once

// A Xoc Dia game logic with a joined room, a recording socket and the own
// user (id 100), fed with fake server events; every view event it releases
// is kept.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/oe.pb.h"
#include "games/dice/logic/XocDiaGameplay.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/OwnUserServices.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace oe = ::v2::game::message::protobuf::ingame::oe;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class XocDiaLogicTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(9);
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    services.user = std::make_shared<Core::Model::UserInfo>();
    services.user->id = kMe;
    services.logic = &logic;
    Table::TableServices::Install(&services);
    logic.EnterGameplay();
    subscription = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
        [this](const std::string& command, const std::shared_ptr<Core::Model::DataModel>& data) {
          commands.push_back(command);
          views.push_back(data);
        });
    logic.SetIsClientListening(true);
  }
  void TearDown() override {
    Table::TableServices::Install(nullptr);
    Core::ResetApplicationState();
  }

  static std::string Seats(const char* field, std::initializer_list<int> seats, std::int64_t gold = 10000) {
    std::string text;
    for (int s : seats)
      text += std::string(field) + " { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
              " username: 'p" + std::to_string(s) + "' gold: " + std::to_string(gold) + " } ";
    return text;
  }
  void Deliver(const Core::Network::Socket::ServerResponse& response) {
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  template <class T>
  void Send(const std::string& cmd, const std::string& text, std::optional<std::int32_t> room = std::nullopt) {
    Deliver(ServerEvent(cmd, FromText<T>(text), room));
  }
  // A protobuf message under the empty key, as the room state and "sd" carry it.
  template <class T>
  void SendUnderValue(const std::string& cmd, const std::string& text) {
    const T message = FromText<T>(text);
    std::string bytes;
    message.SerializeToString(&bytes);
    Deliver(ServerEventRaw(cmd, Realtime::KvObject().PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()))));
  }
  void SendBytes(const std::string& cmd, std::vector<std::uint8_t> bytes) {
    Deliver(ServerEventRaw(cmd, Realtime::KvObject().PutByteArray("", std::move(bytes))));
  }
  void SendByte(const std::string& cmd, std::uint8_t value) {
    Deliver(ServerEventRaw(cmd, Realtime::KvObject().PutByte("", value)));
  }
  void SendBare(const std::string& cmd) { Deliver(ServerEventRaw(cmd, Realtime::KvObject())); }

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
  int LogCount(const std::string& text) const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  OwnUserServices services;
  Xocdia::XocDiaGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
