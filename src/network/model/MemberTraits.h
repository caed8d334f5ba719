/*
 * Lets generic code read, write, convert and reset the fields of a model object without knowing
 * their C++ types. ORVANE_MEMBERS builds one static table per class; each entry is a TypedMember,
 * which finds the field in its owner through a member pointer and hands it to the ValueTraits
 * specialization for its type. Traits for arrays and nested records pass each inner value on in
 * turn, so a conversion walks down the object tree. Of the JSON and key-value forms only the
 * serialized JSON can be read back here, and a failed read leaves the member as it was.
 */
#pragma once

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "network/model/MemberInfo.h"
#include "network/model/ModelForms.h"

// How each C++ member type appears in the generic forms. A member of a type
// with no traits here does not compile, so every table entry has a known form.
//
//   int32_t, int16_t, int64_t, uint8_t, bool, float, double   value types, never null
//   std::optional<std::string>                                text, null allowed
//   std::optional<std::vector<E>>                             array (or list) of E, null allowed;
//                                                             E a value type, std::string or
//                                                             std::shared_ptr<record>
//   std::shared_ptr<R>                                        nested record or plain object
//   std::optional<std::map<std::string, std::string>>         text map
namespace Orvane::Core::Model {

// A forward declaration is enough: std::is_base_of needs only the derived class, R, to be complete
// when ValueTraits asks whether it is a record.
class AbstractData;

namespace Detail {

// A float as the double that prints as its shortest decimal text, so 0.1f is
// stored and shown as 0.1, not 0.10000000149011612.
Json FloatToJson(float value);

// Callers pass the limits of the target type, 0 and 255 for uint8_t, and then narrow out to that
// type. They report false as a type mismatch, whatever its cause.
bool ReadInteger(const Json& json, std::int64_t min, std::uint64_t max, std::int64_t& out);

std::string TypeMismatch(const Json& json, const std::string& expected);

// The key-value entry of each value type the game server knows.
inline Realtime::KvValue KvOf(std::int32_t v) { return Realtime::KvValue::Int(v); }
// The narrow types need overloads of their own. Without them int16_t, uint8_t and bool would
// silently promote to int and be written as Int entries, under another type tag.
inline Realtime::KvValue KvOf(std::int16_t v) { return Realtime::KvValue::Short(v); }
inline Realtime::KvValue KvOf(std::int64_t v) { return Realtime::KvValue::Long(v); }
inline Realtime::KvValue KvOf(std::uint8_t v) { return Realtime::KvValue::Byte(v); }
inline Realtime::KvValue KvOf(bool v) { return Realtime::KvValue::Bool(v); }
inline Realtime::KvValue KvOf(float v) { return Realtime::KvValue::Float(v); }
inline Realtime::KvValue KvOf(double v) { return Realtime::KvValue::Double(v); }
// Pass a real std::string. A bare string literal would pick the bool overload, because pointer to
// bool is a built-in conversion and ranks above building a string.
inline Realtime::KvValue KvOf(const std::string& v) { return Realtime::KvValue::Text(v); }
// The array overloads take the whole vector, so an empty one still yields an entry. There is none
// for vectors of records; the array traits build those object by object.
inline Realtime::KvValue KvOf(const std::vector<std::int32_t>& v) { return Realtime::KvValue::IntArray(v); }
inline Realtime::KvValue KvOf(const std::vector<std::int16_t>& v) { return Realtime::KvValue::ShortArray(v); }
inline Realtime::KvValue KvOf(const std::vector<std::int64_t>& v) { return Realtime::KvValue::LongArray(v); }
inline Realtime::KvValue KvOf(const std::vector<std::uint8_t>& v) { return Realtime::KvValue::ByteArray(v); }
inline Realtime::KvValue KvOf(const std::vector<bool>& v) { return Realtime::KvValue::BoolArray(v); }
inline Realtime::KvValue KvOf(const std::vector<float>& v) { return Realtime::KvValue::FloatArray(v); }
inline Realtime::KvValue KvOf(const std::vector<double>& v) { return Realtime::KvValue::DoubleArray(v); }
inline Realtime::KvValue KvOf(const std::vector<std::string>& v) { return Realtime::KvValue::TextArray(v); }

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

}  // namespace Detail

// Declared but not defined, which is what stops an unlisted member type at compile time. Enable is
// a slot for a condition: the std::shared_ptr specialization uses it to match only classes derived
// from ModelObject.
template <class T, class Enable = void>
struct ValueTraits;

// ---- value types -----------------------------------------------------------

template <class T, ValueKind Kind, ValueKind ArrayKind>
struct ScalarTraits {
  // kind describes a single member of this type; arrayKind is what the vector traits take as their
  // own kind when T is the element.
  static constexpr ValueKind kind = Kind;
  static constexpr ValueKind arrayKind = ArrayKind;

