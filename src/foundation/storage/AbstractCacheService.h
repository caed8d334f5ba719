#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/storage/CacheObjectRegistry.h"
#include "foundation/storage/IStorage.h"
#include "foundation/storage/IStorageFile.h"

namespace Orvane::Utils::Storage {

// The entries of the key-value cache and their persistence. Subclasses say
// where the payload lives (CacheFileFormat.h describes it).
//
// Threads: the entry operations may be called from any thread (the entries
// are locked). Save, load and delete run one at a time, in call order, on a
// worker handed out by the runner; their callbacks run there too.
//
// - SaveFile takes a snapshot of the entries at the moment of the call, so a
//   later change is never half written. A save that is still waiting is
//   replaced by a newer one (the last one wins); both callbacks then receive
//   the newer one's result.
// - A save asked for before a load of the cache has finished is refused
//   (false): writing the entries then would replace the stored ones with an
//   empty or partial cache.
// - WaitForIdle lets the application wait, bounded, for the pending work at
//   quit.
//
// Failures carry the cache's fixed texts: "Key not found" (a missing key,
// or one that holds another type), "Key has already been used for other
// value types", "Type invalid: <type> - not is: OBJECT"; a missing key given
// to DeleteKey fails with an empty text.
//
// Objects: the value of an OBJECT entry is Base64 of the object's bytes. The
// object's type is the one registered for its key (CacheObjectRegistry);
// it is never stored, so nothing in the file names a type.
//
// A service must be owned by a std::shared_ptr: pending work keeps it alive.
class AbstractCacheService : public IStorage,
                             public IStorageFile,
                             public std::enable_shared_from_this<AbstractCacheService> {
 public:
  static constexpr const char* KEY_VALUE_INT = "INT";
  static constexpr const char* KEY_VALUE_FLOAT = "FLOAT";
  static constexpr const char* KEY_VALUE_STRING = "STRING";
  static constexpr const char* KEY_VALUE_OBJECT = "OBJECT";
  static constexpr const char* DUPLICATE_KEY_FOR_VALUE_TYPES_EXCEPTION =
      "Key has already been used for other value types";
  static constexpr const char* KEY_NOT_FOUND = "Key not found";

  // One entry: its type (one of the four constants) and its value text.
  struct CacheModel {
    std::string type;
    std::string value;

    // {"type":"...","value":"..."}
    std::string ToJson() const;
    // None unless the text is such an object with a known type and a text
    // value.
    static std::optional<CacheModel> FromJson(std::string_view json);
  };

  // Runs a task on a worker thread.
  using WorkRunner = std::function<void(std::function<void()>)>;

  ~AbstractCacheService() override = default;
  AbstractCacheService(const AbstractCacheService&) = delete;
  AbstractCacheService& operator=(const AbstractCacheService&) = delete;

  // IStorage
  StorageStatus SetInt(const std::string& key, int value) override;
  StorageStatus SetFloat(const std::string& key, float value) override;
  StorageStatus SetString(const std::string& key, const std::string& value) override;
  // The object's type must be the one registered for the key.
  StorageStatus SetObject(const std::string& key, const StorageObject& value) override;
  StorageResult<int> GetInt(const std::string& key) override;
  StorageResult<float> GetFloat(const std::string& key) override;
  StorageResult<std::string> GetString(const std::string& key) override;
  // The stored bytes, typed as registered for the key.
  StorageResult<std::optional<StorageObject>> GetObject(const std::string& key) override;
  StorageStatus DeleteAll() override;
  StorageStatus DeleteKey(const std::string& key) override;
  // Whether the entries hold exactly this key (no prefix is added).
  bool HasKey(const std::string& key) override;
  // "Caching_{0}"
  std::optional<std::string> GetFullKey(const std::string& key) override;

  static std::string FullKey(std::string_view key);
  bool HasFullKey(const std::string& key);
  // Stores the value under the full key, replacing an entry of the same type;
  // fails when the key holds another type.
  StorageStatus SetKeyValue(const std::string& fullKey, std::string value, std::string_view type);
  // Each full key with its entry's JSON text, in the cache's order. For
  // tests and tools: the texts hold the saved login, never log them.
  std::vector<std::pair<std::string, std::string>> MemCacheToString() const;
  std::size_t Count() const;

  // IStorageFile
  void SaveFile(Callback callback) override;
  void LoadFile(Callback callback) override;
  void DeleteFile(Callback callback) override;

  // Waits until no save, load or delete is waiting or running, and their
  // callbacks have returned; false when the time ran out first.
  bool WaitForIdle(std::chrono::milliseconds timeout);
  // A load has run to its end (whatever its result).
  bool LoadFinished() const { return loadState_.load() == LoadState::Finished; }

 protected:
  AbstractCacheService(WorkRunner runner, CacheObjectRegistry& registry);

  // Write the payload whole, or leave the stored one as it was.
  virtual bool SaveSync(const std::string& payload) = 0;
  // Read the stored payload and hand it to LoadEntries.
  virtual bool LoadSync() = 0;
  virtual bool DeleteFileSync() = 0;

  // Empties the entries and reads them from a payload. A payload that is not
  // a JSON object leaves them empty (false); an entry that does not read
  // stops the load (false), keeping those read before it.
  bool LoadEntries(std::string_view payload);

  // The JSON text of the entries, taken under their lock.
  std::string SnapshotPayload() const;

 private:
  enum class JobKind { Load, Save, RefusedSave, Delete };
  enum class LoadState { NotRequested, Pending, Finished };
  struct Job {
    JobKind kind = JobKind::Load;
    std::string payload;
    std::vector<Callback> callbacks;
  };

  template <class T>
  StorageResult<T> GetTyped(const std::string& key, std::string_view type, std::optional<T> (*parse)(std::string_view));
  std::optional<CacheModel> Find(const std::string& fullKey) const;

 public:
  CacheObjectRegistry& Registry() const { return registry_; }

 private:
  void Enqueue(Job job);
  void Drain();
  bool RunJob(const Job& job);

  WorkRunner runner_;
  CacheObjectRegistry& registry_;

  mutable std::mutex entriesMutex_;
  std::vector<std::pair<std::string, CacheModel>> memCache_;

  std::mutex jobsMutex_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool draining_ = false;
  std::atomic<LoadState> loadState_{LoadState::NotRequested};
};

}  // namespace Orvane::Utils::Storage
