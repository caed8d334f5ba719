// The row classifier against the plain one written as the rules read, on
// every three-card row, 200,000 random five-card rows and the rows that
// reach the rarest branches.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "games/maubinh/rules/MBPlainTypeResolver.h"
#include "games/maubinh/rules/MBTypeResolver.h"

namespace Orvane::MB::Utils {
namespace {

void ExpectSame(std::span<const Card* const> row) {
  const MBTypeInfo fast = MBTypeResolver().resolveType(row);
  const MBTypeInfo plain = MBPlainTypeResolver().resolveType(row);
  std::string text;
  for (const Card* card : row) text += card->ToString() + " ";
  ASSERT_EQ(fast.type, plain.type) << text;
  ASSERT_TRUE(fast.ranks == plain.ranks) << text;
  ASSERT_TRUE(fast.cards == plain.cards) << text;
}

TEST(MBTypeResolverCrossCheckTest, EveryThreeCardRow) {
  const auto& deck = Card::cards;
  for (std::size_t a = 0; a < deck.size(); ++a) {
    for (std::size_t b = a + 1; b < deck.size(); ++b) {
      for (std::size_t c = b + 1; c < deck.size(); ++c) {
        const std::array<const Card*, 3> row{deck[a], deck[c], deck[b]};
        ExpectSame(row);
      }
    }
  }
}

TEST(MBTypeResolverCrossCheckTest, RandomFiveCardRows) {
  std::mt19937 random(2026);
  CardList deck(Card::cards.begin(), Card::cards.end());
  for (int i = 0; i < 200000; ++i) {
    // A partial shuffle: the first five cards are a uniform random row.
    for (std::size_t k = 0; k < 5; ++k) {
      std::uniform_int_distribution<std::size_t> pick(k, deck.size() - 1);
      std::swap(deck[k], deck[pick(random)]);
    }
    ExpectSame(std::span<const Card* const>(deck).first(5));
  }
}

TEST(MBTypeResolverCrossCheckTest, RareRows) {
  using Core::Model::RANK_VALUE_COUNT;
  std::vector<std::vector<const Card*>> rows;
  const auto card = [](int rank, int suit) { return Card::cards[static_cast<std::size_t>(suit * 13 + rank % 13)]; };
  // Every run of five (deck positions: ACE 0, DEUCE 1 ... KING 12; 13 is the
  // ace again), one suit and mixed, in two orders.
  for (int low = 0; low <= 9; ++low) {
    for (int mixed = 0; mixed < 2; ++mixed) {
      std::vector<const Card*> row;
      for (int k = 0; k < 5; ++k) row.push_back(card(low + k, mixed != 0 ? k % 4 : 2));
      rows.push_back(row);
      std::reverse(row.begin(), row.end());
      rows.push_back(row);
    }
  }
  // Four of a kind with every kicker, the kicker in every place.
  for (int rank = 0; rank < 13; ++rank) {
    for (int kicker = 0; kicker < 13; ++kicker) {
      if (kicker == rank) continue;
      for (int place = 0; place < 5; ++place) {
        std::vector<const Card*> row;
        for (int s = 0; s < 4; ++s) row.push_back(card(rank, s));
        row.insert(row.begin() + place, card(kicker, 1));
        rows.push_back(row);
      }
    }
  }
  // Rows no deal gives: one card twice, a flush with a pair, five of a rank's
  // cards, and rows of other lengths.
  rows.push_back({card(4, 0), card(4, 0), card(7, 0), card(9, 0), card(11, 0)});
  rows.push_back({card(4, 0), card(4, 0), card(4, 0), card(4, 0), card(4, 0)});
  rows.push_back({card(4, 1), card(4, 1), card(4, 1), card(9, 1), card(9, 1)});
  rows.push_back({card(0, 0), card(0, 1)});
  rows.push_back({card(3, 0), card(5, 2), card(5, 1), card(3, 3)});
  rows.push_back({card(1, 0), card(2, 0), card(3, 0), card(4, 0), card(5, 0), card(6, 0)});
  rows.push_back({});
  for (const auto& row : rows) ExpectSame(row);
  static_assert(RANK_VALUE_COUNT == 14);
}

}  // namespace
}  // namespace Orvane::MB::Utils
