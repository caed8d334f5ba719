#include <benchmark/benchmark.h>

#include "SampleTableScene.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"

namespace Orvane::Engine::Sdl {
namespace {

struct Setup {
  Setup() {
    SdlRuntime::PreferHeadlessDrivers();
    runtime = std::make_unique<SdlRuntime>(SdlRuntime::Options{.video = false});
    text = std::make_shared<TextRenderer>(FontLocator::FindDejaVuSans());
    art = GeneratedArt::Build(*text);
  }
  std::unique_ptr<SdlRuntime> runtime;
  std::shared_ptr<TextRenderer> text;
  ArtSet art;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// How each frame is drawn: as the renderer chooses (only what changed), or
// the whole screen every frame with the cached shapes or without them.
enum class Redraw : int { Changed = 0, WholeCached = 1, WholeUncached = 2 };

// One frame of the sample table (background, thirteen fanned cards, button,
// timer ring, translucent dialog with texts) rendered by the software
// renderer into a 1280x720 surface. The frame's game work is nothing, so
// this is the drawing cost. Arguments: animated (0/1), Redraw.
void BM_SoftwareRenderTable(benchmark::State& state) {
  Setup& s = Shared();
  Engine engine;
  RegisterAtlases(engine.Atlases(), s.art);
  engine.SetTextMeasurer(std::make_shared<SdlTextMeasurer>(s.text));
  OffscreenRenderer screen(1280, 720, s.text);
  engine.SetRenderBackend(&screen.Backend());
  Testing::SampleTable table = Testing::BuildSampleTable(engine);
  const bool animate = state.range(0) != 0;
  const auto redraw = static_cast<Redraw>(state.range(1));
  screen.Backend().shapeCaches = redraw != Redraw::WholeUncached;
  // Warm: textures uploaded, texts rasterised, shapes cached.
  for (int i = 0; i < 3; ++i) {
    screen.Backend().Invalidate();
    engine.Frame(1.0 / 60);
  }
  int frame = 0;
  for (auto _ : state) {
    if (animate) {
      // What a running table changes every frame: the turn clock and a
      // lifted card.
      table.timer->SetFillAmount(static_cast<float>(frame % 300) / 300.0f);
      table.cards[5]->SetAnchoredPosition({-62.0f, 2.5f + static_cast<float>(frame % 30)});
    }
    if (redraw != Redraw::Changed) screen.Backend().Invalidate();
    engine.Frame(1.0 / 60);
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine.SetRenderBackend(nullptr);
}
BENCHMARK(BM_SoftwareRenderTable)
    ->ArgNames({"animated", "whole"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Orvane::Engine::Sdl
