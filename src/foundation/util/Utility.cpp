/*
 * Turns millisecond times into fixed-width date text using integer arithmetic alone. CrateDateUTC
 * obtains the local offset for the given moment and passes it to FormatDateTime, which does the
 * calendar work. Both answer with an empty string when the time is out of range.
 */
#include "foundation/util/Utility.h"

#include <ctime>

#include "foundation/util/Convert.h"

namespace Orvane::Utils::Utility {
namespace {

// The years 1 to 9999, as milliseconds since 1970.
constexpr std::int64_t kFirstMillis = -62135596800000;
constexpr std::int64_t kLastMillis = 253402300799999;

// Integer division in C++ rounds toward zero, which would misplace times before 1970. For -1 and
// 1000 it gives 0, while this gives -1, so the second of the day never becomes negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Expects 0 to 99; a larger value would give a first character that is not a digit.
void AppendTwo(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::string FormatDateTime(std::int64_t millis, std::int64_t utcOffsetSeconds) {
  if (millis < kFirstMillis || millis > kLastMillis) return {};
  if (utcOffsetSeconds < -86400 || utcOffsetSeconds > 86400) return {};
  const std::int64_t seconds = FloorDiv(millis, 1000) + utcOffsetSeconds;
  const std::int64_t days = FloorDiv(seconds, 86400);
  const std::int64_t secondOfDay = seconds - days * 86400;
  // Civil date of a day count (the proleptic Gregorian calendar).
  const std::int64_t z = days + 719468;
  // `z` counts days from 1 March of year 0, so a leap day falls at the end of its counted year,
  // and 146097 days make 400 years. For 1970-01-01, z is 719468, era 4, dayOfEra 135080, yearOfEra
  // 369, dayOfYear 306 and mp 10, giving day 1 and month 1.
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the counted year that began the March before, so they need one
  // more: 369 + 1600 + 1 = 1970.
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  // The offset can push a time that passed the first check over either end of the range.
  if (year < 1 || year > 9999) return {};

  std::string out;
  out.reserve(19);
  AppendTwo(out, day);
  out.push_back('/');
  AppendTwo(out, month);
  out.push_back('/');
  const int y = static_cast<int>(year);
  AppendTwo(out, y / 100);
  AppendTwo(out, y % 100);
  out.push_back(' ');
  AppendTwo(out, static_cast<int>(secondOfDay / 3600));
  out.push_back(':');
  AppendTwo(out, static_cast<int>(secondOfDay / 60 % 60));
  out.push_back(':');
  AppendTwo(out, static_cast<int>(secondOfDay % 60));
  return out;
}

std::string CrateDateUTC(std::int64_t millis) {
  if (millis < kFirstMillis || millis > kLastMillis) return {};
  const auto seconds = static_cast<std::time_t>(FloorDiv(millis, 1000));
  std::tm local{};
  // If the platform cannot convert the time, the text shows UTC instead.
  if (localtime_r(&seconds, &local) == nullptr) return FormatDateTime(millis, 0);
  return FormatDateTime(millis, local.tm_gmtoff);
}

std::string FormatMoney(std::int64_t money) {
  return Util::Convert::FormatMoney(money);
}

}  // namespace Orvane::Utils::Utility
