// One headless frame of a busy screen: 2,000 nodes, 300 running tweens,
// 100 timers and 50 routines, drawn into the headless render list. A
// counting allocator reports heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"

namespace {
std::atomic<long long> g_allocations{0};
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Orvane::Engine {
namespace {

Routine Pulse(Ref<Graphic> image) {
  while (true) {
    co_await Wait::Seconds(0.05);
    if (!image) co_return;
    image->SetAlpha(image->Alpha() > 0.5f ? 0.4f : 1.0f);
  }
}

struct Screen {
  Engine engine;
  HeadlessRenderBackend backend;
  int ticks = 0;

  Screen() {
    engine.SetRenderBackend(&backend);
    Node* canvas = engine.CreateNode("Canvas");
    canvas->StretchToParent();
    canvas->AddComponent<Canvas>();
    std::vector<Node*> leaves;
    // 20 panels of 99 children: 1 canvas + 20 panels + 1,980 leaves = 2,001 nodes.
    for (int p = 0; p < 20; ++p) {
      Node* panel = canvas->AddChild("panel");
      panel->SetSize({600, 400});
      panel->AddComponent<Image>();
      for (int c = 0; c < 99; ++c) {
        Node* leaf = panel->AddChild("leaf");
        leaf->SetSize({40, 60});
        leaf->SetLocalPosition({static_cast<float>(c % 11) * 45.0f, static_cast<float>(c / 11) * 40.0f});
        if (c % 3 == 0) {
          leaf->AddComponent<Text>("label");
        } else {
          leaf->AddComponent<Image>();
        }
        leaves.push_back(leaf);
      }
    }
    for (int i = 0; i < 300; ++i) {
      Node* n = leaves[static_cast<std::size_t>(i * 6)];
      Tweens::LocalMoveX(n, n->LocalPosition().x + 100, 1.0f + 0.01f * static_cast<float>(i))
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::OutQuad);
    }
    for (int i = 0; i < 100; ++i) {
      Schedule::Every(leaves[static_cast<std::size_t>(i * 7 + 1)], 0.1 + 0.001 * i, [this] { ++ticks; });
    }
    for (int i = 0; i < 50; ++i) {
      Node* n = leaves[static_cast<std::size_t>(i * 11 + 2)];
      StartRoutine(n, Pulse(n->GetComponent<Graphic>()));
    }
  }
};

void BM_Frame(benchmark::State& state) {
  Screen screen;
  for (int i = 0; i < 300; ++i) screen.engine.Frame(1.0 / 60);  // warm: every list at its size
  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    screen.engine.Frame(1.0 / 60);
    ++frames;
  }
  long long allocations = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["tweens"] = static_cast<double>(screen.engine.TweenSystem().ActiveCount());
  state.counters["timers"] = static_cast<double>(screen.engine.Timers().ActiveCount());
  state.counters["routines"] = static_cast<double>(screen.engine.Routines().RunningCount());
  state.counters["drawn"] = static_cast<double>(screen.engine.LastRenderList().items.size());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutRendering(benchmark::State& state) {
  Screen screen;
  screen.engine.SetRenderBackend(nullptr);
  for (int i = 0; i < 300; ++i) screen.engine.Frame(1.0 / 60);
  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    screen.engine.Frame(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FrameWithoutRendering)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Orvane::Engine
