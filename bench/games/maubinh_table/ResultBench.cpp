// The heaviest event of a Mau Binh table: the result ("6d") of a four-seat
// game with an instant win, a fouled hand, every row compared, a sweep and
// the ace bonus. BM_MauBinhResultEvent times the event itself (logic, hub,
// controller: the arranging closes and the show starts); BM_MauBinhResultShow
// times the event and every phase of the show, frame by frame to its end.
// Headless (sizes only, no pixels); the restart and the deal that set the
// table up again are outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "domain/cards/CardUtil.h"
#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "games/HeadlessTable.h"
#include "games/maubinh/logic/MBGameplay.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "games/maubinh/views/MBGameplayPlaymate.h"
#include "games/maubinh/views/MBModule.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
namespace mbpb = ::v2::game::message::protobuf::ingame::maubinh;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "mb"; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

std::string Text(const char* cards) {
  std::string text;
  for (const auto* card : Utils::CardUtil::makeCards(cards)) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

Core::Network::Socket::ServerResponse EmptyKey(const char* cmd, const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  Realtime::KvObject payload;
  payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return Testing::ServerEventRaw(cmd, std::move(payload));
}

struct Table4 {
  std::unique_ptr<Engine::Engine> engine;
  Services services;
  std::shared_ptr<MB::MBGameplay> logic;
  MB::MBGameplayPlaymate* table = nullptr;
  std::unique_ptr<Testing::FrameStepper> step;

  Table4() {
    engine = Bench::OpenHeadlessTableScene();
    services.user->id = 100;
    services.config->mauBinhConfig = std::make_shared<Core::Model::MauBinhConfig>();
    services.config->mauBinhConfig->playSeconds = 60;
    Table::TableServices::Install(&services);
    MB::RegisterMauBinh();
    logic = std::make_shared<MB::MBGameplay>();
    services.logic = logic.get();
    logic->EnterGameplay();
    step = std::make_unique<Testing::FrameStepper>(*engine, 0.02);
    Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, *step);
    table = view->scriptHandler->GetComponent<MB::MBGameplayPlaymate>();
  }
  ~Table4() {
    step.reset();
    Bench::CloseHeadlessTable(engine);
  }
};

const char* kHands[] = {
    "A♠ A♥ A♦ K♠ K♥ Q♠ Q♥ J♠ J♥ 9♣ 7♠ 7♥ 2♣",     // seat 0: full house, two pair, pair
    "2♦ 3♠ 5♥ 7♦ 9♦ A♣ K♦ Q♣ J♦ 10♣ 8♠ 8♥ 8♣",    // seat 1: fouled
    "2♠ 2♥ 4♠ 4♥ 6♠ 6♥ 8♦ 5♥ 10♠ 10♥ Q♦ 4♣ K♣",   // seat 2: six pairs
    "10♦ 10♣ 6♦ 6♣ 3♦ 9♠ 9♥ 5♦ 3♣ 4♦ K♦ 5♣ J♣",   // seat 3
};

void Run(benchmark::State& state, bool wholeShow) {
  Table4 t;
  std::string seats, players;
  for (int s = 0; s < 4; ++s) {
    seats += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " } ";
    players += "players { position: " + std::to_string(s) + " onHandCards: '" + Text(kHands[s]) + "' } ";
  }
  const auto roomState = EmptyKey("60", Testing::FromText<mbpb::PB_MauBinh_RoomState>("state: 1 roomData { roomStakes: 1000 } " + seats));
  const auto restart = Testing::ServerEvent("6f", Testing::FromText<ingame::PBRestartGame>(seats));
  Realtime::KvObject dealPayload;
  dealPayload.PutText("", Text(kHands[0]));
  const auto deal = Testing::ServerEventRaw("6a", std::move(dealPayload));
  const auto result = EmptyKey(
      "6d", Testing::FromText<mbpb::PB_MauBinh_Result>(
                players +
                "maubinh { position: 2 chiCount: 18 } maubinh { position: 0 chiCount: -6 } maubinh { position: 1 chiCount: -6 } "
                "maubinh { position: 3 chiCount: -6 } binhlung { position: 1 chiCount: -12 } binhlung { position: 0 chiCount: 6 } "
                "binhlung { position: 3 chiCount: 6 } chi1 { winnerPosition: 0 loserPosition: 3 chiCount: 1 } "
                "chi2 { winnerPosition: 0 loserPosition: 3 chiCount: 1 } chi3 { winnerPosition: 0 loserPosition: 3 chiCount: 1 } "
                "sapHo { winnerPosition: 0 loserPosition: 3 chiCount: 3 } chiAt { position: 0 chiCount: 3 } "
                "chiAt { position: 3 chiCount: -3 }"));
  t.logic->ProcessEvents(roomState.Type(), roomState);
  t.step->Frames(3);
  for (auto _ : state) {
    state.PauseTiming();
    t.logic->ProcessEvents(restart.Type(), restart);
    t.logic->ProcessEvents(deal.Type(), deal);
    t.step->Advance(1.0);  // the deal lands
    state.ResumeTiming();
    t.logic->ProcessEvents(result.Type(), result);  // logic, hub, controller: all inside this call
    if (wholeShow) {
      // 1 s, then seven phases with content at 4 s each, at 10 frames a second.
      Testing::FrameStepper show(*t.engine, 0.1);
      show.Advance(30);
      if (t.table->ShowRunning() || t.table->shown.size() != 7) state.SkipWithError("the show did not run through");
    } else {
      state.PauseTiming();
      Testing::FrameStepper rest(*t.engine, 0.1);
      rest.Advance(30);
      state.ResumeTiming();
    }
  }
}

void BM_MauBinhResultEvent(benchmark::State& state) { Run(state, false); }
void BM_MauBinhResultShow(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_MauBinhResultEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MauBinhResultShow)->Unit(benchmark::kMicrosecond);

}  // namespace
