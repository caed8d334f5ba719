/*
 * Renders the confirmation dialog, the loading overlay and the log console offscreen and checks
 * the result by sampling single pixels or counting coloured ones. SetUp connects the settings,
 * atlases, text measurer, render backend and templates to the engine, then loads a scene with a
 * light backdrop. A test shows its view, lets Settle run the frames and capture the screen, writes
 * a PNG and reads colours from the capture. The SDL runtime and the art are shared between tests,
 * while the engine, screen and text renderer belong to one fixture object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "foundation/debug/LogViewer.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Testing {
namespace {

using Engine::Sdl::Pixmap;
using Engine::Sdl::Rgba;

// The runtime is created on the first call and then shared. Headless drivers are preferred before
// it is constructed, because SDL picks its video driver when it initialises.
Engine::Sdl::SdlRuntime& Runtime() {
  static std::unique_ptr<Engine::Sdl::SdlRuntime> runtime = [] {
    Engine::Sdl::SdlRuntime::PreferHeadlessDrivers();
    return std::make_unique<Engine::Sdl::SdlRuntime>(Engine::Sdl::SdlRuntime::Options{.video = true, .audio = false});
  }();
  return *runtime;
}

// An unset variable and an empty one both fall back to the system's temporary directory.
std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("ORVANE_TEST_OUTPUT");
  const std::string base =
      dir != nullptr && *dir != '\0' ? std::string(dir) : std::filesystem::temp_directory_path().string();
  return base + "/" + name;
}

// The integer mean of the three channels, so the backdrop colour 200, 220, 240 gives 220.
int Brightness(Rgba c) { return (c.r + c.g + c.b) / 3; }

// The standard dialogs drawn with the generated art, to a PNG a person can
// look at, with a few pixels that must be right.
class DialogRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Utils::FoundationSettings::Install(
        std::make_shared<Utils::PlainSettings>(Utils::FoundationConfig{}, [](std::string_view) {}));
    ASSERT_TRUE(Runtime().Ok());
    // Being static, the art is built once with the first test's text renderer, and later tests
    // only register it with their own engine.
    static const Engine::Sdl::ArtSet art = Engine::Sdl::GeneratedArt::Build(*text);
    Engine::Sdl::RegisterAtlases(engine.Atlases(), art);
    engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(text));
    ASSERT_TRUE(screen.Ok());
    engine.SetRenderBackend(&screen.Backend());
    Service::RegisterCoreUiTemplates(engine.Templates());
    engine.Scenes().Register("Lobby", [](Engine::SceneContext& ctx) {
      // A light backdrop, so the dimmed area shows.
      Engine::Node* back = ctx.Canvas()->AddChild("Back");
      back->StretchToParent();
      back->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromBytes(200, 220, 240));
    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Lobby"));
  }
  void TearDown() override {
    // The engine holds a plain pointer to the screen's backend. Members are destroyed in reverse
    // order, so the screen goes before the engine, and the pointer has to be dropped first.
    engine.SetRenderBackend(nullptr);
    Utils::FoundationSettings::Install(nullptr);
  }

  // Forty frames of 1/60 second are about 0.67 seconds of game time. An animation that takes
  // longer would be captured halfway.
  Pixmap Settle() {
    for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60.0);  // past the opening animation
    return screen.Capture();
  }
  // World y grows upwards while pixmap rows count down from the top, so y is subtracted from the
  // screen height: a world y of 700 reads row 20. The 720 must match the height given to the
  // screen.
  Rgba At(const Pixmap& p, const Engine::Node& node, Engine::Vector2 local) const {
    const Engine::Vector2 w = node.LocalToWorld(local);
    return p.At(static_cast<int>(w.x), static_cast<int>(720.0f - w.y));
  }

  std::shared_ptr<Engine::Sdl::TextRenderer> text =
      std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans());
  Engine::Engine engine;
  Engine::Sdl::OffscreenRenderer screen{1280, 720, text};
};

TEST_F(DialogRenderTest, ConfirmationShowsItsPanelGreenAndRedButtonsOverADimmedScreen) {
  Service::DialogService::Show(std::make_shared<Service::DialogConfirm>(
      "THÔNG BÁO", "Phiên bản mới đã có. Bạn có muốn cập nhật?", nullptr));
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("dialog_confirm.png")));

  Engine::Node* view = engine.Find("DialogConfirmView");
  ASSERT_NE(view, nullptr);
  // This point lies on the backdrop, whose own brightness is 220, so a value under 120 can only
  // come from something dark drawn over it.
  const Rgba corner = frame.At(10, 10);
  EXPECT_LT(Brightness(corner), 120) << "the backdrop is dimmed";
  const Rgba panel = At(frame, *view->FindDeep("Panel"), {-250, -40});
  EXPECT_GT(Brightness(panel), 200) << "the light panel";
  // Comparing two channels tests the hue without fixing the exact shade of the art.
  const Rgba yes = At(frame, *view->FindDeep("ButtonTrue"), {-70, -18});
  EXPECT_GT(yes.g, yes.r + 40) << "the green button";
  const Rgba no = At(frame, *view->FindDeep("ButtonFalse"), {-70, -18});
  EXPECT_GT(no.r, no.g + 60) << "the red button";
}

TEST_F(DialogRenderTest, LoadingOverlaySpinnerIsDrawnOverTheScreen) {
  Service::LoadingView::Instance()->Show(true);
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("dialog_loading.png")));
  EXPECT_LT(Brightness(frame.At(10, 10)), Brightness(Rgba{200, 220, 240}));
  // The loops cover a 96 by 96 box centred on (640, 360), the middle of the screen. Strong red
  // with weak blue counts as yellow; the backdrop's blue of 240 keeps it out of the count.
  int ring = 0;
  for (int y = 312; y < 408; ++y)
    for (int x = 592; x < 688; ++x) ring += frame.At(x, y).r > 200 && frame.At(x, y).b < 150 ? 1 : 0;
  EXPECT_GT(ring, 200) << "the yellow ring of the spinner";
}

TEST_F(DialogRenderTest, LogConsoleCoversTheScreenWithColouredLines) {
  auto* console = engine.CreateNode("Console")->AddComponent<Debug::LogViewer>();
  console->HandleLog("Connected to 127.0.0.1", "", Debug::ConsoleLogType::Log);
  console->HandleLog("Slow frame", "", Debug::ConsoleLogType::Warning);
  console->HandleLog("Bad payload dropped", "", Debug::ConsoleLogType::Error);
  console->SetShowLogs(true);
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("log_console.png")));
  EXPECT_LT(Brightness(frame.At(640, 400)), 80) << "the dark window hides the scene";
  // Only pixels with strong red and limited green count, so white or light grey text adds nothing
  // to the total.
  int red = 0;
  for (int y = 36; y < 200; ++y)
    for (int x = 60; x < 700; ++x) red += frame.At(x, y).r > 200 && frame.At(x, y).g < 140 ? 1 : 0;
  EXPECT_GT(red, 30) << "the error line is red";
}

}  // namespace
}  // namespace Orvane::Testing