  // A value type has no absent state, so zero and false count as present.
  static bool IsNull(const T&) { return false; }
  static Json ToDictionary(const T& value) {
    // float needs its own path: Json(value) would widen it to double and expose the extra digits.
    if constexpr (std::is_same_v<T, float>) {
      return Detail::FloatToJson(value);
    } else {
      return Json(value);
    }
  }
  static Json ToSerialized(const T& value) { return ToDictionary(value); }
  static bool FromSerialized(const Json& json, T& out, std::string& error) {
    // Booleans are strict: the numbers 0 and 1 are refused, not converted.
    if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) {
        error = Detail::TypeMismatch(json, "Boolean");
        return false;
      }
      out = json.get<bool>();
      return true;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!json.is_number()) {
        // Name() lives in the specialization that derives from this struct. Naming it here works
        // because a template's member function is instantiated only when used, and by then that
        // specialization is complete.
        error = Detail::TypeMismatch(json, ValueTraits<T>::Name());
        return false;
      }
      const double value = json.get<double>();
      // A finite double beyond the range of float must be stopped before the cast, whose result
      // would be undefined: 1e39 is refused for a float, whose maximum is about 3.4e38. Infinity
      // and NaN pass, since float can hold them. For double the test cannot be true.
      if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
        error = "value out of range for " + ValueTraits<T>::Name();
        return false;
      }
      out = static_cast<T>(value);
      return true;
    } else {
      std::int64_t value = 0;
      // The upper limit travels as unsigned and the lower one as signed, so one function serves
      // signed and unsigned targets: int16_t passes -32768 and 32767.
      if (!Detail::ReadInteger(json, std::numeric_limits<T>::min(),
                               static_cast<std::uint64_t>(std::numeric_limits<T>::max()), value)) {
        error = Detail::TypeMismatch(json, ValueTraits<T>::Name());
        return false;
      }
      out = static_cast<T>(value);
      return true;
    }
  }
  // The result is engaged even for zero or false, so a default value is still written to the
  // server form.
  static std::optional<Realtime::KvValue> ToServer(const T& value) { return Detail::KvOf(value); }
  static void Reset(T& value) { value = T{}; }
};

// Each specialization takes its conversions from ScalarTraits and adds only the name, which shows
// up in error texts and inside array names such as "Int32[]".
template <>
struct ValueTraits<std::int32_t> : ScalarTraits<std::int32_t, ValueKind::Int32, ValueKind::Int32Array> {
  static std::string Name() { return "Int32"; }
};
template <>
struct ValueTraits<std::int16_t> : ScalarTraits<std::int16_t, ValueKind::Int16, ValueKind::Int16Array> {
  static std::string Name() { return "Int16"; }
};
template <>
struct ValueTraits<std::int64_t> : ScalarTraits<std::int64_t, ValueKind::Int64, ValueKind::Int64Array> {
  static std::string Name() { return "Int64"; }
};
template <>
struct ValueTraits<std::uint8_t> : ScalarTraits<std::uint8_t, ValueKind::Byte, ValueKind::ByteArray> {
  static std::string Name() { return "Byte"; }
};
template <>
struct ValueTraits<bool> : ScalarTraits<bool, ValueKind::Boolean, ValueKind::BooleanArray> {
  static std::string Name() { return "Boolean"; }
};
// The name differs from the kind here: a float array reports itself as "Single[]" although its
// kind is FloatArray.
template <>
struct ValueTraits<float> : ScalarTraits<float, ValueKind::Float, ValueKind::FloatArray> {
  static std::string Name() { return "Single"; }
};
template <>
struct ValueTraits<double> : ScalarTraits<double, ValueKind::Double, ValueKind::DoubleArray> {
  static std::string Name() { return "Double"; }
};

