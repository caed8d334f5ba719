/*
 * Gives the application one entry point to its cache and forwards the key-value calls to the
 * service held in cache_. Init picks that service from the settings last passed to Configure, so
 * Configure has to run first to have any effect. Records pass through SetRecord and GetRecord,
 * which find the codec for the key in the service's registry and store or fetch plain bytes. Save
 * and load completions hold the shared Reporting block instead of the handler, which lets them run
 * after the handler is destroyed.
 */
#include "foundation/storage/CacheHandler.h"

#include <cassert>

#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/threading/ThreadHandler.h"
#include "foundation/storage/DeviceCacheService.h"
#include "foundation/storage/PlayerPrefStorage.h"
#include "foundation/storage/WebplayerCacheService.h"

namespace Orvane::Utils {

namespace {

std::mutex settingsMutex;
// Hands out a bare reference, so settingsMutex must be held for as long as the result is used.
CacheHandler::Settings& InstalledSettings() {
  static CacheHandler::Settings settings;
  return settings;
}

}  // namespace

CacheHandler::ResultEvent::ListenerId CacheHandler::ResultEvent::Add(Listener listener) {
  std::lock_guard lock(mutex_);
  // The id is incremented before use, so the first listener gets 1 and an id is not handed out
  // again after Remove. The shared_ptr lets Invoke copy the list without copying the functions
  // themselves.
  listeners_.emplace_back(++lastId_, std::make_shared<Listener>(std::move(listener)));
  return lastId_;
}

void CacheHandler::ResultEvent::Remove(ListenerId id) {
  std::lock_guard lock(mutex_);
  // An Invoke that has already taken its snapshot still calls the removed listener, so what the
  // listener captured must outlive that call.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void CacheHandler::ResultEvent::Invoke(bool result) const {
  // Listeners run from a copy with the mutex released, so one of them may call Add or Remove on
  // this event without deadlock. A listener added during the run first hears the next result.
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = listeners_;
  }
  for (const auto& [id, listener] : snapshot) (*listener)(result);
}

void CacheHandler::Configure(Settings settings) {
  std::lock_guard lock(settingsMutex);
  // Replaces the earlier settings as a whole. Init works on a copy, so a cache that is already
  // built does not change.
  InstalledSettings() = std::move(settings);
}

// The event references bind to objects inside the Reporting block, which is why reporting_ must
// stay declared before them in the class. cache_ is still null here and is set by Init.
CacheHandler::CacheHandler()
    : reporting_(std::make_shared<Reporting>()), onLoadCache(reporting_->load), onSaveCache(reporting_->save) {}

void CacheHandler::Init() {
  // The defaults below are filled into this local copy, so the installed settings keep their empty
  // fields and the lock is not held while the service is built.
  Settings settings;
  {
    std::lock_guard lock(settingsMutex);
    settings = InstalledSettings();
  }
  if (settings.pathCache.empty()) settings.pathCache = FoundationSettings::Current()->PathCache();
  if (!settings.runner) {
    settings.runner = [](std::function<void()> task) { ThreadHandler::RunAsync(std::move(task)); };
  }
  if (settings.platform == kPlatformWebPlayer) {
    Storage::IStorage& preferences =
        settings.preferences != nullptr ? *settings.preferences : Storage::PlayerPrefStorage::Instance();
    cache_ = Storage::WebplayerCacheService::Create(preferences, settings.runner);
  } else {
    cache_ = Storage::DeviceCacheService::Create(settings.pathCache, settings.runner);
  }
  // Taken after the default path is filled in, so the log lines show the path in use. The
  // completions read it without a lock, so it must be set before any save or load starts.
  reporting_->pathCache = settings.pathCache.string();
}

CacheHandler::CacheHandler(std::shared_ptr<Storage::AbstractCacheService> cache, std::filesystem::path pathCache)
    : cache_(std::move(cache)),
      reporting_(std::make_shared<Reporting>()),
      onLoadCache(reporting_->load),
      onSaveCache(reporting_->save) {
  // The forwarding methods dereference cache_ without a check, so the service must not be null.
  assert(cache_ && "a cache handler needs a service");
  reporting_->pathCache = pathCache.string();
}

