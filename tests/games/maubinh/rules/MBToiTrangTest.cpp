#include "games/maubinh/rules/MBToiTrangResolver.h"

#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"

namespace Orvane::MB::Utils {
namespace {

using Testing::Cards;
using T = MBToiTrangType;

struct ToiTrangCase {
  const char* name;
  const char* hand;  // back row, middle row, front row
  MBToiTrangType type;
  friend void PrintTo(const ToiTrangCase& c, std::ostream* os) { *os << c.name; }
};

class MBToiTrangTest : public testing::TestWithParam<ToiTrangCase> {};

TEST_P(MBToiTrangTest, ResolvesTheHand) {
  const auto type = MBToiTrangResolver::ResolveToiTrangType(Cards(GetParam().hand));
  ASSERT_TRUE(type.has_value());
  EXPECT_EQ(*type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MBToiTrangTest,
    testing::Values(
        ToiTrangCase{"RongCuon", "K♥ Q♥ J♥ 10♥ 9♥ 8♥ 7♥ 6♥ 5♥ 4♥ 3♥ 2♥ A♥", T::RONG_CUON},
        ToiTrangCase{"SanhRong", "A♠ 2♥ 3♦ 4♣ 5♠ 6♥ 7♦ 8♣ 9♠ 10♥ J♦ Q♣ K♠", T::SANH_RONG},
        // Every rank once wins before the colours are counted.
        ToiTrangCase{"SanhRongAllRed", "A♥ 2♦ 3♥ 4♦ 5♥ 6♦ 7♥ 8♦ 9♥ 10♦ J♥ Q♦ K♥", T::SANH_RONG},
        // Rows 9-K, 4-8 and A-3 hold every rank once: the whole hand is the dragon.
        ToiTrangCase{"ThreeStraightsOfEveryRank", "9♠ 10♥ J♦ Q♣ K♠ 4♥ 5♠ 6♦ 7♣ 8♥ A♦ 2♣ 3♠", T::SANH_RONG},
        // Thirteen red cards with six pairs: the colour comes first.
        ToiTrangCase{"DongHoaRedWithPairs", "A♥ A♦ 2♥ 2♦ 3♥ 3♦ 4♥ 4♦ 5♥ 5♦ 6♥ 6♦ 7♥", T::DONG_HOA},
        ToiTrangCase{"DongHoaBlack", "A♠ 2♠ 3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ A♣ 2♣ 3♣ 4♣", T::DONG_HOA},
        ToiTrangCase{"TwelveRed", "A♥ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ A♦ 2♦ 3♦ 4♦ 5♦ K♠", T::NHAT_DIEM_DEN},
        ToiTrangCase{"TwelveBlack", "A♠ 2♠ 3♠ 4♠ 5♠ 6♠ 7♠ A♣ 2♣ 3♣ 4♣ 5♣ K♥", T::NHAT_DIEM_HONG},
        ToiTrangCase{"ElevenRedIsNot", "A♥ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ A♦ 2♦ 3♦ 4♦ Q♣ K♠", T::UNCATEGORY},
        ToiTrangCase{"FivePairsAndThree", "2♠ 2♥ 3♦ 3♣ 4♠ 4♥ 5♦ 5♣ 6♠ 6♥ K♦ K♣ K♠", T::DOI_5_XAM_1},
        // A three, a four and three pairs: without the three, 2 + 3 pairs remain.
        ToiTrangCase{"ThreeFourAndPairs", "7♠ 7♥ 7♦ 9♠ 9♣ 9♥ 9♦ 2♠ 2♥ 4♣ 4♦ J♠ J♥", T::DOI_5_XAM_1},
        // Four aces count two pairs: six pairs and a single, no three.
        ToiTrangCase{"FourAcesAndFourPairs", "A♠ A♥ A♦ A♣ 3♠ 3♥ 5♦ 5♣ 8♠ 8♥ 10♦ 10♣ Q♠", T::LUC_PHE_BON},
        ToiTrangCase{"SixPairs", "2♠ 2♥ 4♦ 4♣ 6♠ 6♥ 8♦ 8♣ 10♠ 10♥ Q♦ Q♣ A♠", T::LUC_PHE_BON},
        // Two threes, three pairs and a single: five pairs, four without the first three.
        ToiTrangCase{"TwoThreesNearMiss", "5♠ 5♥ 5♦ 9♠ 9♥ 9♦ 2♣ 2♠ J♥ J♣ K♦ K♠ 3♥", T::UNCATEGORY},
        ToiTrangCase{"ThreeFlushes", "2♥ 4♥ 6♥ 8♥ 10♥ 3♠ 5♠ 7♠ 9♠ J♠ 2♦ 4♦ K♦", T::THUNG_3},
        ToiTrangCase{"TwoFlushesNearMiss", "2♥ 4♥ 6♥ 8♥ 10♥ 3♠ 5♠ 7♠ 9♠ J♠ 2♦ 4♦ K♣", T::UNCATEGORY},
        // A one-suit back row is judged on suits alone, though every row is a straight.
        ToiTrangCase{"StraightFlushBackNoFlushes", "5♥ 6♥ 7♥ 8♥ 9♥ 2♠ 3♥ 4♦ 5♣ 6♠ 9♠ 10♦ J♣", T::UNCATEGORY},
        // Three straight rows with a repeated rank.
        ToiTrangCase{"ThreeStraights", "9♠ 10♥ J♦ Q♣ K♠ 3♥ 4♠ 5♦ 6♣ 7♥ A♦ 2♣ 3♠", T::SANH_3},
        ToiTrangCase{"ThreeStraightsFrontQKA", "2♠ 3♥ 4♦ 5♣ 6♠ 8♥ 9♠ 10♦ J♣ Q♥ Q♦ K♣ A♠", T::SANH_3},
        ToiTrangCase{"TwoStraightsNearMiss", "9♠ 10♥ J♦ Q♣ K♠ 3♥ 4♠ 5♦ 6♣ 7♥ K♦ A♣ 2♠", T::UNCATEGORY},
        ToiTrangCase{"Plain", "2♠ 2♥ 9♦ J♣ K♠ 5♠ 5♥ 8♦ 8♣ 3♠ A♠ 4♥ 6♦", T::UNCATEGORY}),
    [](const testing::TestParamInfo<ToiTrangCase>& info) { return std::string(info.param.name); });

TEST(MBToiTrangRefusalTest, OnlyThirteenDistinctCardsAreJudged) {
  EXPECT_FALSE(MBToiTrangResolver::ResolveToiTrangType(Cards("K♥ Q♥ J♥ 10♥ 9♥ 8♥ 7♥ 6♥ 5♥ 4♥ 3♥ 2♥")).has_value());
  EXPECT_FALSE(MBToiTrangResolver::ResolveToiTrangType(Cards("")).has_value());
  EXPECT_FALSE(
      MBToiTrangResolver::ResolveToiTrangType(Cards("K♥ Q♥ J♥ 10♥ 9♥ 8♥ 7♥ 6♥ 5♥ 4♥ 3♥ 2♥ K♥")).has_value());
}

TEST(MBToiTrangRefusalTest, HelperRoutines) {
  EXPECT_TRUE(MBToiTrangResolver::IsStraight(Cards("A♠ 2♥ 3♦")));
  EXPECT_TRUE(MBToiTrangResolver::IsStraight(Cards("Q♠ K♥ A♦")));
  EXPECT_FALSE(MBToiTrangResolver::IsStraight(Cards("K♠ A♥ 2♦")));
  EXPECT_EQ(MBToiTrangResolver::CountSuitColor(Cards("A♥ 2♦ 3♠ 4♣ 5♥"), Suit::SuitColor::RED), 3);
  MBRankMap map(Cards("7♠ 7♥ 7♦ 9♠ 9♣ 9♥ 9♦ 2♠ 2♥"));
  EXPECT_EQ(map.CountDoi(), 1 + 2 + 1);
  EXPECT_EQ(map.HasXam(), Rank::SEVEN);
  map.Remove(Rank::SEVEN);
  EXPECT_EQ(map.CountDoi(), 3);
  EXPECT_EQ(map.HasXam(), Rank::UNDEFINED);
  map.Restore(Rank::SEVEN);
  EXPECT_EQ(map.HasXam(), Rank::SEVEN);
}

}  // namespace
}  // namespace Orvane::MB::Utils
