#pragma once

#include <functional>

#include "foundation/storage/IStorage.h"

namespace Orvane::Utils::Storage {

// A prefixing layer over the settings' preference store: every key becomes
// "PlayerPrefStorage_" + key. Objects are kept as Base64 text of their byte
// form under their full key, which SetString prefixes once more, so an
// object lands under the prefix twice. DeleteAll clears the whole store,
// not only the prefixed keys.
class PlayerPrefStorage final : public IStorage {
 public:
  using StoreProvider = std::function<IStorage*()>;

  // `store` gives the settings' current preference store at each call (the
  // settings may change it); none makes every operation fail.
  explicit PlayerPrefStorage(StoreProvider store = {}) : store_(std::move(store)) {}

  static PlayerPrefStorage& Instance();
  static void ResetSingleton();
  void Init() {}
  void SetStoreProvider(StoreProvider store) { store_ = std::move(store); }

  StorageStatus SetInt(const std::string& key, int value) override;
  StorageStatus SetFloat(const std::string& key, float value) override;
  StorageStatus SetString(const std::string& key, const std::string& value) override;
  StorageStatus SetObject(const std::string& key, const StorageObject& value) override;
  StorageResult<int> GetInt(const std::string& key) override;
  StorageResult<float> GetFloat(const std::string& key) override;
  StorageResult<std::string> GetString(const std::string& key) override;
  // Fails (with a log line) when the entry is missing or is not an object's
  // byte form.
  StorageResult<std::optional<StorageObject>> GetObject(const std::string& key) override;
  StorageStatus DeleteAll() override;
  StorageStatus DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) override;
  std::optional<std::string> GetFullKey(const std::string& key) override;

  static std::string FullKey(const std::string& key) { return "PlayerPrefStorage_" + key; }

 private:
  IStorage* Store() const;
  StoreProvider store_;
};

}  // namespace Orvane::Utils::Storage
