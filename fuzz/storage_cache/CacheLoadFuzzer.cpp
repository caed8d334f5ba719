// Feeds arbitrary bytes to the cache's load path: the file container, the
// payload's entries, and the objects of a record codec. Nothing may crash,
// hang or read out of bounds, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "foundation/storage/CacheFileFormat.h"
#include "foundation/storage/WebplayerCacheService.h"
#include "network/model/CacheRecordCodec.h"
#include "network/model/MetaRecords.h"

namespace {

using namespace Orvane::Utils::Storage;

// A preference store that holds one text: the payload under test.
class OnePayload final : public IStorage {
 public:
  explicit OnePayload(std::string payload) : payload_(std::move(payload)) {}
  StorageStatus SetInt(const std::string&, std::int32_t) override { return {}; }
  StorageStatus SetFloat(const std::string&, float) override { return {}; }
  StorageStatus SetString(const std::string&, const std::string& value) override {
    payload_ = value;
    return {};
  }
  StorageStatus SetObject(const std::string&, const std::any&) override { return {}; }
  StorageResult<std::int32_t> GetInt(const std::string&) override { return 0; }
  StorageResult<float> GetFloat(const std::string&) override { return 0.0f; }
  StorageResult<std::string> GetString(const std::string&) override { return payload_; }
  StorageResult<std::any> GetObject(const std::string&) override { return std::any(); }
  void DeleteAll() override {}
  StorageStatus DeleteKey(const std::string&) override { return {}; }
  bool HasKey(const std::string&) override { return true; }
  std::optional<std::string> GetFullKey(const std::string& key) override { return key; }

 private:
  std::string payload_;
};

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

void LoadAndRead(std::string payload) {
  OnePayload preferences(std::move(payload));
  auto service = WebplayerCacheService::Create(preferences, [](std::function<void()> task) { task(); }, Registry());
  service->LoadFile(nullptr);
  for (const auto& [fullKey, json] : service->MemCacheToString()) {
    const std::string key = fullKey.rfind("Caching_", 0) == 0 ? fullKey.substr(8) : fullKey;
    (void)service->GetInt(key);
    (void)service->GetFloat(key);
    (void)service->GetString(key);
    (void)service->GetObject(key);
  }
  // The entries read back are written out again as a save would.
  service->SaveFile(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  if (std::optional<std::string> payload = CacheFileFormat::Decode(bytes, reason)) LoadAndRead(std::move(*payload));
  LoadAndRead(std::string(bytes));
  (void)CacheFileFormat::Base64Decode(bytes);
  return 0;
}
