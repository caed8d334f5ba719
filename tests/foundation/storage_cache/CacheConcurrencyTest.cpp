#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/storage/CacheFileFormat.h"
#include "foundation/storage/DeviceCacheService.h"
#include "foundation/storage_cache/CacheTestSupport.h"
#include "support/logging/LogCapture.h"

namespace Orvane::Utils::Storage {
namespace {

using namespace std::chrono_literals;

// Runs each task on a thread of its own and joins them all at the end.
class ThreadRunner {
 public:
  ~ThreadRunner() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) thread.join();
  }
  AbstractCacheService::WorkRunner Runner() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      threads_.emplace_back(std::move(task));
    };
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// A value whose every byte depends on k, so a mix of two saves shows.
std::string Blob(int k) {
  return "k=" + std::to_string(k) + ":" + std::string(256 * 1024, static_cast<char>('a' + k % 26));
}

bool IsWholeBlob(const std::string& value) {
  const std::size_t colon = value.find(':');
  if (value.rfind("k=", 0) != 0 || colon == std::string::npos) return false;
  const int k = std::stoi(value.substr(2, colon - 2));
  return value == Blob(k);
}

// Whether the file is one whole save: a valid container whose entries all
// read, with a whole blob.
bool IsWholeSave(const std::string& bytes) {
  std::string reason;
  const std::optional<std::string> payload = CacheFileFormat::Decode(bytes, reason);
  if (!payload) return false;
  const nlohmann::json json = nlohmann::json::parse(*payload, nullptr, false);
  if (!json.is_object()) return false;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) return false;
    const auto entry = AbstractCacheService::CacheModel::FromJson(value.get<std::string>());
    if (!entry) return false;
    if (key == "Caching_blob" && !IsWholeBlob(entry->value)) return false;
  }
  return true;
}

using Testing::ManualRunner;

TEST(CacheConcurrencyTest, HundredSavesRacingWithWritesAlwaysLeaveOneWholeSave) {
  const std::filesystem::path directory = Testing::TestDirectory();
  const std::filesystem::path file = directory / "Caching.save";
  CacheObjectRegistry registry;
  ThreadRunner threads;
  Testing::LogCapture quiet;
  auto service = DeviceCacheService::Create(directory, threads.Runner(), registry);

  std::promise<void> loaded;
  service->LoadFile([&](bool) { loaded.set_value(); });
  ASSERT_EQ(loaded.get_future().wait_for(60s), std::future_status::ready);

  std::atomic<bool> stop{false};
  std::atomic<int> writes{0};
  std::thread writer([&] {
    for (int k = 0; !stop.load(); ++k) {
      service->SetString("blob", Blob(k));
      service->SetInt("k", k);
      writes.fetch_add(1);
    }
  });
  std::atomic<int> observed{0};
  std::atomic<int> damaged{0};
  std::thread reader([&] {
    bool written = false;
    while (!stop.load()) {
      const std::string bytes = Testing::ReadFile(file);
      if (!written && bytes.empty()) continue;  // the first save has not landed yet
      written = true;
      observed.fetch_add(1);
      // Once there, the file is never missing, empty or half written.
      if (!IsWholeSave(bytes)) damaged.fetch_add(1);
    }
  });

  // Ten bursts of ten: within a burst the saves race each other (and the
  // waiting one is replaced); every burst writes at least once.
  std::atomic<int> succeeded{0};
  std::atomic<int> failed{0};
  for (int burst = 0; burst < 10; ++burst) {
    for (int i = 0; i < 10; ++i) {
      service->SaveFile([&](bool ok) { (ok ? succeeded : failed).fetch_add(1); });
    }
    ASSERT_TRUE(service->WaitForIdle(60s));
  }
  stop.store(true);
  writer.join();
  reader.join();

  // The last save holds the state at its call, after every write.
  service->SetString("final", "yes");
  service->SaveFile([&](bool ok) { (ok ? succeeded : failed).fetch_add(1); });
  ASSERT_TRUE(service->WaitForIdle(60s));

  EXPECT_EQ(succeeded.load(), 101);
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(damaged.load(), 0) << "of " << observed.load() << " reads";
  EXPECT_GT(writes.load(), 0);
  const std::string bytes = Testing::ReadFile(file);
  EXPECT_TRUE(IsWholeSave(bytes));

  ManualRunner runner;
  auto next = DeviceCacheService::Create(directory, runner.Runner(), registry);
  next->LoadFile(nullptr);
  runner.RunAll();
  EXPECT_EQ(next->MemCacheToString(), service->MemCacheToString());
}

}  // namespace
}  // namespace Orvane::Utils::Storage
