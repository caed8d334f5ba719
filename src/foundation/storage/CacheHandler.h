#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/storage/AbstractCacheService.h"
#include "foundation/storage/IStorage.h"
#include "foundation/storage/IStorageFile.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Utils {

// The application's key-value cache. Everything forwards to the service
// behind it (a file, or a preference entry on platforms without files).
//
//   CacheHandler& cache = CacheHandler::Instance();
//   cache.SetObject("SessionLogin", login);                      // std::shared_ptr<AppSessionLogin>
//   Storage::StorageResult<std::shared_ptr<AppSessionLogin>> saved =
//       cache.GetObjectAs<AppSessionLogin>("SessionLogin");
//   cache.LoadFile([](bool ok) { ... });                         // on the cache's worker
//   cache.SaveFile();  ...  cache.WaitForPendingWork(2s);        // at quit
//
// Objects go through the codec registered for their key
// (Storage::CacheObjectRegistry): SetObject and GetObjectAs take and give the
// record itself, the IStorage operations its bytes. Save, load and delete
// report on the
// cache's worker: a warning "StoreCache file {0}: {1}" or "LoadCache file
// {0}: {1}" with the cache path and the result, then onSaveCache or
// onLoadCache, then the callback.
class CacheHandler final : public BaseSingleton<CacheHandler>, public Storage::IStorage, public Storage::IStorageFile {
 public:
  static constexpr std::int32_t kPlatformWebPlayer = 3;

  // A listener list for the load and save results; any thread.
  class ResultEvent {
   public:
    using Listener = std::function<void(bool)>;
    using ListenerId = std::uint64_t;

    ListenerId Add(Listener listener);
    // An unknown id changes nothing.
    void Remove(ListenerId id);
    void Invoke(bool result) const;

   private:
    mutable std::mutex mutex_;
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> listeners_;
    ListenerId lastId_ = 0;
  };

  // What the application's cache is built from, beyond the foundation
  // settings. The application settings install it before the cache is first
  // used.
  struct Settings {
    std::int32_t platform = 0;
    // The store of the web-player cache; null: PlayerPrefStorage. It must
    // live as long as the cache.
    Storage::IStorage* preferences = nullptr;
    // Empty: the foundation settings' PathCache.
    std::filesystem::path pathCache;
    // Empty: ThreadHandler::RunAsync.
    Storage::AbstractCacheService::WorkRunner runner;
  };
  static void Configure(Settings settings);

  // A cache over a service of its own (tests, tools). The application's one
  // is CacheHandler::Instance(): on first use it builds a preference-entry
  // cache on the web-player platform, else the file "Caching.save" under the
  // cache path.
  CacheHandler(std::shared_ptr<Storage::AbstractCacheService> cache, std::filesystem::path pathCache);
  CacheHandler(const CacheHandler&) = delete;
  CacheHandler& operator=(const CacheHandler&) = delete;

  Storage::StorageStatus SetInt(const std::string& key, int value) override;
  Storage::StorageStatus SetFloat(const std::string& key, float value) override;
  Storage::StorageStatus SetString(const std::string& key, const std::string& value) override;
  Storage::StorageStatus SetObject(const std::string& key, const Storage::StorageObject& value) override;
  // Stores the record through the codec of its key; a null record changes
  // nothing.
  template <class T>
  Storage::StorageStatus SetObject(const std::string& key, std::shared_ptr<T> value) {
    if (value == nullptr) return Storage::StorageStatus::Ok();
    return SetRecord(key, std::any(std::move(value)));
  }
  Storage::StorageResult<int> GetInt(const std::string& key) override;
  Storage::StorageResult<float> GetFloat(const std::string& key) override;
  Storage::StorageResult<std::string> GetString(const std::string& key) override;
  Storage::StorageResult<std::optional<Storage::StorageObject>> GetObject(const std::string& key) override;
  // The record stored under the key. A record of another type than T, or
  // bytes that do not decode, fail (and count as absent to callers).
  template <class T>
  Storage::StorageResult<std::shared_ptr<T>> GetObjectAs(const std::string& key) {
    using Result = Storage::StorageResult<std::shared_ptr<T>>;
    Storage::StorageResult<std::any> record = GetRecord(key);
    if (!record.ok) return Result::Error(record.message);
    if (auto* typed = std::any_cast<std::shared_ptr<T>>(&record.value)) return Result::Ok(*typed);
    return Result::Error("The cached object " + key + " is of another type");
  }
  Storage::StorageStatus DeleteAll() override;
  Storage::StorageStatus DeleteKey(const std::string& key) override;
  // Whether the cache holds the key (under its full key).
  bool HasKey(const std::string& key) override;
  // "Caching_{0}"
  std::optional<std::string> GetFullKey(const std::string& key) override;

  void SaveFile(Callback callback = {}) override;
  void LoadFile(Callback callback = {}) override;
  // No log line and no event.
  void DeleteFile(Callback callback = {}) override;

  // Waits, at most the timeout, for the pending save, load or delete and
  // its callbacks; false when the time ran out.
  bool WaitForPendingWork(std::chrono::milliseconds timeout);
  bool LoadFinished() const { return cache_->LoadFinished(); }

  Storage::AbstractCacheService& Service() { return *cache_; }

 protected:
  void Init() override;

 private:
  Storage::StorageStatus SetRecord(const std::string& key, const std::any& record);
  Storage::StorageResult<std::any> GetRecord(const std::string& key);

 private:
  friend BaseSingleton<CacheHandler>;
  CacheHandler();

  // What the reports need; shared with the pending work, which may finish
  // after the handler is gone.
  struct Reporting {
    std::string pathCache;
    ResultEvent load;
    ResultEvent save;
  };

  std::shared_ptr<Storage::AbstractCacheService> cache_;
  std::shared_ptr<Reporting> reporting_;

 public:
  ResultEvent& onLoadCache;
  ResultEvent& onSaveCache;
};

}  // namespace Orvane::Utils
