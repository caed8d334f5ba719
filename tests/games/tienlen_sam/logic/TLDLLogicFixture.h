#pragma once

// A Tien Len game logic with a joined room, a recording socket and the own
// user, fed with fake server events; every view event it releases is kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/shell/AppScenes.h"
#include "core/events/DataHandlers.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "core/app/OrvaneMain.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;

// The text of cards in the card codec.
inline std::string CardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

class MainUserServices : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user;
  Core::Model::IGameplay* logic = nullptr;
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

class TLDLLogicTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 7;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(5);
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

  // Seats "position: s userId: 100+s username: 'p<s>'" for the given seats.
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
  // A table of four seats (own seat 0), waiting.
  void SeatFour() { Send<ingame::PBRestartGame>("2", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own 13 cards dealt, seat `first` to play.
  void Deal(const CardList& cards, int first = 0) {
    SeatFour();
    Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(cards) + "' nextPosition: " + std::to_string(first));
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

  static CardList ThirteenCards() {
    return {&Card::HEARTS_2,  &Card::SPADES_3, &Card::CLUBS_3,  &Card::SPADES_4, &Card::CLUBS_4,
            &Card::SPADES_5,  &Card::CLUBS_5,  &Card::SPADES_6, &Card::CLUBS_6,  &Card::SPADES_9,
            &Card::DIAMONDS_J, &Card::HEARTS_Q, &Card::CLUBS_K};
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  MainUserServices services;
  TLDL::TLDLGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