// An element of a text array: never null itself.
template <>
struct ValueTraits<std::string> {
  // These traits serve only as the element of an array. They have no ToServer, because KvOf writes
  // the whole vector at once, so a plain std::string member does not compile as a table entry; use
  // std::optional<std::string>.
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr ValueKind arrayKind = ValueKind::StringArray;
  static std::string Name() { return "String"; }
  static bool IsNull(const std::string&) { return false; }
  static Json ToDictionary(const std::string& value) { return Json(value); }
  static Json ToSerialized(const std::string& value) { return Json(value); }
  // Null is refused here, unlike in the optional text below, and one bad element fails the whole
  // array: ["a", null] is not read.
  static bool FromSerialized(const Json& json, std::string& out, std::string& error) {
    if (!json.is_string()) {
      error = Detail::TypeMismatch(json, "String");
      return false;
    }
    out = json.get<std::string>();
    return true;
  }
  static void Reset(std::string& value) { value.clear(); }
};

// ---- text --------------------------------------------------------------------

template <>
struct ValueTraits<std::optional<std::string>> {
  // There is no arrayKind, so a vector of optional strings does not compile; text arrays hold
  // plain std::string.
  static constexpr ValueKind kind = ValueKind::String;
  static std::string Name() { return "String"; }
  static bool IsNull(const std::optional<std::string>& value) { return !value.has_value(); }
  static Json ToDictionary(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
  static Json ToSerialized(const std::optional<std::string>& value) { return ToDictionary(value); }
  static bool FromSerialized(const Json& json, std::optional<std::string>& out, std::string& error) {
    // Null and empty text stay distinct: null clears the optional, while "" gives an engaged empty
    // string.
    if (json.is_null()) {
      out.reset();
      return true;
    }
    if (!json.is_string()) {
      error = Detail::TypeMismatch(json, "String");
      return false;
    }
    out = json.get<std::string>();
    return true;
  }
  static std::optional<Realtime::KvValue> ToServer(const std::optional<std::string>& value) {
    // Absent text has no server entry at all, whereas an empty string is written as an empty Text
    // entry.
    if (!value) return std::nullopt;
    return Detail::KvOf(*value);
  }
  static void Reset(std::optional<std::string>& value) { value.reset(); }
};

// ---- nested records and plain objects ----------------------------------------

template <class R>
struct ValueTraits<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<ModelObject, R>>> {
  // Splits the classes derived from ModelObject in two: those that also derive from AbstractData
  // can be written as server objects, the others exist only in the JSON forms.
  static constexpr bool isRecord = std::is_base_of_v<AbstractData, R>;
  static constexpr ValueKind kind = isRecord ? ValueKind::Record : ValueKind::Unsupported;
  static constexpr ValueKind arrayKind = isRecord ? ValueKind::RecordArray : ValueKind::Unsupported;

