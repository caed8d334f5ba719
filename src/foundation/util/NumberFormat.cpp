/*
 * Writes integers and floating-point values as text under .NET-style format strings, and reads
 * decimal integers back. A value is first turned into a Number, a digit string with a decimal
 * scale, so that rounding and layout work on decimal digits. AppendNumber then chooses the path: a
 * format that parses as a letter with up to two digits goes to AppendStandard, anything else to
 * AppendCustom. Both take the Number by value, because rounding and percent scaling change it. NaN
 * and the infinities are written before that step.
 */
#include "foundation/util/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Orvane::Utils::NumberFormat {
namespace {

constexpr std::string_view kDecimalSeparator = ".";
constexpr std::string_view kGroupSeparator = ",";
constexpr std::string_view kNegativeSign = "-";
constexpr std::string_view kPercentSymbol = "%";
constexpr std::string_view kPerMilleSymbol = "\xE2\x80\xB0";  // U+2030
constexpr std::string_view kCurrencySymbol = "\xC2\xA4";      // U+00A4
constexpr int kGroupSize = 3;
constexpr int kDefaultDecimals = 2;
constexpr int kDoubleGeneralDigits = 15;
constexpr int kFloatGeneralDigits = 7;

// A number as decimal digits: |value| = 0.d1 d2 ... dn x 10^scale, with no
// leading or trailing zero digit. Zero has no digits. The digit array is
// NUL-terminated so that the formatters can walk it with a cursor.
struct Number {
  // A 64-bit integer has at most 20 digits and a shortest round-trip double at most 17, so the
  // terminator fits.
  std::array<char, 48> digits{};
  int count = 0;
  // Position of the decimal point relative to the first digit: 1234.5 is "12345" with scale 4,
  // 0.05 is "5" with scale -1.
  int scale = 0;
  bool negative = false;
  bool integer = false;
  int generalDigits = 0;  // default precision of "G" for floating point

  char At(int i) const { return i < count ? digits[static_cast<std::size_t>(i)] : '\0'; }
  void Terminate() { digits[static_cast<std::size_t>(count)] = '\0'; }
};

Number FromUnsigned(std::uint64_t magnitude, bool negative) {
  Number n;
  n.integer = true;
  n.negative = negative && magnitude != 0;
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  (void)ec;
  int length = static_cast<int>(end - buffer);
  // The scale is taken before trailing zeros are stripped: 1200 becomes "12" with scale 4, and the
  // formatters write the two zeros back.
  n.scale = magnitude == 0 ? 0 : length;
  while (length > 0 && buffer[length - 1] == '0') --length;
  if (magnitude == 0) length = 0;
  std::copy(buffer, buffer + length, n.digits.begin());
  n.count = length;
  n.Terminate();
  return n;
}

Number FromSigned(std::int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the lowest int64 value defined: its magnitude, 2^63,
  // does not fit the signed type.
  const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, negative);
}

// Shortest round-trip digits of a finite floating-point value.
template <class F>
Number FromFloating(F value) {
  Number n;
  n.generalDigits = std::is_same_v<F, float> ? kFloatGeneralDigits : kDoubleGeneralDigits;
  // Zero of either sign leaves here with no digits and no sign, so -0.0 is written like 0.
  if (value == 0) return n;
  n.negative = std::signbit(value);
  char buffer[64];
  // With no precision argument to_chars gives the fewest digits that read back as the same F, so
  // 0.1f yields "1e-01" and not the longer digits of its double value.
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  (void)ec;
  // "d.ddde+XX" or "de+XX"
  const char* p = buffer;
  int count = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') n.digits[static_cast<std::size_t>(count++)] = *p;
  }
  int exponent = 0;
  // from_chars accepts a minus but not a plus, so a plus is stepped over first.
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  while (count > 0 && n.digits[static_cast<std::size_t>(count - 1)] == '0') --count;
  n.count = count;
  // Scientific form has one digit before the point and Number has none, hence the 1: 1.5e+03
  // becomes "15" with scale 4.
  n.scale = exponent + 1;
  n.Terminate();
  return n;
}

