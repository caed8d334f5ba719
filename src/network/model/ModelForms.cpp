/*
 * Converts objects to and from generic forms by walking the member table of their dynamic class,
 * so the loops need no knowledge of a concrete type. SerializationOf and RestoreMembers are a
 * pair: both visit the properties and match them by name. The Detail helpers handle numbers and
 * mismatch messages for JSON values.
 */
#include "network/model/ModelForms.h"

#include <charconv>
#include <limits>

#include "foundation/logging/Logger.h"
#include "network/model/MemberTraits.h"

namespace Orvane::Core::Model {

namespace {
// SerializationOf never writes this name, so RestoreMembers must not log its absence; both compare
// against this one constant.
constexpr std::string_view kExcludedProperty = "dict";
}

Json DictionaryOf(const ModelObject& object) {
  Json dictionary = Json::object();
  for (const MemberInfo* member : object.GetClassInfo().Members()) {
    // When two classes in the chain use the same name, the later assignment wins here, whereas
    // AddValue in SerializationOf keeps the first.
    dictionary[member->Name()] = member->ToDictionaryValue(object);
  }
  return dictionary;
}

SerializationInfo SerializationOf(const ModelObject& object) {
  SerializationInfo info;
  for (const MemberInfo* member : object.GetClassInfo().Properties()) {
    if (member->Name() == kExcludedProperty) continue;
    info.AddValue(member->Name(), member->ToSerializedValue(object));
  }
  return info;
}

Realtime::KvObject ServerObjectOf(const ModelObject& object, bool maskSecrets) {
  Realtime::KvObject result;
  for (const MemberInfo* member : object.GetClassInfo().Properties()) {
    // The null test comes first, so an unset member of an unsupported type is skipped without an
    // error log, and an unset secret gets no mask.
    if (member->IsNull(object)) continue;
    if (member->Type().Kind() == ValueKind::Unsupported) {
      Logger::LogError("Not found suitable for the type of '{0}'", {member->Type().Name()});
      continue;
    }
    if (maskSecrets && member->IsSecret()) {
      result.PutText(member->Name(), std::string(Realtime::KvObject::kMask));
      continue;
    }
    if (std::optional<Realtime::KvValue> value = member->ToServerValue(object)) {
      result.Put(member->Name(), std::move(*value));
    }
  }
  return result;
}

void ResetMembers(ModelObject& object) {
  for (const MemberInfo* member : object.GetClassInfo().Members()) member->Reset(object);
}

bool RestoreMembers(ModelObject& object, const SerializationInfo& info, std::string& error) {
  const ClassInfo& classInfo = object.GetClassInfo();
  for (const MemberInfo* member : classInfo.Properties()) {
    const Json* value = info.Find(member->Name());
    if (value == nullptr) {
      if (member->Name() != kExcludedProperty) {
        Logger::Log("SerializationException class type:{0} name: {1}", {classInfo.Name(), member->Name()});
      }
      continue;
    }
    std::string reason;
    // Properties set before the failing one keep their new values; Restore deals with this by
    // dropping the whole object.
    if (!member->FromSerializedValue(object, *value, reason)) {
      error = classInfo.Name() + "." + member->Name() + ": " + reason;
      return false;
    }
  }
  return true;
}

namespace Detail {

// Goes through the shortest decimal text that reads back as the same float. A direct cast would
// turn 0.1f into 0.10000000149011612, while this gives 0.1. Infinities and NaN skip the text step.
Json FloatToJson(float value) {
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  std::from_chars(text, written.ptr, shortest);
  return Json(shortest);
}

bool ReadInteger(const Json& json, std::int64_t min, std::uint64_t max, std::int64_t& out) {
  // Unsigned is tested first because is_number_integer is also true for unsigned values, and
  // reading one above the signed range as int64 would turn it negative.
  if (json.is_number_unsigned()) {
    const std::uint64_t value = json.get<std::uint64_t>();
    if (value > max) return false;
    out = static_cast<std::int64_t>(value);
    return true;
  }
  if (json.is_number_integer()) {
    const std::int64_t value = json.get<std::int64_t>();
    if (value < min || (value > 0 && static_cast<std::uint64_t>(value) > max)) return false;
    out = value;
    return true;
  }
  return false;
}

std::string TypeMismatch(const Json& json, const std::string& expected) {
  return std::string("a ") + json.type_name() + " value does not convert to " + expected;
}

}  // namespace Detail
}  // namespace Orvane::Core::Model
