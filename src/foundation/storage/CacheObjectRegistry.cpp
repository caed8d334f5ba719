/*
 * Maps cache keys to codecs under a reader-writer lock, so lookups can run side by side while a
 * change waits for them.
 */
#include "foundation/storage/CacheObjectRegistry.h"

#include <mutex>

namespace Orvane::Utils::Storage {

CacheObjectRegistry& CacheObjectRegistry::Default() {
  static CacheObjectRegistry registry;
  return registry;
}

void CacheObjectRegistry::Register(const std::string& key, CacheObjectCodec codec) {
  std::unique_lock lock(mutex_);
  codecs_[key] = std::move(codec);
}

void CacheObjectRegistry::Unregister(const std::string& key) {
  std::unique_lock lock(mutex_);
  codecs_.erase(key);
}

std::optional<CacheObjectCodec> CacheObjectRegistry::Find(std::string_view key) const {
  std::shared_lock lock(mutex_);
  // The map's transparent comparator allows a lookup by string_view without building a
  // std::string.
  const auto it = codecs_.find(key);
  if (it == codecs_.end()) return std::nullopt;
  return it->second;
}

}  // namespace Orvane::Utils::Storage