Storage::StorageStatus CacheHandler::SetInt(const std::string& key, int value) { return cache_->SetInt(key, value); }
Storage::StorageStatus CacheHandler::SetFloat(const std::string& key, float value) {
  return cache_->SetFloat(key, value);
}
Storage::StorageStatus CacheHandler::SetString(const std::string& key, const std::string& value) {
  return cache_->SetString(key, value);
}
Storage::StorageStatus CacheHandler::SetObject(const std::string& key, const Storage::StorageObject& value) {
  return cache_->SetObject(key, value);
}
Storage::StorageResult<int> CacheHandler::GetInt(const std::string& key) { return cache_->GetInt(key); }
Storage::StorageResult<float> CacheHandler::GetFloat(const std::string& key) { return cache_->GetFloat(key); }
Storage::StorageResult<std::string> CacheHandler::GetString(const std::string& key) {
  return cache_->GetString(key);
}
Storage::StorageResult<std::optional<Storage::StorageObject>> CacheHandler::GetObject(const std::string& key) {
  return cache_->GetObject(key);
}
Storage::StorageStatus CacheHandler::DeleteAll() { return cache_->DeleteAll(); }
Storage::StorageStatus CacheHandler::DeleteKey(const std::string& key) { return cache_->DeleteKey(key); }
bool CacheHandler::HasKey(const std::string& key) { return cache_->HasFullKey(key); }
std::optional<std::string> CacheHandler::GetFullKey(const std::string& key) {
  return Storage::AbstractCacheService::FullKey(key);
}

// Stores nothing when the key has no codec or when the codec refuses the record, which it does for
// another type or a null pointer. The codec's type name is saved beside the bytes, and GetRecord
// compares it before decoding.
Storage::StorageStatus CacheHandler::SetRecord(const std::string& key, const std::any& record) {
  const std::optional<Storage::CacheObjectCodec> codec = cache_->Registry().Find(key);
  if (!codec) return Storage::StorageStatus::Error("No object type is registered for the key " + key);
  std::optional<std::string> bytes = codec->encode(record);
  if (!bytes) return Storage::StorageStatus::Error("The object for the key " + key + " is not a " + codec->typeName);
  return cache_->SetObject(key, Storage::StorageObject{codec->typeName, std::move(*bytes)});
}

Storage::StorageResult<std::any> CacheHandler::GetRecord(const std::string& key) {
  using Result = Storage::StorageResult<std::any>;
  Storage::StorageResult<std::optional<Storage::StorageObject>> stored = cache_->GetObject(key);
  if (!stored.ok) return Result::Error(stored.message);
  const std::optional<Storage::CacheObjectCodec> codec = cache_->Registry().Find(key);
  // An absent object, a key without a codec and a stored type name that differs from the codec's
  // are treated alike, and in none of these cases do the bytes reach the decoder.
  if (!stored.value || !codec || stored.value->type != codec->typeName) {
    return Result::Error("No object type is registered for the key " + key);
  }
  std::string reason;
  std::optional<std::any> record = codec->decode(stored.value->data, reason);
  if (!record) {
    // The reason names members, never their values.
    Logger::LogWarning("The cached object {0} is unreadable: {1}", {key, reason});
    return Result::Error("The cached object " + key + " is unreadable: " + reason);
  }
  return Result::Ok(std::move(*record));
}

void CacheHandler::SaveFile(Callback callback) {
  cache_->SaveFile([reporting = reporting_, callback = std::move(callback)](bool result) {
    Logger::LogWarning("StoreCache file {0}: {1}", {reporting->pathCache, result});
    reporting->save.Invoke(result);
    // The callback is optional, and calling an empty std::function would throw, hence the test.
    if (callback) callback(result);
  });
}

void CacheHandler::LoadFile(Callback callback) {
  cache_->LoadFile([reporting = reporting_, callback = std::move(callback)](bool result) {
    Logger::LogWarning("LoadCache file {0}: {1}", {reporting->pathCache, result});
    // Listeners run before the callback, so whatever they update is in place when the callback
    // runs.
    reporting->load.Invoke(result);
    if (callback) callback(result);
  });
}

void CacheHandler::DeleteFile(Callback callback) { cache_->DeleteFile(std::move(callback)); }

bool CacheHandler::WaitForPendingWork(std::chrono::milliseconds timeout) { return cache_->WaitForIdle(timeout); }

}  // namespace Orvane::Utils
