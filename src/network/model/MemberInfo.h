#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/model/ModelObject.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Core::Model {

// Insertion-ordered JSON: the dictionary and serialisation forms keep the
// member order of the tables.
using Json = nlohmann::ordered_json;

enum class MemberKind : std::uint8_t { Property, Field };

// How the generic forms see a member's declared type. The server-object form
// tests these in this order and writes the first that matches.
enum class ValueKind : std::uint8_t {
  Int32,
  Int32Array,
  String,
  StringArray,
  Boolean,
  BooleanArray,
  Float,
  FloatArray,
  Double,
  DoubleArray,
  Int16,
  Int16Array,
  Int64,
  Int64Array,
  Byte,
  Record,       // a data record (AbstractData or a class derived from it)
  ByteArray,
  RecordArray,  // an array whose elements are data records
  Unsupported,  // lists, maps, plain objects: no server-object entry
};

// The declared type of a member. Two members have the same type when their
// C++ types are the same and both are declared as lists or both as arrays.
class TypeInfo {
 public:
  TypeInfo(ValueKind kind, std::type_index type, bool list, std::string (*name)())
      : kind_(kind), type_(type), list_(list), name_(name) {}

  ValueKind Kind() const { return kind_; }
  bool IsList() const { return list_; }
  // Readable name for logs ("Int32", "List<DataMessage>", "PhomConfig").
  std::string Name() const { return name_(); }
  bool SameTypeAs(const TypeInfo& other) const { return type_ == other.type_ && list_ == other.list_; }

 private:
  ValueKind kind_;
  std::type_index type_;
  bool list_;
  std::string (*name_)();  // resolved on demand, so tables never depend on each other's build order
};

// One entry of a member table: name, kind, declaring class, declared type,
// and typed access (get, set, zero) to the member of an object.
class MemberInfo {
 public:
  MemberInfo(std::string name, MemberKind kind, TypeInfo type)
      : name_(std::move(name)), kind_(kind), type_(type) {}
  virtual ~MemberInfo() = default;
  MemberInfo(const MemberInfo&) = delete;
  MemberInfo& operator=(const MemberInfo&) = delete;

  const std::string& Name() const { return name_; }
  MemberKind Kind() const { return kind_; }
  bool IsProperty() const { return kind_ == MemberKind::Property; }
  const TypeInfo& Type() const { return type_; }
  const ClassInfo& DeclaringClass() const { return *declaringClass_; }
  // A secret (password, token, session id, card code): debug dumps mask it.
  bool IsSecret() const { return secret_; }

  // Null text, list, array, map or record; value types are never null.
  virtual bool IsNull(const ModelObject& owner) const = 0;
  // The value as it appears in the dictionary form.
  virtual Json ToDictionaryValue(const ModelObject& owner) const = 0;
  // The value as it is stored in the serialisation form.
  virtual Json ToSerializedValue(const ModelObject& owner) const = 0;
  // Reads a stored value back; false (with a reason) when it cannot be
  // converted to the member's type. The member is unchanged then.
  virtual bool FromSerializedValue(ModelObject& owner, const Json& value, std::string& error) const = 0;
  // The server-object entry, or none when the value is null or the declared
  // type has no server-object form.
  virtual std::optional<Realtime::KvValue> ToServerValue(const ModelObject& owner) const = 0;
  // Sets the zero value: 0, false, null.
  virtual void Reset(ModelObject& owner) const = 0;
  // A copy of the value, for copying between members of the same type.
  virtual std::any GetValue(const ModelObject& owner) const = 0;
  // Sets a value taken with GetValue from a member of the same type.
  virtual void SetValue(ModelObject& owner, const std::any& value) const = 0;

 private:
  friend class ClassInfo;
  friend std::shared_ptr<MemberInfo> Secret(std::shared_ptr<MemberInfo> member);
  std::string name_;
  MemberKind kind_;
  TypeInfo type_;
  const ClassInfo* declaringClass_ = nullptr;
  bool secret_ = false;
};

// Marks a table entry as a secret: ORVANE_SECRET(ORVANE_PROPERTY(sessionId)).
std::shared_ptr<MemberInfo> Secret(std::shared_ptr<MemberInfo> member);

// The member table of one class: its own members in declaration order and a
// link to its base class's table. Built once per class, on first use.
class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* base, std::vector<std::shared_ptr<MemberInfo>> ownMembers);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& Name() const { return name_; }
  const ClassInfo* Base() const { return base_; }
  // The members declared by this class, in declaration order.
  const std::vector<const MemberInfo*>& OwnMembers() const { return ownMembers_; }
  // Every member: this class's first, then each base class's, nearer first.
  const std::vector<const MemberInfo*>& Members() const { return members_; }
  // The properties among Members(), in the same order.
  const std::vector<const MemberInfo*>& Properties() const { return properties_; }
  const MemberInfo* FindProperty(std::string_view name) const;
  // True for this class and for every class derived from it.
  bool IsSameOrDerivedFrom(const ClassInfo& other) const;

 private:
  std::string name_;
  const ClassInfo* base_;
  std::vector<std::shared_ptr<MemberInfo>> storage_;
  std::vector<const MemberInfo*> ownMembers_;
  std::vector<const MemberInfo*> members_;
  std::vector<const MemberInfo*> properties_;
};

}  // namespace Orvane::Core::Model
