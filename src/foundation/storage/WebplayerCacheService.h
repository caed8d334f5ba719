#pragma once

#include <memory>
#include <string>

#include "foundation/storage/AbstractCacheService.h"

namespace Orvane::Utils::Storage {

// The cache kept in one preference entry, for platforms without files. The
// entry holds the same JSON payload as the cache file.
class WebplayerCacheService final : public AbstractCacheService {
 public:
  static constexpr const char* kSaveFileKey = "WebplayerCacheService-SaveFileKey";

  // preferences: the prefixing preference store; it must outlive the service.
  static std::shared_ptr<WebplayerCacheService> Create(IStorage& preferences, WorkRunner runner,
                                                       CacheObjectRegistry& registry = CacheObjectRegistry::Default());

 protected:
  bool SaveSync(const std::string& payload) override;
  // Always starts from no entries; true when the entry is missing too.
  bool LoadSync() override;
  bool DeleteFileSync() override;

 private:
  WebplayerCacheService(IStorage& preferences, WorkRunner runner, CacheObjectRegistry& registry);

  IStorage& preferences_;
};

}  // namespace Orvane::Utils::Storage
