/*
 * Checks the preferences store against real files in a test output directory. Values are written
 * by one store object and read by another, so that the file and not memory supplies the answer.
 * The tests also cover a write that fails part way, files that cannot be parsed, and the choice of
 * the data directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EngineLog.h"
#include "engine/Preferences.h"
#include "support/output/TestOutput.h"

namespace Orvane::Engine {
namespace {

// Clears what an earlier run left but does not create the directory, so the store starts from a
// missing one.
std::filesystem::path FreshDir(const char* name) {
  std::filesystem::path dir = ::Orvane::Testing::OutputDir() / "prefs" / name;
  std::filesystem::remove_all(dir);
  return dir;
}

TEST(Preferences, ValuesSurviveARestartOfTheStore) {
  auto dir = FreshDir("restart");
  {
    Preferences p(dir);
    p.SetInt("UserQuit", 1);
    p.SetFloat("PauseGame", 1.0f);
    p.SetString("name", "Người chơi \"một\"\\");
    p.SetInt("newCard", 0);
    p.DeleteKey("newCard");
  }
  Preferences again(dir);
  EXPECT_EQ(again.GetInt("UserQuit"), 1);
  EXPECT_FLOAT_EQ(again.GetFloat("PauseGame"), 1.0f);
  EXPECT_EQ(again.GetString("name"), "Người chơi \"một\"\\");
  EXPECT_FALSE(again.HasKey("newCard"));
  // A getter of another kind gives the default.
  EXPECT_EQ(again.GetInt("PauseGame", -7), -7);
  EXPECT_EQ(again.GetString("missing"), "");
  // Other users on the machine must not be able to read the file.
  EXPECT_EQ(std::filesystem::status(again.FilePath()).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

TEST(Preferences, ACrashMidWriteLeavesTheOldFileWhole) {
  auto dir = FreshDir("crash");
  {
    Preferences p(dir);
    p.SetInt("UserQuit", 1);
    p.writeFaultForTest = [](const std::filesystem::path&) { return false; };
    p.SetInt("UserQuit", 0);  // dies half way through writing
    // The fault is still set, so this write fails as well and the file keeps the state from before
    // it.
    p.SetString("more", std::string(10000, 'x'));
  }
  Preferences after(dir);
  EXPECT_EQ(after.GetInt("UserQuit"), 1);
  EXPECT_FALSE(after.HasKey("more"));
}

TEST(Preferences, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  auto dir = FreshDir("corrupt");
  std::filesystem::create_directories(dir);
  // Broken JSON, valid JSON of the wrong shape, and a proper header with a bad entry.
  for (const char* content : {"{not json", "[]", R"({"format":"orvane-preferences","entries":[{"key":1}]})"}) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the store opens it.
    std::ofstream(dir / "preferences.json") << content;
    int errors = 0;
    SetLogSink([&](LogLevel, std::string_view) { ++errors; });
    Preferences p(dir);
    SetLogSink({});
    EXPECT_EQ(p.Count(), 0u) << content;
    EXPECT_GE(errors, 1) << content;
    p.SetInt("ok", 1);
    // A second store reads the file back, which shows that saving works again after the bad file.
    EXPECT_EQ(Preferences(dir).GetInt("ok"), 1);
  }
}

TEST(Preferences, DataPathFollowsXdg) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied, because the pointer from getenv may not survive the setenv calls below.
  std::string saved = old != nullptr ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(PersistentDataPath(), std::filesystem::path("/tmp/xdg-test/orvane"));
  setenv("XDG_DATA_HOME", "relative", 1);  // ignored: not absolute
  EXPECT_NE(PersistentDataPath(), std::filesystem::path("relative/orvane"));
  // Puts the variable back, or removes it if it was not set, since the environment is shared by
  // every test in the process.
  if (old != nullptr) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace Orvane::Engine