  static std::string Name() { return R::StaticClassInfo().Name(); }
  static bool IsNull(const std::shared_ptr<R>& value) { return value == nullptr; }
  static Json ToDictionary(const std::shared_ptr<R>& value) { return value ? DictionaryOf(*value) : Json(nullptr); }
  // Must stay the counterpart of FromSerialized, which expects the JSON of a SerializationInfo and
  // not the plain dictionary that ToDictionary gives.
  static Json ToSerialized(const std::shared_ptr<R>& value) {
    return value ? SerializationOf(*value).ToJson() : Json(nullptr);
  }
  static bool FromSerialized(const Json& json, std::shared_ptr<R>& out, std::string& error) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    // Reading has two stages with separate errors: JSON of the wrong shape is reported as a
    // mismatch here, while a failure inside the nested record is left for Restore to describe. out
    // is assigned only after both succeed.
    std::optional<SerializationInfo> info = SerializationInfo::FromJson(json);
    if (!info) {
      error = Detail::TypeMismatch(json, Name());
      return false;
    }
    std::shared_ptr<R> restored = Restore<R>(*info, error);
    if (!restored) return false;
    out = std::move(restored);
    return true;
  }
  static std::optional<Realtime::KvValue> ToServer(const std::shared_ptr<R>& value) {
    // A null record and a plain object both give no entry, but for different reasons: the first
    // depends on the value, the second is settled by the type at compile time.
    if constexpr (isRecord) {
      if (!value) return std::nullopt;
      return Realtime::KvValue::Object(ServerObjectOf(*value));
    } else {
      return std::nullopt;
    }
  }
  static void Reset(std::shared_ptr<R>& value) { value.reset(); }
};

// ---- arrays and lists ----------------------------------------------------------

template <class E>
struct ValueTraits<std::optional<std::vector<E>>> {
  using Element = ValueTraits<E>;
  // The element decides: a vector of int32_t becomes Int32Array, a vector of records RecordArray,
  // and a vector of plain objects Unsupported.
  static constexpr ValueKind kind = Element::arrayKind;

  static std::string Name() { return Element::Name() + "[]"; }
  // Besides giving the text "List<Int32>", the presence of this function is what MakeType and
  // MakeListMember test to see whether a type may be declared as a list.
  static std::string ListName() { return "List<" + Element::Name() + ">"; }
  static bool IsNull(const std::optional<std::vector<E>>& value) { return !value.has_value(); }
  static Json ToDictionary(const std::optional<std::vector<E>>& value) {
    // A missing array becomes null and an empty one [], so the two can be told apart when read
    // back.
    if (!value) return Json(nullptr);
    Json array = Json::array();
    for (const E& element : *value) array.push_back(Element::ToDictionary(element));
    return array;
  }
  static Json ToSerialized(const std::optional<std::vector<E>>& value) {
    if (!value) return Json(nullptr);
    Json array = Json::array();
    // Null records stay in place as null items, so positions survive a round trip.
    for (const E& element : *value) array.push_back(Element::ToSerialized(element));
    return array;
  }
  static bool FromSerialized(const Json& json, std::optional<std::vector<E>>& out, std::string& error) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    if (!json.is_array()) {
      error = Detail::TypeMismatch(json, Name());
      return false;
    }
    // Elements are collected apart from out, so a bad item halfway through does not leave a partly
    // filled array behind.
    std::vector<E> elements;
    elements.reserve(json.size());
    for (const Json& item : json) {
      E element{};
      if (!Element::FromSerialized(item, element, error)) return false;
      elements.push_back(std::move(element));
    }
    out = std::move(elements);
    return true;
  }
  static std::optional<Realtime::KvValue> ToServer(const std::optional<std::vector<E>>& value) {
    if (!value) return std::nullopt;
    // The server form drops null records and closes the gap: {a, null, b} is written as two
    // objects, so positions can differ from those in the JSON forms.
    if constexpr (kind == ValueKind::RecordArray) {
      std::vector<Realtime::KvObject> objects;
      objects.reserve(value->size());
      for (const E& element : *value) {
        // A hole in an array of records has no object to write.
        if (element) objects.push_back(ServerObjectOf(*element));
      }
      return Realtime::KvValue::ObjectArray(std::move(objects));
    } else if constexpr (kind == ValueKind::Unsupported) {
      return std::nullopt;
    } else {
      return Detail::KvOf(*value);
    }
  }
  static void Reset(std::optional<std::vector<E>>& value) { value.reset(); }
};

// ---- text maps -------------------------------------------------------------------

