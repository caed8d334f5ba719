/*
 * Adapts the engine's preference store to the storage interface, passing keys and values through
 * unchanged. Operations that need the store ask Store() for it on each call and report an error,
 * or false for HasKey, when there is none. Objects are not supported: they are accepted without
 * being kept and read back as absent.
 */
#include "foundation/storage/EnginePreferences.h"

#include <memory>

#include "engine/Preferences.h"
#include "foundation/logging/Logger.h"

namespace Orvane {

using Utils::Storage::StorageObject;
using Utils::Storage::StorageResult;
using Utils::Storage::StorageStatus;

namespace {
// A function-local static exists from its first use on, whatever the order in which other statics
// are initialised.
std::unique_ptr<EnginePreferences>& Slot() {
  static std::unique_ptr<EnginePreferences> instance;
  return instance;
}
constexpr const char* kNoStore = "EnginePreferences: the engine has no preference store";
}  // namespace

EnginePreferences& EnginePreferences::Instance() {
  if (!Slot()) {
    // The slot is filled before Init runs, so a call to Instance from within Init finds this
    // object instead of creating another.
    Slot() = std::make_unique<EnginePreferences>();
    Slot()->Init();
  }
  return *Slot();
}

// References obtained from Instance dangle after this; the next call to Instance builds a new
// object and runs Init again.
void EnginePreferences::ResetSingleton() { Slot().reset(); }

Engine::Preferences* EnginePreferences::Store() const {
  // A store set on this object wins over the engine's shared one. Nothing is remembered between
  // calls, so a shared store that appears later is picked up. The missing store is logged here,
  // which is why callers only return the error.
  Engine::Preferences* p = preferences_ != nullptr ? preferences_ : Engine::Preferences::Shared();
  if (p == nullptr) Logger::LogError(kNoStore);
  return p;
}

StorageStatus EnginePreferences::SetInt(const std::string& key, int value) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageStatus::Error(kNoStore);
  p->SetInt(key, value);
  return StorageStatus::Ok();
}

StorageStatus EnginePreferences::SetFloat(const std::string& key, float value) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageStatus::Error(kNoStore);
  p->SetFloat(key, value);
  return StorageStatus::Ok();
}

StorageStatus EnginePreferences::SetString(const std::string& key, const std::string& value) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageStatus::Error(kNoStore);
  p->SetString(key, value);
  return StorageStatus::Ok();
}

// Ok here does not mean that anything was stored.
StorageStatus EnginePreferences::SetObject(const std::string&, const StorageObject&) { return StorageStatus::Ok(); }

StorageResult<int> EnginePreferences::GetInt(const std::string& key) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageResult<int>::Error(kNoStore);
  // A missing key is not turned into an error: whatever the store returns comes back as Ok, so
  // callers who must tell the difference need HasKey.
  return StorageResult<int>::Ok(p->GetInt(key));
}

StorageResult<float> EnginePreferences::GetFloat(const std::string& key) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageResult<float>::Error(kNoStore);
  return StorageResult<float>::Ok(p->GetFloat(key));
}

StorageResult<std::string> EnginePreferences::GetString(const std::string& key) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageResult<std::string>::Error(kNoStore);
  return StorageResult<std::string>::Ok(p->GetString(key));
}

StorageResult<std::optional<StorageObject>> EnginePreferences::GetObject(const std::string&) {
  return StorageResult<std::optional<StorageObject>>::Ok(std::nullopt);
}

StorageStatus EnginePreferences::DeleteAll() {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageStatus::Error(kNoStore);
  // No key filter is applied, so the request is not limited to entries written through this class.
  p->DeleteAll();
  return StorageStatus::Ok();
}

StorageStatus EnginePreferences::DeleteKey(const std::string& key) {
  Engine::Preferences* p = Store();
  if (p == nullptr) return StorageStatus::Error(kNoStore);
  p->DeleteKey(key);
  return StorageStatus::Ok();
}

bool EnginePreferences::HasKey(const std::string& key) {
  Engine::Preferences* p = Store();
  // Without a store each key counts as absent, and the null test must come first to guard the
  // call.
  return p != nullptr && p->HasKey(key);
}

// Keys reach the store without a prefix, so there is no separate full key to report.
std::optional<std::string> EnginePreferences::GetFullKey(const std::string&) { return std::nullopt; }

}  // namespace Orvane
