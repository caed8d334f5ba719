/*
 * Saves the cache payload as one string in a preference store and hands it to LoadEntries when
 * reading it back. SaveSync and LoadSync log the store's message when it reports a failure, and
 * return false.
 */
#include "foundation/storage/WebplayerCacheService.h"

#include "foundation/logging/Logger.h"

namespace Orvane::Utils::Storage {

std::shared_ptr<WebplayerCacheService> WebplayerCacheService::Create(IStorage& preferences, WorkRunner runner,
                                                                     CacheObjectRegistry& registry) {
  return std::shared_ptr<WebplayerCacheService>(new WebplayerCacheService(preferences, std::move(runner), registry));
}

WebplayerCacheService::WebplayerCacheService(IStorage& preferences, WorkRunner runner, CacheObjectRegistry& registry)
    : AbstractCacheService(std::move(runner), registry), preferences_(preferences) {}

bool WebplayerCacheService::SaveSync(const std::string& payload) {
  const StorageStatus status = preferences_.SetString(kSaveFileKey, payload);
  if (!status.ok) Logger::LogWarning("StoreCache: {0}", {status.message});
  return status.ok;
}

bool WebplayerCacheService::LoadSync() {
  // Tested first because a store may answer a missing key with ok and empty text, which would
  // otherwise reach LoadEntries as a payload.
  if (!preferences_.HasKey(kSaveFileKey)) {
    // This is the service's own DeleteAll; the one of preferences_ would clear unrelated settings
    // too.
    DeleteAll();
    return true;
  }
  const StorageResult<std::string> payload = preferences_.GetString(kSaveFileKey);
  if (!payload.ok) {
    DeleteAll();
    Logger::LogWarning("LoadCache: {0}", {payload.message});
    return false;
  }
  return LoadEntries(payload.value);
}

bool WebplayerCacheService::DeleteFileSync() {
  preferences_.DeleteKey(kSaveFileKey);
  return true;
}

}  // namespace Orvane::Utils::Storage
