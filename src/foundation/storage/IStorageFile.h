#pragma once

#include <functional>

namespace Orvane::Utils::Storage {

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
