#pragma once

// A Mau Binh game logic with a joined room, a recording socket and the own
// user on seat 0, fed with fake server events; every view event it releases
// is kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/OrvaneMain.h"
#include "core/shell/AppScenes.h"
#include "core/events/DataHandlers.h"
#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "games/maubinh/logic/MBGameplay.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace mbpb = ::v2::game::message::protobuf::ingame::maubinh;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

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

// A payload holding a message's bytes under the empty key, as Mau Binh's own events carry it.
inline Realtime::KvObject EmptyKeyPayload(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  Realtime::KvObject payload;
  payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return payload;
}

class MBServices : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user;
  Core::Model::IGameplay* logic = nullptr;
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

class MBLogicTest : public ::testing::Test {
 public:
  static constexpr std::int32_t kRoom = 11;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(11);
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

  static std::string Seats(const char* field, std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats)
      text += std::string(field) + " { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
              " username: 'p" + std::to_string(s) + "' } ";
    return text;
  }
  void Raw(const std::string& cmd, Realtime::KvObject payload, std::optional<std::int32_t> room = std::nullopt) {
    auto response = ServerEventRaw(cmd, std::move(payload), room);
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  template <class T>
  void SendM(const std::string& cmd, const std::string& text) {
    Raw(cmd, MessagePayload(FromText<T>(text)));
  }
  template <class T>
  void SendEmptyKey(const std::string& cmd, const std::string& text) {
    Raw(cmd, EmptyKeyPayload(FromText<T>(text)));
  }
  void SendText(const std::string& cmd, const std::string& text) {
    Realtime::KvObject payload;
    payload.PutText("", text);
    Raw(cmd, std::move(payload));
  }
  void SendSeat(const std::string& cmd, std::uint8_t seat) {
    Realtime::KvObject payload;
    payload.PutByte("", seat);
    Raw(cmd, std::move(payload));
  }
  void SeatFour() { SendM<ingame::PBRestartGame>("6f", Seats("positions", {0, 1, 2, 3})); }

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
  int Warnings(const std::string& text) const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  MBServices services;
  MB::MBGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
