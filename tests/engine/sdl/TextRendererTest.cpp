#include <gtest/gtest.h>

#include <cstring>

#include "SdlTestSupport.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {
namespace {

class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::Runtime().Ok());
    ASSERT_TRUE(fonts.Found());
    ASSERT_TRUE(text.Ok());
  }

  static int CountPixels(const Pixmap& p, bool (*pred)(Rgba)) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        n += pred(p.At(x, y)) ? 1 : 0;
      }
    }
    return n;
  }

  FontFiles fonts = FontLocator::FindDejaVuSans();
  TextRenderer text{fonts};
};

TEST_F(TextRendererTest, FontconfigFindsDejaVuSansInBothWeights) {
  EXPECT_NE(fonts.regular.find("DejaVuSans"), std::string::npos);
  EXPECT_NE(fonts.bold.find("Bold"), std::string::npos);
}

TEST_F(TextRendererTest, VietnameseLettersAndSuitSymbolsHaveGlyphs) {
  for (bool bold : {false, true}) {
    EXPECT_TRUE(text.HasGlyphs("Đánh bài THÔNG BÁO Bạn chưa chọn mức tiền đặt cược! ỹ Ữ ự", bold));
    EXPECT_TRUE(text.HasGlyphs("♠♣♥♦", bold));
  }
  EXPECT_FALSE(text.HasGlyphs("\xF0\x9F\x80\x84"));  // a mahjong tile, not in the font
}

TEST_F(TextRendererTest, RenderedVietnameseHasInkAndDiacriticsAboveTheLetters) {
  TextStyle style;
  style.fontSize = 32;
  const auto plain = text.Render("a", style);
  const auto accented = text.Render("á", style);
  ASSERT_EQ(plain->Height(), accented->Height());
  // The acute accent puts ink in rows where the bare letter has none.
  auto firstInkRow = [](const Pixmap& p) {
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        if (p.At(x, y).a > 128) return y;
      }
    }
    return p.Height();
  };
  EXPECT_LT(firstInkRow(*accented), firstInkRow(*plain) - 3);
  const auto caption = text.Render("Đánh bài", style);
  EXPECT_GT(CountPixels(*caption, [](Rgba c) { return c.a > 128; }), 150);
}

TEST_F(TextRendererTest, WidthsAddUpAndWrappingKeepsLinesWithinTheLimit) {
  TextStyle style;
  style.fontSize = 20;
  const int one = text.MeasureWidth("Tiền", style);
  const int two = text.MeasureWidth("Tiền Tiền", style);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, 2 * one);
  EXPECT_EQ(text.MeasureWidth("", style), 0);

  style.wrap = true;
  style.maxWidth = one * 2 + one / 2;
  const TextLayout layout = text.Layout("Tiền Tiền Tiền Tiền Tiền", style);
  ASSERT_EQ(layout.lines.size(), 3u);  // two, two, one
  for (const TextLine& line : layout.lines) {
    EXPECT_LE(line.width, style.maxWidth);
  }
  EXPECT_EQ(layout.height, 3 * layout.lineHeight);

  // A word longer than the line is cut between letters, never lost.
  style.maxWidth = one / 2;
  const TextLayout cut = text.Layout("Tiền", style);
  EXPECT_GE(cut.lines.size(), 2u);
  std::string joined;
  for (const TextLine& line : cut.lines) {
    for (const TextSegment& s : line.segments) joined += s.text;
  }
  EXPECT_EQ(joined, "Tiền");

  // Explicit line breaks always break.
  style.wrap = false;
  EXPECT_EQ(text.Layout("a\nb\n", style).lines.size(), 3u);
}

TEST_F(TextRendererTest, TheLastGlyphOfALineIsDrawnWhole) {
  // Words are measured one by one to find the line breaks; the picture must
  // still hold the whole shaped line, so its right-most column stays blank
  // (every glyph here has a bearing on its right).
  struct Case {
    const char* text;
    int fontSize;
    bool bold;
  };
  for (const Case& c : std::initializer_list<Case>{{"DEBUG VIEWER LOG", 15, false},
                                                   {"Connected to 127.0.0.1", 15, false},
                                                   {"Slow frame G", 40, false},
                                                   {"Bạn có muốn cập", 22, false},
                                                   {"Đánh bài", 28, true}}) {
    TextStyle style;
    style.fontSize = c.fontSize;
    style.bold = c.bold;
    const auto picture = text.Render(c.text, style);
    ASSERT_GT(picture->Width(), 0) << c.text;
    int inkInLastColumn = 0;
    for (int y = 0; y < picture->Height(); ++y) {
      inkInLastColumn += picture->At(picture->Width() - 1, y).a > 64 ? 1 : 0;
    }
    EXPECT_EQ(inkInLastColumn, 0) << c.text << " is cut at its right edge";
  }
}

