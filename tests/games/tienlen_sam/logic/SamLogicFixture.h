#pragma once

// A Sam game logic with a joined room, a recording socket and the own user
// (seat 0, id 100), fed with fake server events; every view event it
// releases is kept. Shares the services and the card text of the Tien Len
// fixture.

#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/logic/TLDLLogicFixture.h"

namespace Orvane::Testing {

namespace sam = ::v2::game::message::protobuf::ingame::sam;

class SamLogicTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 7;
  static constexpr std::int32_t kMe = 100;  // user ids are 100 + seat

  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    ingame::PB_RoomJoin join;
    join.set_roomid(kRoom);
    join.set_gametype(4);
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
  template <class T>
  void Send(const std::string& cmd, const std::string& text, std::optional<std::int32_t> room = std::nullopt) {
    auto response = ServerEvent(cmd, FromText<T>(text), room);
    logic.ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  void SeatFour() { Send<ingame::PBRestartGame>("2h", Seats("positions", {0, 1, 2, 3})); }
  // Four seats, the own ten cards dealt: the announcement phase runs.
  void Deal() {
    SeatFour();
    Send<sam::PB_Sam_DealCards>("2a", "cards: '" + CardText(TenCards()) + "'");
  }
  // Dealt, and the phase over with `first` to lead.
  void DealAndLead(int first) {
    Deal();
    Send<sam::PB_Sam_FirstPlayer>("2c", "firstPosition: " + std::to_string(first));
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

  static CardList TenCards() {
    return {&Card::HEARTS_2, &Card::SPADES_3, &Card::CLUBS_3, &Card::SPADES_4, &Card::CLUBS_4,
            &Card::SPADES_5, &Card::CLUBS_5,  &Card::SPADES_9, &Card::HEARTS_Q, &Card::CLUBS_K};
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  MainUserServices services;
  Sam::SamGameplay logic;
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
