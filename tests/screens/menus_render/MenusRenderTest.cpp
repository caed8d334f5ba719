// The bars at a table, the settings and the create-room dialog drawn
// off-screen with the generated art, to PNGs a person can look at, with a
// few pixels that must be right.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/app/UserHandler.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlTestSupport.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "screens/dialogs/DialogCreateRoom.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/support/ScreensTestSupport.h"
#include "table/view/GameplayTable.h"

namespace Orvane::Testing {
namespace {

using Engine::Sdl::Pixmap;
using Engine::Sdl::Rgba;
using Engine::Sdl::Testing::Brightness;
using Engine::Sdl::Testing::IsLight;
using Engine::Sdl::Testing::OutputPath;
using Engine::Sdl::Testing::Runtime;

// Each test gets an engine of its own, drawn through an off-screen renderer of 1280 by 720. SetUp
// wires the engine and signs a user in, the test opens a scene or dialog, Settle runs the frames
// and hands back the picture, and At and LightPixels find pixels by node.
class MenusRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::ResetApplicationState();
    OrvaneMain::InstallSetting(settings);
    ASSERT_TRUE(Runtime().Ok());
    // Static, so the art is built once, with the first test's text renderer, and later tests
    // register the same set in their own engines.
    static const Engine::Sdl::ArtSet art = Engine::Sdl::GeneratedArt::Build(*text);
    Engine::Sdl::RegisterAtlases(engine.Atlases(), art);
    engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(text));
    engine.SetGraphicsDevice(std::make_shared<Engine::Sdl::SdlGraphicsDevice>());
    ASSERT_TRUE(screen.Ok());
    engine.SetRenderBackend(&screen.Backend());
    Service::RegisterCoreUiTemplates(engine.Templates());
    Table::RegisterTableTemplates(engine.Templates());
    App::InstallScreens(engine);
    auto user = std::make_shared<Core::Model::UserInfo>();
    user->id = 1001;
    user->userName = "alice";
    user->fullName = "Alice";
    user->gold = 250000;
    Core::UserHandler::SetSelf(user);
    AppGlobal::Instance().mUserInfo = user;
  }
  void TearDown() override {
    // The engine was given a plain pointer to the backend. Members die in reverse order, screen
    // before engine, so the pointer is cleared while both are still alive.
    engine.SetRenderBackend(nullptr);
    App::ResetScreens();
    Core::ResetApplicationState();
  }

  // Runs 40 frames of 1/60 s, about 0.67 s of engine time, before the capture. The tests run no
  // frame after it, so positions taken from nodes afterwards match the returned picture.
  Pixmap Settle() {
    for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60.0);  // past the opening animations
    return screen.Capture();
  }
  // The pixel at a point given in a node's own space.
  Rgba At(const Pixmap& p, const Engine::Node& node, Engine::Vector2 local) const {
    const Engine::Vector2 w = node.LocalToWorld(local);
    // World y grows upwards and picture rows grow downwards, so y is taken from the height: world
    // (640, 500) is pixel (640, 220). The 720 must match the height given to screen.
    return p.At(static_cast<int>(w.x), static_cast<int>(720.0f - w.y));
  }
  // Light pixels inside a node's rectangle (glyphs on a dark ground).
  int LightPixels(const Pixmap& p, const Engine::Node& node) const {
    const Engine::Rect r = node.LocalRect();
    // Samples one point per unit of the node's own space, far edges excluded, so a 100 by 20
    // rectangle gives 2000 samples.
    int n = 0;
    for (float y = r.y; y < r.y + r.height; y += 1)
      for (float x = r.x; x < r.x + r.width; x += 1) n += IsLight(At(p, node, {x, y})) ? 1 : 0;
    return n;
  }

  std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
  std::shared_ptr<Engine::Sdl::TextRenderer> text =
      std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans());
  Engine::Engine engine;
  // Takes text, so it has to be declared after it: members are initialised in the order they are
  // declared.
  Engine::Sdl::OffscreenRenderer screen{1280, 720, text};
};

