/*
 * Checks TryStringFormat and StringFormat against tables that pair a format and its arguments with
 * the expected result. TryStringFormat gives the text, or nullopt and a reason; StringFormat gives
 * a string even on failure, made of the raw format, the error and the arguments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "foundation/util/CompositeFormat.h"

namespace Orvane::Utils {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Its only member is ToString(), and the {3} item of the mixed row shows that FormatArg takes such
// a type and prints what it returns.
struct Named {
  std::string ToString() const { return "named"; }
};

TEST(CompositeFormatTest, FormatsItemsLikeStringFormat) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Player {0} has {1:N0} gold", {"Lan", 1234567}, "Player Lan has 1,234,567 gold"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0,5}|{0,-5}|", {42}, "   42|42   |"},
      {"{0 , 4:0.0}|", {1.25}, " 1.3|"},
      {"{0, 0:f2}", {1.5}, "1.50"},
      {"{0:0,0.##}", {5}, "05"},
      {"{{literal}} {0}", {1}, "{literal} 1"},
      {"}}{{", {}, "}{"},
      {"{0}|{1}|{2}|{3}", {true, nullptr, 'x', Named{}}, "True||x|named"},
      {"{0:N2}", {"text ignores formats"}, "text ignores formats"},
      {"{0:0.##}", {0.1f}, "0.1"},
      {"{0}", {std::uint64_t{18446744073709551615u}}, "18446744073709551615"},
      // Alignment counts characters, not bytes.
      {"{0,4}|", {"\xE1\xBA\xA5n"}, "  \xE1\xBA\xA5n|"},
      {"no items", {}, "no items"},
  };
  for (const auto& c : cases) {
    // Comparing with a filled optional keeps a failed parse apart from an empty text. In the third
    // row 42 is padded to five columns: width 5 puts three spaces before it, width -5 puts them
    // after.
    EXPECT_EQ(TryStringFormat(c.format, c.args), std::optional<std::string>(c.expected)) << c.format;
  }
}

TEST(CompositeFormatTest, MalformedFormatsFailWithAReason) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"{1}", {"only one"}, "out of range"},
      {"{0", {1}, "unterminated"},
      {"{0:N2", {1}, "unterminated"},
      {"oops }", {}, "unmatched '}'"},
      {"{x}", {1}, "index"},
      {"{ 0}", {1}, "index"},
      {"{-1}", {1}, "index"},
      {"{0,}", {1}, "alignment"},
      {"{0,99999999}", {1}, "alignment"},
      {"{99999999}", {1}, "index"},
      {"{0:D}", {1.5}, "does not apply"},
      {"{0:{1}}", {1, 2}, "inside"},
      {"{", {}, "index"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that a reason left by an earlier row cannot satisfy this row's
    // match.
    std::string error;
    EXPECT_EQ(TryStringFormat(c.format, c.args, &error), std::nullopt) << c.format;
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.format;
  }
}

TEST(CompositeFormatTest, StringFormatFallsBackToTheRawTextAndArguments) {
  const std::string text = StringFormat("Hi {2}, {0}", {"Lan", 5, nullptr, 1.5});
  EXPECT_EQ(text, "Hi , Lan");  // a null argument writes nothing
  // Four arguments have indexes 0 to 3, so {4} is the first one out of range. In the argument list
  // strings are quoted and null is spelled out, although a null item writes nothing.
  const std::string bad = StringFormat("Hi {4}", {"Lan", 5, nullptr, 1.5});
  EXPECT_THAT(bad, StartsWith("Hi {4} [format error: "));
  EXPECT_THAT(bad, HasSubstr("args: \"Lan\", 5, null, 1.5]"));
}

}  // namespace
}  // namespace Orvane::Utils
