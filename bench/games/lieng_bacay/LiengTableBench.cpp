// The heaviest events of a Lieng table of five, from the server's message
// through the game logic, the event hub and the table controller to the
// hand view: the room state of a running hand (seating, fifteen cards placed,
// the own hand marked), the deal (fifteen cards dealt), and the showdown
// that ends a raise (five hands turned up, ranked by the rules library, the
// result text). Headless (sizes only, no pixels); the animations are run out
// between iterations, outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/lieng.pb.h"
#include "games/HeadlessTable.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"
#include "games/lieng_bacay/views/LiengCardOnHand.h"
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"
#include "games/lieng_bacay/views/LiengModule.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
namespace lpb = ::v2::game::message::protobuf::ingame::lieng;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "lieng"; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

std::string Hand(int seat) {
  std::string text;
  for (int k = 0; k < 3; ++k) text += Utils::CharCardEncryptor::cardChar(Core::Model::Card::cards[static_cast<std::size_t>(seat * 3 + k)]);
  return text;
}

std::string Player(int seat) {
  return "{ position: " + std::to_string(seat) + " userId: " + std::to_string(100 + seat) + " username: 'p" +
         std::to_string(seat) + "' gold: 100000 }";
}

// One table of five with the own user on seat 0, kept for a benchmark.
struct Table5 {
  Table5() {
    engine = Bench::OpenHeadlessTableScene();
    services.user->id = 100;
    services.config->liengConfig = std::make_shared<Core::Model::LiengConfig>();
    services.config->liengConfig->turnTimeSeconds = 12;
    Table::TableServices::Install(&services);
    Lieng::RegisterLieng();
    logic = std::make_shared<Lieng::LiengGameplay>();
    services.logic = logic.get();
    logic->EnterGameplay();
    step = std::make_unique<Testing::FrameStepper>(*engine, 0.02);
    view = Bench::BuildHeadlessTable(*engine, *step);
    hand = view->cardOnHand->ScriptHandGame->GetComponent<Lieng::LiengCardOnHand>();
    std::string seats;
    for (int s = 0; s < 5; ++s) seats += "positions " + Player(s) + " ";
    restart = Testing::ServerEvent("4z", Testing::FromText<ingame::PBRestartGame>(seats));
    std::string players;
    for (int s = 0; s < 5; ++s)
      players += "players { position " + Player(s) + (s == 0 ? " onHandCards: '" + Hand(0) + "'" : std::string()) +
                 " betAmount: 3000 action: 2 } ";
    roomState = Testing::ServerEvent(
        "40", Testing::FromText<lpb::PB_Lieng_RoomState>("roomData { roomStakes: 1000 } state: 3 " + seats + players +
                                                         "countDown { position: 2 seconds: 7 }"));
    deal = Testing::ServerEvent("4a", Testing::FromText<lpb::PB_Lieng_DealCards>("cards: '" + Hand(0) + "' nextPosition: 1"));
    std::string hands;
    for (int s = 0; s < 5; ++s) hands += "hands { position: " + std::to_string(s) + " cards: '" + Hand(s) + "' } ";
    showdown = Testing::ServerEvent("4c", Testing::FromText<lpb::PB_Lieng_Call>("position: 4 betAmount: 3000 finish { " + hands + "}"));
  }
  ~Table5() {
    Bench::CloseHeadlessTable(engine);
  }
  void Feed(const std::optional<Core::Network::Socket::ServerResponse>& event) { logic->ProcessEvents(event->Type(), *event); }

  Services services;
  std::unique_ptr<Engine::Engine> engine;
  std::shared_ptr<Lieng::LiengGameplay> logic;
  Table::GameplayView* view = nullptr;
  Lieng::LiengCardOnHand* hand = nullptr;
  std::unique_ptr<Testing::FrameStepper> step;
  std::optional<Core::Network::Socket::ServerResponse> restart, roomState, deal, showdown;
};

void BM_LiengRoomState(benchmark::State& state) {
  Table5 t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Feed(t.restart);
    t.step->Frames(2);
    state.ResumeTiming();
    t.Feed(t.roomState);  // logic, hub, controller, hand: all inside this call
    state.PauseTiming();
    if (t.hand->cardOnHand.size() != 5) state.SkipWithError("the room state did not reach the hand");
    t.step->Frames(2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LiengRoomState)->Unit(benchmark::kMicrosecond);

void BM_LiengDeal(benchmark::State& state) {
  Table5 t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Feed(t.restart);
    t.step->Frames(2);
    state.ResumeTiming();
    t.Feed(t.deal);
    state.PauseTiming();
    if (t.hand->cardOnHand.size() != 5) state.SkipWithError("the deal did not reach the hand");
    t.step->Advance(1.0);  // the cards land
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LiengDeal)->Unit(benchmark::kMicrosecond);

void BM_LiengShowdown(benchmark::State& state) {
  Table5 t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Feed(t.restart);
    t.step->Frames(2);
    t.Feed(t.deal);
    t.step->Advance(1.0);
    state.ResumeTiming();
    t.Feed(t.showdown);
    state.PauseTiming();
    if (t.hand->ShownCards(Table::location::left1).empty() || t.hand->ShownCards(Table::location::left1)[0] == nullptr)
      state.SkipWithError("the showdown did not reach the hand");
    t.step->Advance(1.5);  // the coins land
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LiengShowdown)->Unit(benchmark::kMicrosecond);

}  // namespace
