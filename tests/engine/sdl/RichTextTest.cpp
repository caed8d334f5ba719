/*
 * Checks how markup is split into runs of text, colour and boldness, and that the plain path
 * leaves tags as text. Base is the colour passed in for text outside colour tags, and it differs
 * from the tag colours so that a mix-up shows.
 */
#include <gtest/gtest.h>

#include "engine/sdl/RichText.h"

namespace Orvane::Engine::Sdl {
namespace {

constexpr Rgba Base{10, 20, 30, 255};
constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Yellow{255, 255, 0, 255};

TEST(RichTextTest, ParsesColourRuns) {
  // Neighbouring pieces of the same style join into one run, as the italic and size case shows
  // with xy. An eight-digit colour ends in its alpha: hexadecimal 80 is 128.
  const struct {
    const char* markup;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain", Base}}},
      {"", {}},
      {"a <color=red>b</color> c", {{"a ", Base}, {"b", Red}, {" c", Base}}},
      {"<color=#FF0000>x</color>", {{"x", Red}}},
      {"<color=#ff000080>x</color>", {{"x", Rgba{255, 0, 0, 128}}}},
      {"<color=\"yellow\">x</color>", {{"x", Yellow}}},
      {"<COLOR=RED>x</COLOR>", {{"x", Red}}},
      // Nesting returns to the outer colour.
      {"<color=red>a<color=yellow>b</color>c</color>d", {{"a", Red}, {"b", Yellow}, {"c", Red}, {"d", Base}}},
      // An unclosed tag colours to the end.
      {"a<color=red>b", {{"a", Base}, {"b", Red}}},
      {"a<b>b</b>", {{"a", Base}, {"b", Base, true}}},
      {"<i>x</i><size=30>y</size>", {{"xy", Base}}},
      // What is not one of our tags stays as written.
      {"<u>x</u>", {{"<u>x</u>", Base}}},
      {"<size=big>x", {{"<size=big>x", Base}}},
      {"x</b>", {{"x</b>", Base}}},
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", Base}}},
      {"<color=#12345>x", {{"<color=#12345>x", Base}}},
      {"a</color>b", {{"a</color>b", Base}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", Base}}},
      {"<color=red", {{"<color=red", Base}}},
  };
  for (const auto& c : cases) {
    // Compares whole lists, so a missing, extra or needlessly split run fails too.
    EXPECT_EQ(RichText::Parse(c.markup, Base), c.runs) << c.markup;
  }
}

TEST(RichTextTest, PlainTextIsNeverParsed) {
  EXPECT_EQ(RichText::Plain("<color=red>x</color>", Base),
            (std::vector<TextRun>{{"<color=red>x</color>", Base}}));
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
