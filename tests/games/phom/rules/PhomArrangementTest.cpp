#include "games/phom/rules/PhomArrangement.h"

#include <gtest/gtest.h>

#include "games/phom/rules/PhomTestSupport.h"

namespace Orvane::Phom::Utils {
namespace {

using Testing::Cards;
using Texts_t = std::vector<std::string>;

TEST(PhomArrangementTest, Mark) {
  EXPECT_EQ(PhomArrangement::GetMark(Cards("")), 0);
  EXPECT_EQ(PhomArrangement::GetMark(Cards("A♠ 2♥ K♦")), 16);
  EXPECT_EQ(PhomArrangement::GetMark(Cards("10♠ J♥ Q♦ K♣")), 46);
}

struct OrderCase {
  const char* hand;
  Texts_t lists;
  const char* left;  // what the given list holds afterwards
};

TEST(PhomArrangementTest, OrderCards) {
  const OrderCase cases[] = {
      // The set has more points than the run 5-6-7; the near pair leads the rest.
      {"5♠ 6♠ 7♠ 7♥ 7♦ 2♣", {"7♠ 7♥ 7♦", "5♠ 6♠ 2♣"}, "2♣ 5♠ 6♠"},
      {"K♥ 9♣ 5♦ 3♦", {"3♦ 5♦ 9♣ K♥"}, "3♦ 5♦ 9♣ K♥"},
      {"", {}, ""},
      {"3♠ 4♠ 5♠ 9♥ 9♦ 9♣", {"3♠ 4♠ 5♠", "9♥ 9♦ 9♣"}, ""},
      {"3♠ 4♠ 5♠ 9♥ 9♦ 9♣ Q♦", {"3♠ 4♠ 5♠", "9♥ 9♦ 9♣", "Q♦"}, "Q♦"},
      // A card named twice counts once in the search and leaves with its meld.
      {"7♠ 7♥ 7♦ 7♠ 4♣", {"7♠ 7♥ 7♦", "4♣"}, "4♣"},
  };
  for (const auto& c : cases) {
    CardList hand = Cards(c.hand);
    EXPECT_EQ(Texts(PhomArrangement::OrderCards(hand)), c.lists) << c.hand;
    EXPECT_EQ(Text(hand), c.left) << c.hand;
  }
}

struct TakenCase {
  const char* hand;
  const char* takens;
  Texts_t melds;
  const char* left;
};

TEST(PhomArrangementTest, TakenCards) {
  const TakenCase cases[] = {
      {"5♠ 6♠ 9♦", "7♠", {"5♠ 6♠ 7♠"}, "9♦"},
      {"5♠ 9♦", "6♠ 7♠", {}, "5♠ 9♦ 6♠ 7♠"},
      // The six-card run is split so that each part holds one taken card.
      {"3♠ 5♠ 6♠ 8♠", "4♠ 7♠", {"3♠ 4♠ 5♠", "6♠ 7♠ 8♠"}, ""},
      // A taken card that joins no meld: nothing, though the hand has a meld.
      {"3♠ 4♠ 5♠ 9♦", "K♥", {}, "3♠ 4♠ 5♠ 9♦ K♥"},
      // An earlier taken card that is already in the hand list.
      {"5♠ 6♠ 7♠ 9♦ 9♣", "7♠ 9♥", {"5♠ 6♠ 7♠", "9♦ 9♣ 9♥"}, ""},
      // Every taken card needs its own meld: three taken cards, three melds.
      {"A♥ 2♥ 5♣ 5♦ J♠ Q♠ 9♦", "3♥ 5♠ K♠", {"A♥ 2♥ 3♥", "J♠ Q♠ K♠", "5♣ 5♦ 5♠"}, "9♦"},
  };
  for (const auto& c : cases) {
    CardList hand = Cards(c.hand);
    EXPECT_EQ(Texts(PhomArrangement::TakenCards(hand, Cards(c.takens))), c.melds) << c.hand << " + " << c.takens;
    EXPECT_EQ(Text(hand), c.left) << c.hand << " + " << c.takens;
  }
}

TEST(PhomArrangementTest, CanTakeTheDiscard) {
  EXPECT_TRUE(PhomArrangement::CanTake(Cards("5♠ 6♠ 9♦"), Cards("7♠")));
  EXPECT_FALSE(PhomArrangement::CanTake(Cards("5♠ 9♦"), Cards("6♠ 7♠")));
  // The earlier taken card 9♥ must still lie in a meld with the new discard.
  EXPECT_TRUE(PhomArrangement::CanTake(Cards("9♥ 9♦ 9♣ 4♠ 5♠"), Cards("9♥ 6♠")));
  EXPECT_FALSE(PhomArrangement::CanTake(Cards("9♥ 9♦ 4♠ 5♠"), Cards("9♥ 6♠")));
}

TEST(PhomArrangementTest, OversizedHandIsNotArranged) {
  // Seventeen distinct cards cannot be a Phom hand: no melds, only the display order.
  CardList hand = Cards("A♠ 2♠ 3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♥ 2♥ 3♥ 4♥");
  const auto lists = PhomArrangement::OrderCards(hand);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 17u);
  CardList again = Cards("A♠ 2♠ 3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♥ 2♥ 3♥");
  EXPECT_TRUE(PhomArrangement::TakenCards(again, Cards("4♥")).empty());
}

}  // namespace
}  // namespace Orvane::Phom::Utils
