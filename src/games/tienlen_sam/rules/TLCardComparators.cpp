/*
 * Defines the rank and suit tables behind the Tien Len card order, a checked rank lookup and a
 * one-pass search for the greatest card of a list.
 */
#include "games/tienlen_sam/rules/TLCardComparators.h"

#include <stdexcept>

namespace Orvane::Utils {

using Core::Model::Rank;
using Core::Model::StaticMap;
using Core::Model::Suit;

// TLCardRankTranslator::kOrders repeats these numbers for the unchecked lookups, so a change here
// must be made there too.
constexpr StaticMap<Rank, int, 13> TLCardRankTranslator::RANK_ORDER{{{
    {Rank::THREE, 3},
    {Rank::FOUR, 4},
    {Rank::FIVE, 5},
    {Rank::SIX, 6},
    {Rank::SEVEN, 7},
    {Rank::EIGHT, 8},
    {Rank::NINE, 9},
    {Rank::TEN, 10},
    {Rank::JACK, 11},
    {Rank::QUEEN, 12},
    {Rank::KING, 13},
    {Rank::ACE, 14},
    {Rank::DEUCE, 20},
}}};

// Keyed by the address of each Suit object, so a lookup needs those very objects, not copies of
// them.
constexpr StaticMap<const Suit*, int, 4> TLSuitComparator::SUITS_INT_MAP{{{
    {&Suit::SPADES, 1},
    {&Suit::CLUBS, 2},
    {&Suit::DIAMONDS, 3},
    {&Suit::HEARTS, 4},
}}};

int TLCardRankTranslator::getRankOrder(const Card* card) const {
  if (card == nullptr) throw std::out_of_range("a missing card has no rank order");
  return RANK_ORDER[card->rank];
}

}  // namespace Orvane::Utils

namespace Orvane::TLDL::Utils {

using Core::Model::Rank;
using Core::Model::StaticMap;
using Core::Model::Suit;

// Runs from 12 down to 0 without a gap, unlike RANK_ORDER, which jumps from 14 to 20.
constexpr StaticMap<Rank, int, 13> TLUtils::higherRank{{{
    {Rank::THREE, 12},
    {Rank::FOUR, 11},
    {Rank::FIVE, 10},
    {Rank::SIX, 9},
    {Rank::SEVEN, 8},
    {Rank::EIGHT, 7},
    {Rank::NINE, 6},
    {Rank::TEN, 5},
    {Rank::JACK, 4},
    {Rank::QUEEN, 3},
    {Rank::KING, 2},
    {Rank::ACE, 1},
    {Rank::DEUCE, 0},
}}};

constexpr StaticMap<const Suit*, int, 4> TLUtils::higherSuit{{{
    {&Suit::SPADES, 3},
    {&Suit::CLUBS, 2},
    {&Suit::DIAMONDS, 1},
    {&Suit::HEARTS, 0},
}}};

const TLUtils::Card* TLUtils::getHighestCard(std::span<const Card* const> cards) {
  const Card* highest = nullptr;
  for (const Card* card : cards) {
    // CompareFast reads rank and suit through the pointer unchecked, so nulls must be dropped
    // first.
    if (card == nullptr) continue;
    // Strictly greater only: among equal cards (one card named twice) the first stays.
    if (highest == nullptr || Orvane::Utils::TLCardComparator::CompareFast(card, highest) > 0) highest = card;
  }
  return highest;
}

}  // namespace Orvane::TLDL::Utils
