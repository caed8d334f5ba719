/*
 * Drives the log console and the frame-rate display by running a real engine frame by frame. The
 * fixture loads a small scene and adds a viewer node; its input helpers inject an event and then
 * run a frame, because input is taken up inside a frame. Log lines enter through HandleLog
 * directly or through LogFeed, and the tests read them back from the viewer or from the window's
 * table. Settings are installed process-wide, so tests that need them install their own and remove
 * them afterwards. The console answers input only while its developer flag and the settings' debug
 * flag are both on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "foundation/debug/FPSDisplay.h"
#include "foundation/debug/LogFeed.h"
#include "foundation/debug/LogViewer.h"
#include "foundation/debug/LogViewerWindow.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Debug {
namespace {

using Engine::Key;
using Engine::KeyEvent;
using Engine::Vector2;

class LogViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = std::make_shared<Utils::PlainSettings>(Utils::FoundationConfig{}, [](std::string_view) {});
    Utils::FoundationSettings::Install(settings);
    engine.Scenes().Register("Scene", [](Engine::SceneContext& ctx) {
      Engine::Node* button = ctx.Canvas()->AddChild("SceneButton");
      button->AddComponent<Engine::Image>();
      button->AddComponent<Engine::Button>();
    });
    // A fatal failure here would leave viewer null, but GoogleTest then skips the test body, so
    // the tests can use viewer without checking it.
    ASSERT_TRUE(engine.Scenes().LoadScene("Scene"));
    viewer = engine.CreateNode("Console")->AddComponent<LogViewer>();
    // Debug is already on with a default FoundationConfig, so this flag alone makes the console
    // answer input.
    viewer->developer = true;
  }
  void TearDown() override { Utils::FoundationSettings::Install(nullptr); }

  void Step(int frames = 1, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  // Injects one press or release and runs a frame so that it is handled. The method shares its
  // name with the enum, yet Key::Backquote still works in the tests: name lookup before "::"
  // ignores functions.
  void Key(Engine::Key key, bool down, bool ctrlShift = false) {
    KeyEvent e;
    e.key = key;
    e.down = down;
    e.modifiers.ctrl = e.modifiers.shift = ctrlShift;
    engine.GetInput().InjectKey(e);
    Step();
  }
  // The frame that follows the click lasts `after` seconds, so this argument sets how far apart
  // two taps are in engine time.
  void Tap(Vector2 at, double after = 0.2) {
    engine.GetInput().InjectClick(at);
    Step(1, after);
  }
  // Goes through pointer input at the node's centre instead of calling the button, so layout and
  // hit testing are covered too. A missing node ends only this helper, because ASSERT returns from
  // the function it stands in; the test itself carries on.
  void Click(const std::string& name) {
    Engine::Node* node = engine.Find(name);
    ASSERT_NE(node, nullptr) << name;
    engine.GetInput().InjectClick(node->LocalToWorld(node->LocalRect().Center()));
    Step();
  }
  void Log(int count, const std::string& prefix = "line ") {
    for (int i = 0; i < count; ++i) viewer->HandleLog(prefix + std::to_string(i), "", ConsoleLogType::Log);
  }

  // Members are destroyed in reverse order after TearDown has run, so the engine and its nodes go
  // away with no settings installed but while this pointer still holds the object. Keep settings
  // declared before engine to preserve that.
  std::shared_ptr<Utils::PlainSettings> settings;
  Engine::Engine engine;
  LogViewer* viewer = nullptr;
  const Vector2 topLeft{50, 700};
  const Vector2 topRight{1230, 700};
};

TEST_F(LogViewerTest, KeepsTheLastLinesAndALowerLimitDropsOneLinePerNewLine) {
  Log(151);
  auto entries = viewer->Entries();
  ASSERT_EQ(entries.size(), 150u);
  EXPECT_EQ(entries.front().message, "line 1");
  const std::string& time = entries.front().time;
  // Eight characters with colons at indexes 2 and 5, two digits for each part. The hour runs from
  // 1 to 12, so neither 00 nor 13 may appear.
  ASSERT_EQ(time.size(), 8u) << time;
  const int hour = std::stoi(time.substr(0, 2));
  EXPECT_TRUE(hour >= 1 && hour <= 12) << "a 12-hour clock: " << time;
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');

  // With 150 lines held and the limit now 10, the next line pushes out just one old line: 150 + 1
  // - 1 = 150, not 10.
  EXPECT_TRUE(viewer->ExecuteCommand("setting limit=10"));
  Log(1, "more ");
  EXPECT_EQ(viewer->EntryCount(), 150u) << "the list does not shrink at once";
}

TEST_F(LogViewerTest, LimitIsClampedToASaneRange) {
  struct Case {
    const char* text;
    int limit;
  };
  // An out-of-range number does not fail the command; it is moved to the nearest bound, so 0 and
  // -5 give 1 and 999999 gives 10000. The blank before 42 is ignored.
  for (const Case& c : {Case{"setting limit=0", 1}, Case{"setting limit=-5", 1}, Case{"setting limit=999999", 10000},
                        Case{"setting limit= 42", 42}}) {
    EXPECT_TRUE(viewer->ExecuteCommand(c.text)) << c.text;
    EXPECT_EQ(viewer->LimitLine(), c.limit) << c.text;
  }
  // The list is still empty when the limit drops to 1, so here the count does stay at the limit,
  // unlike when a full list has its limit lowered.
  viewer->ExecuteCommand("setting limit=1");
  Log(5);
  EXPECT_EQ(viewer->EntryCount(), 1u);
}

TEST_F(LogViewerTest, CommandsParseAsTheyAreWritten) {
  struct Case {
    const char* text;
    bool runs;
    int fontSize;  // the font size afterwards
  };
  // All rows run in order on one viewer, so fontSize carries over from row to row: a rejected
  // command must leave the previous value, and inserting a row can change what later rows expect.
  // Command words with parameters may be in any case, but the bare "CLS" is refused. A repeated
  // key rejects the whole command, while an empty part between commas and the unneeded key "a" are
  // passed over.
  const Case cases[] = {
      {"cls", true, 15},           {"CLS", false, 15},          {"  help  ", true, 15},
      {"FONT size=30", true, 30},  {"font SIZE = 20", true, 20}, {"font size", false, 20},
      {"font size=1,size=2", false, 20}, {"font a=1,,size=18", true, 18}, {"font size=big", false, 18},
      {"check", true, 18},         {"check entry=3", true, 18}, {"check entry=x", false, 18},
      {"watch", true, 18},         {"unknown", false, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viewer->ExecuteCommand(c.text), c.runs) << c.text;
    EXPECT_EQ(viewer->FontSize(), c.fontSize) << c.text;
  }
  // The command word and the keys are lowered and trimmed, so lookups must use lower case. The
  // command word is stored in the same map under COMMAND_KEY.
  const auto parsed = LogViewer::ParseCommandText("Font Size=7, Name=A b");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->at(LogViewer::COMMAND_KEY), "font");
  EXPECT_EQ(parsed->at("size"), "7");
  EXPECT_EQ(parsed->at("name"), "A b") << "values stay as written";
}

TEST_F(LogViewerTest, ClsClearsAndCloseHides) {
  Log(3);
  EXPECT_TRUE(viewer->ExecuteCommand("cls"));
  EXPECT_EQ(viewer->EntryCount(), 0u);
  viewer->SetShowLogs(true);
  EXPECT_TRUE(viewer->ExecuteCommand("close"));
  EXPECT_FALSE(viewer->showLogs());
}

TEST_F(LogViewerTest, CornerGestureOpensTheWindowWithinOneSecondPerTap) {
  // The gesture is one tap top left followed by three top right. After three of the four taps the
  // window must still be closed; opening it sets the count back to 0.
  Tap(topLeft);
  Tap(topRight);
  Tap(topRight);
  EXPECT_FALSE(viewer->showLogs());
  Tap(topRight);
  EXPECT_TRUE(viewer->showLogs());
  EXPECT_EQ(viewer->TapCount(), 0);

  viewer->SetShowLogs(false);
  Tap(topLeft);
  Tap(topRight, 1.2);  // too slow: the count restarts
  // These taps cannot rebuild the count after the restart, because a new sequence has to begin in
  // the top-left corner.
  Tap(topRight);
  Tap(topRight);
  EXPECT_FALSE(viewer->showLogs());
  EXPECT_EQ(viewer->TapCount(), 0);

  Tap({640, 360});  // elsewhere: nothing
  Tap(topRight);
  EXPECT_EQ(viewer->TapCount(), 0) << "the first tap must be in the top-left corner";
}

TEST_F(LogViewerTest, NothingReactsWithoutDeveloperOrDebugYetLinesAreRecorded) {
  for (int variant = 0; variant < 2; ++variant) {
    // Variant 0 has debug on without developer, variant 1 has developer on without debug. Either
    // one missing is enough to block both the gesture and the key.
    viewer->developer = variant == 1;
    settings->SetIsDebug(variant == 0);
    Tap(topLeft);
    for (int i = 0; i < 3; ++i) Tap(topRight);
    Key(Key::Backquote, true);
    EXPECT_FALSE(viewer->showLogs()) << variant;
  }
  // The loop leaves debug off, so this shows that recording does not depend on the conditions for
  // input.
  Log(2);
  EXPECT_EQ(viewer->EntryCount(), 2u);
}

TEST_F(LogViewerTest, BackquoteTogglesOncePerPressAndReleasesDoNothing) {
  Key(Key::Backquote, true);
  EXPECT_TRUE(viewer->showLogs());
  Key(Key::Backquote, false);
  EXPECT_TRUE(viewer->showLogs());
  // Holding Ctrl and Shift does not stop the key from toggling; the second press closes what the
  // first one opened.
  Key(Key::Backquote, true, true);
  EXPECT_FALSE(viewer->showLogs());
  Key(Key::Backquote, false, true);
  EXPECT_FALSE(viewer->showLogs());
}

TEST_F(LogViewerTest, FiltersCollapseAndSearchChooseTheListedLines) {
  viewer->HandleLog("same", "", ConsoleLogType::Log);
  viewer->HandleLog("same", "", ConsoleLogType::Log);
  viewer->HandleLog("same", "", ConsoleLogType::Log);
  viewer->HandleLog("careful", "", ConsoleLogType::Warning);
  viewer->HandleLog("broken", "", ConsoleLogType::Error);
  viewer->HandleLog("thrown", "", ConsoleLogType::Exception);
  viewer->HandleLog("asserted", "", ConsoleLogType::Assert);
  using Lines = std::vector<std::size_t>;
  // The values are indexes into the full entry list, not positions on screen, so they keep their
  // gaps when lines are hidden.
  EXPECT_EQ(viewer->VisibleLines(), (Lines{0, 1, 2, 3, 4, 5, 6}));
  viewer->isCollapse = true;
  // Collapse keeps the first of the three equal lines, index 0, and leaves out 1 and 2.
  EXPECT_EQ(viewer->VisibleLines(), (Lines{0, 3, 4, 5, 6}));
  viewer->isEnableLog = viewer->isEnableWarning = viewer->isEnableError = viewer->isEnableException = false;
  EXPECT_EQ(viewer->VisibleLines(), (Lines{6})) << "asserts always show";
  viewer->isEnableLog = viewer->isEnableWarning = viewer->isEnableError = viewer->isEnableException = true;
  viewer->command = "o";
  EXPECT_EQ(viewer->VisibleLines(), (Lines{0, 3, 4, 5, 6})) << "the search needs the command row";
  viewer->isEnableAdvanceControl = true;
  // Collapse is still on. Of the remaining messages only "broken" (4) and "thrown" (5) contain an
  // "o".
  EXPECT_EQ(viewer->VisibleLines(), (Lines{4, 5})) << "case-sensitive: 'broken', 'thrown'";
}

TEST_F(LogViewerTest, WindowButtonsActOnTheConsole) {
  Log(5);
  Key(Key::Backquote, true);
  LogViewerWindow* window = engine.Find("LogViewerWindow")->GetComponent<LogViewerWindow>();
  ASSERT_NE(window, nullptr);
  // The table is read after a further frame, which gives the window time to fill its rows from the
  // viewer.
  Step();
  EXPECT_EQ(window->Table()->RowCount(), 5);

  Click("Log");
  EXPECT_FALSE(viewer->isEnableLog);
  Step();
  EXPECT_EQ(window->Table()->RowCount(), 0);
  Click("Log");
  // Pausing sets the time scale to 0, yet frames still handle input; otherwise the second click
  // could not resume.
  Click("Pause");
  EXPECT_EQ(engine.Time().timeScale, 0.0f);
  Click("Pause");
  EXPECT_EQ(engine.Time().timeScale, 1.0f);

  Click("Advance");
  ASSERT_TRUE(viewer->isEnableAdvanceControl);
  Click("Filter Log");
  EXPECT_FALSE(viewer->isFilterContent);
  // Clicking the field directs the injected text to it. The typed text reaches viewer->command on
  // the next frame, and running the command empties it again.
  Click("Command");
  engine.GetInput().InjectText("cls");
  Step();
  EXPECT_EQ(viewer->command, "cls");
  Click("CommandButton");
  EXPECT_EQ(viewer->EntryCount(), 0u);
  EXPECT_EQ(viewer->command, "");

  Click("Clear");
  Click("Close");
  EXPECT_FALSE(viewer->showLogs());
  EXPECT_FALSE(engine.Find("LogViewerWindow")) << "hidden";
}

TEST_F(LogViewerTest, StackButtonShowsTheStackTraceUnderItsLine) {
  viewer->HandleLog("with stack", "at A\nat B", ConsoleLogType::Error);
  viewer->SetShowLogs(true);
  Step();
  LogViewerWindow* window = engine.Find("LogViewerWindow")->GetComponent<LogViewerWindow>();
  Engine::Node* cell = &window->Table()->CellForRow(0)->GetNode();
  const float before = window->Table()->ContentHeight();
  // Looks for the button inside this row's cell rather than by name in the whole engine, since the
  // name need not be unique across rows.
  Engine::Node* stack = cell->Find("Stack");
  engine.GetInput().InjectClick(stack->LocalToWorld(stack->LocalRect().Center()));
  Step(2);
  EXPECT_TRUE(viewer->Entries()[0].showStack);
  EXPECT_GT(window->Table()->ContentHeight(), before);
}

TEST_F(LogViewerTest, BlockUiSwitchesTheSceneOffWhileShownAndBackExactly) {
  auto* sceneButton = engine.Find("SceneButton")->GetComponent<Engine::Image>();
  auto* passive = engine.Find("Canvas")->AddChild("Passive")->AddComponent<Engine::Image>();
  // This image is off before the console blocks anything, so it tells restoring the earlier state
  // apart from switching everything on.
  passive->SetRaycastTarget(false);
  viewer->SetShowLogs(true);
  Step();
  Click("Block UI");
  EXPECT_TRUE(viewer->IsBlockUI());
  EXPECT_FALSE(sceneButton->RaycastTarget());
  // Hiding gives the scene its input back at once, without a frame, but the Block UI choice itself
  // is remembered.
  viewer->SetShowLogs(false);
  EXPECT_TRUE(sceneButton->RaycastTarget());
  EXPECT_FALSE(passive->RaycastTarget()) << "only what it switched off comes back";
  viewer->SetShowLogs(true);
  EXPECT_FALSE(sceneButton->RaycastTarget()) << "Block UI applies again on the next show";
}

TEST_F(LogViewerTest, LinesFromOtherThreadsAreRecordedSafely) {
  // The threads publish 4 x 200 = 800 lines; under the default limit of 150 most of them would be
  // dropped and the final count would prove nothing.
  viewer->ExecuteCommand("setting limit=10000");
  viewer->SetShowLogs(true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) LogFeed::Publish(ConsoleLogType::Log, "worker " + std::to_string(t));
    });
  }
  // Frames run while the workers may still be publishing, so the open window reads the list as it
  // grows. The joins come before the last frame, so that every line has been published by then.
  for (int i = 0; i < 20; ++i) Step();
  for (auto& th : threads) th.join();
  Step();
  EXPECT_EQ(viewer->EntryCount(), 800u);
}

TEST_F(LogViewerTest, EngineAndLoggerLinesArriveWithTheirTypes) {
  // The sink is switched on and off by static calls and is not tied to the fixture, so it is
  // removed here before the results are checked.
  LogFeed::InstallEngineSink();
  Engine::LogWarning("low {}", "disk");
  LogFeed::LogToEngine(Utils::Loggers::ELogType::Info, "hello");
  LogFeed::LogToEngine(Utils::Loggers::ELogType::Exception, "bad thing");
  LogFeed::RemoveEngineSink();
  const auto entries = viewer->Entries();
  // Three calls give exactly three entries, so a line sent through LogToEngine is not recorded a
  // second time by way of the sink. Info arrives as the plain Log type.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, ConsoleLogType::Warning);
  EXPECT_EQ(entries[0].message, "low disk");
  EXPECT_EQ(entries[1].type, ConsoleLogType::Log);
  EXPECT_EQ(entries[2].type, ConsoleLogType::Exception);
}

TEST_F(LogViewerTest, UnhandledExceptionsAreRecordedByKind) {
  // A null pointer and a thrown int carry no std::exception message, so these two calls add no
  // entry. For the others the flag picks the prefix: true gives "LogUnhandledException: ", false
  // gives "LogHandledException: ".
  viewer->HandleUnresolvedException(nullptr, false);
  viewer->HandleUnresolvedException(std::make_exception_ptr(42), true);
  viewer->HandleUnresolvedException(std::make_exception_ptr(std::runtime_error("boom")), true);
  viewer->HandleUnresolvedException(std::make_exception_ptr(std::logic_error("oops")), false);
  const auto entries = viewer->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "LogUnhandledException: boom");
  EXPECT_EQ(entries[0].type, ConsoleLogType::Exception);
  EXPECT_EQ(entries[1].message, "LogHandledException: oops");
}

TEST_F(LogViewerTest, ConsoleAndItsWindowSurviveSceneLoads) {
  viewer->SetShowLogs(true);
  // The new scene builds nothing, so any node found afterwards must have outlived the load.
  engine.Scenes().Register("Next", [](Engine::SceneContext&) {});
  ASSERT_TRUE(engine.Scenes().LoadScene("Next"));
  EXPECT_NE(engine.Find("Console"), nullptr);
  EXPECT_NE(engine.Find("LogViewerWindow"), nullptr);
}

TEST(FPSDisplayTest, FrameTextNeverDividesByZero) {
  // A frame time of 0 has no rate and is shown as 0 fps. Otherwise the rate is the inverse: 0.04 s
  // gives 40.0 ms and 1 / 0.04 = 25 fps.
  EXPECT_EQ(FPSDisplay::FrameText(0), "0.0 ms (0 fps)");
  EXPECT_EQ(FPSDisplay::FrameText(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::FrameText(0.04f), "40.0 ms (25 fps)");
}

TEST(FPSDisplayTest, ShownOnlyForDevelopersInDebugAndSmoothed) {
  auto settings = std::make_shared<Utils::PlainSettings>(Utils::FoundationConfig{}, [](std::string_view) {});
  Utils::FoundationSettings::Install(settings);
  Engine::Engine engine;
  auto* fps = engine.CreateNode("Fps")->AddComponent<FPSDisplay>();
  engine.Frame(0.1);
  EXPECT_FALSE(fps->IsShown());
  fps->developer = true;
  engine.Frame(0.1);
  EXPECT_TRUE(fps->IsShown());
  // Each frame moves the value a tenth of the way to the new frame time: 0 + 0.1 x 0.1 = 0.01,
  // then 0.01 + (0.1 - 0.01) x 0.1 = 0.019. The first frame counts, so smoothing runs even while
  // the display is hidden.
  EXPECT_NEAR(fps->DeltaTime(), 0.019f, 1e-4) << "0.01, then 0.01 + 0.009";
  settings->SetIsDebug(false);
  engine.Frame(0.1);
  EXPECT_FALSE(fps->IsShown());
  Utils::FoundationSettings::Install(nullptr);
}

}  // namespace
}  // namespace Orvane::Debug