template <>
struct ValueTraits<std::optional<std::map<std::string, std::string>>> {
  using Map = std::optional<std::map<std::string, std::string>>;
  static constexpr ValueKind kind = ValueKind::Unsupported;

  static std::string Name() { return "Dictionary<String,String>"; }
  static bool IsNull(const Map& value) { return !value.has_value(); }
  static Json ToDictionary(const Map& value) {
    if (!value) return Json(nullptr);
    Json object = Json::object();
    // Entries are added in key order, because std::map iterates sorted.
    for (const auto& [key, text] : *value) object[key] = text;
    return object;
  }
  static Json ToSerialized(const Map& value) { return ToDictionary(value); }
  static bool FromSerialized(const Json& json, Map& out, std::string& error) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    if (!json.is_object()) {
      error = Detail::TypeMismatch(json, Name());
      return false;
    }
    std::map<std::string, std::string> map;
    for (const auto& [key, text] : json.items()) {
      // Each value must be text. A single null or number refuses the whole map, and the error then
      // describes that value, not the map.
      if (!text.is_string()) {
        error = Detail::TypeMismatch(text, "String");
        return false;
      }
      map[key] = text.get<std::string>();
    }
    out = std::move(map);
    return true;
  }
  // Needed although the Unsupported kind stops ToServerValue earlier: that function names
  // Traits::ToServer for every member type, so it must exist to compile.
  static std::optional<Realtime::KvValue> ToServer(const Map&) { return std::nullopt; }
  static void Reset(Map& value) { value.reset(); }
};

// ---- table entries -----------------------------------------------------------------

template <class Owner, class T>
class TypedMember final : public MemberInfo {
  using Traits = ValueTraits<T>;

 public:
  // The list flag only shapes the TypeInfo given to the base class. The stored C++ type is the
  // same vector for an array and for a list.
  TypedMember(std::string name, MemberKind kind, bool list, T Owner::*pointer)
      : MemberInfo(std::move(name), kind, MakeType(list)), pointer_(pointer) {}

  bool IsNull(const ModelObject& owner) const override { return Traits::IsNull(Get(owner)); }
  Json ToDictionaryValue(const ModelObject& owner) const override { return Traits::ToDictionary(Get(owner)); }
  Json ToSerializedValue(const ModelObject& owner) const override { return Traits::ToSerialized(Get(owner)); }
  bool FromSerializedValue(ModelObject& owner, const Json& value, std::string& error) const override {
    // Reads into a temporary first, so the owner's member changes only when the whole value was
    // accepted.
    T read{};
    if (!Traits::FromSerialized(value, read, error)) return false;
    Get(owner) = std::move(read);
    return true;
  }
  std::optional<Realtime::KvValue> ToServerValue(const ModelObject& owner) const override {
    // This check is what keeps lists out of the server form; the traits alone cannot tell. A
    // vector of int32_t entered with ORVANE_PROPERTY gives an IntArray, and the same type entered
    // with ORVANE_LIST_PROPERTY gives nothing.
    if (Type().Kind() == ValueKind::Unsupported) return std::nullopt;
    return Traits::ToServer(Get(owner));
  }
  void Reset(ModelObject& owner) const override { Traits::Reset(Get(owner)); }
  // The std::any holds a copy of the member, but for a nested record that is a copied
  // std::shared_ptr, so changes to the record show through both.
  std::any GetValue(const ModelObject& owner) const override { return std::any(Get(owner)); }
  void SetValue(ModelObject& owner, const std::any& value) const override {
    // The any must hold exactly T, with no conversion: an int for an int64_t member, or a
    // std::string for an optional text, throws std::bad_any_cast and leaves the member untouched.
    Get(owner) = std::any_cast<const T&>(value);
  }