// Keeps at most `pos` digits, rounding half away from zero on the digit
// after them. A number that rounds to zero loses its sign.
void Round(Number& n, int pos) {
  // `pos` may exceed the digit count, which drops nothing, or be negative, which leaves i at 0 and
  // makes the number zero.
  int i = 0;
  while (i < pos && i < n.count) ++i;
  // A carry turns trailing nines into dropped zeros: "1996" kept to 3 digits becomes "2" with the
  // same scale.
  if (i == pos && i < n.count && n.digits[static_cast<std::size_t>(i)] >= '5') {
    while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++n.digits[static_cast<std::size_t>(i - 1)];
    } else {
      // No digit is left to take the carry, so the number becomes 1 one place higher: 999.6 kept
      // to 3 digits turns from scale 3 into "1" with scale 4, which is 1000. With pos 0 this is
      // also how 0.5 rounds to 1.
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '0') --i;
  }
  // Restores the one form of zero that the formatters expect; a leftover scale would print extra
  // zeros.
  if (i == 0) {
    n.scale = 0;
    n.negative = false;
  }
  n.count = i;
  n.Terminate();
}

// `minDigits` pads the exponent with zeros but does not cut it, and the sign is not counted.
void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
  out.push_back(expChar);
  if (value < 0) {
    out.append(kNegativeSign);
    value = -value;
  } else if (positiveSign) {
    out.push_back('+');
  }
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  const int length = static_cast<int>(end - buffer);
  for (int i = length; i < minDigits; ++i) out.push_back('0');
  out.append(buffer, end);
}

