/*
 * Paints one shape at a time into a small pixmap and probes chosen pixels, then checks Pixmap's
 * own blending on two pixels. Most probes read alpha: 255 means full coverage, 0 means the shape
 * did not touch the pixel. Each test makes its own pixmap, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/sdl/Painter.h"

namespace Orvane::Engine::Sdl {
namespace {

constexpr Rgba White{255, 255, 255, 255};

TEST(PainterTest, RoundedRectIsSolidInsideEmptyOutsideAndSoftOnTheEdge) {
  Pixmap pixmap(40, 40);
  Painter(pixmap).FillRoundedRect(10, 10, 20, 20, 6, White);
  EXPECT_EQ(pixmap.At(20, 20).a, 255);
  EXPECT_EQ(pixmap.At(10, 20).a, 255);  // on the straight edge, inside
  EXPECT_EQ(pixmap.At(9, 20).a, 0);     // just outside the straight edge
  EXPECT_EQ(pixmap.At(10, 10).a, 0);    // the corner is cut by the radius
  // The rectangle spans 10 to 30, so column 29 is the last inside and column 30 is already out.
  EXPECT_EQ(pixmap.At(30, 20).a, 0);
  // Somewhere along the rounded corner the coverage is partial.
  bool partial = false;
  // The corner's arc has its centre at (16, 16) and radius 6, so it crosses this diagonal near
  // 11.8, within the loop's range.
  for (int i = 10; i < 16; ++i) {
    const int a = pixmap.At(i, i).a;
    partial = partial || (a > 0 && a < 255);
  }
  EXPECT_TRUE(partial);
}

TEST(PainterTest, GradientRunsFromTopColourToBottomColour) {
  Pixmap pixmap(10, 100);
  Painter(pixmap).FillRoundedRect(0, 0, 10, 100, 0, Fill(Rgba{0, 0, 0, 255}, Rgba{200, 200, 200, 255}));
  EXPECT_LT(pixmap.At(5, 1).r, 10);
  EXPECT_GT(pixmap.At(5, 98).r, 190);
  // Halfway down, the mix of 0 and 200 is about 100; the tolerance allows for sampling at a
  // pixel's centre or its edge.
  EXPECT_NEAR(pixmap.At(5, 50).r, 100, 4);
}

TEST(PainterTest, StrokeLeavesTheInsideEmpty) {
  Pixmap pixmap(40, 40);
  Painter(pixmap).StrokeRoundedRect(0, 0, 40, 40, 4, 3, White);
  EXPECT_EQ(pixmap.At(1, 20).a, 255);
  EXPECT_EQ(pixmap.At(20, 20).a, 0);
  // The stroke is 3 wide and lies inside the rectangle, so column 5 is past it.
  EXPECT_EQ(pixmap.At(5, 20).a, 0);
}

TEST(PainterTest, RingSectorCoversOnlyItsAngles) {
  // A quarter from 0 (up) to 90 degrees (right), clockwise.
  Pixmap pixmap(101, 101);
  Painter(pixmap).FillRingSector(50.5f, 50.5f, 20, 40, 0, 90, White);
  // About 20 right and 20 up of the centre: distance 28 lies between the radii 20 and 40, at 45
  // degrees.
  EXPECT_EQ(pixmap.At(70, 30).a, 255);  // up and right
  EXPECT_EQ(pixmap.At(30, 30).a, 0);    // up and left
  EXPECT_EQ(pixmap.At(70, 70).a, 0);    // down and right
  EXPECT_EQ(pixmap.At(52, 48).a, 0);    // the hole
}

TEST(PainterTest, ConvexPolygonOfEitherWindingFills) {
  const float xs[] = {20, 35, 20, 5};
  const float ys[] = {5, 20, 35, 20};
  const float xsReversed[] = {5, 20, 35, 20};
  const float ysReversed[] = {20, 35, 20, 5};
  // The same diamond, listed clockwise from its top and then counter-clockwise from its left.
  for (auto [px, py] : {std::pair{xs, ys}, std::pair{xsReversed, ysReversed}}) {
    Pixmap pixmap(40, 40);
    Painter(pixmap).FillConvexPolygon(px, py, 4, White);
    EXPECT_EQ(pixmap.At(20, 20).a, 255);
    EXPECT_EQ(pixmap.At(6, 6).a, 0);
    EXPECT_EQ(pixmap.At(33, 33).a, 0);
  }
}

TEST(PainterTest, BlendOverTransparentKeepsTheColourAndOverOpaqueMixes) {
  Pixmap pixmap(2, 1, Rgba{0, 0, 0, 0});
  pixmap.Set(1, 0, Rgba{0, 0, 255, 255});
  pixmap.Blend(0, 0, Rgba{255, 0, 0, 128});
  pixmap.Blend(1, 0, Rgba{255, 0, 0, 128});
  EXPECT_EQ(pixmap.At(0, 0), (Rgba{255, 0, 0, 128}));
  const Rgba mixed = pixmap.At(1, 0);
  EXPECT_EQ(mixed.a, 255);
  // Source alpha 128 of 255 gives red 128 and leaves 127 of the blue.
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_NEAR(mixed.b, 127, 1);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
