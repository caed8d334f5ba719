// The heaviest event of a Xoc Dia table: the room state of a full table
// ("50"), from the server's push through the game logic, the event hub and
// the table controller to nine seats on their anchors, the stakes of every
// seat on all six areas with their chip stacks, and twenty history rows.
// Headless (sizes only, no pixels); between iterations the shake ("5a")
// clears the areas, outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/ingame/oe.pb.h"
#include "games/HeadlessTable.h"
#include "games/dice/logic/XocDiaGameplay.h"
#include "games/dice/views/OECardOnHand.h"
#include "games/dice/views/XocDiaModule.h"
#include "games/dice/views/XocDiaWidgets.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
namespace oe = ::v2::game::message::protobuf::ingame::oe;

class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "oe"; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

Core::Network::Socket::ServerResponse FullTable() {
  oe::PB_OE_RoomState state;
  state.set_stakes(100);
  state.set_state(4);
  state.set_countdown(9);
  std::string blocks;
  for (int s = 0; s < 9; ++s) {
    auto* p = state.add_positions();
    p->set_position(s);
    p->set_userid(100 + s);
    p->set_username("p" + std::to_string(s));
    p->set_gold(1'000'000);
    blocks += static_cast<char>(s);
    blocks += static_cast<char>(6);
    for (int type = 1; type <= 6; ++type) {
      const int word = ((37 + s) << 3) | type;  // 37+ stakes: five chips a stack and more
      blocks += static_cast<char>(word >> 8);
      blocks += static_cast<char>(word & 0xFF);
    }
  }
  state.set_players(blocks);
  std::int64_t history = 0;
  for (int i = 0; i < 20; ++i) history |= static_cast<std::int64_t>(1 + i % 5) << (3 * i);
  state.set_result(history);
  state.set_masterposition(4);
  std::string raw;
  state.SerializeToString(&raw);
  return Testing::ServerEventRaw("50", Realtime::KvObject().PutByteArray("", Realtime::KvBytes(raw.begin(), raw.end())));
}

void BM_XocDiaRoomState(benchmark::State& state) {
  auto engine = Bench::OpenHeadlessTableScene();
  Services services;
  services.user->id = 100;
  Table::TableServices::Install(&services);
  Xocdia::RegisterXocDia();
  auto logic = std::make_shared<Xocdia::XocDiaGameplay>();
  services.logic = logic.get();
  logic->EnterGameplay();
  Testing::FrameStepper step(*engine, 0.02);
  Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, step);
  auto* hand = view->cardOnHand->ScriptHandGame->GetComponent<Xocdia::OECardOnHand>();

  const auto roomState = FullTable();
  const auto shake = Testing::ServerEventRaw("5a", Realtime::KvObject());
  for (auto _ : state) {
    logic->ProcessEvents(roomState.Type(), roomState);  // logic, hub, controller, widgets: all inside this call
    state.PauseTiming();
    if (view->listUser.size() != 9 || hand->uiController->GetAreaBet(Xocdia::BetType::ODD)->totalGold == 0)
      state.SkipWithError("the room state did not reach the table");
    logic->ProcessEvents(shake.Type(), shake);
    step.Frames(2);
    state.ResumeTiming();
  }
  Bench::CloseHeadlessTable(engine);
}
BENCHMARK(BM_XocDiaRoomState)->Unit(benchmark::kMicrosecond);

}  // namespace
