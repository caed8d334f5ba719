#pragma once

#include "foundation/storage/IStorage.h"

namespace Orvane::Engine {
class Preferences;
}

namespace Orvane {

// The settings' preference store: a pass-through to the engine's persistent
// preferences, keys unchanged. Objects are not kept here.
class EnginePreferences final : public Utils::Storage::IStorage {
 public:
  // Null: the engine's shared store (Engine::Preferences::Shared()), looked
  // up at each call.
  explicit EnginePreferences(Engine::Preferences* preferences = nullptr) : preferences_(preferences) {}

  // The single instance, made on first use.
  static EnginePreferences& Instance();
  static void ResetSingleton();
  void Init() {}

  Utils::Storage::StorageStatus SetInt(const std::string& key, int value) override;
  Utils::Storage::StorageStatus SetFloat(const std::string& key, float value) override;
  Utils::Storage::StorageStatus SetString(const std::string& key, const std::string& value) override;
  // Does nothing.
  Utils::Storage::StorageStatus SetObject(const std::string& key, const Utils::Storage::StorageObject& value) override;
  // A missing key gives 0, 0.0 or the empty text.
  Utils::Storage::StorageResult<int> GetInt(const std::string& key) override;
  Utils::Storage::StorageResult<float> GetFloat(const std::string& key) override;
  Utils::Storage::StorageResult<std::string> GetString(const std::string& key) override;
  // Always none.
  Utils::Storage::StorageResult<std::optional<Utils::Storage::StorageObject>> GetObject(const std::string& key) override;
  Utils::Storage::StorageStatus DeleteAll() override;
  Utils::Storage::StorageStatus DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) override;
  // None: there is no prefix.
  std::optional<std::string> GetFullKey(const std::string& key) override;

 private:
  Engine::Preferences* Store() const;
  Engine::Preferences* preferences_;
};

}  // namespace Orvane
