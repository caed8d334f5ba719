#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Utils {

// JSON text of the data objects and the maps read back from it. A data
// object is written by building its JSON value (members in their order,
// nested records as nested objects) and serialising that; the text is never
// rewritten afterwards, so any string value, quotes and backslashes
// included, reads back as it was.
class JsonUtil {
 public:
  using Map = nlohmann::ordered_json;

  // Compact JSON text. Malformed UTF-8 inside strings is written as U+FFFD;
  // never throws.
  static std::string Serialize(const nlohmann::ordered_json& value);
  static std::string Serialize(const nlohmann::json& value);

  // The object of a JSON text (members in their order), or nothing when the
  // text is empty, does not parse, is not an object or nests deeper than
  // kMaxDepth.
  static std::optional<Map> Deserialize(std::string_view json);
  static constexpr int kMaxDepth = 256;

  // Reads `encodeStr` as the body of a JSON string literal: the JSON escapes
  // are decoded, and reading stops at the first unescaped double quote. An
  // escape that JSON does not know is dropped; a "\u" without four
  // hexadecimal digits is kept as it is.
  static std::string GetStringDecode(std::string_view encodeStr);

  // false when `map` is null; nothing for a missing key or a value that is
  // not a boolean.
  static std::optional<bool> GetBoolValue(const Map* map, std::string_view key);
  // The value under `key` as text; nothing for a missing key or null.
  static std::optional<std::string> GetStringValue(const Map* map, std::string_view key);
  // A string as itself; a number or boolean as its .NET text ("True",
  // "12", "1.5"); an object or array as its JSON text; nothing for null.
  static std::optional<std::string> GetStringValue(const Map& value);
  // -1 for a null map or a missing key, else GetIntValue of the value.
  static std::optional<std::int32_t> GetIntValue(const Map* map, std::string_view key);
  // 0 for null, an integer by its low 32 bits, a double toward zero (NaN 0,
  // out of range saturated); nothing for any other kind of value.
  static std::optional<std::int32_t> GetIntValue(const Map& value);
};

}  // namespace Orvane::Utils
