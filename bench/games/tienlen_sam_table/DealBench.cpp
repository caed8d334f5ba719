// The heaviest event of a Tien Len and of a Sam table: the deal, from the
// server's event ("0d", "2a") through the game logic, the event hub and the
// table controller to the own hand's card objects (13, 10) and the back
// cards flown to three seats. Headless (sizes only, no pixels); the
// animations are run out between iterations, outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/sam.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "games/HeadlessTable.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamModule.h"
#include "network/model/DataGameConfig.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace sam = ::v2::game::message::protobuf::ingame::sam;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class Services final : public Table::ITableServices {
 public:
  std::string gameName;
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return gameName; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

// The own hand's first `count` cards, one of each rank from the threes up.
std::string OwnCards(int count) {
  std::string cards;
  for (int i = 0; i < count; ++i) cards += Utils::CharCardEncryptor::cardChar(Core::Model::Card::cards[static_cast<std::size_t>(i * 4)]);
  return cards;
}

// What differs between the two games' deals.
struct DealCase {
  const char* gameName;
  void (*registerGame)();
  const char* restartCommand;
  Core::Network::Socket::ServerResponse deal;
  std::size_t handCards;
};

template <class Gameplay, class Hand>
void RunDeal(benchmark::State& state, const DealCase& game) {
  auto engine = Bench::OpenHeadlessTableScene();
  Services services;
  services.gameName = game.gameName;
  services.user->id = 100;
  services.config->samConfig = std::make_shared<Core::Model::SamConfig>();
  Table::TableServices::Install(&services);
  TLDL::RegisterTienLen();
  game.registerGame();
  auto logic = std::make_shared<Gameplay>();
  services.logic = logic.get();
  logic->EnterGameplay();
  Testing::FrameStepper step(*engine, 0.02);
  Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, step);
  auto* hand = view->cardOnHand->ScriptHandGame->GetComponent<Hand>();

  std::string seats;
  for (int s = 0; s < 4; ++s)
    seats += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " } ";
  const auto restart = Testing::ServerEvent(game.restartCommand, Testing::FromText<ingame::PBRestartGame>(seats));

  for (auto _ : state) {
    state.PauseTiming();
    logic->ProcessEvents(restart.Type(), restart);
    step.Frames(2);
    state.ResumeTiming();
    logic->ProcessEvents(game.deal.Type(), game.deal);  // logic, hub, controller, hand: all inside this call
    state.PauseTiming();
    if (hand == nullptr || hand->_cardsPlayer.size() != game.handCards) state.SkipWithError("the deal did not reach the hand");
    step.Advance(1.2);  // the flights land
    state.ResumeTiming();
  }
  Bench::CloseHeadlessTable(engine);
}

void BM_TienLenDeal(benchmark::State& state) {
  RunDeal<TLDL::TLDLGameplay, TLDL::TLCardOnHand>(
      state, {"tlmn", [] {}, "2",
              Testing::ServerEvent("0d", Testing::FromText<tlmn::PB_TLMN_DealCards>("cards: '" + OwnCards(13) + "' nextPosition: 1")),
              13});
}
BENCHMARK(BM_TienLenDeal)->Unit(benchmark::kMicrosecond);

void BM_SamDeal(benchmark::State& state) {
  RunDeal<Sam::SamGameplay, Sam::SamCardOnHand>(
      state, {"sam", &Sam::RegisterSam, "2h",
              Testing::ServerEvent("2a", Testing::FromText<sam::PB_Sam_DealCards>("cards: '" + OwnCards(10) + "'")), 10});
}
BENCHMARK(BM_SamDeal)->Unit(benchmark::kMicrosecond);

}  // namespace