TEST_F(TextRendererTest, AlignmentPlacesShortLinesInsideTheBlock) {
  TextStyle style;
  style.fontSize = 20;
  const std::string lines = "a\nwide wide wide";
  for (auto [align, expectLeft, expectRight] :
       {std::tuple{HorizontalAlign::Left, true, false}, std::tuple{HorizontalAlign::Center, false, false},
        std::tuple{HorizontalAlign::Right, false, true}}) {
    style.align = align;
    const TextLayout layout = text.Layout(lines, style);
    ASSERT_EQ(layout.lines.size(), 2u);
    const TextLine& shortLine = layout.lines[0];
    EXPECT_EQ(shortLine.x == 0, expectLeft);
    EXPECT_EQ(shortLine.x + shortLine.width == layout.width, expectRight);
    if (align == HorizontalAlign::Center) {
      EXPECT_NEAR(shortLine.x * 2 + shortLine.width, layout.width, 1);
    }
  }
}

TEST_F(TextRendererTest, ColourRunsOnlyForTrustedMarkup) {
  TextStyle style;
  style.fontSize = 28;
  style.colour = Rgba{255, 255, 255, 255};
  style.richText = true;
  const auto marked = text.Render("AB<color=#FF0000>CD</color>", style);
  auto red = [](Rgba c) { return c.a > 200 && c.r > 200 && c.g < 60 && c.b < 60; };
  auto white = [](Rgba c) { return c.a > 200 && c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(CountPixels(*marked, red), 50);
  EXPECT_GT(CountPixels(*marked, white), 50);

  style.richText = false;
  const auto literal = text.Render("AB<color=#FF0000>CD</color>", style);
  EXPECT_EQ(CountPixels(*literal, red), 0);
  EXPECT_GT(literal->Width(), marked->Width());  // the tags are visible text
}

TEST_F(TextRendererTest, AnUnchangedTextIsRasterisedOnce) {
  TextStyle style;
  const auto before = text.Rasterisations();
  const auto first = text.Render("Thông báo", style);
  const auto second = text.Render("Thông báo", style);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(text.Rasterisations(), before + 1);
  style.colour = Rgba{0, 0, 0, 255};
  text.Render("Thông báo", style);  // another colour is another picture
  EXPECT_EQ(text.Rasterisations(), before + 2);
}

TEST_F(TextRendererTest, CacheStaysWithinItsBudget) {
  TextRenderer small(fonts, 64 * 1024);
  TextStyle style;
  style.fontSize = 30;
  for (int i = 0; i < 200; ++i) {
    small.Render("line " + std::to_string(i), style);
    EXPECT_LE(small.CachedBytes(), 64u * 1024u);
  }
  // The most recent text is still there, the oldest was evicted.
  const auto hits = small.CacheHits();
  small.Render("line 199", style);
  EXPECT_EQ(small.CacheHits(), hits + 1);
  small.Render("line 0", style);
  EXPECT_EQ(small.CacheHits(), hits + 1);
}

TEST_F(TextRendererTest, MalformedUtf8NeitherCrashesNorLoops) {
  TextStyle style;
  style.wrap = true;
  style.maxWidth = 10;
  const std::string broken = "ab\xC3\xE1\x80 \xFF\xFE c\xF0\x9F";
  const TextLayout layout = text.Layout(broken, style);
  EXPECT_FALSE(layout.lines.empty());
  text.Render(broken, style);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl

namespace Orvane::Engine::Sdl {
namespace {

// A face is opened for a size and weight when text needs it (the bold face
// only for bold runs), and closed after a whole round of calls without use;
// a text drawn again afterwards is the same picture.
TEST(TextRendererFontsTest, FacesOpenWhenNeededAndCloseWhenIdle) {
  ASSERT_TRUE(Testing::Runtime().Ok());
  TextRenderer text(FontLocator::FindDejaVuSans(), 0);  // no picture cache: every call rasterises
  ASSERT_TRUE(text.Ok());                               // opens the regular face at 24
  text.CloseIdleFonts();                                // a new round: nothing is idle yet
  TextStyle plain;
  plain.fontSize = 30;
  const auto first = text.Render("Bàn chơi 1", plain);
  EXPECT_EQ(text.OpenFonts(), 2u);  // 24 and 30, regular only
  TextStyle rich = plain;
  rich.fontSize = 18;
  rich.richText = true;
  text.Render("a <b>b</b>", rich);
  EXPECT_EQ(text.OpenFonts(), 4u);       // 18 in both weights
  EXPECT_EQ(text.CloseIdleFonts(), 1u);  // 24, unused since the last round
  EXPECT_EQ(text.OpenFonts(), 3u);
  text.Render("Bàn chơi 1", plain);
  EXPECT_EQ(text.CloseIdleFonts(), 2u);  // both 18s went unused
  EXPECT_EQ(text.OpenFonts(), 1u);
  EXPECT_EQ(text.CloseIdleFonts(), 1u);
  EXPECT_EQ(text.OpenFonts(), 0u);
  const auto again = text.Render("Bàn chơi 1", plain);
  ASSERT_EQ(again->ByteSize(), first->ByteSize());
  EXPECT_EQ(0, std::memcmp(again->Data(), first->Data(), first->ByteSize()));
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
