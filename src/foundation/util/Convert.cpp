/*
 * Picks a form for an amount by its range: Whole() with digit groups, or Thousands() and
 * Millions() with a unit letter. The functions taking a FormatArg first get a 64-bit number from
 * Parse() and treat a failed parse like zero. Separate helpers shorten player names and map
 * network reachability.
 */
#include "foundation/util/Convert.h"

#include <optional>

#include "foundation/util/CompositeFormat.h"
#include "foundation/util/NumberFormat.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Util::Convert {
namespace {

using Utils::NumberFormat::Append;

constexpr std::string_view kWhole = "0,0.##";
constexpr std::string_view kShort = "0.##";
constexpr std::size_t kNameLength = 10;

std::string Whole(std::int64_t value) {
  std::string out;
  Append(out, value, kWhole);
  return out;
}

// The single-precision quotient, as the short forms compute it.
std::string Short(std::int64_t value, float divisor, char unit) {
  std::string out;
  // Cast before dividing, so the fraction survives: 1,500 / 1000 gives 1.5 and "1.5K". A float
  // holds about seven digits, so large amounts lose their lowest ones.
  Append(out, static_cast<float>(value) / divisor, kShort);
  out.push_back(unit);
  return out;
}

std::string Thousands(std::int64_t value) {
  return Short(value, 1000.0f, 'K');
}
std::string Millions(std::int64_t value) {
  return Short(value, 1000000.0f, 'M');
}

// The argument's text parsed as a whole 64-bit number.
std::optional<std::int64_t> Parse(const Utils::FormatArg& value) {
  // A signed integer needs no detour through text; null reaches the parser as an empty text.
  if (const auto* v = std::get_if<std::int64_t>(&value.value())) return *v;
  return Utils::NumberFormat::ParseInt64(Utils::ToText(value));
}

}  // namespace

std::string FormatMoney(std::int64_t money) {
  return money < 10'000'000 ? Whole(money) : Millions(money);
}

std::string ConvertShortcutMoney(const Utils::FormatArg& value) {
  const auto v = Parse(value);
  // Zero is handled apart because Whole() would write it as "00".
  if (!v || *v == 0) return "0";
  // 9,999 is still written whole, while 10,000 becomes "10K".
  if (*v >= 10'000 && *v <= 999'999) return Thousands(*v);
  if (*v > 999'999) return Millions(*v);
  return Whole(*v);
}

std::string ConvertShortcutM_Money(const Utils::FormatArg& value) {
  const auto v = Parse(value);
  if (!v || *v == 0) return "0";
  if ((*v >= 1'000 && *v <= 999'999) || (*v >= -999'999 && *v <= -1'000)) return Thousands(*v);
  if (*v >= -999 && *v <= 999) return Whole(*v);
  // Only amounts beyond 999,999 in either direction are left here.
  return Millions(*v);
}

std::string ConvertShortcutMoneyTaiXiu(const Utils::FormatArg& value) {
  const auto v = Parse(value);
  if (!v || *v == 0) return "0";
  if (*v > 9'999'999) return Millions(*v);
  return Whole(*v);
}

std::string ConvertPeopleTX(const Utils::FormatArg& value) {
  const auto v = Parse(value);
  if (!v || *v == 0) return "0";
  if (*v >= 1'000 && *v <= 999'999) return Thousands(*v);
  if (*v > 999'999) return Millions(*v);
  return Whole(*v);
}

std::pair<std::string, std::string> ConvertMoneyAndShortCut(const Utils::FormatArg& value) {
  const auto v = Parse(value);
  if (!v || *v == 0) return {"0", ""};
  std::string number;
  if (*v >= 1'000'000) {
    // Unlike the short forms this keeps trailing zeros: 1,500,000 gives "1.50" and "M".
    Append(number, static_cast<float>(*v) / 1000000.0f, "f2");
    return {number, "M"};
  }
  // Negative amounts of any size end here, so -5,000 has no unit.
  if (*v < 1'000) return {Utils::NumberFormat::ToText(*v), ""};
  Append(number, static_cast<float>(*v) / 1000.0f, "f2");
  return {number, "K"};
}

std::string ConvertNamePlayer(std::string_view name) {
  // The cut is a byte count that ends on a whole code point, so no multi-byte character is split.
  // If it covers the whole name, nothing was too long.
  const std::size_t cut = Utils::Utf8::PrefixBytes(name, kNameLength);
  if (cut == name.size()) return std::string(name);
  std::string out(name.substr(0, cut));
  out.append("...");
  return out;
}

Utils::ENetworkDataType ConvertDataType(Utils::ENetworkReachability type) {
  switch (type) {
    case Utils::ENetworkReachability::ReachableViaCarrierDataNetwork:
      return Utils::ENetworkDataType::MobileData;
    case Utils::ENetworkReachability::ReachableViaLocalAreaNetwork:
      return Utils::ENetworkDataType::Cable;
    // Leaves the switch for the None below, where a value outside the listed ones ends up too.
    case Utils::ENetworkReachability::NotReachable:
      break;
  }
  return Utils::ENetworkDataType::None;
}

}  // namespace Orvane::Util::Convert
