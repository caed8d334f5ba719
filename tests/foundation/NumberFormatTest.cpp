/*
 * Checks number formatting and whole-number parsing against tables of expected text. A row carries
 * its value in a variant, so one list can mix signed, unsigned, double and float input and each
 * value keeps its own type on the way to the formatter. Apply turns a row into the formatter's
 * result, Check compares that with the expected text, and Describe labels a failed row. The later
 * tests call the formatter directly where there is no format, where a refusal is expected or where
 * text is parsed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "foundation/util/NumberFormat.h"

namespace Orvane::Utils {
namespace {

using Value = std::variant<std::int64_t, std::uint64_t, double, float>;

// The type held in value matters as much as the number: 1.005 and 1.005f are different inputs. The
// text pointers refer to string literals, so a row owns nothing.
struct Case {
  Value value;
  const char* format;
  const char* expected;
};

// Uses std::to_string rather than the formatter under test, so a failure label does not depend on
// the code that failed.
std::string Describe(const Case& c) {
  return std::visit([](auto v) { return std::to_string(v); }, c.value) + " with \"" + c.format + "\"";
}

// The generic lambda is built once for each alternative, so a float arrives as a float. Widened to
// double, 1.005f would be about 1.00499999523 and "0.##" would give "1" where the table expects
// "1.01".
std::optional<std::string> Apply(const Case& c) {
  return std::visit([&](auto v) { return NumberFormat::Format(v, c.format); }, c.value);
}

// Uses EXPECT, so one wrong row does not hide the rows after it. The expected text is wrapped in
// an optional, so a refused format fails even in a row that expects empty text.
void Check(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(Apply(c), std::optional<std::string>(c.expected)) << Describe(c);
  }
}

// Each 0 in a format is a digit that must appear, and a comma between digit places asks for groups
// of three. "0,0.##" has two such zeros before the point, so 5 becomes "05"; "#,##0" has one, so 5
// stays "5"; "#" has none, so 0 becomes empty text.
TEST(NumberFormatTest, GroupedWholeNumbersKeepAtLeastTwoDigits) {
  Check({
      {std::int64_t{0}, "0,0.##", "00"},
      {std::int64_t{5}, "0,0.##", "05"},
      {std::int64_t{12}, "0,0.##", "12"},
      {std::int64_t{999}, "0,0.##", "999"},
      {std::int64_t{1000}, "0,0.##", "1,000"},
      {std::int64_t{1234567}, "0,0.##", "1,234,567"},
      {std::int64_t{-5}, "0,0.##", "-05"},
      {std::int64_t{-1234}, "0,0.##", "-1,234"},
      {std::int64_t{9999999}, "0,0.##", "9,999,999"},
      {std::int64_t{5}, "#,##0", "5"},
      {std::int64_t{1234}, "#,##0", "1,234"},
      {std::int64_t{0}, "#", ""},
      {std::int64_t{1234}, "00000", "01234"},
      {1234.5, "#,##0.00", "1,234.50"},
      {0.0, "0.00", "0.00"},
  });
}

TEST(NumberFormatTest, RoundsHalfAwayFromZeroOnTheShortestDecimalForm) {
  Check({
      // Binary values just below the half still round up: their shortest
      // decimal form is the half.
      {1.005, "0.##", "1.01"},
      {2.675, "0.##", "2.68"},
      {1.005f, "0.##", "1.01"},
      {999.999f, "0.##", "1000"},
      // Exact halves go away from zero, not to even.
      {0.125, "0.##", "0.13"},
      {-0.125, "0.##", "-0.13"},
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {1.5f, "0.##", "1.5"},
      {12.345678f, "0.##", "12.35"},
      // A value that rounds to zero carries no sign.
      {-0.001, "0.##", "0"},
      {-0.004, "F2", "0.00"},
      {-0.005, "F2", "-0.01"},
      {999.995, "F2", "1000.00"},
      {9.995, "N2", "10.00"},
      {1234.565, "N2", "1,234.57"},
      {1e-7, "F2", "0.00"},
  });
}

// Semicolons split a format into positive, negative and zero sections. The negative section gets
// the magnitude, so -5 with "#;(#)" gives "(5)" without a minus sign. Each trailing comma divides
// by 1000: two turn 1234567 into 1.234567, shown as "1", and one gives 1234.567, shown as "1,235".
// Quotes and backslashes make the next # plain text.
TEST(NumberFormatTest, CustomFormatFeatures) {
  Check({
      {std::int64_t{1234567}, "0,,", "1"},           // trailing commas scale by 1000
      {std::int64_t{1234567}, "#,##0,K", "1,235K"},  // scaling and grouping together
      {0.256, "0.0%", "25.6%"},
      {1234.5678, "0.00E+00", "1.23E+03"},
      {0.000123, "0.0E0", "1.2E-4"},
      {std::int64_t{-5}, "#;(#)", "(5)"},
      {std::int64_t{5}, "#;(#)", "5"},
      {std::int64_t{0}, "#;(#);zero", "zero"},
      {0.001, "0.##;(0.##);-", "-"},  // rounds to zero: the zero section
      {std::int64_t{5}, "'#'0", "#5"},
      {std::int64_t{5}, "\\#0", "#5"},
      {std::int64_t{5}, "0\" gold\"", "5 gold"},
      {std::int64_t{42}, "[0]", "[42]"},
  });
}

// A letter picks the style and the digits after it the precision. D5 pads digits without counting
// the sign, so -42 has five digits after the minus. X shows the 64-bit two's complement form,
// hence sixteen F for -1. G3 turns to an exponent when the number has more than three whole
// digits. The currency literals are split because a hex escape would otherwise swallow the
// following "1". The smallest int64 has a magnitude that does not fit in int64, so plain negation
// would overflow.
TEST(NumberFormatTest, StandardFormats) {
  Check({
      {std::int64_t{1234567}, "N0", "1,234,567"},
      {std::int64_t{1234567}, "N2", "1,234,567.00"},
      {std::int64_t{1234567}, "N", "1,234,567.00"},
      {std::int64_t{-1234}, "n1", "-1,234.0"},
      {1.5, "F2", "1.50"},
      {1.5, "f0", "2"},
      {std::int64_t{42}, "D5", "00042"},
      {std::int64_t{-42}, "D5", "-00042"},
      {std::int64_t{0}, "D", "0"},
      {std::int64_t{255}, "X", "FF"},
      {std::int64_t{255}, "x4", "00ff"},
      {std::int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
      {12345.6789, "E2", "1.23E+004"},
      {12345.6789, "e", "1.234568e+004"},
      {0.5, "P", "50.00 %"},
      {0.5, "P0", "50 %"},
      {1234.5, "C",
       "\xC2\xA4"
       "1,234.50"},
      {-1234.5, "C",
       "(\xC2\xA4"
       "1,234.50)"},
      {12345.6789, "G3", "1.23E+04"},
      {std::int64_t{12345}, "G3", "1.23E+04"},
      {std::int64_t{12345}, "G", "12345"},
      {1.5, "R", "1.5"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {std::numeric_limits<std::uint64_t>::max(), "N0", "18,446,744,073,709,551,615"},
  });
}

TEST(NumberFormatTest, TextWithoutFormatIsTheShortestForm) {
  EXPECT_EQ(NumberFormat::ToText(0.1f), "0.1");  // not the digits of the widened double
  // The sum is a different double from 0.3, so all seventeen digits are needed for the text to
  // read back as the same value.
  EXPECT_EQ(NumberFormat::ToText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(NumberFormat::ToText(1e15), "1E+15");
  EXPECT_EQ(NumberFormat::ToText(123456789012345.0), "123456789012345");
  EXPECT_EQ(NumberFormat::ToText(0.0001), "0.0001");
  EXPECT_EQ(NumberFormat::ToText(0.00001), "1E-05");
  EXPECT_EQ(NumberFormat::ToText(1e7f), "1E+07");
  EXPECT_EQ(NumberFormat::ToText(16777216.0f), "16777216");
  EXPECT_EQ(NumberFormat::ToText(-60.0), "-60");
  EXPECT_EQ(NumberFormat::ToText(-0.0), "0");
  EXPECT_EQ(NumberFormat::ToText(std::int64_t{-42}), "-42");
  EXPECT_EQ(NumberFormat::ToText(std::nan("")), "NaN");
  // Infinity ignores the format: neither grouping nor decimals are applied to the word.
  EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity(), "N2"), "-Infinity");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::infinity(), "0.##"), "Infinity");
}

// D and X take whole numbers only and R takes floating values only; Q and Z are not known letters.
// The empty expected texts are unused here, since the loop compares with nullopt.
TEST(NumberFormatTest, FormatsThatDoNotApplyFail) {
  for (const Case& c : std::initializer_list<Case>{
           {1.5, "D", ""},
           {1.5f, "X", ""},
           {std::int64_t{1}, "R", ""},
           {std::int64_t{1}, "Q", ""},
           {2.0, "Z2", ""},
       }) {
    EXPECT_EQ(Apply(c), std::nullopt) << Describe(c);
  }
  // Starts with text in it to show that a failed append neither clears nor extends the caller's
  // string.
  std::string out = "kept";
  EXPECT_FALSE(NumberFormat::Append(out, 1.5, "D"));
  EXPECT_EQ(out, "kept");
}

// Blanks around the number and a leading sign are accepted; separators, decimals and exponents are
// not. Both ends of the range parse, and one past the maximum gives nullopt instead of wrapping.
// The minimum's magnitude is one more than the maximum, so it cannot be built as a positive int64
// first.
TEST(NumberFormatTest, ParseInt64ReadsOnlyWholeNumbers) {
  struct ParseCase {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  for (const auto& c : std::initializer_list<ParseCase>{
           {"42", 42},
           {" -17\t", -17},
           {"+5", 5},
           {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
           {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
           {"9223372036854775808", std::nullopt},
           {"99999999999999999999999", std::nullopt},
           {"1.5", std::nullopt},
           {"1,000", std::nullopt},
           {"", std::nullopt},
           {"-", std::nullopt},
           {"True", std::nullopt},
           {"1E+20", std::nullopt},
       }) {
    EXPECT_EQ(NumberFormat::ParseInt64(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace Orvane::Utils
