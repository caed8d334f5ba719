#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/storage/AbstractCacheService.h"

namespace Orvane::Utils::Storage {

// The cache kept in the file "Caching.save" under the cache path.
//
// A save writes "Caching.save.tmp" beside it (mode 0600), syncs it to the
// disk and renames it over the file, so the file is always one whole save:
// the old one or the new one. A missing cache directory is created with mode
// 0700. Logs name the path and the outcome, never an entry.
class DeviceCacheService final : public AbstractCacheService {
 public:
  static constexpr const char* kFileName = "Caching.save";
  static constexpr const char* kTempSuffix = ".tmp";

  static std::shared_ptr<DeviceCacheService> Create(const std::filesystem::path& pathCache, WorkRunner runner,
                                                    CacheObjectRegistry& registry = CacheObjectRegistry::Default());

  const std::filesystem::path& FilePath() const { return filePath_; }

 protected:
  bool SaveSync(const std::string& payload) override;
  // A missing file: false, the entries as they were. A damaged file: false,
  // no entries.
  bool LoadSync() override;
  // A missing file: false.
  bool DeleteFileSync() override;

 private:
  DeviceCacheService(std::filesystem::path filePath, WorkRunner runner, CacheObjectRegistry& registry);

  std::filesystem::path filePath_;
};

}  // namespace Orvane::Utils::Storage