// Whole part (grouped or not) and `decimals` decimals of a rounded number.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped) {
  int cursor = 0;
  int digPos = n.scale;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) {
      out.push_back(cursor < n.count ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
      // digPos - 1 is the number of whole digits still to come: in 1234567 a comma follows the 1
      // with six left and the 4 with three left.
      if (grouped && digPos > 1 && (digPos - 1) % kGroupSize == 0) out.append(kGroupSeparator);
    }
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.append(kDecimalSeparator);
    // A negative scale means zeros between the point and the first digit: 0.05 has scale -1, so
    // one zero goes out before the 5 and uses up one decimal.
    if (digPos < 0) {
      const int zeros = std::min(-digPos, decimals);
      out.append(static_cast<std::size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) {
      out.push_back(cursor < n.count ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
    }
  }
}

void AppendScientific(std::string& out, const Number& n, int decimals, char expChar) {
  int cursor = 0;
  out.push_back(n.count > 0 ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
  if (decimals > 0) {
    out.append(kDecimalSeparator);
    for (; decimals > 0; --decimals) {
      out.push_back(cursor < n.count ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
    }
  }
  // The digit before the point accounts for one power of ten: 1234 has scale 4 and gets exponent
  // +003. Zero is given exponent 0.
  AppendExponent(out, n.count == 0 ? 0 : n.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
  int digPos = n.scale;
  bool scientific = false;
  // Plain notation covers scales from -3 to maxDigits: 0.0001 has scale -3 and is written out,
  // 0.00001 has scale -4 and becomes 1E-05. Setting digPos to 1 lets the code below write a single
  // leading digit in the scientific case.
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  int cursor = 0;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) {
      out.push_back(cursor < n.count ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
    }
  } else {
    out.push_back('0');
  }
  // General format does not pad, so the point appears when digits remain after the whole part.
  if (cursor < n.count || digPos < 0) {
    out.append(kDecimalSeparator);
    for (; digPos < 0; ++digPos) out.push_back('0');
    while (cursor < n.count) out.push_back(n.digits[static_cast<std::size_t>(cursor++)]);
  }
  if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

bool AppendHex(std::string& out, std::uint64_t bits, int minDigits, bool upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buffer[16];
  int length = 0;
  // Digits come out lowest first and are reversed below. The loop runs at least once, so 0 gives
  // "0", and 64 bits fill at most the 16 characters of the buffer.
  do {
    buffer[length++] = alphabet[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  for (int i = length; i < minDigits; ++i) out.push_back('0');
  while (length > 0) out.push_back(buffer[--length]);
  return true;
}

// A standard format is one letter and at most two digits.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
  if (format.empty()) {
    letter = 'G';
    precision = -1;
    return true;
  }
  const char c = format[0];
  // A refusal here sends the format to AppendCustom, so "F123" is taken there as literal
  // characters. A lone unknown letter still passes and is turned down by AppendStandard.
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || format.size() > 3) return false;
  // -1 stands for "no precision given", which AppendStandard keeps apart from an explicit 0.
  precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char d : format.substr(1)) {
      if (d < '0' || d > '9') return false;
      precision = precision * 10 + (d - '0');
    }
  }
  letter = c;
  return true;
}

bool AppendStandard(std::string& out, Number n, char letter, int precision, std::uint64_t rawBits) {
  const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  switch (upper) {
    case 'C': {
      const int decimals = precision < 0 ? kDefaultDecimals : precision;
      // Round counts from the first digit, so the whole digits are added to the decimals: 1234.567
      // with 2 decimals keeps 4 + 2 digits, giving 1234.57. It must run before the sign is tested,
      // since a value that rounds to zero loses its sign.
      Round(n, n.scale + decimals);
      if (n.negative) out.push_back('(');
      out.append(kCurrencySymbol);
      AppendFixed(out, n, decimals, true);
      if (n.negative) out.push_back(')');
      return true;
    }
    case 'D': {
      if (!n.integer) return false;
      if (n.negative) out.append(kNegativeSign);
      // Precision counts digits without the sign: -42 with "D5" gives -00042. Zero has scale 0 and
      // still needs one digit.
      const int digits = std::max(n.scale, 1);
      for (int i = digits; i < precision; ++i) out.push_back('0');
      for (int i = 0; i < digits; ++i) out.push_back(i < n.count ? n.At(i) : '0');
      return true;
    }
    case 'E': {
      const int decimals = precision < 0 ? 6 : precision;
      // One more digit than the decimals, for the digit before the point.
      Round(n, decimals + 1);
      if (n.negative) out.append(kNegativeSign);
      AppendScientific(out, n, decimals, letter == 'e' ? 'e' : 'E');
      return true;
    }
    case 'F':
    case 'N': {
      const int decimals = precision < 0 ? kDefaultDecimals : precision;
      Round(n, n.scale + decimals);
      if (n.negative) out.append(kNegativeSign);
      AppendFixed(out, n, decimals, upper == 'N');
      return true;
    }
    case 'P': {
      const int decimals = precision < 0 ? kDefaultDecimals : precision;
      // Moving the scale by 2 multiplies by 100 without touching the digits: 0.1234 becomes 12.34.
      // Zero has to keep scale 0, or its whole part would be written as "00".
      if (n.count > 0) n.scale += 2;
      Round(n, n.scale + decimals);
      if (n.negative) out.append(kNegativeSign);
      AppendFixed(out, n, decimals, true);
      out.push_back(' ');
      out.append(kPercentSymbol);
      return true;
    }
    case 'R':
    case 'G': {
      if (upper == 'R' && n.integer) return false;
      int maxDigits;
      // The precision limits both the digits and the plain notation: 1234 with "G2" rounds to "12"
      // with scale 4, above 2, and gives 1.2E+03. "G0" is handled like "G".
      if (precision > 0) {
        Round(n, precision);
        maxDigits = precision;
      } else if (n.integer) {
        // As wide as the number itself, so an integer without a precision stays out of scientific
        // notation.
        maxDigits = std::max(n.scale, 1);
      } else {
        // Nothing is rounded here, so a double that needs 17 digits shows them all. For shorter
        // ones 15 is the limit of plain notation: 1E+14 is written out, 1E+15 is not.
        maxDigits = std::max(n.count, n.generalDigits);
      }
      if (n.negative) out.append(kNegativeSign);
      AppendGeneral(out, n, maxDigits, letter == 'g' ? 'e' : 'E');
      return true;
    }
    case 'X':
      if (!n.integer) return false;
      return AppendHex(out, rawBits, precision, letter == 'X');
    default:
      return false;
  }
}

// The start of the section of a custom format for a positive (0), negative
// (1) or zero (2) value; 0 when the format has no such section.
std::size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  std::size_t src = 0;
  while (src < format.size()) {
    const char ch = format[src++];
    switch (ch) {
      case '\'':
      case '"':
        // Quoted and escaped characters are stepped over, so a ';' inside them does not end a
        // section.
        while (src < format.size() && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size()) ++src;
        break;
      case ';':
        if (--section != 0) break;
        // An empty section falls back to the first one: with "0;;none" a negative value returns 0
        // here, and AppendCustom then adds the minus itself.
        if (src < format.size() && format[src] != ';') return src;
        return 0;
      default:
        break;
    }
  }
  return 0;
}

bool StartsWith(std::string_view format, std::size_t at, std::string_view what) {
  return format.substr(at, what.size()) == what;
}

// Works in two passes over the chosen section. The first counts placeholders and settles scaling
// and rounding; the second writes. Both must step over quotes, escapes and exponents in the same
// way, or the counts would not match what is written.
void AppendCustom(std::string& out, Number n, std::string_view format) {
  std::size_t section = FindSection(format, n.count == 0 ? 2 : n.negative ? 1 : 0);
  int digitCount, decimalPos, firstDigit, lastDigit;
  bool scientific;
  int thousandPos, thousandCount, thousandSeps, scaleAdjust;

  // Repeats when rounding leaves zero and the format has a zero section: 0.001 with
  // "0.00;-0.00;none" starts in the first section and ends as "none". The digit count is then 0,
  // so the second round reaches the final break.
  for (;;) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = std::numeric_limits<int>::max();
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandCount = 0;
    thousandSeps = 0;
    scaleAdjust = 0;
    std::size_t src = section;
    while (src < format.size() && format[src] != ';') {
      const char ch = format[src++];
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // Notes how many placeholders precede the first '0', while lastDigit notes how many
          // there are up to the last '0'. Zeros are forced between the two, even at a '#'.
          if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // A comma counts when it follows a digit placeholder and precedes the point. Adjacent
          // commas add up in thousandCount; one at a new place shows that the earlier run was for
          // grouping.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = 1;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < format.size() && format[src++] != ch) {
          }
          break;
        case '\\':
          if (src < format.size()) ++src;
          break;
        case 'E':
        case 'e':
          // Without a zero, or a sign and a zero, after it the letter is plain text, so words
          // containing an "e" can stand in a format.
          if ((src < format.size() && format[src] == '0') ||
              (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
               format[src + 1] == '0')) {
            while (++src < format.size() && format[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          if (StartsWith(format, src - 1, kPerMilleSymbol)) {
            scaleAdjust += 3;
            // The first byte is already consumed, so the rest of the symbol is skipped.
            src += kPerMilleSymbol.size() - 1;
          }
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      // Commas right at the point divide by 1000 apiece: "0,," shows 12345678 as 12. "#,##0," both
      // groups and divides, giving 12,346.
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = 1;
      }
    }
    if (n.count > 0) {
      n.scale += scaleAdjust;
      // Scientific output fills every placeholder with digits; otherwise the whole digits are kept
      // plus the decimal placeholders: 1.005f with "0.##" keeps 1 + 3 - 1 = 3 digits and rounds to
      // 1.01.
      Round(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
      if (n.count == 0) {
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      n.negative = false;
      n.scale = 0;
    }
    break;
  }

  // Turns the counts into places relative to the point, where 1 is the units and 0 the tenths.
  // "#0.0#" gives firstDigit 1 and lastDigit -1, so units and tenths are forced.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // `adjust` compares whole digits with whole placeholders. 1234 with "0" gives 3 surplus
    // digits; 5 with "000" gives -2, two placeholders above the number.
    digPos = std::max(n.scale, decimalPos);
    adjust = n.scale - decimalPos;
  }
  // Group separators follow the digit positions 3, 6, 9 ... below the
  // number of digits written.
  const int groupedDigits = std::max(firstDigit, digPos + std::min(adjust, 0));
  const auto separatorAfter = [&](int position) {
    return thousandSeps != 0 && position > 1 && (position - 1) % kGroupSize == 0 &&
           position - 1 < groupedDigits;
  };

  // A separate negative section supplies its own sign, so the minus is added just for the first
  // section.
  if (n.negative && section == 0) out.append(kNegativeSign);

  bool decimalWritten = false;
  int cursor = 0;
  std::size_t src = section;
  while (src < format.size() && format[src] != ';') {
    char ch = format[src++];
    // Surplus whole digits go out before the first placeholder, so literals ahead of it stay in
    // front. The point triggers this too, for formats with no whole placeholder: 12.5 with ".00"
    // gives 12.50.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      while (adjust > 0) {
        out.push_back(cursor < n.count ? n.digits[static_cast<std::size_t>(cursor++)] : '0');
        if (separatorAfter(digPos)) out.append(kGroupSeparator);
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        // The placeholder lies above the first digit of the number: a forced place prints 0, a '#'
        // beyond it prints nothing. 5 with "#00" gives 05.
        if (adjust < 0) {
          ++adjust;
          ch = digPos <= firstDigit ? '0' : '\0';
        } else {
          // Once the digits run out, zeros continue through the last forced decimal and later '#'
          // places stay empty.
          ch = cursor < n.count     ? n.digits[static_cast<std::size_t>(cursor++)]
               : digPos > lastDigit ? '0'
                                    : '\0';
        }
        if (ch != '\0') {
          out.push_back(ch);
          if (separatorAfter(digPos)) out.append(kGroupSeparator);
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // repeated points are not echoed
        // The point needs a forced decimal or a digit left to show, so 3 with "0.##" gives "3".
        if (lastDigit < 0 || (decimalPos < digitCount && cursor < n.count)) {
          out.append(kDecimalSeparator);
          decimalWritten = true;
        }
        break;
      case '%':
        out.append(kPercentSymbol);
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src] != ch) out.push_back(format[src++]);
        if (src < format.size()) ++src;
        break;
      case '\\':
        if (src < format.size()) out.push_back(format[src++]);
        break;
      case 'E':
      case 'e': {
        bool positiveSign = false;
        int minDigits = 0;
        if (scientific) {
          if (src < format.size() && format[src] == '0') {
            ++minDigits;
          } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
          } else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0') {
          } else {
            out.push_back(ch);
            break;
          }
          while (++src < format.size() && format[src] == '0') ++minDigits;
          minDigits = std::min(minDigits, 10);
          // decimalPos digits stand before the point, so the exponent shrinks by that many: 1234
          // with "0.0E+0" has scale 4 and gives 1.2E+3.
          AppendExponent(out, n.count == 0 ? 0 : n.scale - decimalPos, ch, minDigits, positiveSign);
          // A later exponent in the same section is copied as text by the branch below.
          scientific = false;
        } else {
          out.push_back(ch);
          if (src < format.size()) {
            // The zeros are copied here because the first pass did not count them as placeholders.
            if (format[src] == '+' || format[src] == '-') out.push_back(format[src++]);
            while (src < format.size() && format[src] == '0') out.push_back(format[src++]);
          }
        }
        break;
      }
      default:
        out.push_back(ch);  // U+2030 is copied byte by byte like any literal
        break;
    }
  }
}

