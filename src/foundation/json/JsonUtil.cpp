/*
 * Turns JSON values into text and back, and reads loosely typed members out of the parsed maps.
 * Deserialize checks the nesting of the raw text before it parses, and Serialize goes through one
 * shared Dump for both JSON types. The getters that take a map and a key deal with a null map or a
 * missing key themselves; those for text and integers then pass the value found to their
 * single-value overload.
 */
#include "foundation/json/JsonUtil.h"

#include <cmath>
#include <limits>

#include "foundation/logging/Logger.h"
#include "foundation/util/NumberFormat.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Utils {
namespace {

// The deepest nesting of arrays and objects in a JSON text, counted outside
// strings. Stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  // Brackets inside strings do not count: [{"a":"["}] has a depth of 2.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') {
      // Surplus closing brackets can take the depth below zero; the text is not validated here,
      // that is left to the parser.
      --depth;
    }
  }
  return deepest;
}

// Shared by both Serialize overloads. An exception while writing is logged and gives an empty
// text, so callers cannot tell it from the text alone why nothing came back.
template <class Json>
std::string Dump(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    Logger::LogException(e);
    return {};
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string JsonUtil::Serialize(const nlohmann::ordered_json& value) {
  return Dump(value);
}
std::string JsonUtil::Serialize(const nlohmann::json& value) {
  return Dump(value);
}

std::optional<JsonUtil::Map> JsonUtil::Deserialize(std::string_view json) {
  if (json.empty()) return std::nullopt;
  if (NestingDepth(json, kMaxDepth) > kMaxDepth) {
    Logger::LogWarning("JsonUtil.Deserialize: the text nests deeper than {0} levels; ignored", {kMaxDepth});
    return std::nullopt;
  }
  try {
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into nothing.
    Map value = Map::parse(json.begin(), json.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
  } catch (const std::exception& e) {
    Logger::LogException(e);
    return std::nullopt;
  }
}

std::string JsonUtil::GetStringDecode(std::string_view encodeStr) {
  std::string out;
  out.reserve(encodeStr.size());
  std::u16string units;  // consecutive \u escapes, joined into pairs
  const auto flush = [&] {
    if (!units.empty()) {
      out.append(Utf8::FromUtf16(units));
      units.clear();
    }
  };
  std::size_t i = 0;
  while (i < encodeStr.size()) {
    const char c = encodeStr[i];
    if (c == '"') break;
    if (c != '\\') {
      // Pending units go out first, or they would land after this character.
      flush();
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= encodeStr.size()) break;  // a lone backslash at the end
    const char e = encodeStr[i + 1];
    if (e == 'u') {
      int unit = -1;
      // The escape takes six characters, the backslash, the u and four digits, and all of them
      // must lie inside the text.
      if (i + 6 <= encodeStr.size()) {
        unit = 0;
        for (std::size_t k = i + 2; k < i + 6 && unit >= 0; ++k) {
          const int digit = HexValue(encodeStr[k]);
          // Builds the unit digit by digit: 0041 gives 0, 0, 4 and then 4 * 16 + 1 = 65. A bad
          // digit sets -1, which also ends the loop.
          unit = digit < 0 ? -1 : unit * 16 + digit;
        }
      }
      if (unit >= 0) {
        units.push_back(static_cast<char16_t>(unit));
        i += 6;
      } else {
        flush();
        // Only the backslash and the u are copied here; whatever follows is read as ordinary text
        // by the next rounds.
        out.append(encodeStr.substr(i, 2));
        i += 2;
      }
      continue;
    }
    flush();
    switch (e) {
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case '/':
        out.push_back('/');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      default:
        break;  // unknown escapes are dropped
    }
    i += 2;
  }
  flush();
  return out;
}

std::optional<bool> JsonUtil::GetBoolValue(const Map* map, std::string_view key) {
  if (map == nullptr) return false;
  if (!map->is_object()) return std::nullopt;
  const auto it = map->find(key);
  if (it == map->end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::string> JsonUtil::GetStringValue(const Map* map, std::string_view key) {
  if (map == nullptr || !map->is_object()) return std::nullopt;
  const auto it = map->find(key);
  if (it == map->end()) return std::nullopt;
  return GetStringValue(*it);
}

std::optional<std::string> JsonUtil::GetStringValue(const Map& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return std::nullopt;
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return std::string(value.get<bool>() ? "True" : "False");
    case nlohmann::json::value_t::number_integer:
      return NumberFormat::ToText(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return NumberFormat::ToText(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return NumberFormat::ToText(value.get<double>());
    // Objects and arrays end up here and are returned as compact JSON text.
    default:
      return Serialize(value);
  }
}

std::optional<std::int32_t> JsonUtil::GetIntValue(const Map* map, std::string_view key) {
  // A missing key gives -1, while a key that is present with a null value gives 0 through the
  // overload below.
  if (map == nullptr || !map->is_object()) return -1;
  const auto it = map->find(key);
  if (it == map->end()) return -1;
  return GetIntValue(*it);
}

std::optional<std::int32_t> JsonUtil::GetIntValue(const Map& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return 0;
    case nlohmann::json::value_t::number_integer:
      // Keeps the low 32 bits: 4294967297 becomes 1, and 2147483648 becomes -2147483648.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: {
      const double d = value.get<double>();
      if (std::isnan(d)) return 0;
      // The limits are tested before the cast, because converting an out-of-range double to an
      // integer is undefined. In range, the fraction is cut off: 1.9 gives 1 and -1.9 gives -1.
      if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
      if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(d);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace Orvane::Utils
