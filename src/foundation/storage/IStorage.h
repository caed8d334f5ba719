#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/storage/StorageResult.h"

namespace Orvane::Utils::Storage {

// Typed key-value storage: the key-value cache and the preference stores.
//
// Objects travel as std::any holding a std::shared_ptr<T> of the type that is
// registered for the key (see CacheObjectRegistry); stores that keep no
// objects answer Unsupported.
class IStorage {
 public:
  virtual ~IStorage() = default;

  virtual StorageStatus SetInt(const std::string& key, std::int32_t value) = 0;
  virtual StorageStatus SetFloat(const std::string& key, float value) = 0;
  virtual StorageStatus SetString(const std::string& key, const std::string& value) = 0;
  virtual StorageStatus SetObject(const std::string& key, const std::any& value) = 0;
  virtual StorageResult<std::int32_t> GetInt(const std::string& key) = 0;
  virtual StorageResult<float> GetFloat(const std::string& key) = 0;
  virtual StorageResult<std::string> GetString(const std::string& key) = 0;
  virtual StorageResult<std::any> GetObject(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual StorageStatus DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  // The key as the store keeps it; none for a store without a prefix.
  virtual std::optional<std::string> GetFullKey(const std::string& key) = 0;
};

// Saving, loading and deleting a store's file. Each returns at once; the
// callback receives true on success, on the store's worker thread.
class IStorageFile {
 public:
  using Callback = std::function<void(bool)>;

  virtual ~IStorageFile() = default;

  virtual void SaveFile(Callback callback) = 0;
  virtual void LoadFile(Callback callback) = 0;
  virtual void DeleteFile(Callback callback) = 0;
};

}  // namespace Orvane::Utils::Storage
