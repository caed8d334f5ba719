#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Utils::NumberFormat {

// Numbers written with the .NET numeric format strings, in the invariant
// culture ("." decimals, "," groups of three, "-" sign, "NaN", "Infinity").
//
// Standard formats are a letter and up to two digits of precision:
//   C (currency "¤"), D (integers), E, F, G, N, P, R (floating point), X
//   (integers, hexadecimal); lower case gives lower-case exponents and hex.
// Anything else is a custom format: 0 # . , % ‰ E0 E+0 E-0 \x 'lit' "lit"
// and up to three sections separated by ';' (positive; negative; zero),
// with "," before the decimal point (or at its place) grouping (or scaling
// by 1000).
//
// Floating-point values are first written in their shortest round-trip
// decimal form (of the float for a float, of the double for a double) and
// then rounded half away from zero to the digits the format keeps: 1.005f
// with "0.##" gives "1.01", 999.999f with "0.##" gives "1000". A result that
// rounds to zero carries no minus sign.
//
// Each function appends to `out` and returns true, or returns false and
// leaves `out` unchanged when the format does not apply to the value ("D" or
// "X" of a floating-point value, "R" of an integer, an unknown letter).

bool Append(std::string& out, std::int64_t value, std::string_view format);
bool Append(std::string& out, std::uint64_t value, std::string_view format);
bool Append(std::string& out, double value, std::string_view format);
bool Append(std::string& out, float value, std::string_view format);

template <class T>
std::optional<std::string> Format(T value, std::string_view format) {
  std::string out;
  if (!Append(out, value, format)) return std::nullopt;
  return out;
}

// The text of a value with no format: the same as the general format "G".
std::string ToText(std::int64_t value);
std::string ToText(std::uint64_t value);
std::string ToText(double value);
std::string ToText(float value);

// Parses a whole decimal 64-bit integer as .NET reads one with its default
// integer style: optional white space around, an optional sign, digits only.
// Returns nothing for any other text or a value out of range.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace Orvane::Utils::NumberFormat
