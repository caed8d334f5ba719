/*
 * Makes reproducible input for the hint benchmarks. A seeded generator deals a hand, builds a
 * table combination from the cards that hand leaves over, and can pick one card of the hand;
 * callers join these into a query. Every draw advances the same random engine, so a query depends
 * on the seed and on all calls made before it. Adding or reordering calls therefore changes the
 * queries that follow.
 */
#pragma once

// Tien Len and Sam benchmark queries: random hands, and table combinations
// of a wanted type made from the cards outside a hand.

#include <algorithm>
#include <random>
#include <vector>

#include "domain/cards/Card.h"
#include "domain/cards/CardMask.h"
#include "games/tienlen_sam/rules/CardsOutType.h"

namespace Orvane::Bench::TienLenSam {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Core::Model::Rank;
using TL = TLDL::Utils::CardsOutType;

// An empty picks list asks for a proposal with no card chosen beforehand.
struct Query {
  CardList hand;
  CardList challenge;
  CardList picks;
};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Both ends are inclusive, and low must not exceed high.
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  CardList RandomHand() {
    CardList deck(Card::cards.begin(), Card::cards.end());
    std::shuffle(deck.begin(), deck.end(), random_);
    deck.resize(13);
    return deck;
  }

  // A Tien Len combination of the type from the cards outside the hand; empty if none can be made.
  CardList Combination(TL type, const CardList& hand) {
    // Leaving out the hand's cards keeps a card from being both held and on the table.
    const CardMask taken = CardMask::Of(hand);
    std::vector<CardList> byPosition(13);  // the 3 .. the ace, then the 2
    for (const Card* card : Card::cards) {
      if (taken.contains(card)) continue;
      const int position = card->rank == Rank::DEUCE ? 12
                           : card->rank == Rank::ACE ? 11
                                                     : static_cast<int>(card->rank) - 2;
      byPosition[static_cast<std::size_t>(position)].push_back(card);
    }
    // Shuffling within each rank makes the suits random, since the helpers below take cards from
    // the front.
    for (CardList& cards : byPosition) std::shuffle(cards.begin(), cards.end(), random_);
    const auto sameRank = [&](int count, bool twos) -> CardList {
      std::vector<int> positions;
      for (int p = 0; p < 13; ++p) {
        // The 2s sit at position 12 and are matched only when asked for, so a plain pair is never
        // a pair of 2s.
        if ((p == 12) == twos && static_cast<int>(byPosition[static_cast<std::size_t>(p)].size()) >= count) {
          positions.push_back(p);
        }
      }
      if (positions.empty()) return {};
      const CardList& cards = byPosition[static_cast<std::size_t>(
          positions[static_cast<std::size_t>(Uniform(0, static_cast<int>(positions.size()) - 1))])];
      return CardList(cards.begin(), cards.begin() + count);
    };
    const auto run = [&](int length, int perRank) -> CardList {
      std::vector<int> starts;
      // Stopping at position 11, the ace, keeps 2s out of runs: length 3 can start at 0 to 9, the
      // last being Q K A.
      for (int start = 0; start + length <= 12; ++start) {
        bool ok = true;
        for (int p = start; p < start + length; ++p)
          ok = ok && static_cast<int>(byPosition[static_cast<std::size_t>(p)].size()) >= perRank;
        if (ok) starts.push_back(start);
      }
      if (starts.empty()) return {};
      const int start = starts[static_cast<std::size_t>(Uniform(0, static_cast<int>(starts.size()) - 1))];
      CardList cards;
      for (int p = start; p < start + length; ++p) {
        const CardList& some = byPosition[static_cast<std::size_t>(p)];
        cards.insert(cards.end(), some.begin(), some.begin() + perRank);
      }
      return cards;
    };
    switch (type) {
      case TL::SINGLE:
        return sameRank(1, false);
      case TL::HEO:
        return sameRank(1, true);
      case TL::COUPLE:
        return sameRank(2, false);
      case TL::COUPLE_HEO:
        return sameRank(2, true);
      case TL::TRIPLE:
        return sameRank(3, false);
      case TL::QUADRO:
        return sameRank(4, false);
      case TL::STRAIGHT:
        // The length is drawn first, so the result can be empty even where a shorter straight
        // would fit.
        return run(Uniform(3, 8), 1);
      case TL::THREE_STRAIGHT_COUPLE:
        return run(3, 2);
      case TL::FOUR_STRAIGHT_COUPLE:
        return run(4, 2);
      case TL::FIVE_STRAIGHT_COUPLE:
        return run(5, 2);
      default:
        return {};
    }
  }

  // The hand must not be empty, or the range would be 0 to -1.
  CardList OnePick(const CardList& hand) {
    return {hand[static_cast<std::size_t>(Uniform(0, static_cast<int>(hand.size()) - 1))]};
  }

 private:
  std::mt19937 random_;
};

}  // namespace Orvane::Bench::TienLenSam
