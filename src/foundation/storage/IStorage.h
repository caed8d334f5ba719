#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Utils::Storage {

// The outcome of a storage operation that can fail (a missing key, a key
// used for another kind of value, no store behind the facade).
struct StorageStatus {
  bool ok = true;
  std::string message;

  static StorageStatus Ok() { return {}; }
  static StorageStatus Error(std::string message) { return {false, std::move(message)}; }
};

template <class T>
struct StorageResult {
  bool ok = true;
  T value{};
  std::string message;

  static StorageResult Ok(T value) { return {true, std::move(value), {}}; }
  static StorageResult Error(std::string message) { return {false, T{}, std::move(message)}; }
};

// A whole object kept under one key: `type` names the codec that made it
// (chosen from a closed list by the caller, never read back as a class
// name), `data` is its serialised form.
struct StorageObject {
  std::string type;
  std::string data;
  bool operator==(const StorageObject&) const = default;
};

// Typed key-value storage: the key-value cache and the preference stores.
class IStorage {
 public:
  virtual ~IStorage() = default;
  virtual StorageStatus SetInt(const std::string& key, int value) = 0;
  virtual StorageStatus SetFloat(const std::string& key, float value) = 0;
  virtual StorageStatus SetString(const std::string& key, const std::string& value) = 0;
  virtual StorageStatus SetObject(const std::string& key, const StorageObject& value) = 0;
  virtual StorageResult<int> GetInt(const std::string& key) = 0;
  virtual StorageResult<float> GetFloat(const std::string& key) = 0;
  virtual StorageResult<std::string> GetString(const std::string& key) = 0;
  // ok with no value: the store keeps no object there.
  virtual StorageResult<std::optional<StorageObject>> GetObject(const std::string& key) = 0;
  virtual StorageStatus DeleteAll() = 0;
  virtual StorageStatus DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  // The key as stored (with the store's prefix), or none when it has none.
  virtual std::optional<std::string> GetFullKey(const std::string& key) = 0;
};

// The byte form of a StorageObject (our "binary object format"), version 1:
//   "OSO1", then the type's length as 4 bytes big-endian, the type, the data.
// Decoding checks every length against the input.
namespace ObjectFormat {
std::string Encode(const StorageObject& object);
std::optional<StorageObject> Decode(std::string_view bytes);
std::string Base64Encode(std::string_view bytes);
// None for text that is not standard padded Base64.
std::optional<std::string> Base64Decode(std::string_view text);
}  // namespace ObjectFormat

}  // namespace Orvane::Utils::Storage
