#pragma once

#include <span>

#include "domain/cards/Card.h"

// How Phom counts and orders cards: the ace is low (1) and the king high (13),
// with no wrap; a card's rank order is also its points.
namespace Orvane::Phom::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::Suit;

class PhomCardRankTranslator {
 public:
  // ACE 1, DEUCE 2 ... TEN 10, JACK 11, QUEEN 12, KING 13; 0 for UNDEFINED.
  static constexpr int getRankOrder(Rank rank) {
    return rank == Rank::ACE ? 1 : rank == Rank::UNDEFINED ? 0 : static_cast<int>(rank) + 1;
  }
  static constexpr int getRankOrder(const Card* card) { return getRankOrder(card->rank); }
  // The Phom points of the cards: the sum of their rank orders.
  static int getRank(std::span<const Card* const> cards);
};

// Rank order of x minus that of y.
struct PhomCardRankComparator {
  static int Compare(const Card* x, const Card* y) {
    return PhomCardRankTranslator::getRankOrder(x) - PhomCardRankTranslator::getRankOrder(y);
  }
};

// The meld finder's comparator: the same difference of rank orders.
struct PhomComparator {
  static int Compare(const Card* card1, const Card* card2) { return PhomCardRankComparator::Compare(card1, card2); }
};

// SPADES 1, CLUBS 2, DIAMONDS 3, HEARTS 4.
struct PhomCardSuitComparator {
  static constexpr int SuitOrder(const Suit* suit) {
    return suit == &Suit::SPADES ? 1 : suit == &Suit::CLUBS ? 2 : suit == &Suit::DIAMONDS ? 3 : 4;
  }
  static int Compare(const Card* x, const Card* y) { return SuitOrder(x->suit) - SuitOrder(y->suit); }
};

class PhomCardComparator {
 public:
  // The card model's rank numbers (ace highest). No Phom ordering uses it.
  static int Compare(const Card* x, const Card* y) { return static_cast<int>(x->rank) - static_cast<int>(y->rank); }

  // Display order of cards that stand in no meld: pairs of one rank with the
  // near cards of their members (same suit, rank orders one or two apart)
  // beside them, then the other near cards, then the rest by rank order.
  // Re-sorts `cards` by rank order as a side effect (stable); a one-card list
  // is returned as it is.
  static CardList Sort(CardList& cards);

  // Same suit and rank orders one or two apart.
  static bool IsNear(const Card* a, const Card* b);
};

// Sorts the cards by Phom rank order, keeping the order of equal ranks.
void SortByRankOrder(std::span<const Card*> cards);

}  // namespace Orvane::Phom::Utils
