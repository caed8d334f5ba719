#pragma once

#include <cstdint>
#include <string>

// Shared helpers of the data readers. Other layers add their own helpers to
// this namespace (command names, payload readers ...).
namespace Orvane::Utils::Utility {

// Server messages mark an integer that is not set with a negative value.
constexpr bool isNullInteger(std::int32_t value) {
  return value < 0;
}

// The local date and time of a server time (milliseconds since 1970-01-01
// UTC) as "dd/MM/yyyy HH:mm:ss"; "" outside the years 1 to 9999.
std::string CrateDateUTC(std::int64_t millis);

// The same at a given offset from UTC, in seconds (east positive).
std::string FormatDateTime(std::int64_t millis, std::int64_t utcOffsetSeconds);

// The gold text of the header bar and the dialogs (Util::Convert::FormatMoney).
std::string FormatMoney(std::int64_t money);

}  // namespace Orvane::Utils::Utility
