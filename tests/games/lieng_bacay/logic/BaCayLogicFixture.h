#pragma once

// A Ba Cay game logic with a joined room, a recording socket and the own
// user (seat 0, id 100; user ids are 100 + seat), fed with fake server
// events; every view event it releases is kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/OrvaneMain.h"
#include "core/shell/AppScenes.h"
#include "core/events/DataHandlers.h"
#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace bacay = ::v2::game::message::protobuf::ingame::bacay;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string BaCayCardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class BaCayLogicTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;

  class Services : public Table::ITableServices {
   public:
    std::shared_ptr<Core::Model::UserInfo> user;
    Core::Model::IGameplay* logic = nullptr;
    std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
    Core::Model::IGameplay* GameLogic() const override { return logic; }
  };

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(3);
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

  static std::string Seat(int s) {
    return "position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) + " username: 'p" +
           std::to_string(s) + "'";
  }
  static std::string Seats(const char* field, std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats) text += std::string(field) + " { " + Seat(s) + " } ";
    return text;
  }
  template <class T>
  void Send(const std::string& cmd, const std::string& text, std::optional<std::int32_t> room = std::nullopt) {
    auto response = ServerEvent(cmd, FromText<T>(text), room);
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  void SendByte(const std::string& cmd, std::uint8_t value) {
    Realtime::KvObject payload;
    payload.PutByte("", value);
    SendRaw(cmd, std::move(payload));
  }
  void SendRaw(const std::string& cmd, Realtime::KvObject payload) {
    auto response = ServerEventRaw(cmd, std::move(payload));
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  // Four seats (own seat 0), waiting, stake 1000, banker at `banker`.
  void SeatFour(int banker = 3) {
    Send<bacay::PB_Bacay_RoomState>("30", "state: 1 roomData { roomStakes: 1000 } chuongPosition: " +
                                              std::to_string(banker) + " " + Seats("positions", {0, 1, 2, 3}));
    Clear();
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
  int LogCount(const std::string& text) const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  Services services;
  BaCay::BaCayGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
