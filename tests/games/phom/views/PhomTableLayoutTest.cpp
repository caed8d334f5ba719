// Where the Phom table lays its cards: melds, piles, taken cards and the
// cards left in hand, around a seat's anchor.
#include <gtest/gtest.h>

#include <vector>

#include "games/phom/views/PhomTableLayout.h"

namespace Orvane::Testing {
namespace {

using Phom::PhomTableLayout;
using Table::location;
using V = Engine::Vector2;

// Only x is kept, in the order of the points, so a test also pins which card comes first in a row.
std::vector<float> Xs(const std::vector<V>& points) {
  std::vector<float> out;
  for (const V& p : points) out.push_back(p.x);
  return out;
}

// Cards stand 35 apart. At top, bottom and main the row ignores the anchor's x and starts n / 2
// steps (integer division) left of zero: 3 cards start at -35, 4 at -70. At the right the last
// card keeps the anchor's x, so 4 cards start at 300 - 3 * 35 = 195; at the left the first one
// does.
TEST(PhomTableLayoutTest, MeldsGrowAwayFromTheSeatOrCentreAtTopAndBottom) {
  struct Case {
    location lc;
    int n;
    V anchor;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {location::top, 3, {400, 90}, {-35, 0, 35}},
      {location::bottom, 4, {400, -20}, {-70, -35, 0, 35}},
      {location::main, 3, {0, -20}, {-35, 0, 35}},
      {location::right, 3, {300, 65}, {230, 265, 300}},
      {location::right, 4, {300, 65}, {195, 230, 265, 300}},  // a lay-off: x - 105, leftmost
      {location::left, 3, {-300, 75}, {-300, -265, -230}},
      {location::left, 5, {-300, 75}, {-300, -265, -230, -195, -160}},
      {location::top, 0, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    const auto places = PhomTableLayout::MeldPlaces(c.lc, c.n, c.anchor);
    EXPECT_EQ(Xs(places), c.xs) << static_cast<int>(c.lc) << " " << c.n;
    for (const V& p : places) EXPECT_EQ(p.y, c.anchor.y);
  }
}

// A meld's index lowers its y by 50 and leaves x alone. A pile starts at its anchor and steps 35
// right, with no centring.
TEST(PhomTableLayoutTest, FurtherMeldsLieFiftyBelowAndPilesRunRightwards) {
  const V first{10, 100};
  EXPECT_EQ(PhomTableLayout::MeldAnchor(first, 0), first);
  EXPECT_EQ(PhomTableLayout::MeldAnchor(first, 1), (V{10, 50}));
  EXPECT_EQ(PhomTableLayout::MeldAnchor(first, 2), (V{10, 0}));
  EXPECT_EQ(Xs(PhomTableLayout::PilePlaces(3, {-50, 7})), (std::vector<float>{-50, -15, 20}));
  EXPECT_TRUE(PhomTableLayout::PilePlaces(0, {}).empty());
}

// Side seats step down 45 from a start 45 above the point: 30 + 45 = 75, then 30, then -15. The
// top seat keeps y and steps 35 right: 500 + 2 * 35 = 570.
TEST(PhomTableLayoutTest, TakenCardsStackDownBesideSideSeatsAndRightwardsAtTop) {
  const V point{500, 30};
  EXPECT_EQ(PhomTableLayout::TakenPlace(location::right, 0, point), (V{500, 75}));
  EXPECT_EQ(PhomTableLayout::TakenPlace(location::right, 1, point), (V{500, 30}));
  EXPECT_EQ(PhomTableLayout::TakenPlace(location::left, 2, point), (V{500, -15}));
  EXPECT_EQ(PhomTableLayout::TakenPlace(location::top, 0, point), point);
  EXPECT_EQ(PhomTableLayout::TakenPlace(location::top, 2, point), (V{570, 30}));
}

// The side anchors move 190 towards the centre and up by 45 (right) or 55 (left). The top one
// drops 130 and loses its x. A seat without a place gives zero.
TEST(PhomTableLayoutTest, RevealAnchorsFollowTheSeatAnchors) {
  EXPECT_EQ(PhomTableLayout::RevealPosition(location::top, {40, 200}), (V{0, 70}));
  EXPECT_EQ(PhomTableLayout::RevealPosition(location::right, {500, 20}), (V{310, 65}));
  EXPECT_EQ(PhomTableLayout::RevealPosition(location::left, {-500, 20}), (V{-310, 75}));
  EXPECT_EQ(PhomTableLayout::RevealPosition(location::main, {-400, -220}), (V{0, -15}));
  EXPECT_EQ(PhomTableLayout::RevealPosition(location::none, {5, 5}), (V{0, 0}));
}

// Three cards at the right start at 100 - 2 * 35 = 30, while the top row starts at its point.
TEST(PhomTableLayoutTest, TheRightSeatsCardsLeftEndAtItsPointAndReadLeftToRight) {
  EXPECT_EQ(Xs(PhomTableLayout::RemainingPlaces(location::right, 3, {100, 0})), (std::vector<float>{30, 65, 100}));
  EXPECT_EQ(Xs(PhomTableLayout::RemainingPlaces(location::top, 2, {100, 0})), (std::vector<float>{100, 135}));
}

}  // namespace
}  // namespace Orvane::Testing
