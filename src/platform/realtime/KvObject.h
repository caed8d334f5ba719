#pragma once

// KvObject: the typed, insertion-ordered key-value object carried by every
// request and server event (login parameters, extension parameters, event
// parameters).
//
//   KvObject params;
//   params.PutText("$", "1").PutInt("3", 10702).PutByteArray("m", bytes);
//   KvResult<std::int32_t> version = params.GetInt("3");
//   if (version) Use(*version);                      // or version.ValueOr(0)
//   params.GetText("3").Error() == KvError::WrongType;
//   params.GetInt("x").Error() == KvError::MissingKey;
//   for (const KvEntry& entry : params) ...          // insertion order
//   params.Dump({.maskedKeys = {"7", "6"}});         // debug text
//
// - Keys are any UTF-8 text; the empty key and one-character keys are
//   ordinary keys.
// - Putting a key that is already there replaces its value and keeps its
//   position.
// - Getters are strict: GetInt on a short is WrongType, never a conversion.
//   They never throw; a KvResult is a view into the object, valid until the
//   object is next changed.
// - Dump shows byte arrays as their length only and replaces the values under
//   the masked keys (at every depth) by a mask, so secrets and payloads never
//   reach a log.
// - Objects are values: copying copies the nested objects too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Orvane::Realtime {

class KvObject;

// The value types, in the order of KvValue's alternatives.
enum class KvType : std::uint8_t {
  Bool,
  Byte,    // 0..255
  Short,   // 16-bit signed
  Int,     // 32-bit signed
  Long,    // 64-bit signed
  Float,
  Double,
  Text,    // UTF-8
  ByteArray,
  BoolArray,
  ShortArray,
  IntArray,
  LongArray,
  FloatArray,
  DoubleArray,
  TextArray,
  Object,
  ObjectArray,
};

// "int", "text[]", "object" ... as the dump shows them.
std::string_view KvTypeName(KvType type);

using KvBytes = std::vector<std::uint8_t>;

enum class KvError : std::uint8_t { None, MissingKey, WrongType };

std::string_view KvErrorName(KvError error);

// The answer of a typed getter: the value, or why there is none.
template <typename T>
class KvResult {
 public:
  KvResult(const T& value) : value_(&value) {}  // NOLINT: implicit by design
  KvResult(KvError error) : error_(error) {}    // NOLINT: implicit by design

  bool HasValue() const { return value_ != nullptr; }
  explicit operator bool() const { return HasValue(); }
  KvError Error() const { return error_; }

  // Only with a value: reading a missing value is a programming error and
  // stops the program loudly. Check HasValue (or use ValueOr) first.
  const T& Value() const {
    if (value_ == nullptr) {
      std::fprintf(stderr, "KvResult::Value without a value (%s)\n", KvErrorName(error_).data());
      std::abort();
    }
    return *value_;
  }
  const T& operator*() const { return Value(); }
  const T* operator->() const { return &Value(); }

  T ValueOr(T fallback) const { return value_ != nullptr ? *value_ : std::move(fallback); }

 private:
  const T* value_ = nullptr;
  KvError error_ = KvError::None;
};

// One typed value. Built with the named factories (KvValue::Int(5)), so a
// literal never picks a type by accident.
class KvValue {
 public:
  KvValue();  // false
  KvValue(const KvValue& other);
  KvValue(KvValue&& other) noexcept;
  KvValue& operator=(const KvValue& other);
  KvValue& operator=(KvValue&& other) noexcept;
  ~KvValue();

  static KvValue Bool(bool value);
  static KvValue Byte(std::uint8_t value);
  static KvValue Short(std::int16_t value);
  static KvValue Int(std::int32_t value);
  static KvValue Long(std::int64_t value);
  static KvValue Float(float value);
  static KvValue Double(double value);
  static KvValue Text(std::string value);
  static KvValue ByteArray(KvBytes value);
  static KvValue BoolArray(std::vector<bool> value);
  static KvValue ShortArray(std::vector<std::int16_t> value);
  static KvValue IntArray(std::vector<std::int32_t> value);
  static KvValue LongArray(std::vector<std::int64_t> value);
  static KvValue FloatArray(std::vector<float> value);
  static KvValue DoubleArray(std::vector<double> value);
  static KvValue TextArray(std::vector<std::string> value);
  static KvValue Object(KvObject value);
  static KvValue ObjectArray(std::vector<KvObject> value);

  KvType Type() const { return static_cast<KvType>(data_.index()); }

  // The value when it holds a T (bool, std::uint8_t, ..., std::string,
  // KvBytes, std::vector<...>, KvObject, std::vector<KvObject>), else null.
  template <typename T>
  const T* GetIf() const;

  bool operator==(const KvValue& other) const;

 private:
  // A nested object held by pointer: KvObject is not complete here. Never
  // null inside a live value (a moved-from KvValue becomes false).
  struct ObjectBox {
    std::unique_ptr<KvObject> object;
    explicit ObjectBox(KvObject value);
    ObjectBox(const ObjectBox& other);
    ObjectBox(ObjectBox&& other) noexcept;
    ObjectBox& operator=(const ObjectBox& other);
    ObjectBox& operator=(ObjectBox&& other) noexcept;
    ~ObjectBox();
    bool operator==(const ObjectBox& other) const;
  };

