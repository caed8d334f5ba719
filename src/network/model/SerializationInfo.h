#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "network/model/MemberInfo.h"

namespace Orvane::Core::Model {

// The serialisation form of a record: ordered (name, value) pairs, held as
// one JSON object. Values are JSON numbers, booleans, texts, null, arrays and
// nested forms.
class SerializationInfo {
 public:
  SerializationInfo() : values_(Json::object()) {}

  // Builds a form from stored JSON; none when it is not a JSON object.
  static std::optional<SerializationInfo> FromJson(Json json);

  // Adds a pair; a name already present keeps its first value.
  void AddValue(const std::string& name, Json value);
  const Json* Find(std::string_view name) const;
  std::size_t MemberCount() const { return values_.size(); }
  const Json& ToJson() const { return values_; }

 private:
  explicit SerializationInfo(Json values) : values_(std::move(values)) {}
  Json values_;
};

}  // namespace Orvane::Core::Model
