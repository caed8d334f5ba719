// Feeds arbitrary bytes to the cache's load path: the file container, the
// payload's entries, and the objects of a record codec. Nothing may crash,
// hang or read out of bounds, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "foundation/storage/CacheFileFormat.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/storage/WebplayerCacheService.h"
#include "foundation/util/Base64.h"
#include "network/model/CacheRecordCodec.h"
#include "network/model/MetaRecords.h"

namespace {

using namespace Orvane::Utils::Storage;

// A preference store that holds one text: the payload under test.
class OnePayload final : public IStorage {
 public:
  explicit OnePayload(std::string payload) : payload_(std::move(payload)) {}
  StorageStatus SetInt(const std::string&, int) override { return StorageStatus::Ok(); }
  StorageStatus SetFloat(const std::string&, float) override { return StorageStatus::Ok(); }
  // The key is ignored, so a text written under any key replaces the payload that later reads
  // return.
  StorageStatus SetString(const std::string&, const std::string& value) override {
    payload_ = value;
    return StorageStatus::Ok();
  }
  StorageStatus SetObject(const std::string&, const StorageObject&) override { return StorageStatus::Ok(); }
  StorageResult<int> GetInt(const std::string&) override { return StorageResult<int>::Ok(0); }
  StorageResult<float> GetFloat(const std::string&) override { return StorageResult<float>::Ok(0); }
  // Whatever key is asked for, the answer is the payload, so the fuzzer need not know which key
  // the service uses.
  StorageResult<std::string> GetString(const std::string&) override { return StorageResult<std::string>::Ok(payload_); }
  StorageResult<std::optional<StorageObject>> GetObject(const std::string&) override {
    return StorageResult<std::optional<StorageObject>>::Ok(std::nullopt);
  }
  StorageStatus DeleteAll() override { return StorageStatus::Ok(); }
  StorageStatus DeleteKey(const std::string&) override { return StorageStatus::Ok(); }
  // Stays true even after a delete, which leaves the payload in place.
  bool HasKey(const std::string&) override { return true; }
  std::optional<std::string> GetFullKey(const std::string& key) override { return key; }

 private:
  std::string payload_;
};

// The registry is filled once, on the first call, and then shared by later inputs. It is declared
// before the flag because the flag's initialiser registers into it.
CacheObjectRegistry& Registry() {
  static CacheObjectRegistry registry;
  static const bool registered = [] {
    Orvane::Core::Model::RegisterCacheRecord<Orvane::Core::Model::DataMetaInfo>("meta", registry);
    Orvane::Core::Model::RegisterCacheRecord<Orvane::Core::Model::DataClientDetails>("client", registry);
    return true;
  }();
  (void)registered;
  return registry;
}

// Declaration order matters: preferences comes before the service that is created over it, so it
// is destroyed after the local handles.
void LoadAndRead(std::string payload) {
  OnePayload preferences(std::move(payload));
  // The runner executes each task on the spot, so work handed to it is finished before the call
  // returns and each input stays deterministic.
  auto service = WebplayerCacheService::Create(preferences, [](std::function<void()> task) { task(); }, Registry());
  Orvane::Utils::CacheHandler cache(service, "fuzz");
  cache.LoadFile(nullptr);
  // Each entry is requested as every supported type, so most reads ask for a type other than the
  // stored one and exercise the mismatch paths.
  for (const auto& [fullKey, json] : service->MemCacheToString()) {
    // The prefix is removed only at the start of the name: "Caching_abc" becomes "abc", while a
    // name without it is used whole. A bare "Caching_" gives an empty key, since substr at the
    // exact length is valid.
    const std::string key = fullKey.rfind("Caching_", 0) == 0 ? fullKey.substr(8) : fullKey;
    (void)cache.GetInt(key);
    (void)cache.GetFloat(key);
    (void)cache.GetString(key);
    (void)cache.GetObjectAs<Orvane::Core::Model::DataMetaInfo>(key);
    (void)cache.GetObjectAs<Orvane::Core::Model::DataClientDetails>(key);
  }
  // The entries read back are written out again as a save would.
  service->SaveFile(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  // This path runs only for bytes the container accepts.
  if (std::optional<std::string> payload = CacheFileFormat::Decode(bytes, reason)) LoadAndRead(std::move(*payload));
  // The raw bytes are also used as a payload directly, so the entry parser is reached even when
  // the container refuses them. Each load gets its own copy, leaving the input untouched.
  LoadAndRead(std::string(bytes));
  (void)Orvane::Utils::Base64::Decode(bytes);
  return 0;
}
