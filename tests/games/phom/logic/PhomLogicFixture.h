#pragma once

// A Phom game logic with a joined room, a recording socket, the own user on
// seat 0 and the Phom timings, fed with fake server events; every view event
// it releases is kept.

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
#include "game/ingame/phom.pb.h"
#include "games/phom/logic/PhomGameplay.h"
#include "network/model/DataGameConfig.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace phompb = ::v2::game::message::protobuf::ingame::phom;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

inline std::string CardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class PhomServices : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user;
  std::shared_ptr<Core::Model::DataGameConfig> config;
  Core::Model::IGameplay* logic = nullptr;
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

class PhomLogicTest : public ::testing::Test {
 public:  // the case tables drive the fixture from lambdas
  static constexpr std::int32_t kRoom = 9;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat
  // Turn lengths: draw 15, discard 20, lay down 25, lay off 30.
  static constexpr int kPick = 15, kThrow = 20, kReveal = 25, kSend = 30;

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(1);
    Realtime::KvObject payload = MessagePayload(join);
    Core::RoomHandler::Instance().SetCurrentRoom(&payload);
    services.user = std::make_shared<Core::Model::UserInfo>();
    services.user->id = kMe;
    services.config = std::make_shared<Core::Model::DataGameConfig>();
    services.config->phomConfig = std::make_shared<Core::Model::PhomConfig>();
    services.config->phomConfig->pickOrTakeTurnSeconds = kPick;
    services.config->phomConfig->throwTurnSeconds = kThrow;
    services.config->phomConfig->revealPhomTurnSeconds = kReveal;
    services.config->phomConfig->sendCardSeconds = kSend;
    services.logic = &logic;
    Table::TableServices::Install(&services);
    logic.EnterGameplay();
    if (RecordViews()) {
      subscription = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
          [this](const std::string& command, const std::shared_ptr<Core::Model::DataModel>& data) {
            commands.push_back(command);
            views.push_back(data);
          });
    }
    logic.SetIsClientListening(true);
  }
  void TearDown() override {
    Table::TableServices::Install(nullptr);
    Core::ResetApplicationState();
  }
  virtual bool RecordViews() const { return true; }

  static std::string Seats(const char* field, std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats)
      text += std::string(field) + " { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
              " username: 'p" + std::to_string(s) + "' } ";
    return text;
  }

  template <class T>
  void Send(const std::string& cmd, const std::string& text, std::optional<std::int32_t> room = std::nullopt) {
    auto response = ServerEvent(cmd, FromText<T>(text), room);
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  // Four seats (own seat 0), waiting.
  void SeatFour() { Send<ingame::PBRestartGame>("1l", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own ten cards dealt, the own seat to discard first.
  void Deal(const CardList& mine = TenCards(), int first = 0) {
    SeatFour();
    Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(mine) + "' firstPosition: " + std::to_string(first));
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
  int Warnings(const std::string& text) const {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  // Two melds (7s three of a kind; 3-4-5 of spades) and four loose cards.
  static CardList TenCards() {
    return {&Card::SPADES_7, &Card::CLUBS_7,  &Card::HEARTS_7,  &Card::SPADES_3,  &Card::SPADES_4,
            &Card::SPADES_5, &Card::CLUBS_9,  &Card::DIAMONDS_J, &Card::HEARTS_K, &Card::CLUBS_A};
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  PhomServices services;
  Phom::PhomGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
