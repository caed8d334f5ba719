#pragma once

// The Tien Len order of cards: ranks 3 (lowest) up to the ace, then the 2
// apart from every other rank; on equal rank spades < clubs < diamonds < hearts.
//
// Every comparer answers an int of which callers use only the sign (below 0:
// the first is lower), and doubles as a "less than" predicate for std::sort.

#include <span>

#include "domain/cards/Card.h"
#include "domain/cards/StaticMap.h"

namespace Orvane::Utils {

class TLCardRankTranslator {
 public:
  using Card = Core::Model::Card;
  using Rank = Core::Model::Rank;

  static constexpr int MIN_RANK = 3;
  // The 2 takes 20, not 15: the gap after the ace (14) keeps every test of
  // consecutive orders from joining a 2 to the card below it.
  static constexpr int MAX_RANK = 20;
  static const Core::Model::StaticMap<Rank, int, 13> RANK_ORDER;

  // RANK_ORDER of the card's rank. A null card has no order (std::out_of_range).
  int getRankOrder(const Card* card) const;
  bool isMaxRank(const Card* card) const { return getRankOrder(card) == MAX_RANK; }
  bool isMinRank(const Card* card) const { return getRankOrder(card) == MIN_RANK; }

  // The order of a rank without the checks, for the inner loops of the rules
  // engine (0 for UNDEFINED).
  static constexpr int OrderOf(Rank rank) noexcept {
    return kOrders[static_cast<std::size_t>(Core::Model::ToInt(rank))];
  }
  static int OrderOf(const Card* card) noexcept { return OrderOf(card->rank); }

 private:
  // Indexed by rank value: UNDEFINED, DEUCE, THREE ... KING, ACE.
  static constexpr int kOrders[Core::Model::RANK_VALUE_COUNT] = {0, 20, 3,  4,  5,  6,  7,
                                                                 8, 9,  10, 11, 12, 13, 14};
};

class TLSuitComparator {
 public:
  using Suit = Core::Model::Suit;

  static const Core::Model::StaticMap<const Suit*, int, 4> SUITS_INT_MAP;

  int Compare(const Suit* suit1, const Suit* suit2) const {
    return SUITS_INT_MAP[suit1] - SUITS_INT_MAP[suit2];
  }
  bool operator()(const Suit* suit1, const Suit* suit2) const { return Compare(suit1, suit2) < 0; }

  // SUITS_INT_MAP without the checks (SPADES 1 ... HEARTS 4).
  static int ValueOf(const Suit* suit) noexcept { return kValues[static_cast<std::size_t>(suit->index())]; }

 private:
  // By deck index: SPADES, CLUBS, DIAMONDS, HEARTS.
  static constexpr int kValues[4] = {1, 2, 3, 4};
};

class TLCardRankComparator {
 public:
  using Card = Core::Model::Card;

  static constexpr TLCardRankTranslator CARD_RANK_TRANSLATOR{};

  // Order of card1 minus order of card2; suits are ignored.
  int Compare(const Card* card1, const Card* card2) const {
    return CARD_RANK_TRANSLATOR.getRankOrder(card1) - CARD_RANK_TRANSLATOR.getRankOrder(card2);
  }
  bool operator()(const Card* card1, const Card* card2) const { return Compare(card1, card2) < 0; }
};

class TLCardComparator {
 public:
  using Card = Core::Model::Card;

  static constexpr TLCardRankComparator CARD_RANK_COMPARATOR{};
  static constexpr TLSuitComparator SUIT_COMPARATOR{};

  // The rank comparison, or on equal rank the suit comparison. Two different
  // cards never compare equal.
  int Compare(const Card* card1, const Card* card2) const {
    const int byRank = CARD_RANK_COMPARATOR.Compare(card1, card2);
    return byRank != 0 ? byRank : SUIT_COMPARATOR.Compare(card1->getSuit(), card2->getSuit());
  }
  bool operator()(const Card* card1, const Card* card2) const { return Compare(card1, card2) < 0; }

  // The same comparison without the checks, for inner loops over validated cards.
  static int CompareFast(const Card* card1, const Card* card2) noexcept {
    const int byRank = TLCardRankTranslator::OrderOf(card1) - TLCardRankTranslator::OrderOf(card2);
    return byRank != 0 ? byRank
                       : TLSuitComparator::ValueOf(card1->suit) - TLSuitComparator::ValueOf(card2->suit);
  }
};

// The shared comparer with which received card lists are sorted (Tien Len,
// Sam and Phom alike): 3♠, 3♣, 3♦, 3♥, 4♠ ... A♥, 2♠ ... 2♥.
struct ClientTLUtil {
  static constexpr TLCardComparator CARD_COMPARATOR{};
};

}  // namespace Orvane::Utils

namespace Orvane::TLDL::Utils {

// TLCardComparator reversed: the highest card first.
class TLCardComparatorRev {
 public:
  using Card = Core::Model::Card;

  static constexpr Orvane::Utils::TLCardComparator CARD_COMPARATOR{};

  int Compare(const Card* o1, const Card* o2) const { return CARD_COMPARATOR.Compare(o2, o1); }
  bool operator()(const Card* o1, const Card* o2) const { return Compare(o1, o2) < 0; }
};

struct TLUtils {
  using Card = Core::Model::Card;
  using Rank = Core::Model::Rank;
  using Suit = Core::Model::Suit;

  static constexpr Orvane::Utils::TLCardComparator CARD_COMPARATOR{};
  // How many ranks stand above the rank, and how many suits above the suit.
  static const Core::Model::StaticMap<Rank, int, 13> higherRank;
  static const Core::Model::StaticMap<const Suit*, int, 4> higherSuit;

  // The greatest card of the list in Tien Len order (the list is not changed);
  // null for an empty list. Null entries are passed over.
  static const Card* getHighestCard(std::span<const Card* const> cards);
};

}  // namespace Orvane::TLDL::Utils
