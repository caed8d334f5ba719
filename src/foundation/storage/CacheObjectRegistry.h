#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace Orvane::Utils::Storage {

// How the object stored under one cache key becomes bytes and back.
//
// The registry is closed: the type of an object is decided by the key it is
// stored under, never by anything read from the file, so the file cannot make
// the application build an object of its choosing.
struct CacheObjectCodec {
  std::type_index type = typeid(void);
  std::string typeName;
  // The bytes of a value (a std::any holding std::shared_ptr<T>); none when
  // the value is not a non-null T.
  std::function<std::optional<std::string>(const std::any& value)> encode;
  // The value back from bytes (a std::any holding std::shared_ptr<T>); none,
  // with a reason, when the bytes do not decode.
  std::function<std::optional<std::any>(std::string_view bytes, std::string& error)> decode;

  // A codec for T from two typed functions.
  template <class T>
  static CacheObjectCodec For(std::string typeName, std::function<std::string(const T&)> toBytes,
                              std::function<std::shared_ptr<T>(std::string_view, std::string&)> fromBytes) {
    CacheObjectCodec codec;
    codec.type = typeid(T);
    codec.typeName = std::move(typeName);
    codec.encode = [toBytes = std::move(toBytes)](const std::any& value) -> std::optional<std::string> {
      const auto* object = std::any_cast<std::shared_ptr<T>>(&value);
      if (object == nullptr || *object == nullptr) return std::nullopt;
      return toBytes(**object);
    };
    codec.decode = [fromBytes = std::move(fromBytes)](std::string_view bytes,
                                                      std::string& error) -> std::optional<std::any> {
      std::shared_ptr<T> object = fromBytes(bytes, error);
      if (object == nullptr) return std::nullopt;
      return std::any(std::move(object));
    };
    return codec;
  }
};

// Cache key ("SessionLogin") to codec. The application registers its records
// at start-up; lookups may come from the cache's worker.
class CacheObjectRegistry {
 public:
  // The registry the application's cache uses.
  static CacheObjectRegistry& Default();

  // Adds or replaces the codec of a key.
  void Register(const std::string& key, CacheObjectCodec codec);
  void Unregister(const std::string& key);
  // A copy, so that it stays valid whatever is registered meanwhile.
  std::optional<CacheObjectCodec> Find(std::string_view key) const;

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, CacheObjectCodec, std::less<>> codecs_;
};

}  // namespace Orvane::Utils::Storage
