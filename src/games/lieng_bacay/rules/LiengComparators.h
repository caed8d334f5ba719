#pragma once

#include "games/lieng_bacay/rules/LiengCards.h"

namespace Orvane::Lieng::Utils {

// DEUCE 2 ... KING 13, ACE 14; the difference of the values.
struct LiengRankComparator {
  static constexpr int Value(Rank rank) {
    return rank == Rank::UNDEFINED ? 0 : static_cast<int>(rank) + 1;
  }
  static int Compare(Rank x, Rank y) { return Value(x) - Value(y); }
};

// SPADES 1, CLUBS 2, HEARTS 3, DIAMONDS 4: hearts rank below diamonds here.
struct LiengSuitComparator {
  static constexpr int Value(const Suit* suit) {
    return suit == &Suit::SPADES ? 1 : suit == &Suit::CLUBS ? 2 : suit == &Suit::HEARTS ? 3 : 4;
  }
  static int Compare(const Suit* x, const Suit* y) { return Value(x) - Value(y); }
};

// Rank first, then suit.
struct LiengCardSuitComparator {
  static int Compare(const Card* x, const Card* y) {
    const int rank = LiengRankComparator::Compare(x->rank, y->rank);
    return rank != 0 ? rank : LiengSuitComparator::Compare(x->suit, y->suit);
  }
};

// Suit first, then rank.
struct LiengSuitCardComparator {
  static int Compare(const Card* x, const Card* y) {
    const int suit = LiengSuitComparator::Compare(x->suit, y->suit);
    return suit != 0 ? suit : LiengRankComparator::Compare(x->rank, y->rank);
  }
};

// Positive when x is the stronger hand, 0 when equal, negative when weaker.
class LiengCardsComparator {
 public:
  static int Compare(const LiengCards& x, const LiengCards& y);
  // Sap 4, Lieng 3, Anh 2, Diem 1.
  static int Weight(LiengType type);
};

// The first card of the hand in descending suit-then-rank order.
const Card* TopCardBySuit(std::span<const Card* const> cards);

}  // namespace Orvane::Lieng::Utils
