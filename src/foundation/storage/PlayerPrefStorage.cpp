/*
 * Forwards typed reads and writes to whatever store the provider returns, after prefixing the key.
 * Operations that touch the store ask Store() afresh and turn a null into an error, or into false
 * for HasKey. Objects travel through the string calls: SetObject encodes to bytes and then to
 * text, and GetObject reverses both steps.
 */
#include "foundation/storage/PlayerPrefStorage.h"

#include <memory>

#include "foundation/logging/Logger.h"

namespace Orvane::Utils::Storage {
namespace {
// A function-local static is built on first use, so Instance() also works while other static
// objects are still being constructed.
std::unique_ptr<PlayerPrefStorage>& Slot() {
  static std::unique_ptr<PlayerPrefStorage> instance;
  return instance;
}
constexpr const char* kNoStore = "PlayerPrefStorage: the settings have no preference store";
}  // namespace

PlayerPrefStorage& PlayerPrefStorage::Instance() {
  if (!Slot()) {
    Slot() = std::make_unique<PlayerPrefStorage>();
    Slot()->Init();
  }
  return *Slot();
}

// References obtained from Instance() dangle after this. The next Instance() call builds an object
// with no provider, so SetStoreProvider must be called again.
void PlayerPrefStorage::ResetSingleton() { Slot().reset(); }

IStorage* PlayerPrefStorage::Store() const {
  // Calling an empty std::function throws, so it is tested first; no provider and a provider
  // returning null end in the same logged error.
  IStorage* s = store_ ? store_() : nullptr;
  if (s == nullptr) Logger::LogError(kNoStore);
  return s;
}

StorageStatus PlayerPrefStorage::SetInt(const std::string& key, int value) {
  IStorage* s = Store();
  return s != nullptr ? s->SetInt(FullKey(key), value) : StorageStatus::Error(kNoStore);
}

StorageStatus PlayerPrefStorage::SetFloat(const std::string& key, float value) {
  IStorage* s = Store();
  return s != nullptr ? s->SetFloat(FullKey(key), value) : StorageStatus::Error(kNoStore);
}

StorageStatus PlayerPrefStorage::SetString(const std::string& key, const std::string& value) {
  IStorage* s = Store();
  return s != nullptr ? s->SetString(FullKey(key), value) : StorageStatus::Error(kNoStore);
}

StorageStatus PlayerPrefStorage::SetObject(const std::string& key, const StorageObject& value) {
  // NOTE: SetString prefixes again: the object lives under the prefix twice,
  // as stored data from earlier versions expects.
  return SetString(FullKey(key), ObjectFormat::Base64Encode(ObjectFormat::Encode(value)));
}

StorageResult<int> PlayerPrefStorage::GetInt(const std::string& key) {
  IStorage* s = Store();
  return s != nullptr ? s->GetInt(FullKey(key)) : StorageResult<int>::Error(kNoStore);
}

StorageResult<float> PlayerPrefStorage::GetFloat(const std::string& key) {
  IStorage* s = Store();
  return s != nullptr ? s->GetFloat(FullKey(key)) : StorageResult<float>::Error(kNoStore);
}

StorageResult<std::string> PlayerPrefStorage::GetString(const std::string& key) {
  IStorage* s = Store();
  return s != nullptr ? s->GetString(FullKey(key)) : StorageResult<std::string>::Error(kNoStore);
}

StorageResult<std::optional<StorageObject>> PlayerPrefStorage::GetObject(const std::string& key) {
  using Result = StorageResult<std::optional<StorageObject>>;
  // GetString adds the second prefix, matching SetObject: key "a" is read from
  // PlayerPrefStorage_PlayerPrefStorage_a.
  StorageResult<std::string> text = GetString(FullKey(key));
  if (!text.ok) return Result::Error(text.message);
  std::optional<std::string> bytes = ObjectFormat::Base64Decode(text.value);
  std::optional<StorageObject> object = bytes ? ObjectFormat::Decode(*bytes) : std::nullopt;
  // Bad Base64 and bad object bytes both arrive here as an empty optional. So does a missing key
  // in a store that answers it with empty text: that decodes to zero bytes, below the 8 that
  // Decode requires.
  if (!object) {
    Logger::LogWarning("PlayerPrefStorage: the entry for {0} holds no readable object", {key});
    return Result::Error("Unable to read the stored object");
  }
  return Result::Ok(std::move(object));
}

StorageStatus PlayerPrefStorage::DeleteAll() {
  IStorage* s = Store();
  return s != nullptr ? s->DeleteAll() : StorageStatus::Error(kNoStore);
}

StorageStatus PlayerPrefStorage::DeleteKey(const std::string& key) {
  IStorage* s = Store();
  return s != nullptr ? s->DeleteKey(FullKey(key)) : StorageStatus::Error(kNoStore);
}

bool PlayerPrefStorage::HasKey(const std::string& key) {
  IStorage* s = Store();
  return s != nullptr && s->HasKey(FullKey(key));
}

std::optional<std::string> PlayerPrefStorage::GetFullKey(const std::string& key) { return FullKey(key); }

}  // namespace Orvane::Utils::Storage
