// The heaviest event of a Tien Len table: the deal, from the server's "0d"
// through the game logic, the event hub and the table controller to the own
// hand's 13 card objects and the back cards flown to three seats. Headless
// (sizes only, no pixels); the animations are run out between iterations,
// outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/shell/AppScenes.h"
#include "core/app/GameModules.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "foundation/TestSettings.h"
#include "foundation/settings/FoundationSettings.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"
#include "table/view/TableTemplates.h"

namespace {

using namespace Orvane;
namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "tlmn"; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

void BM_TienLenDeal(benchmark::State& state) {
  Utils::FoundationSettings::Install(std::make_shared<Testing::TestSettings>());
  auto engine = std::make_unique<Engine::Engine>();
  Testing::RegisterHeadlessTableArt(engine->Atlases());
  Table::EnsureEmoticonAtlas(*engine);
  Service::RegisterCoreUiTemplates(engine->Templates());
  Table::RegisterTableTemplates(engine->Templates());
  engine->Scenes().Register("TableScene", [](Engine::SceneContext&) {});
  engine->Scenes().LoadScene("TableScene");
  engine->CreateNode("Pools")->AddComponent<Pool::PoolManager>(Table::TablePoolAsset());
  Services services;
  services.user->id = 100;
  Table::TableServices::Install(&services);
  TLDL::RegisterTienLen();
  auto logic = std::make_shared<TLDL::TLDLGameplay>();
  services.logic = logic.get();
  logic->EnterGameplay();
  Table::GameplayView* view = Table::BuildGameplayTable(*engine->FindWithTag("Canvas"));
  Testing::FrameStepper step(*engine, 0.02);
  step.Advance(0.3);
  auto* hand = view->cardOnHand->ScriptHandGame->GetComponent<TLDL::TLCardOnHand>();

  std::string seats;
  for (int s = 0; s < 4; ++s)
    seats += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " } ";
  const auto restart = Testing::ServerEvent("2", Testing::FromText<ingame::PBRestartGame>(seats));
  std::string cards;
  for (int i = 0; i < 13; ++i) cards += Utils::CharCardEncryptor::cardChar(Core::Model::Card::cards[static_cast<std::size_t>(i * 4)]);
  const auto deal = Testing::ServerEvent("0d", Testing::FromText<tlmn::PB_TLMN_DealCards>("cards: '" + cards + "' nextPosition: 1"));

  for (auto _ : state) {
    state.PauseTiming();
    logic->ProcessEvents(restart.Type(), restart);
    step.Frames(2);
    state.ResumeTiming();
    logic->ProcessEvents(deal.Type(), deal);  // logic, hub, controller, hand: all inside this call
    state.PauseTiming();
    if (hand->_cardsPlayer.size() != 13) state.SkipWithError("the deal did not reach the hand");
    step.Advance(1.2);  // the flights land
    state.ResumeTiming();
  }
  Table::TableServices::Install(nullptr);
  engine.reset();
  Core::GameModules::Clear();
  Table::TableObservers::Clear();
  Table::TableControllers::Clear();
  Table::HandScripts::Clear();
  Utils::FoundationSettings::Install(nullptr);
}
BENCHMARK(BM_TienLenDeal)->Unit(benchmark::kMicrosecond);

}  // namespace
