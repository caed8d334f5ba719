/*
 * Feeds simulated mouse, keyboard, minimise and close events to hidden windows and checks what
 * reaches the engine and a recording component. Each test simulates first, then runs a Step, then
 * looks at the results. The component sits on a 200 by 200 pad in the middle of the design area
 * and is also the selected control.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "SdlTestSupport.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/sdl/SdlWindow.h"

namespace Orvane::Engine::Sdl {
namespace {

// SDL key codes and modifiers, as the window receives them.
constexpr int KeyEscape = 27;
// SDL gives letter keys the code of their lower-case character, whatever modifier is held.
constexpr int KeyV = 'v';
constexpr int ModifierLeftCtrl = 0x0040;

// Records what it receives, in order of arrival, so tests can check counts as well as values.
class Catcher : public Component, public IPointerHandler, public IKeyboardHandler {
 public:
  explicit Catcher(Node* node) : Component(node) {}
  std::uint32_t PointerEventMask() const override { return kPointerDown | kPointerClick; }
  void OnPointerDown(PointerEventData& e) override { downs.push_back(e.position); }
  void OnPointerClick(PointerEventData& e) override { clicks.push_back(e.position); }
  void OnKey(const KeyEvent& key) override { keys.push_back(key); }
  void OnTextInput(const std::string& text) override { texts += text; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  std::vector<Vector2> downs;
  std::vector<Vector2> clicks;
  std::vector<KeyEvent> keys;
  std::string texts;
  std::vector<bool> pauses;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::Runtime().HasVideo());
    ASSERT_TRUE(window.Ok());
    Node* root = engine.CreateNode("Canvas");
    root->AddComponent<Canvas>();
    root->StretchToParent();
    Node* pad = root->AddChild("Pad");
    pad->SetSize({200, 200});
    pad->AddComponent<Image>()->SetColor(Color::FromBytes(200, 40, 40));
    catcher = pad->AddComponent<Catcher>();
    // Keys and text go to the selected control, so without this the catcher would get none.
    engine.GetInput().SetSelected(pad);
    window.Step(1.0 / 60);  // lays out the viewport
  }

  // Calling Runtime() here starts SDL if no earlier test has, ahead of the members below.
  SdlRuntime& runtime = Testing::Runtime();  // before the window
  std::shared_ptr<TextRenderer> text = std::make_shared<TextRenderer>(FontLocator::FindDejaVuSans());
  // The window is built on this engine, so the engine is declared first and destroyed after it.
  Engine engine;
  // Half the designed size: every window pixel is two design units.
  SdlWindow window{engine, text, WindowOptions{.width = 640, .height = 360, .vsync = false, .hidden = true}};
  Catcher* catcher = nullptr;
};

TEST_F(SdlWindowTest, MouseClicksArriveInDesignUnits) {
  window.SimulateMouseButton(320, 180, true);
  window.SimulateMouseButton(320, 180, false);
  window.Step(1.0 / 60);
  ASSERT_EQ(catcher->clicks.size(), 1u);
  EXPECT_NEAR(catcher->clicks[0].x, 640, 2);
  // The centre gives 360 whichever way y runs; the next click tells the directions apart.
  EXPECT_NEAR(catcher->clicks[0].y, 360, 2);
  // Window y grows downwards, design y upwards.
  window.SimulateMouseButton(300, 170, true);
  window.SimulateMouseButton(300, 170, false);
  window.Step(1.0 / 60);
  ASSERT_EQ(catcher->downs.size(), 2u);
  EXPECT_NEAR(catcher->downs[1].x, 600, 2);
  // 720 - 170 * 2 = 380, above the middle, while x is simply 300 * 2 = 600.
  EXPECT_NEAR(catcher->downs[1].y, 380, 2);
  // Outside the pad nothing is hit.
  window.SimulateMouseButton(20, 20, true);
  window.SimulateMouseButton(20, 20, false);
  window.Step(1.0 / 60);
  // The click lands at (40, 680) in design units, while the pad spans 540 to 740 across and 260 to
  // 460 up.
  EXPECT_EQ(catcher->downs.size(), 2u);
}

TEST_F(SdlWindowTest, KeysWithModifiersAndTextReachTheSelectedControl) {
  window.SimulateKey(KeyV, true, ModifierLeftCtrl);
  window.SimulateKey(KeyEscape, true);
  window.SimulateKey(KeyEscape, false);
  window.SimulateKey(0x40000068, true);  // a key the client has no use for
  window.SimulateText("Tiến lên");
  window.Step(1.0 / 60);
  // Four key events were sent; the one with no matching key is dropped instead of arriving as an
  // unknown key.
  ASSERT_EQ(catcher->keys.size(), 3u);
  EXPECT_EQ(catcher->keys[0].key, Key::V);
  EXPECT_TRUE(catcher->keys[0].modifiers.ctrl);
  EXPECT_FALSE(catcher->keys[0].modifiers.shift);
  EXPECT_EQ(catcher->keys[1].key, Key::Escape);
  EXPECT_TRUE(catcher->keys[1].down);
  EXPECT_FALSE(catcher->keys[2].down);
  EXPECT_EQ(catcher->texts, "Tiến lên");
}

TEST_F(SdlWindowTest, MinimiseAndRestorePauseAndResumeOnce) {
  window.SimulateMinimised(true);
  window.SimulateMinimised(true);  // a second notice changes nothing
  window.Step(1.0 / 60);
  EXPECT_TRUE(engine.IsPaused());
  window.SimulateMinimised(false);
  window.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsPaused());
  // Two minimise notices and one restore must give exactly one pause and one resume.
  EXPECT_EQ(catcher->pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlWindowTest, CloseButtonAndTerminationSignalQuit) {
  window.SimulateClose();
  window.Step(1.0 / 60);
  EXPECT_TRUE(engine.QuitRequested());

  // The first engine has already been asked to quit, so the signal needs a fresh one to show its
  // effect.
  Engine other;
  SdlWindow second(other, text, WindowOptions{.width = 640, .height = 360, .vsync = false, .hidden = true});
  // Must come before the raise: the default action of SIGTERM would end the test program.
  SdlWindow::InstallTerminationHandler();
  std::raise(SIGTERM);
  second.Step(1.0 / 60);
  EXPECT_TRUE(other.QuitRequested());
  // The loop returns at once for an engine that has taken its quit.
  EXPECT_EQ(second.Run(), 0);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
