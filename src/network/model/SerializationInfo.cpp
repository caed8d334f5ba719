/*
 * Keeps a form's pairs in one JSON object; FromJson turns other JSON away, and Find returns a
 * pointer into that object, not a copy.
 */
#include "network/model/SerializationInfo.h"

namespace Orvane::Core::Model {

std::optional<SerializationInfo> SerializationInfo::FromJson(Json json) {
  if (!json.is_object()) return std::nullopt;
  return SerializationInfo(std::move(json));
}

void SerializationInfo::AddValue(const std::string& name, Json value) {
  // Without this test operator[] would replace the earlier value, and a base class member could
  // displace a derived one.
  if (values_.contains(name)) return;
  values_[name] = std::move(value);
}

const Json* SerializationInfo::Find(std::string_view name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &*it;
}

}  // namespace Orvane::Core::Model
