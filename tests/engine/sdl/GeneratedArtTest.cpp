/*
 * The pictures the game draws for itself are checked by looking at their pixels. One group packs
 * blank pixmaps to test the page layout arithmetic. The rest share a single art set, built on
 * first use, and pull sprites out of its atlases by name to test colour, ink, size and difference
 * from one another. Colour tests use loose thresholds and pixel counts, so small changes in
 * drawing pass while a missing suit, pip or sprite does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SdlTestSupport.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {
namespace {

using Testing::IsLight;
using Testing::IsReddish;

// The art is painted once for the whole suite.
const ArtSet& Art() {
  // The runtime comes up before any text is drawn. The renderer dies when this lambda returns, so
  // the finished art must not depend on it.
  static const ArtSet art = [] {
    Testing::Runtime();
    TextRenderer text(FontLocator::FindDejaVuSans());
    return GeneratedArt::Build(text);
  }();
  return art;
}

// The predicate is a plain function pointer, so a lambda passed here cannot capture anything.
int Count(const Pixmap& p, bool (*pred)(Rgba)) {
  int n = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) n += pred(p.At(x, y)) ? 1 : 0;
  return n;
}

// Folds in each byte by xor and multiply, letting the unsigned product wrap. Width and height are
// not mixed in, so it suits comparing pictures of one size.
std::size_t Hash(const Pixmap& p) {
  std::size_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < p.ByteSize(); ++i) h = (h ^ p.Data()[i]) * 1099511628211ull;
  return h;
}

// A page is sized to what it holds: sprites of one size fill whole rows
// but for the last, whatever their count, and no page side grows past the
// largest allowed.
TEST(AtlasBuilderTest, PagesAreSizedToWhatTheyHold) {
  struct Case {
    const char* what;
    int count;
    int width;
    int height;
  };
  for (const Case& c : {Case{"cards", 53, 124, 172}, Case{"dice", 6, 64, 64}, Case{"digits", 100, 30, 41},
                        Case{"one wide picture", 1, 1280, 720}}) {
    AtlasBuilder builder(c.what);
    for (int i = 0; i < c.count; ++i) builder.Add("s" + std::to_string(i), Pixmap(c.width, c.height));
    const auto atlas = builder.Build();
    const Pixmap& page = atlas->Page();
    // Each sprite takes its width plus a 2-pixel gap, and the page has 2 pixels more. A 200-pixel
    // page of 64-pixel dice gives 198 / 66 = 3 across.
    const int across = (page.Width() - 2) / (c.width + 2);
    ASSERT_GT(across, 0) << c.what;
    // Division rounded up: 6 dice at 3 across need (6 + 2) / 3 = 2 rows.
    const int rows = (c.count + across - 1) / across;
    // Rows of `across` sprites, gaps included, and no more.
    EXPECT_EQ(page.Width(), across * (c.width + 2) + 2) << c.what;
    EXPECT_EQ(page.Height(), rows * (c.height + 2) + 2) << c.what;
    // The last row is the only one with empty places, and it has fewer
    // than a row's worth of them.
    const int empty = rows * across - c.count;
    EXPECT_LT(empty, across) << c.what;
    // Limits waste to 6 percent of the cells plus a small allowance for the edges. Six dice at 3
    // across make 200 x 134 = 26800 pixels, under the limit of about 29040. At 4 across the page
    // would be 266 x 134 = 35644 against about 29304, which fails although the last row is only
    // partly empty.
    EXPECT_LE(double(page.Width()) * page.Height(),
              1.06 * c.count * (c.width + 2) * (c.height + 2) + 4 * (page.Width() + page.Height()))
        << c.what << " " << page.Width() << "x" << page.Height();
  }
}

TEST(GeneratedArtTest, EveryAtlasIsThereAndLeavesAPictureToLookAt) {
  for (const char* name : {GeneratedArt::CardAtlas, GeneratedArt::ChipAtlas, GeneratedArt::DiceAtlas,
                           GeneratedArt::DigitAtlas, GeneratedArt::BadgeAtlas, GeneratedArt::UiAtlas,
                           GeneratedArt::TableAtlas}) {
    const ArtAtlas* atlas = Art().Find(name);
    ASSERT_NE(atlas, nullptr) << name;
    EXPECT_FALSE(atlas->Frames().empty()) << name;
    // The page is also saved, so a person can look at it after the run.
    EXPECT_TRUE(ImageCodec::WritePng(atlas->Page(), Testing::OutputPath(std::string("atlas_") + name + ".png")));
    // Frames lie inside the page and never overlap.
    for (const SpriteFrame& f : atlas->Frames()) {
      EXPECT_GE(f.x, 0);
      EXPECT_GE(f.y, 0);
      EXPECT_LE(f.x + f.width, atlas->Page().Width()) << f.name;
      EXPECT_LE(f.y + f.height, atlas->Page().Height()) << f.name;
      for (const SpriteFrame& g : atlas->Frames()) {
        // Compared by address rather than name, so two frames sharing a name would still be
        // checked against each other.
        if (&f == &g) continue;
        // Two rectangles are apart when one ends at or before the other's start on either axis.
        // Touching edges are allowed.
        const bool apart = f.x + f.width <= g.x || g.x + g.width <= f.x || f.y + f.height <= g.y ||
                           g.y + g.height <= f.y;
        EXPECT_TRUE(apart) << f.name << " overlaps " << g.name;
      }
    }
    // Every renderer takes a texture of this side.
    EXPECT_LE(std::max(atlas->Page().Width(), atlas->Page().Height()), 2048) << name;
  }
  EXPECT_EQ(Art().Find("nosuch"), nullptr);
  EXPECT_EQ(Art().Find(GeneratedArt::CardAtlas)->Find("x9"), nullptr);
}

TEST(GeneratedArtTest, CardFacesAreLightWithRedOrBlackSuitsAndAllDifferent) {
  const ArtAtlas& cards = *Art().Find(GeneratedArt::CardAtlas);
  const std::vector<std::string> names = GeneratedArt::CardSpriteNames();
  ASSERT_EQ(names.size(), 53u);
  // The sampled positions pin the order: suits s, c, d, h with thirteen names each, then the back.
  // "ct" is index 9 of the second suit, 13 + 9 = 22.
  EXPECT_EQ(names[0], "s1");
  EXPECT_EQ(names[22], "ct");
  EXPECT_EQ(names[38], "dk");
  EXPECT_EQ(names[51], "hk");
  EXPECT_EQ(names[52], "back_card");
  std::set<std::size_t> distinct;
  for (const std::string& name : names) {
    const Pixmap face = cards.Extract(name);
    ASSERT_EQ(face.Width(), GeneratedArt::CardWidth) << name;
    ASSERT_EQ(face.Height(), GeneratedArt::CardHeight) << name;
    // This stands before the `continue` below so that the back counts towards the 53 distinct
    // pictures.
    distinct.insert(Hash(face));
    const Rgba centre = face.At(face.Width() / 2, face.Height() / 2);
    if (name == "back_card") {
      EXPECT_FALSE(IsLight(centre));
      continue;
    }
    EXPECT_TRUE(IsLight(centre)) << name;
    const bool red = name[0] == 'h' || name[0] == 'd';
    const int redPixels = Count(face, IsReddish);
    if (red) {
      EXPECT_GT(redPixels, 800) << name;
    } else {
      // Not one reddish pixel is tolerated on a black suit, so even a tinted edge fails.
      EXPECT_EQ(redPixels, 0) << name;
      // The alpha test keeps transparent pixels from counting as dark ink.
      EXPECT_GT(Count(face, [](Rgba c) { return c.a > 200 && Testing::Brightness(c) < 60; }), 800) << name;
    }
    // The corner index is inked: what shows of a card under its neighbour.
    Pixmap corner(36, 80);
    // Starting 4 pixels in leaves out the card's outer edge, so an outline there cannot pass for
    // the index.
    corner.CopyFrom(face, 4, 4, 36, 80, 0, 0);
    // The brightness limit is 150 rather than 60 because red suits go through this check too.
    EXPECT_GT(Count(corner, [](Rgba c) { return c.a > 200 && Testing::Brightness(c) < 150; }), 200) << name;
  }
  EXPECT_EQ(distinct.size(), 53u);
}

TEST(GeneratedArtTest, DiceHaveTheirPipsInTheirColours) {
  const ArtAtlas& dice = *Art().Find(GeneratedArt::DiceAtlas);
  std::set<std::size_t> distinct;
  for (int v = 1; v <= 6; ++v) {
    const Pixmap die = dice.Extract(std::to_string(v));
    ASSERT_EQ(die.Width(), GeneratedArt::DieSize);
    distinct.insert(Hash(die));
    const bool redPips = v == 1 || v == 4;
    // An equality, so it works both ways: faces 1 and 4 need more than 50 reddish pixels and the
    // other four must not have them.
    EXPECT_EQ(Count(die, IsReddish) > 50, redPips) << v;
    // The centre pip is there exactly for the odd faces.
    const Rgba centre = die.At(31, 31);
    EXPECT_EQ(!IsLight(centre), v % 2 == 1) << v;
  }
  EXPECT_EQ(distinct.size(), 6u);
  EXPECT_EQ(dice.Find("0"), nullptr);
  EXPECT_EQ(dice.Find("7"), nullptr);
}

TEST(GeneratedArtTest, NamedSpritesTheViewsAskForExist) {
  const struct {
    const char* atlas;
    std::vector<std::string> sprites;
  } cases[] = {
      {GeneratedArt::ChipAtlas,
       {"chip1_nho", "chip2_nho", "chip3_nho", "chip4_nho", "chip1", "chip4_on", "coin_red", "coin_white",
        "trang_ls", "3trang_ls", "2trang_ls", "3do_ls", "do_ls", "plate", "bowl"}},
      {GeneratedArt::DigitAtlas,
       {"0", "9", "10", "99", "cong", "tru", "cong0", "cong9", "tru5", "congcham", "trucham", "congK", "truK",
        "congM", "cong,"}},
      {GeneratedArt::BadgeAtlas,
       {"bo_luot", "dang_xem", "san_sang", "dang_xep", "xep_xong", "to", "theo", "up_bo", "bao_sam", "huy_sam",
        "nhat", "nhi", "ba", "bet", "toi_trang", "thua", "cong", "hoa", "thang_sam", "thang", "thua_sam", "u",
        "u_khan", "den_lang", "mom", "binh_lung", "sap_ca_3_chi", "thang_ca_lang", "mau_thau", "thung_pha_sanh",
        "sochi1", "sochiat", "rong_cuon", "12_cay_dong_mau", "mau_binh", "sap", "lieng", "anh", "text_datcuoc",
        "text_thichuong", "text_nambai", "text_ketthucvan"}},
      {GeneratedArt::UiAtlas,
       {"btn_green", "btn_orange", "btn_blue", "btn_red", "btn_grey", "btn_yellow", "btn_close", "panel",
        "panel_dark", "panel_header", "input_field", "white", "circle", "avatar_frame", "avatar_default",
        "timer_ring", "toggle_on", "toggle_off", "slider_bg", "slider_fill", "slider_knob", "highlight", "arrow"}},
      {GeneratedArt::TableAtlas, {"table_bg"}},
  };
  for (const auto& c : cases) {
    const ArtAtlas& atlas = *Art().Find(c.atlas);
    for (const std::string& sprite : c.sprites) {
      const SpriteFrame* frame = atlas.Find(sprite);
      ASSERT_NE(frame, nullptr) << c.atlas << "/" << sprite;
      // A frame can be reserved in the atlas and never painted, so at least one pixel has to be
      // visible.
      EXPECT_GT(Count(atlas.Extract(sprite), [](Rgba p) { return p.a > 0; }), 0) << sprite;
    }
  }
  // Stretchable pieces keep room between their borders.
  for (const SpriteFrame& f : Art().Find(GeneratedArt::UiAtlas)->Frames()) {
    // The comparison is strict, leaving at least one pixel to stretch. Frames without borders pass
    // as well.
    EXPECT_LT(f.borderLeft + f.borderRight, f.width) << f.name;
    EXPECT_LT(f.borderTop + f.borderBottom, f.height) << f.name;
  }
  EXPECT_TRUE(Art().Find(GeneratedArt::UiAtlas)->Find("panel")->Sliced());
  EXPECT_FALSE(Art().Find(GeneratedArt::UiAtlas)->Find("circle")->Sliced());
}

TEST(GeneratedArtTest, TableBackgroundIsScreenSizedFeltInTheMiddle) {
  const Pixmap table = Art().Find(GeneratedArt::TableAtlas)->Extract("table_bg");
  ASSERT_EQ(table.Width(), 1280);
  ASSERT_EQ(table.Height(), 720);
  const Rgba felt = table.At(640, 380);
  // The 8-bit channels are widened to int before the addition, so the sum cannot wrap.
  EXPECT_GT(felt.g, felt.r + 40);
  EXPECT_GT(felt.g, felt.b + 20);
  EXPECT_EQ(felt.a, 255);
  EXPECT_EQ(table.At(5, 5).a, 255);  // opaque to the corners
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