TEST_F(MenusRenderTest, TheTableShowsBothBarsWithTheRoomInformation) {
  // An ASSERT inside the scene's lambda only leaves the lambda. The header check further down
  // stops the test if no bar was made.
  engine.Scenes().Register("GameplayScene",
                           [](Engine::SceneContext& ctx) { ASSERT_NE(Table::BuildGameplayTable(*ctx.Canvas()), nullptr); });
  ASSERT_TRUE(engine.Scenes().LoadScene("GameplayScene"));
  engine.Frame(1.0 / 60.0);
  Screens::HeaderMenuView* header = Screens::HeaderMenuView::Existing();
  ASSERT_NE(header, nullptr) << "the table asked for its header bar";
  ASSERT_NE(Screens::FooterMenuView::Existing(), nullptr) << "and for its footer bar";
  header->ShowRoomInfo("tlmn", 12, 5000);
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("menus_table_bars.png")));

  Engine::Node& root = header->GetNode();
  EXPECT_LT(Brightness(At(frame, *root.FindDeep("roomInfo"), {-200, 0})), 90) << "the room's dark backing";
  const Rgba back = At(frame, *root.FindDeep("btnBack"), {-30, -20});
  // The lead of 40 asks for a hue, not for brightness: a grey pixel has equal channels and fails.
  EXPECT_GT(back.b, back.r + 40) << "the blue back button";
  EXPECT_GT(LightPixels(frame, *root.FindDeep("lblGameType")), 30) << "the game's name is drawn";
  const Rgba felt = frame.At(640, 360);
  EXPECT_GT(felt.g, felt.r) << "the table below the bars";
}

TEST_F(MenusRenderTest, TheSettingsShowTheSoundSwitchOnAndTheVibrationOff) {
  // Nothing is changed on the fresh option object, so the switch states checked below are the ones
  // the dialog starts with.
  AppSession::SetOption(std::make_shared<AppGameOption>());
  engine.Scenes().Register("Lobby", [](Engine::SceneContext&) {});
  ASSERT_TRUE(engine.Scenes().LoadScene("Lobby"));
  Service::DialogService::Show(std::make_shared<Service::DialogSetup>());
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("menus_settings.png")));
  Engine::Node* view = engine.Find("DialogSetupView");
  ASSERT_NE(view, nullptr);
  EXPECT_GT(Brightness(At(frame, *view->FindDeep("Panel"), {-200, -60})), 200) << "the light panel";
  // The left half of a switch: green while on, the white knob while off.
  const Rgba on = At(frame, *view->FindDeep("btnSound"), {-35, 0});
  const Rgba off = At(frame, *view->FindDeep("btnVibrate"), {-35, 0});
  EXPECT_GT(on.g, on.r + 40) << "sound on";
  // White has equal channels, so 255 > 255 + 40 is false and the knob passes.
  EXPECT_FALSE(off.g > off.r + 40) << "vibration off";
  const Rgba quit = At(frame, *view->FindDeep("quitGame"), {-90, -20});
  EXPECT_GT(quit.r, quit.g + 60) << "the red quit button";
}

TEST_F(MenusRenderTest, CreateRoomShowsSixOrangeStakesWithTheirLabels) {
  engine.Scenes().Register("Lobby", [](Engine::SceneContext&) {});
  ASSERT_TRUE(engine.Scenes().LoadScene("Lobby"));
  Service::DialogService::Show(std::make_shared<Service::DialogCreateRoom>(250000));
  const Pixmap frame = Settle();
  EXPECT_TRUE(screen.WritePng(OutputPath("menus_create_room.png")));
  Engine::Node* view = engine.Find("DialogCreateRoomView");
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 6; ++i) {
    Engine::Node* button = view->FindDeep("btnRoom" + std::to_string(i));
    ASSERT_NE(button, nullptr);
    const Rgba c = At(frame, *button, {-85, -40});
    // High red with low blue separates orange from white, whose blue is high as well, and from a
    // dark pixel, which fails on red.
    EXPECT_GT(c.r, 180) << i;
    EXPECT_LT(c.b, 120) << "orange " << i;
    EXPECT_GT(LightPixels(frame, *button->FindDeep("Text")), 20) << "the stake's label " << i;
  }
}

}  // namespace
}  // namespace Orvane::Testing
