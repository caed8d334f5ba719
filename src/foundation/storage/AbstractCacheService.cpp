/*
 * Keeps typed key-value entries in memory as texts and runs their saving, loading and deleting
 * through a job queue. Setters turn a value into text and store it under its prefixed key; getters
 * check the entry's type and parse the text back. SaveFile, LoadFile and DeleteFile only queue a
 * job, and Drain works the queue off one job at a time, calling the subclass's Sync methods and
 * then the callbacks. Entries and jobs have separate mutexes, and neither is held while a job's
 * callbacks run. A load has to finish before saves are accepted.
 */
#include "foundation/storage/AbstractCacheService.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "foundation/json/JsonUtil.h"
#include "foundation/logging/Logger.h"
#include "foundation/storage/CacheFileFormat.h"
#include "foundation/util/Base64.h"

namespace Orvane::Utils::Storage {

namespace {

using Json = nlohmann::ordered_json;

// Texts from the network are not checked for UTF-8; a bad byte must not make
// the save fail, so it is written as U+FFFD.
std::string Dump(const Json& json) { return JsonUtil::Serialize(json); }

bool IsEntryType(std::string_view type) {
  return type == AbstractCacheService::KEY_VALUE_INT || type == AbstractCacheService::KEY_VALUE_FLOAT ||
         type == AbstractCacheService::KEY_VALUE_STRING || type == AbstractCacheService::KEY_VALUE_OBJECT;
}

template <class T>
StorageResult<T> KeyNotFound() {
  return StorageResult<T>::Error(AbstractCacheService::KEY_NOT_FOUND);
}

std::optional<std::string> TextAsIs(std::string_view text) { return std::string(text); }

}  // namespace

// ---- entries ---------------------------------------------------------------------

std::string AbstractCacheService::CacheModel::ToJson() const {
  Json json = Json::object();
  json["type"] = type;
  json["value"] = value;
  return Dump(json);
}

// The find calls yield end() when the JSON is not an object, so such a text is rejected by the
// same test as a missing member. The value text itself is not parsed here; a getter finds out
// later whether it reads as its type.
std::optional<AbstractCacheService::CacheModel> AbstractCacheService::CacheModel::FromJson(std::string_view text) {
  const std::optional<Json> parsed = JsonUtil::Deserialize(text);
  if (!parsed) return std::nullopt;
  const Json& json = *parsed;
  const auto type = json.find("type");
  const auto value = json.find("value");
  if (type == json.end() || value == json.end() || !type->is_string() || !value->is_string()) return std::nullopt;
  CacheModel model{type->get<std::string>(), value->get<std::string>()};
  if (!IsEntryType(model.type)) return std::nullopt;
  return model;
}

// The registry is held by reference and must outlive the service. Where asserts are compiled out,
// an empty runner throws when Enqueue calls it, and the work then runs on the calling thread.
AbstractCacheService::AbstractCacheService(WorkRunner runner, CacheObjectRegistry& registry)
    : runner_(std::move(runner)), registry_(registry) {
  assert(runner_ && "a cache service needs a worker runner");
}

std::string AbstractCacheService::FullKey(std::string_view key) { return "Caching_" + std::string(key); }

std::optional<std::string> AbstractCacheService::GetFullKey(const std::string& key) { return FullKey(key); }

// Returns a copy, so callers can parse the entry after the lock is released while other threads
// change or erase it.
std::optional<AbstractCacheService::CacheModel> AbstractCacheService::Find(const std::string& fullKey) const {
  std::lock_guard lock(entriesMutex_);
  for (const auto& [key, model] : memCache_) {
    if (key == fullKey) return model;
  }
  return std::nullopt;
}

// An entry's type is fixed by its first set: after SetInt("coins", 5), SetString("coins", "x")
// fails and the 5 stays. Changing the type takes a DeleteKey first. An overwrite keeps the entry's
// place in the order.
StorageStatus AbstractCacheService::SetKeyValue(const std::string& fullKey, std::string value, std::string_view type) {
  std::lock_guard lock(entriesMutex_);
  for (auto& [key, model] : memCache_) {
    if (key != fullKey) continue;
    if (model.type != type) return StorageStatus::Error(DUPLICATE_KEY_FOR_VALUE_TYPES_EXCEPTION);
    model.value = std::move(value);
    return StorageStatus::Ok();
  }
  memCache_.emplace_back(fullKey, CacheModel{std::string(type), std::move(value)});
  return StorageStatus::Ok();
}

StorageStatus AbstractCacheService::SetInt(const std::string& key, int value) {
  return SetKeyValue(FullKey(key), CacheFileFormat::IntToText(value), KEY_VALUE_INT);
}

StorageStatus AbstractCacheService::SetFloat(const std::string& key, float value) {
  return SetKeyValue(FullKey(key), CacheFileFormat::FloatToText(value), KEY_VALUE_FLOAT);
}

StorageStatus AbstractCacheService::SetString(const std::string& key, const std::string& value) {
  return SetKeyValue(FullKey(key), value, KEY_VALUE_STRING);
}

// The registry is asked with the bare key, while the entry is stored under the prefixed one. Both
// checks come before SetKeyValue, so a refused object leaves an existing entry untouched.
StorageStatus AbstractCacheService::SetObject(const std::string& key, const StorageObject& value) {
  const std::optional<CacheObjectCodec> codec = registry_.Find(key);
  if (!codec) return StorageStatus::Error("No object type is registered for the key " + key);
  if (value.type != codec->typeName) {
    return StorageStatus::Error("The object for the key " + key + " is not a " + codec->typeName);
  }
  return SetKeyValue(FullKey(key), Base64::Encode(value.data), KEY_VALUE_OBJECT);
}

// Shared by the scalar getters, which differ only in type constant and parser. With an INT stored
// under "coins", GetFloat("coins") reports KEY_NOT_FOUND instead of converting; only a text that
// the right parser rejects gives the "unreadable" error.
template <class T>
StorageResult<T> AbstractCacheService::GetTyped(const std::string& key, std::string_view type,
                                                std::optional<T> (*parse)(std::string_view)) {
  const std::optional<CacheModel> model = Find(FullKey(key));
  // A key that holds another type is not found either.
  if (!model || model->type != type) return KeyNotFound<T>();
  std::optional<T> value = parse(model->value);
  if (!value) return StorageResult<T>::Error("The value of the key " + key + " is unreadable");
  return StorageResult<T>::Ok(std::move(*value));
}

StorageResult<int> AbstractCacheService::GetInt(const std::string& key) {
  return GetTyped<int>(key, KEY_VALUE_INT, &CacheFileFormat::TextToInt);
}

StorageResult<float> AbstractCacheService::GetFloat(const std::string& key) {
  return GetTyped<float>(key, KEY_VALUE_FLOAT, &CacheFileFormat::TextToFloat);
}

StorageResult<std::string> AbstractCacheService::GetString(const std::string& key) {
  return GetTyped<std::string>(key, KEY_VALUE_STRING, &TextAsIs);
}

StorageResult<std::optional<StorageObject>> AbstractCacheService::GetObject(const std::string& key) {
  using Result = StorageResult<std::optional<StorageObject>>;
  const std::optional<CacheModel> model = Find(FullKey(key));
  if (!model) return KeyNotFound<std::optional<StorageObject>>();
  // Unlike GetTyped, a key of another type gets its own error here: an INT entry gives "Type
  // invalid: INT - not is: OBJECT".
  if (model->type != KEY_VALUE_OBJECT) return Result::Error("Type invalid: " + model->type + " - not is: OBJECT");
  const std::optional<CacheObjectCodec> codec = registry_.Find(key);
  if (!codec) return Result::Error("No object type is registered for the key " + key);
  std::optional<std::string> bytes = Base64::Decode(model->value);
  if (!bytes) {
    Logger::LogWarning("The cached object {0} is unreadable: not Base64", {key});
    return Result::Error("The cached object " + key + " is unreadable");
  }
  // The type name comes from the registry as it is now, not from the entry, so registering another
  // type for the key changes how stored bytes are labelled.
  return Result::Ok(StorageObject{codec->typeName, std::move(*bytes)});
}

StorageStatus AbstractCacheService::DeleteAll() {
  std::lock_guard lock(entriesMutex_);
  memCache_.clear();
  return StorageStatus::Ok();
}

StorageStatus AbstractCacheService::DeleteKey(const std::string& key) {
  std::lock_guard lock(entriesMutex_);
  const std::string fullKey = FullKey(key);
  const auto it = std::find_if(memCache_.begin(), memCache_.end(), [&](const auto& e) { return e.first == fullKey; });
  if (it == memCache_.end()) return StorageStatus::Error("");
  memCache_.erase(it);
  return StorageStatus::Ok();
}

// Compares with the stored, prefixed keys: after SetInt("coins", 5), HasKey("coins") is false and
// HasKey("Caching_coins") is true. HasFullKey adds the prefix, and takes no lock itself because
// this method locks the non-recursive mutex.
bool AbstractCacheService::HasKey(const std::string& key) {
  std::lock_guard lock(entriesMutex_);
  return std::any_of(memCache_.begin(), memCache_.end(), [&](const auto& e) { return e.first == key; });
}

bool AbstractCacheService::HasFullKey(const std::string& key) { return HasKey(FullKey(key)); }

std::vector<std::pair<std::string, std::string>> AbstractCacheService::MemCacheToString() const {
  std::lock_guard lock(entriesMutex_);
  std::vector<std::pair<std::string, std::string>> texts;
  texts.reserve(memCache_.size());
  for (const auto& [key, model] : memCache_) texts.emplace_back(key, model.ToJson());
  return texts;
}

std::size_t AbstractCacheService::Count() const {
  std::lock_guard lock(entriesMutex_);
  return memCache_.size();
}

std::string AbstractCacheService::SnapshotPayload() const {
  std::lock_guard lock(entriesMutex_);
  Json payload = Json::object();
  // Each entry is nested as a JSON text, not as an object, for example
  // {"Caching_a":"{\"type\":\"STRING\",\"value\":\"x\"}"}. LoadEntries relies on this and rejects
  // an entry whose value is not a string.
  for (const auto& [key, model] : memCache_) payload[key] = model.ToJson();
  return Dump(payload);
}

// The lock is held for the whole load, so other threads never see a half-filled cache while it
// runs. Clearing comes before parsing, so entries set earlier are lost even when the payload turns
// out to be unreadable.
bool AbstractCacheService::LoadEntries(std::string_view payload) {
  std::lock_guard lock(entriesMutex_);
  memCache_.clear();
  const std::optional<Json> json = JsonUtil::Deserialize(payload);
  if (!json) {
    Logger::LogWarning("LoadCache: the stored cache is not a JSON object");
    return false;
  }
  for (const auto& [key, value] : json->items()) {
    std::optional<CacheModel> model;
    if (value.is_string()) model = CacheModel::FromJson(value.get_ref<const std::string&>());
    if (!model) {
      // The name is the entry's key; the value may hold the saved login.
      Logger::LogWarning("LoadCache: the entry {0} is unreadable; the entries after it are not loaded", {key});
      return false;
    }
    memCache_.emplace_back(key, std::move(*model));
  }
  return true;
}

// ---- persistence -----------------------------------------------------------------

void AbstractCacheService::SaveFile(Callback callback) {
  Job job{JobKind::Save, {}, {}};
  if (callback) job.callbacks.push_back(std::move(callback));
  if (!LoadFinished()) {
    // The refusal is queued as a job of its own, so its callback gets false on the worker and in
    // call order, like the other results. No snapshot is taken for it.
    job.kind = JobKind::RefusedSave;
  } else {
    job.payload = SnapshotPayload();
  }
  Enqueue(std::move(job));
}

void AbstractCacheService::LoadFile(Callback callback) {
  // Set at the call and not when the job runs, so a save requested while this load still waits is
  // refused. It also withdraws the Finished state of an earlier load.
  loadState_.store(LoadState::Pending);
  Job job{JobKind::Load, {}, {}};
  if (callback) job.callbacks.push_back(std::move(callback));
  Enqueue(std::move(job));
}

void AbstractCacheService::DeleteFile(Callback callback) {
  Job job{JobKind::Delete, {}, {}};
  if (callback) job.callbacks.push_back(std::move(callback));
  Enqueue(std::move(job));
}

void AbstractCacheService::Enqueue(Job job) {
  bool start = false;
  {
    std::lock_guard lock(jobsMutex_);
    // Only the last waiting job can be merged. With Save A, Delete, Save B waiting, all three run,
    // since folding B into A would let the delete remove the newer data.
    if (job.kind == JobKind::Save && !jobs_.empty() && jobs_.back().kind == JobKind::Save) {
      // Not started yet: the newer snapshot takes its place.
      Job& waiting = jobs_.back();
      waiting.payload = std::move(job.payload);
      for (Callback& callback : job.callbacks) waiting.callbacks.push_back(std::move(callback));
    } else {
      jobs_.push_back(std::move(job));
    }
    if (!draining_) {
      draining_ = true;
      start = true;
    }
  }
  if (!start) return;
  // The runner is called after jobsMutex_ is released, because a runner that executes the task at
  // once would enter Drain and lock it again. The captured shared_ptr keeps the service alive
  // until the task is done.
  std::shared_ptr<AbstractCacheService> self = shared_from_this();
  try {
    runner_([self] { self->Drain(); });
  } catch (...) {
    Logger::LogException(std::current_exception());
    // draining_ is already true, so later Enqueue calls would start no worker; draining here
    // empties the queue and resets the flag.
    Drain();  // no worker to be had: do the work here rather than lose it
  }
}

void AbstractCacheService::Drain() {
  for (;;) {
    Job job;
    {
      std::lock_guard lock(jobsMutex_);
      if (jobs_.empty()) {
        // The flag is cleared under the same lock that found the queue empty. A concurrent Enqueue
        // therefore either adds its job before this check or sees false and starts a new drain.
        draining_ = false;
        idle_.notify_all();
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    bool result = false;
    try {
      result = RunJob(job);
    } catch (...) {
      Logger::LogException(std::current_exception());
      result = false;
    }
    // Stored before the callbacks run, so a load callback may call SaveFile and have it accepted.
    // That save is only queued, since draining_ is still true, and this loop picks it up. A failed
    // load counts as finished too.
    if (job.kind == JobKind::Load) loadState_.store(LoadState::Finished);
    for (const Callback& callback : job.callbacks) {
      try {
        callback(result);
      } catch (...) {
        Logger::LogException(std::current_exception());
      }
    }
  }
}

bool AbstractCacheService::RunJob(const Job& job) {
  switch (job.kind) {
    case JobKind::Load:
      return LoadSync();
    case JobKind::Save:
      return SaveSync(job.payload);
    case JobKind::RefusedSave:
      Logger::LogWarning("StoreCache: not saved, the cache has not been loaded yet");
      return false;
    case JobKind::Delete:
      return DeleteFileSync();
  }
  return false;
}

// An empty queue is not enough, because Drain removes a job before running it; draining_ covers
// the running job and its callbacks. Called from one of those callbacks, this can only time out,
// as the flag stays set until the callback returns.
bool AbstractCacheService::WaitForIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(jobsMutex_);
  return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !draining_; });
}

}  // namespace Orvane::Utils::Storage