  using Data = std::variant<bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
                            std::string, KvBytes, std::vector<bool>, std::vector<std::int16_t>,
                            std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<float>,
                            std::vector<double>, std::vector<std::string>, ObjectBox,
                            std::vector<KvObject>>;

  explicit KvValue(Data data);

  Data data_;
};

struct KvEntry {
  std::string key;
  KvValue value;

  bool operator==(const KvEntry& other) const = default;
};

struct KvDumpOptions {
  // Keys whose values are replaced by the mask, at every depth.
  std::vector<std::string> maskedKeys;
};

class KvObject {
 public:
  static constexpr std::string_view kMask = "******";

  KvObject();
  KvObject(const KvObject& other);
  KvObject(KvObject&& other) noexcept;
  KvObject& operator=(const KvObject& other);
  KvObject& operator=(KvObject&& other) noexcept;
  ~KvObject();

  // Puts return the object, so a parameter object reads as one expression.
  KvObject& Put(std::string key, KvValue value);
  KvObject& PutBool(std::string key, bool value);
  KvObject& PutByte(std::string key, std::uint8_t value);
  KvObject& PutShort(std::string key, std::int16_t value);
  KvObject& PutInt(std::string key, std::int32_t value);
  KvObject& PutLong(std::string key, std::int64_t value);
  KvObject& PutFloat(std::string key, float value);
  KvObject& PutDouble(std::string key, double value);
  KvObject& PutText(std::string key, std::string value);
  KvObject& PutByteArray(std::string key, KvBytes value);
  KvObject& PutBoolArray(std::string key, std::vector<bool> value);
  KvObject& PutShortArray(std::string key, std::vector<std::int16_t> value);
  KvObject& PutIntArray(std::string key, std::vector<std::int32_t> value);
  KvObject& PutLongArray(std::string key, std::vector<std::int64_t> value);
  KvObject& PutFloatArray(std::string key, std::vector<float> value);
  KvObject& PutDoubleArray(std::string key, std::vector<double> value);
  KvObject& PutTextArray(std::string key, std::vector<std::string> value);
  KvObject& PutObject(std::string key, KvObject value);
  KvObject& PutObjectArray(std::string key, std::vector<KvObject> value);

  KvResult<bool> GetBool(std::string_view key) const;
  KvResult<std::uint8_t> GetByte(std::string_view key) const;
  KvResult<std::int16_t> GetShort(std::string_view key) const;
  KvResult<std::int32_t> GetInt(std::string_view key) const;
  KvResult<std::int64_t> GetLong(std::string_view key) const;
  KvResult<float> GetFloat(std::string_view key) const;
  KvResult<double> GetDouble(std::string_view key) const;
  KvResult<std::string> GetText(std::string_view key) const;
  KvResult<KvBytes> GetByteArray(std::string_view key) const;
  KvResult<std::vector<bool>> GetBoolArray(std::string_view key) const;
  KvResult<std::vector<std::int16_t>> GetShortArray(std::string_view key) const;
  KvResult<std::vector<std::int32_t>> GetIntArray(std::string_view key) const;
  KvResult<std::vector<std::int64_t>> GetLongArray(std::string_view key) const;
  KvResult<std::vector<float>> GetFloatArray(std::string_view key) const;
  KvResult<std::vector<double>> GetDoubleArray(std::string_view key) const;
  KvResult<std::vector<std::string>> GetTextArray(std::string_view key) const;
  KvResult<KvObject> GetObject(std::string_view key) const;
  KvResult<std::vector<KvObject>> GetObjectArray(std::string_view key) const;

  // The value under key, or null.
  const KvValue* Find(std::string_view key) const;
  std::optional<KvType> TypeOf(std::string_view key) const;
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  // True when the key was there.
  bool Remove(std::string_view key);
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }
  std::vector<std::string> Keys() const;
  const std::vector<KvEntry>& Entries() const { return entries_; }
  std::vector<KvEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<KvEntry>::const_iterator end() const { return entries_.end(); }

  // Same entries in the same order.
  bool operator==(const KvObject& other) const;

  // Indented text for debug logs: one entry per line as "key (type): value".
  // Texts are quoted with control characters escaped, so a value cannot
  // forge log lines; byte arrays show as "N bytes".
  std::string Dump(const KvDumpOptions& options = {}) const;

 private:
  template <typename T>
  KvResult<T> GetAs(std::string_view key) const;
  std::ptrdiff_t IndexOf(std::string_view key) const;
  void RebuildIndex();

  std::vector<KvEntry> entries_;
  // Only for large objects, where a linear search would make building from
  // a long server list quadratic.
  std::unique_ptr<std::unordered_map<std::string, std::size_t>> index_;
};

template <typename T>
const T* KvValue::GetIf() const {
  if constexpr (std::is_same_v<T, KvObject>) {
    const ObjectBox* box = std::get_if<ObjectBox>(&data_);
    return box != nullptr ? box->object.get() : nullptr;
  } else {
    return std::get_if<T>(&data_);
  }
}

template <typename T>
KvResult<T> KvObject::GetAs(std::string_view key) const {
  const KvValue* value = Find(key);
  if (value == nullptr) return KvError::MissingKey;
  const T* typed = value->GetIf<T>();
  if (typed == nullptr) return KvError::WrongType;
  return *typed;
}

}  // namespace Orvane::Realtime
