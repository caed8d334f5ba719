// A real crash in the middle of a save: a child process saves one store in
// a loop and is killed with SIGKILL at points it reports through a pipe;
// after each kill the store is loaded here. The last save the child saw
// confirmed must be there whole (or the one it was writing, whole too).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "KilledSaveGeneration.h"
#include "engine/Preferences.h"
#include "foundation/storage/DeviceCacheService.h"

extern char** environ;

namespace Orvane::Utils::Storage {
namespace {

struct Stored {
  long generation = 0;
  std::string body;
};

// What a fresh process would find: none when there is no readable store.
std::optional<Stored> LoadCache(const std::filesystem::path& directory) {
  auto cache = DeviceCacheService::Create(directory, [](std::function<void()> task) { task(); });
  bool loaded = false;
  cache->LoadFile([&](bool ok) { loaded = ok; });
  if (!loaded) return std::nullopt;
  auto generation = cache->GetInt("generation");
  auto body = cache->GetString("body");
  if (!generation.ok || !body.ok) return Stored{-1, {}};
  return Stored{generation.value, body.value};
}

std::optional<Stored> LoadPreferences(const std::filesystem::path& directory) {
  Engine::Preferences preferences(directory);
  if (!preferences.HasKey("generation")) return std::nullopt;
  return Stored{preferences.GetInt("generation", -1), preferences.GetString("body")};
}

// One child, its reports read line by line.
class SavingChild {
 public:
  SavingChild(const std::string& store, const std::filesystem::path& directory) {
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) return;
    std::string program = ORVANE_KILLED_SAVE_CHILD;
    std::string dir = directory.string();
    std::vector<char*> argv{program.data(), const_cast<char*>(store.c_str()), dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reports[1], 3);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(reports[1]);
    reports_ = reports[0];
  }
  ~SavingChild() {
    Kill();
    if (reports_ >= 0) ::close(reports_);
  }

  bool Running() const { return pid_ > 0; }

  // The next report ("saving 7"), or empty once the child has ended.
  std::string NextReport() {
    std::string line;
    char c = 0;
    while (::read(reports_, &c, 1) == 1) {
      if (c == '\n') return line;
      line.push_back(c);
    }
    return {};
  }

  // SIGKILL, and the child reaped; true when the kill is what ended it.
  bool Kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

std::filesystem::path FreshDirectory(const std::string& name) {
  const char* output = std::getenv("ORVANE_TEST_OUTPUT");
  std::filesystem::path dir =
      std::filesystem::path(output ? output : std::filesystem::temp_directory_path().string()) / "killed_save" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(KilledSaveTest, TheLastConfirmedSaveIsWholeAfterEveryKill) {
  struct Store {
    const char* name;
    std::optional<Stored> (*load)(const std::filesystem::path&);
  };
  constexpr int kKills = 40;
  for (const Store& store : {Store{"cache", LoadCache}, Store{"preferences", LoadPreferences}}) {
    SCOPED_TRACE(store.name);
    const std::filesystem::path dir = FreshDirectory(store.name);
    long confirmed = 0;  // the last generation the child reported saved
    int midSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill + 1));
      SavingChild child(store.name, dir);
      ASSERT_TRUE(child.Running());
      // Kill after a varying number of reports, so that the kills fall as
      // often inside a save ("saving" last) as between two.
      const int reports = 1 + (kill * 7) % 12;
      long writing = confirmed;
      std::string last;
      for (int i = 0; i < reports; ++i) {
        last = child.NextReport();
        ASSERT_FALSE(last.empty()) << "the child ended by itself";
        const long generation = std::stol(last.substr(last.find(' ') + 1));
        if (last.starts_with("saved ")) {
          EXPECT_EQ(generation, writing);
          confirmed = generation;
        } else {
          writing = generation;
        }
      }
      ASSERT_TRUE(child.Kill());
      midSave += last.starts_with("saving ") ? 1 : 0;

      std::optional<Stored> found = store.load(dir);
      if (confirmed == 0 && !found) continue;  // killed before the first save ended
      ASSERT_TRUE(found.has_value()) << "no readable store after generation " << confirmed << " was confirmed";
      // The confirmed save, or the one being written when the kill came.
      EXPECT_GE(found->generation, confirmed);
      EXPECT_LE(found->generation, writing);
      EXPECT_EQ(found->body, Testing::Generation::Body(found->generation)) << "generation " << found->generation;
      confirmed = found->generation;
    }
    EXPECT_GE(midSave, kKills / 3) << "too few kills fell inside a save";
    EXPECT_GT(confirmed, kKills / 2);
  }
}

}  // namespace
}  // namespace Orvane::Utils::Storage