bool AppendNumber(std::string& out, const Number& n, std::string_view format, std::uint64_t rawBits) {
  char letter;
  int precision;
  if (ParseStandard(format, letter, precision)) {
    // The text is joined to `out` after success, which leaves `out` unchanged on a refusal.
    std::string piece;
    if (!AppendStandard(piece, n, letter, precision, rawBits)) return false;
    out.append(piece);
    return true;
  }
  AppendCustom(out, n, format);
  return true;
}

template <class F>
bool AppendFloating(std::string& out, F value, std::string_view format) {
  // NaN and infinity have no decimal digits, so they must not reach FromFloating.
  if (std::isnan(value)) {
    out.append("NaN");
    return true;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-Infinity" : "Infinity");
    return true;
  }
  // The raw bits matter to "X" alone, which refuses floating-point values, so 0 will do.
  return AppendNumber(out, FromFloating(value), format, 0);
}

}  // namespace

bool Append(std::string& out, std::int64_t value, std::string_view format) {
  // The cast keeps the two's complement bits, so -1 with "X" gives sixteen Fs.
  return AppendNumber(out, FromSigned(value), format, static_cast<std::uint64_t>(value));
}

bool Append(std::string& out, std::uint64_t value, std::string_view format) {
  return AppendNumber(out, FromUnsigned(value, false), format, value);
}

bool Append(std::string& out, double value, std::string_view format) {
  return AppendFloating(out, value, format);
}

bool Append(std::string& out, float value, std::string_view format) {
  return AppendFloating(out, value, format);
}

std::string ToText(std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

std::string ToText(std::uint64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

std::string ToText(double value) {
  std::string out;
  // An empty format is parsed as "G" without a precision.
  AppendFloating(out, value, "");
  return out;
}

std::string ToText(float value) {
  std::string out;
  AppendFloating(out, value, "");
  return out;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    // One sign is removed, so "+-5" and "- 5" fail the digit test below.
    text.remove_prefix(1);
  }
  // Catches empty text, blanks and a lone sign.
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, because unsigned overflow would wrap silently to a smaller value.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // The negative range reaches one further, so -9223372036854775808 is accepted and its positive
  // counterpart is not.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  // Negated while unsigned, since a magnitude of 2^63 has no positive int64 form.
  if (negative) return static_cast<std::int64_t>(static_cast<std::uint64_t>(0) - magnitude);
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace Orvane::Utils::NumberFormat
