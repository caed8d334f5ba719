/*
 * Gives storage cache tests a task queue they drain by hand, two small data models to store, and
 * file helpers for a directory per test. A test passes the function from Runner to a cache
 * service, checks Pending, then calls RunAll to let the queued work happen on its own thread.
 * TestDirectory names the place on disk, and ReadFile and WriteFile look at or plant raw bytes
 * there.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/storage/AbstractCacheService.h"
#include "foundation/storage/IStorage.h"
#include "network/model/AbstractData.h"
#include "network/model/CacheRecordCodec.h"
#include "network/model/MemberTraits.h"
#include "support/output/TestOutput.h"

namespace Orvane::Testing {

template <class T, class U>
T ValueOr(const Utils::Storage::StorageResult<T>& result, U fallback) {
  // The explicit T(...) lets a plain literal stand in for the value, such as "none" where T is
  // std::string.
  return result.ok ? result.value : T(fallback);
}

// Holds the cache's worker tasks until the test runs them, on its own
// thread, so every step happens exactly when the test says.
class ManualRunner {
 public:
  Utils::Storage::AbstractCacheService::WorkRunner Runner() {
    // The lambda holds its own shared_ptr to the queue, so posting stays valid even after the
    // ManualRunner is gone.
    return [tasks = tasks_](std::function<void()> task) { tasks->push_back(std::move(task)); };
  }
  std::size_t Pending() const { return tasks_->size(); }
  void RunAll() {
    while (!tasks_->empty()) {
      // Taken off the queue before it runs, so a task may post more tasks; the loop runs those too
      // before returning.
      std::function<void()> task = std::move(tasks_->front());
      tasks_->pop_front();
      task();
    }
  }

 private:
  std::shared_ptr<std::deque<std::function<void()>>> tasks_ = std::make_shared<std::deque<std::function<void()>>>();
};

// A saved login as the application stores it.
class StoredLogin : public Core::Model::DataModel {
 public:
  std::optional<std::string> Time;
  std::optional<std::string> Username;
  std::optional<std::string> Password;
  std::int32_t tries = 0;

  ORVANE_MEMBERS(StoredLogin, DataModel,
                 ORVANE_PROPERTY(Time),
                 ORVANE_PROPERTY(Username),
                 ORVANE_SECRET(ORVANE_PROPERTY(Password)),
                 ORVANE_PROPERTY(tries))

  StoredLogin() = default;
};

class StoredOptions : public Core::Model::DataModel {
 public:
  bool music = false;

  ORVANE_MEMBERS(StoredOptions, DataModel,
                 ORVANE_PROPERTY(music))

  StoredOptions() = default;
};

// A fresh directory for one test, under the test's output folder.
inline std::filesystem::path TestDirectory() {
  const std::filesystem::path base = ::Orvane::Testing::OutputDir();
  // Null outside a running test, so call TestDirectory from a test body or fixture.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path directory = base / "storage_cache" / (std::string(info->test_suite_name()) + "." + info->name());
  // Clears what an earlier run left; the directory itself is not created here, WriteFile makes it
  // when needed.
  std::filesystem::remove_all(directory);
  return directory;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes can be read back once
  // this returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace Orvane::Testing
