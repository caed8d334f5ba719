// The heaviest event of a Ba Cay table: the room state of a full table of
// seven in the deal, from the server's "30" through the game logic, the
// event hub and the table controller to seven seats, 21 card objects, the
// stakes, a side bet and every hand's points. Headless (sizes only, no
// pixels); the table is cleared by a restart between iterations, outside
// the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "games/HeadlessTable.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"
#include "games/lieng_bacay/views/BaCayCardOnHand.h"
#include "games/lieng_bacay/views/BaCayModule.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
namespace bacay = ::v2::game::message::protobuf::ingame::bacay;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "bacay"; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

std::string Player(int s) {
  return "position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " username: 'p" + std::to_string(s) +
         "' gold: 500000";
}

std::string Cards(int seat) {
  std::string text;
  for (int k = 0; k < 3; ++k) text += Utils::CharCardEncryptor::cardChar(Core::Model::Card::cards[static_cast<std::size_t>(seat * 3 + k)]);
  return text;
}

void BM_BaCayRoomState(benchmark::State& state) {
  auto engine = Bench::OpenHeadlessTableScene();
  Services services;
  services.user->id = 100;
  Table::TableServices::Install(&services);
  BaCay::RegisterBaCay();
  auto logic = std::make_shared<BaCay::BaCayGameplay>();
  services.logic = logic.get();
  logic->EnterGameplay();
  Testing::FrameStepper step(*engine, 0.02);
  Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, step);
  auto* hand = view->cardOnHand->ScriptHandGame->GetComponent<BaCay::BaCayCardOnHand>();

  std::string seats;
  std::string players;
  for (int s = 0; s < 7; ++s) {
    seats += "positions { " + Player(s) + " } ";
    players += "players { position { " + Player(s) + " } betAmount: 2000 onHandCards: '" + Cards(s) + "' revealedCards: '" +
               Cards(s).substr(0, 1) + "' " + (s == 0 ? "bienGiois { inviter: 0 invitee: 2 amount: 5000 accepted: true } " : "") + "} ";
  }
  const auto restart = Testing::ServerEvent("3i", Testing::FromText<ingame::PBRestartGame>(seats));
  const auto roomState = Testing::ServerEvent(
      "30", Testing::FromText<bacay::PB_Bacay_RoomState>("state: 3 roomData { roomStakes: 1000 } chuongPosition: 6 "
                                                         "dealCardToFinishCountdown: 8 " + seats + players));

  for (auto _ : state) {
    state.PauseTiming();
    logic->ProcessEvents(restart.Type(), restart);
    step.Frames(2);
    state.ResumeTiming();
    logic->ProcessEvents(roomState.Type(), roomState);  // logic, hub, controller, hand: all inside this call
    state.PauseTiming();
    if (hand->contains.size() != 7) state.SkipWithError("the room state did not reach the table");
    step.Frames(2);
    state.ResumeTiming();
  }
  BaCay::BaCayGameObserver::Instance().EndGame();
  Bench::CloseHeadlessTable(engine);
}
BENCHMARK(BM_BaCayRoomState)->Unit(benchmark::kMicrosecond);

}  // namespace
