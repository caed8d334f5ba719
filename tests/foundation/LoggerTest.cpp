/*
 * Follows log calls from the Logger functions to the sink of the installed settings. Logger
 * formats the text, may add colour tags when UseEngine is true, and passes level and text on only
 * while IsDebug is true. A failure in formatting or in the sink must not reach the caller. The
 * settings are shared by the whole process, so tests replace them for their own duration and
 * afterwards return to the built-in ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestSettings.h"
#include "foundation/logging/Logger.h"
#include "foundation/logging/QoLogger.h"

namespace Orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::LogLine;
using ::testing::StartsWith;
using Utils::Loggers::ELogType;

TEST(LoggerTest, BadFormatArgumentsNeverThrow) {
  // The format refers to missing arguments and ends in an open brace, so it cannot be filled in;
  // logging still has to return normally.
  EXPECT_NO_THROW(Logger::Log("{0} {1} {7} {", {1}));
  EXPECT_NO_THROW(Logger::LogError("{x}", {}));
}

// GoogleTest builds a new fixture object for each test, so recorded lines and changed flags do not
// carry over from one test to the next.
class LoggerSinkTest : public ::testing::Test {
 protected:
  Testing::ScopedTestSettings settings;
};

TEST_F(LoggerSinkTest, EveryCallReachesTheSinkWithItsLevelAndText) {
  struct Case {
    const char* name;
    // Wrapped in a function so that the log call runs inside the loop, after UseEngine has been
    // set, and not while the table is built.
    std::function<void()> call;
    LogLine plain;   // UseEngine false
    LogLine engine;  // UseEngine true
  };
  // Overloads without an argument list leave "{0}" untouched; those with a list fill it in. A
  // single coloured message gets tags only for the engine, whereas the two-part form has them
  // around its first part in both modes.
  const std::vector<Case> cases = {
      {"Log", [] { Logger::Log("plain {0}"); }, {ELogType::Info, "plain {0}"}, {ELogType::Info, "plain {0}"}},
      {"Log list",
       [] {
         Logger::Log("a {0} {1:N0}", {5, 1234});
       },
       {ELogType::Info, "a 5 1,234"},
       {ELogType::Info, "a 5 1,234"}},
      {"Log colour",
       [] { Logger::Log(ELogColor::CYAN, "m"); },
       {ELogType::Info, "m"},
       {ELogType::Info, "<color=cyan>m</color>"}},
      {"Log NONE",
       [] { Logger::Log(ELogColor::NONE, "m {0}"); },
       {ELogType::Info, "m {0}"},
       {ELogType::Info, "<color=none>m {0}</color>"}},
      {"Log colour list",
       [] { Logger::Log(ELogColor::LIGHTBLUE, "x {0}", {1}); },
       {ELogType::Info, "x 1"},
       {ELogType::Info, "<color=lightblue>x 1</color>"}},
      {"Log two parts",
       [] { Logger::Log("m1", "m2", ELogColor::GREEN); },
       {ELogType::Info, "<color=green>m1</color>m2"},
       {ELogType::Info, "<color=green>m1</color>m2"}},
      {"Info", [] { Logger::Info("i {0}", {2}); }, {ELogType::Info, "i 2"}, {ELogType::Info, "i 2"}},
      {"Info object", [] { Logger::Info(42); }, {ELogType::Info, "42"}, {ELogType::Info, "42"}},
      {"LogError", [] { Logger::LogError("e"); }, {ELogType::Error, "e"}, {ELogType::Error, "e"}},
      {"LogError list",
       [] { Logger::LogError("e {0}", {true}); },
       {ELogType::Error, "e True"},
       {ELogType::Error, "e True"}},
      {"LogWarning", [] { Logger::LogWarning("w"); }, {ELogType::Warning, "w"}, {ELogType::Warning, "w"}},
      {"LogWarning list",
       [] { Logger::LogWarning("w {0}", {"x"}); },
       {ELogType::Warning, "w x"},
       {ELogType::Warning, "w x"}},
      {"LogException",
       [] { Logger::LogException(std::runtime_error("boom")); },
       {ELogType::Exception, "std::runtime_error: boom"},
       {ELogType::Exception, "std::runtime_error: boom"}},
  };
  for (const bool useEngine : {false, true}) {
    settings->useEngine = useEngine;
    for (const auto& c : cases) {
      // Clearing first lets ElementsAre check that the call produced exactly one line.
      settings->Clear();
      c.call();
      EXPECT_THAT(settings->Lines(), ElementsAre(useEngine ? c.engine : c.plain))
          << c.name << (useEngine ? " (engine)" : " (plain)");
    }
  }
}

TEST_F(LoggerSinkTest, NothingReachesTheSinkWhenNotDebug) {
  // One call of each kind follows, with and without colour or arguments, because the flag has to
  // stop every level, errors and exceptions included.
  settings->isDebug = false;
  Logger::Log("a");
  Logger::Log(ELogColor::CYAN, "b {0}", {1});
  Logger::Log("c", "d", ELogColor::GREEN);
  Logger::LogError("e");
  Logger::LogWarning("f {0}", {2});
  Logger::LogException(std::logic_error("g"));
  EXPECT_TRUE(settings->Lines().empty());
}

TEST_F(LoggerSinkTest, AFormatThatDoesNotFitLogsTheRawTextAndArguments) {
  Logger::Log("{0} {1} {7} {", {1});
  // The D format does not apply to 2.5. The raw text is logged at the level of the original call,
  // so this line remains an error.
  Logger::LogError("Player {0} bet {1:D}", {"Lan", 2.5});
  const auto lines = settings->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, ELogType::Info);
  EXPECT_THAT(lines[0].text, StartsWith("{0} {1} {7} { [format error: "));
  EXPECT_THAT(lines[0].text, HasSubstr("args: 1]"));
  EXPECT_EQ(lines[1].type, ELogType::Error);
  EXPECT_THAT(lines[1].text, StartsWith("Player {0} bet {1:D} [format error: "));
  EXPECT_THAT(lines[1].text, HasSubstr("args: \"Lan\", 2.5]"));
}

TEST_F(LoggerSinkTest, ASinkThatThrowsOrLogsDoesNotReachTheCaller) {
  int calls = 0;
  settings->onPrint = [&](ELogType, std::string_view) {
    ++calls;
    // If this reached the sink, the callback would call itself without end. The inner line is
    // dropped, as the expected lines below show.
    Logger::Log("from inside the sink");  // must not recurse into the sink
    throw std::runtime_error("sink failure");
  };
  EXPECT_NO_THROW(Logger::Log("outer"));
  // A second call after the first one threw shows that the guard against nested logging is
  // released even when the sink fails.
  EXPECT_NO_THROW(Logger::LogException(std::runtime_error("x")));
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(settings->Lines(), ElementsAre(LogLine{ELogType::Info, "outer"},
                                             LogLine{ELogType::Exception, "std::runtime_error: x"}));
}

TEST_F(LoggerSinkTest, LogsTheExceptionBeingHandled) {
  try {
    throw std::out_of_range("index 9");
  } catch (...) {
    // current_exception() has to be called inside the handler; outside it would return a null
    // pointer.
    Logger::LogException(std::current_exception());
  }
  try {
    // An int has no what() text, so the logger can only state that the thrown value is not a
    // std::exception.
    throw 42;
  } catch (...) {
    Logger::LogException(std::current_exception());
  }
  // A null pointer is still reported, but as an Error, since there is no exception to describe.
  Logger::LogException(std::exception_ptr());
  const auto lines = settings->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (LogLine{ELogType::Exception, "std::out_of_range: index 9"}));
  EXPECT_EQ(lines[1].type, ELogType::Exception);
  EXPECT_THAT(lines[1].text, HasSubstr("not a std::exception"));
  EXPECT_EQ(lines[2].type, ELogType::Error);
}

TEST_F(LoggerSinkTest, ManyThreadsLogWithoutLosingLines) {
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Logger::Log("thread {0} line {1}", {t, i});
    });
  }
  // All threads must have finished before the lines are counted: 8 threads with 200 lines each
  // make 1600.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(settings->Lines().size(), static_cast<std::size_t>(kThreads * kLines));
}

TEST(LoggerColorTest, StartColorWritesTheLowerCaseName) {
  // The last row uses a value without a name in the enum; the tag then holds its number.
  const std::pair<ELogColor, const char*> cases[] = {
      {ELogColor::NONE, "<color=none>"},           {ELogColor::YELLOW, "<color=yellow>"},
      {ELogColor::GREEN, "<color=green>"},         {ELogColor::BLUE, "<color=blue>"},
      {ELogColor::CYAN, "<color=cyan>"},           {ELogColor::LIME, "<color=lime>"},
      {ELogColor::LIGHTBLUE, "<color=lightblue>"}, {ELogColor::GREY, "<color=grey>"},
      {ELogColor::MAGENTA, "<color=magenta>"},     {static_cast<ELogColor>(42), "<color=42>"},
  };
  for (const auto& [color, tag] : cases) EXPECT_EQ(Logger::StartColor(color), tag);
  EXPECT_EQ(Logger::EndColor(), "</color>");
}

TEST(PlainSettingsTest, PrintsTheLevelAndTheTextWithoutColourTags) {
  using Utils::PlainSettings;
  // A printed line is the level name, a colon, the text without its colour tags, and two newlines.
  // Opening tags are removed even where no closing tag follows.
  EXPECT_EQ(PlainSettings::PlainLine(ELogType::Info, "<color=green>m1</color>m2"), "Info: m1m2\n\n");
  EXPECT_EQ(PlainSettings::PlainLine(ELogType::Warning,
                                     "<color=yellow>a</color><color=blue>b<color=cyan>c<color=lime>d"
                                     "<color=lightblue>e<color=grey>f<color=magenta>g"),
            "Warning: abcdefg\n\n");
  // Only the eight log colours are tags to remove; "none" stays.
  EXPECT_EQ(PlainSettings::PlainLine(ELogType::Error, "<color=none>x</color>"), "Error: <color=none>x\n\n");
  EXPECT_EQ(PlainSettings::PlainLine(ELogType::Exception, "e"), "Exception: e\n\n");
}

TEST(PlainSettingsTest, WritesOnlyWhileDebug) {
  std::vector<std::string> written;
  // The callback replaces real output and keeps a reference to written, so these settings must not
  // stay installed after the test ends.
  auto settings = std::make_shared<Utils::PlainSettings>(
      Utils::FoundationConfig{}, [&](std::string_view line) { written.emplace_back(line); });
  Utils::FoundationSettings::Install(settings);
  EXPECT_TRUE(settings->IsDebug());
  EXPECT_FALSE(settings->UseEngine());
  Logger::Log("m1", "m2", ELogColor::GREEN);
  Logger::Log(ELogColor::CYAN, "plain");
  // The flag is changed while the settings are installed and applies from the next call on.
  settings->SetIsDebug(false);
  Logger::Log("hidden");
  // Brings back the built-in settings before the local vector goes away.
  Utils::FoundationSettings::Install(nullptr);
  EXPECT_THAT(written, ElementsAre("Info: m1m2\n\n", "Info: plain\n\n"));
}

TEST(FoundationSettingsTest, TheBuiltInSettingsServeUntilOthersAreInstalled) {
  // Holding the pointer allows the last check to prove that Install(nullptr) brings back this same
  // object and not merely an equal one.
  const auto builtIn = Utils::FoundationSettings::Current();
  EXPECT_FALSE(builtIn->UseEngine());
  EXPECT_TRUE(builtIn->IsDebug());
  auto mine = std::make_shared<Testing::TestSettings>();
  Utils::FoundationSettings::Install(mine);
  EXPECT_EQ(Utils::FoundationSettings::Current(), mine);
  Utils::FoundationSettings::Install(nullptr);
  EXPECT_EQ(Utils::FoundationSettings::Current(), builtIn);
}

}  // namespace
}  // namespace Orvane
