/*
 * Checks the rules that judge a Mau Binh hand, from single rows up to the whole arrangement. Card
 * text is resolved into a type plus an ordered rank list, two such results are compared, and those
 * comparisons decide whether an arrangement is fouled. The hand helpers sit on top: they cut
 * thirteen cards into rows and refuse anything else. Sprite name lookups are checked at the edges
 * of their index ranges.
 */
#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "domain/cards/RankSet.h"
#include "games/maubinh/rules/MBComparators.h"
#include "games/maubinh/rules/MBSpriteNames.h"
#include "games/maubinh/rules/MBTypeResolver.h"
#include "games/maubinh/rules/MBUtil.h"

namespace Orvane::MB::Utils {
namespace {

using Testing::Cards;

MBTypeInfo Resolve(const char* row) { return MBTypeResolver().resolveType(Cards(row)); }

// Joins the ranks with single spaces so that a whole list can be compared as one string; an empty
// list gives an empty string.
std::string RankText(const MBList<Rank>& ranks) {
  std::string text;
  for (const Rank rank : ranks) {
    if (!text.empty()) text += " ";
    text += Core::Model::RankSet::RANK_STRING[rank];
  }
  return text;
}

// The ranks are the expected list in the order that matters for comparing, not in the order of the
// cards in the row.
struct RowCase {
  const char* row;
  MBType type;
  const char* ranks;
};

// Grouped ranks come first and single cards follow from high to low: 5 5 J J A gives J 5 A, and 8
// 2 8 K 8 gives 8 K 2. In an ace-low straight the ace moves to the end, so the 5 leads.
TEST(MBRowRulesTest, ClassifiesRows) {
  const RowCase cases[] = {
      {"A♠ 2♥ 3♦ 4♣ 5♠", MBType::STRAIGHT, "5 4 3 2 A"},
      {"4♦ 6♠ 2♠ 5♣ 3♥", MBType::STRAIGHT, "6 5 4 3 2"},
      {"K♣ 10♠ A♠ Q♦ J♥", MBType::STRAIGHT, "A K Q J 10"},
      {"K♠ A♥ 2♦ 3♣ 4♠", MBType::HIGH_CARD, "A K 4 3 2"},  // no wrap past the ace
      {"9♥ K♥ J♥ 10♥ Q♥", MBType::STRAIGHT_FLUSH, "K Q J 10 9"},
      {"A♦ 2♦ 3♦ 4♦ 5♦", MBType::STRAIGHT_FLUSH, "5 4 3 2 A"},
      {"7♠ 7♥ K♠ 7♦ 7♣", MBType::FOUR_OF_A_KIND, "7 K"},
      {"A♥ 9♥ 7♥ 4♥ 2♥", MBType::FLUSH, "A 9 7 4 2"},
      {"J♠ 5♥ J♦ 5♣ J♥", MBType::FULL_HOUSE, "J 5"},
      {"5♠ 5♥ J♦ J♣ A♠", MBType::TWO_PAIR, "J 5 A"},
      {"8♠ 2♠ 8♥ K♣ 8♦", MBType::THREE_OF_A_KIND, "8 K 2"},
      {"Q♠ 9♠ 9♥ A♦ K♣", MBType::ONE_PAIR, "9 A K Q"},
      {"9♠ A♠ K♥ Q♦ J♣", MBType::HIGH_CARD, "A K Q J 9"},
      // Front rows are never straights or flushes.
      {"Q♠ K♠ A♠", MBType::HIGH_CARD, "A K Q"},
      {"A♦ 2♦ 3♦", MBType::HIGH_CARD, "A 3 2"},
      {"7♠ 7♥ 7♦", MBType::THREE_OF_A_KIND, "7"},
      {"A♥ 9♦ 9♣", MBType::ONE_PAIR, "9 A"},
      {"2♠ 9♦ 5♥", MBType::HIGH_CARD, "9 5 2"},
      {"", MBType::HIGH_CARD, ""},
  };
  for (const auto& c : cases) {
    const MBTypeInfo info = Resolve(c.row);
    EXPECT_EQ(info.type, c.type) << c.row;
    EXPECT_EQ(RankText(info.ranks), c.ranks) << c.row;
  }
}

TEST(MBRowRulesTest, FourOfAKindKeepsOnlyTheKicker) {
  const MBTypeInfo four = Resolve("7♠ 7♥ K♠ 7♦ 7♣");
  ASSERT_EQ(four.cards.size(), 1u);
  // The check compares addresses, so a parsed card must be the shared card object itself and not a
  // copy.
  EXPECT_EQ(four.cards[0], &Card::SPADES_K);
  EXPECT_EQ(Resolve("J♠ 5♥ J♦ 5♣ J♥").cards.size(), 5u);
}

struct CompareCase {
  const char* stronger;
  const char* weaker;
};

// The type decides first, then the ranks in list order. Two pairs J 5 3 against J 5 2 agree twice
// and are settled by the third rank.
TEST(MBRowRulesTest, ComparesRows) {
  const CompareCase cases[] = {
      {"2♠ 3♥ 4♦ 5♣ 6♠", "A♠ 2♥ 3♦ 4♣ 5♠"},   // the ace-low straight is the lowest
      {"10♠ J♥ Q♦ K♣ A♠", "9♠ 10♥ J♦ Q♣ K♠"},  // and ace-high the highest
      {"A♥ 9♥ 7♥ 4♥ 2♥", "K♣ Q♣ J♣ 9♣ 7♣"},    // the ace counts 20 in a flush
      {"2♠ 2♥ 3♦ 4♣ 5♠", "A♠ K♥ Q♦ J♣ 9♠"},    // any pair beats any high card
      {"J♠ J♥ 5♦ 5♣ 3♠", "J♦ J♣ 5♠ 5♥ 2♠"},    // the kicker of two pairs
      {"7♠ 7♥ 7♦ 7♣ 2♠", "K♠ K♥ K♦ Q♣ Q♠"},    // four beats a full house
      {"3♠ 3♥ 3♦", "A♠ A♥ K♦"},
  };
  // Every pair is compared both ways round, so the sign must flip when the arguments are swapped.
  for (const auto& c : cases) {
    EXPECT_GT(MBTypeInfoComparator::Compare(Resolve(c.stronger), Resolve(c.weaker)), 0) << c.stronger;
    EXPECT_LT(MBTypeInfoComparator::Compare(Resolve(c.weaker), Resolve(c.stronger)), 0) << c.weaker;
  }
  // Suits never break a tie; a five-card row meets a three-card row over three ranks.
  EXPECT_EQ(MBTypeInfoComparator::Compare(Resolve("A♠ K♥ Q♦ J♣ 9♠"), Resolve("A♥ K♠ Q♣")), 0);
  // The rank lists are 9 A K Q and 9 A. They agree as far as the shorter one goes, so the extra K
  // and Q do not make the longer row stronger.
  EXPECT_EQ(MBTypeInfoComparator::Compare(Resolve("9♠ 9♥ A♦ K♣ Q♠"), Resolve("9♦ 9♣ A♥")), 0);
  EXPECT_EQ(MBTypeInfoComparator::Compare(Resolve("5♠ 6♠ 7♠ 8♠ 9♠"), Resolve("5♥ 6♥ 7♥ 8♥ 9♥")), 0);
  // Neighbouring ranks give exactly 1 or -1, with the ace directly above the king.
  EXPECT_EQ(MBRankComparator::Compare(Rank::ACE, Rank::KING), 1);
  EXPECT_EQ(MBRankComparator::Compare(Rank::DEUCE, Rank::THREE), -1);
}

struct FoulCase {
  const char* back;
  const char* middle;
  const char* front;
  bool fouled;
};

// An arrangement is fouled when the back is weaker than the middle or the middle is weaker than
// the front. Equal neighbours are allowed.
TEST(MBRowRulesTest, FouledArrangements) {
  const FoulCase cases[] = {
      {"2♠ 2♥ 9♦ J♣ K♠", "5♠ 5♥ 8♦ 8♣ 3♠", "A♠ 4♥ 6♦", true},   // back one pair, middle two pair
      {"5♠ 5♥ 8♦ 8♣ 3♠", "5♦ 5♣ 8♠ 8♥ 3♥", "A♠ 4♥ 6♦", false},  // back and middle equal
      {"5♠ 5♥ 8♦ 8♣ 3♠", "A♠ K♥ Q♦ J♣ 9♠", "2♦ 2♣ 4♠", true},   // middle weaker than front
      {"9♠ 9♥ 9♦ 4♣ 2♠", "9♣ A♥ K♦ Q♣ 8♠", "A♦ K♣ Q♥", false},  // middle equals front on three ranks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MBBinhLungChecker::IsBingLung(Resolve(c.back), Resolve(c.middle), Resolve(c.front)), c.fouled)
        << c.back << " / " << c.middle << " / " << c.front;
  }
  // The back row is never compared with the front directly.
  EXPECT_FALSE(MBBinhLungChecker::IsBingLung(Resolve("A♠ K♥ Q♦ J♣ 9♠"), Resolve("A♥ K♠ Q♣ J♦ 9♣"),
                                              Resolve("A♦ K♣ Q♥")));
}

// The rows are cut by position, without sorting: cards 1 to 5 are the back, 6 to 10 the middle and
// 11 to 13 the front. Moving a card in the list therefore changes the result. Here the back has
// one pair and the middle two, so the hand is fouled.
TEST(MBRowRulesTest, RowsOfAHand) {
  const auto hand = Cards("2♠ 2♥ 9♦ J♣ K♠ 5♠ 5♥ 8♦ 8♣ 3♠ A♠ 4♥ 6♦");
  EXPECT_EQ(MBUtil::GetChi1(hand), Cards("2♠ 2♥ 9♦ J♣ K♠"));
  EXPECT_EQ(MBUtil::GetChi2(hand), Cards("5♠ 5♥ 8♦ 8♣ 3♠"));
  EXPECT_EQ(MBUtil::GetChi3(hand), Cards("A♠ 4♥ 6♦"));
  const auto rows = MBUtil::ResolveRows(hand);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ((*rows)[0].type, MBType::ONE_PAIR);
  EXPECT_EQ((*rows)[1].type, MBType::TWO_PAIR);
  EXPECT_EQ((*rows)[2].type, MBType::HIGH_CARD);
  EXPECT_EQ(MBUtil::IsBinhLung(hand), true);
}

// A hand is exactly thirteen different cards. For anything else the row getters return empty lists
// and the judging calls return no value.
TEST(MBRowRulesTest, RefusesWhatIsNotAHand) {
  const char* const notHands[] = {
      "2♠ 2♥ 9♦ J♣ K♠ 5♠ 5♥ 8♦ 8♣ 3♠ A♠ 4♥",         // twelve cards
      "2♠ 2♥ 9♦ J♣ K♠ 5♠ 5♥ 8♦ 8♣ 3♠ A♠ 4♥ 6♦ 7♦",   // fourteen
      "2♠ 2♥ 9♦ J♣ K♠ 5♠ 5♥ 8♦ 8♣ 3♠ A♠ 4♥ 2♠",      // a card twice
      "",
  };
  for (const char* text : notHands) {
    const auto cards = Cards(text);
    EXPECT_FALSE(MBUtil::IsHand(cards)) << text;
    EXPECT_TRUE(MBUtil::GetChi1(cards).empty()) << text;
    EXPECT_TRUE(MBUtil::GetChi3(cards).empty()) << text;
    EXPECT_FALSE(MBUtil::ResolveRows(cards).has_value()) << text;
    // No value means the cards could not be judged, which callers must keep apart from false, the
    // answer for a valid hand that is not fouled.
    EXPECT_FALSE(MBUtil::IsBinhLung(cards).has_value()) << text;
  }
}

// Indexes outside a table give an empty name instead of failing, on both sides of the range: 0 and
// 9 for ranks, -1 for the special hands.
TEST(MBRowRulesTest, SpriteNames) {
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteRank(1), "thang");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteRank(8), "thang_ca_lang");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteRank(9), "");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteRank(0), "");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteChiMB(0), "");
  // The enum's integer value is the lookup index, so renumbering MBType would also change which
  // sprite is shown.
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteChiMB(static_cast<int>(MBType::HIGH_CARD)), "mau_thau");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteChiMB(static_cast<int>(MBType::STRAIGHT_FLUSH)), "thung_pha_sanh");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteChiMB(13), "sochiat");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteChiMB(14), "");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(1), "binh_lung");
  // Indexes 5 and 6 share one sprite, so the name cannot be mapped back to a single index.
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(5), "12_cay_dong_mau");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(6), "12_cay_dong_mau");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(10), "3_cai_sanh");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(11), "mau_binh");
  EXPECT_EQ(MBSpriteNames::ConvertNameSpriteToiTrangMB(-1), "");
}

}  // namespace
}  // namespace Orvane::MB::Utils
