// The heaviest event of the Tai Xiu window: the join's full state ("j")
// during a result phase, from the server event through the mini-game logic
// and the hub to a fresh window: texts, countdown, the dice shown at once
// and the row of 18 recent outcomes plus its placeholder made from their
// templates. Headless (sizes only, no pixels); the window is made again
// between iterations, outside the timing.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/app/OrvaneMain.h"
#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/ingame/taixiu.pb.h"
#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/logic/TaiXiuGamePlay.h"
#include "games/dice/logic/TaiXiuMain.h"
#include "games/dice/views/TaiXiuTemplates.h"
#include "games/dice/views/TaiXiuWindow.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"

namespace {

using namespace Orvane;
namespace tx = ::v2::game::message::protobuf::ingame::taixiu;

void BM_TaiXiuJoin(benchmark::State& state) {
  Core::ResetApplicationState();
  TaiXiu::TaiXiuMain::ResetSingleton();
  OrvaneMain::InstallSetting(std::make_shared<Testing::RecordingSettings>());
  auto socket = std::make_shared<Testing::RecordingSocket>();
  Core::Network::Socket::SocketHandler::Instance().Init(socket);
  auto engine = std::make_unique<Engine::Engine>();
  TaiXiu::RegisterTaiXiuTemplates(engine->Templates());
  Engine::Node* canvas = engine->CreateNode("Canvas");
  canvas->SetTag("Canvas");
  canvas->SetSize({1280, 720});

  Realtime::KvObject payload;
  const std::string bytes =
      Testing::FromText<tx::PB_TX_State>(
          "id: 1234 totalTai: 3456789 taiUserCount: 1500 totalXiu: 2345678 xiuUserCount: 987 remainSeconds: 12 "
          "tai: 5000 xiu: 0 dices: 346 histories: 174762")
          .SerializeAsString();
  payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  const auto join = Testing::ServerEventRaw("j", std::move(payload));
  TaiXiu::TaiXiuGamePlay& logic = TaiXiu::APIs::APITaiXiuGame::GetTaiXiuGamePlay();

  Engine::Node* window = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (window != nullptr) window->DestroyImmediate();
    window = engine->Templates().Instantiate("Dialog/DialogTaiXiuView", canvas);
    auto* playmate = window->GetOrAddComponent<TaiXiu::TaiXiuGameplayPlaymate>();
    engine->Frame(0.02);  // joins
    socket->requests.clear();
    state.ResumeTiming();
    logic.ProcessEvents(join.Type(), join);  // logic, hub and window: all inside this call
    state.PauseTiming();
    if (playmate->idTable != 1234 || playmate->hsGroup->ChildCount() != 19) state.SkipWithError("the join did not land");
    state.ResumeTiming();
  }
  if (window != nullptr) window->DestroyImmediate();
  TaiXiu::TaiXiuGameObserver::Reset();
  engine.reset();
  TaiXiu::TaiXiuMain::ResetSingleton();
  Core::ResetApplicationState();
}
BENCHMARK(BM_TaiXiuJoin)->Unit(benchmark::kMicrosecond);

}  // namespace