 private:
  // Static because it runs before the base class is constructed. Names are handed over as
  // functions, not text: calling Name() here would enter another class's StaticClassInfo() while
  // this table is being built, and a class with a member of its own type would re-enter its own
  // static initialization.
  static TypeInfo MakeType(bool list) {
    if constexpr (requires { Traits::ListName(); }) {
      if (list) return TypeInfo(ValueKind::Unsupported, typeid(T), true, &Traits::ListName);
    }
    return TypeInfo(Traits::kind, typeid(T), false, &Traits::Name);
  }
  // The cast is unchecked. The owner passed in must really be an Owner or derived from it, which
  // holds when entries are used with objects of the class whose table they came from.
  const T& Get(const ModelObject& owner) const { return static_cast<const Owner&>(owner).*pointer_; }
  T& Get(ModelObject& owner) const { return static_cast<Owner&>(owner).*pointer_; }

  // An offset-like pointer to member, tied to no object, so one table entry serves every instance
  // of Owner.
  T Owner::*pointer_;
};

// Owner and T are deduced from the pointer: &DataServerInfo::port gives DataServerInfo and
// int32_t. A vector entered this way counts as an array.
template <class Owner, class T>
std::shared_ptr<MemberInfo> MakeMember(std::string name, MemberKind kind, T Owner::*pointer) {
  return std::make_shared<TypedMember<Owner, T>>(std::move(name), kind, false, pointer);
}

template <class Owner, class T>
std::shared_ptr<MemberInfo> MakeListMember(std::string name, MemberKind kind, T Owner::*pointer) {
  // Without this check MakeType would ignore the list flag for a type that has no ListName and
  // quietly describe the member as an ordinary one.
  static_assert(requires { ValueTraits<T>::ListName(); }, "only a std::optional<std::vector<E>> member can be a list");
  return std::make_shared<TypedMember<Owner, T>>(std::move(name), kind, true, pointer);
}

}  // namespace Orvane::Core::Model

// Declares the member table of a class, one line per member, in declaration
// order, after the members themselves:
//
//   ORVANE_MEMBERS(UserInfo, DataModel,
//       ORVANE_PROPERTY(id),
//       ORVANE_PROPERTY(userName),
//       ...)
//
// It also declares the restoring constructor, which skips the class's own
// constructor; the class still declares its ordinary constructors itself.
#define ORVANE_MEMBERS(Self, BaseClass, ...)                                                                 \
 public:                                                                                                     \
  static const ::Orvane::Core::Model::ClassInfo& StaticClassInfo() {                                         \
    using ThisClass [[maybe_unused]] = Self;                                                                 \
    static const ::Orvane::Core::Model::ClassInfo info(#Self, &BaseClass::StaticClassInfo(), {__VA_ARGS__}); \
    return info;                                                                                             \
  }                                                                                                          \
  const ::Orvane::Core::Model::ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }      \
                                                                                                             \
 protected:                                                                                                  \
  explicit Self(::Orvane::Core::Model::RestoreTag tag) : BaseClass(tag) {}                                  \
  friend struct ::Orvane::Core::Model::Restorer;                                                             \
                                                                                                             \
 public:

// A public property.
#define ORVANE_PROPERTY(name) \
  ::Orvane::Core::Model::MakeMember(#name, ::Orvane::Core::Model::MemberKind::Property, &ThisClass::name)
// A public property declared as a list (a growable collection, not an array):
// it has no server-object form.
#define ORVANE_LIST_PROPERTY(name) \
  ::Orvane::Core::Model::MakeListMember(#name, ::Orvane::Core::Model::MemberKind::Property, &ThisClass::name)
// A public field: only the dictionary form shows it.
#define ORVANE_FIELD(name) \
  ::Orvane::Core::Model::MakeMember(#name, ::Orvane::Core::Model::MemberKind::Field, &ThisClass::name)
// Like the macros above, it relies on the ThisClass alias, so it works only inside the argument
// list of ORVANE_MEMBERS.
#define ORVANE_LIST_FIELD(name) \
  ::Orvane::Core::Model::MakeListMember(#name, ::Orvane::Core::Model::MemberKind::Field, &ThisClass::name)
// Wraps one of the above for a member that must never appear in a debug dump.
#define ORVANE_SECRET(member) ::Orvane::Core::Model::Secret(member)
