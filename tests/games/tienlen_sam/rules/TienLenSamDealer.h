/*
 * Deals random hands and table combinations from one seeded generator. A caller takes a hand first
 * and then asks for a combination against it; the hand's cards are masked out, so no card lies on
 * both sides. Tien Len ranks are handled as positions from 0 for the 3 to 12 for the 2, while the
 * Sam generator counts from 1 to 14 with the ace at both ends. Adding, dropping or reordering a
 * random draw changes the later results of a seed.
 */
#pragma once

// Random Tien Len and Sam hands and table combinations for the randomised
// cross-checks of the rules engines.

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "domain/cards/Card.h"
#include "domain/cards/CardMask.h"
#include "games/tienlen_sam/rules/CardsOutType.h"

namespace Orvane::TienLenSamTest {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Core::Model::Rank;
using Core::Model::ToInt;
using TL = TLDL::Utils::CardsOutType;

// Tien Len rank order: 3 .. K, A, and the 2 far above.
inline int TLOrder(const Card* card) {
  // Orders 15 to 19 stay empty, so the ace at 14 and the 2 at 20 are never neighbours in a run.
  if (card->rank == Rank::DEUCE) return 20;
  if (card->rank == Rank::ACE) return 14;
  return ToInt(card->rank) + 1;
}

class Dealer {
 public:
  // The standard fixes the output of mt19937 but not that of the distributions or std::shuffle, so
  // a seed repeats its hands only with the same standard library.
  explicit Dealer(std::uint32_t seed) : random_(seed) {}

  // Both ends are included, and low must not exceed high.
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Plain random hands, hands crowded with pairs (2s among them), hands with
  // two separate runs of pairs, and hands holding long straights.
  CardList Hand() {
    switch (Uniform(0, 3)) {
      case 0:
        return Draw(AllCards(), Uniform(1, 13));
      case 1: {
        const int low = Uniform(0, 9);
        // The band may run past the 2: low 9 with width 7 keeps only positions 9 to 12. At least
        // three ranks fall inside, so the pool has 12 cards or more and the minimum of 6 drawn
        // below can be met.
        const int width = Uniform(3, 7);
        CardList pool;
        for (const Card* card : Card::cards) {
          const int position = TLPosition(card);
          // The chance is rolled for each card outside the band before its rank is tested, so
          // swapping the two tests would change the random sequence.
          if ((position >= low && position < low + width) ||
              (Uniform(0, 3) == 0 && card->rank == Rank::DEUCE)) {
            pool.push_back(card);
          }
        }
        return Draw(pool, Uniform(6, std::min<int>(13, static_cast<int>(pool.size()))));
      }
      case 2: {
        // Two runs of three consecutive ranks apart, two or three cards of each rank.
        const int first = Uniform(0, 4);
        // Starting four positions on leaves a rank between the runs: first 0 covers 3, 4 and 5,
        // and the second run begins at the 7 or later. It ends at position 11 at most, so no 2
        // gets in.
        const int second = Uniform(first + 4, 9);
        CardList hand;
        for (int position : {first, first + 1, first + 2, second, second + 1, second + 2}) {
          const Rank rank = PositionRank(position);
          const CardList some =
              Draw(CardList(Card::cardsByRank[rank].begin(), Card::cardsByRank[rank].end()), Uniform(2, 3));
          hand.insert(hand.end(), some.begin(), some.end());
        }
        // Six ranks give 12 to 18 cards. Cutting before the shuffle takes cards from the top of
        // the second run and leaves the first whole.
        if (hand.size() > 13) hand.resize(13);
        std::shuffle(hand.begin(), hand.end(), random_);
        return hand;
      }
      default: {
        const int length = Uniform(5, 12);
        // The run ends at the ace at the latest: length 12 forces low 0. A 2 can only come in with
        // the extra cards.
        const int low = Uniform(0, 12 - length);
        CardList hand;
        for (int position = low; position < low + length; ++position) hand.push_back(OfPosition(position));
        const CardList rest = Without(AllCards(), hand);
        const CardList extra = Draw(rest, Uniform(0, 13 - length));
        hand.insert(hand.end(), extra.begin(), extra.end());
        std::shuffle(hand.begin(), hand.end(), random_);
        return hand;
      }
    }
  }

  // A Tien Len combination of the wanted type made of cards outside the hand;
  // empty when the remaining cards cannot make one.
  CardList Combination(TL type, const CardList& hand) {
    const CardList rest = Without(AllCards(), hand);
    std::map<int, CardList> byPosition;  // 0 = the 3 ... 11 = the ace, 12 = the 2
    for (const Card* card : rest) byPosition[TLPosition(card)].push_back(card);
    // Chooses evenly among the ranks with enough cards left; twos selects either the 2s alone or
    // every rank but them.
    const auto sameRank = [&](int count, bool twos) -> CardList {
      std::vector<int> positions;
      for (const auto& [position, cards] : byPosition) {
        if ((position == 12) == twos && static_cast<int>(cards.size()) >= count)
          positions.push_back(position);
      }
      if (positions.empty()) return {};
      const CardList& cards =
          byPosition[positions[static_cast<std::size_t>(Uniform(0, static_cast<int>(positions.size()) - 1))]];
      return Draw(cards, count);
    };
    // Collects the starts where each rank still has perRank cards, then picks one. A run of 3
    // starts at 9 at most and so tops out at the ace.
    const auto run = [&](int length, int perRank) -> CardList {
      std::vector<int> starts;
      for (int start = 0; start + length <= 12; ++start) {
        bool ok = true;
        // Indexing the map adds an empty list for a rank the hand holds completely, which counts
        // as zero cards.
        for (int p = start; p < start + length; ++p)
          ok = ok && static_cast<int>(byPosition[p].size()) >= perRank;
        if (ok) starts.push_back(start);
      }
      if (starts.empty()) return {};
      const int start = starts[static_cast<std::size_t>(Uniform(0, static_cast<int>(starts.size()) - 1))];
      CardList cards;
      for (int p = start; p < start + length; ++p) {
        const CardList some = Draw(byPosition[p], perRank);
        cards.insert(cards.end(), some.begin(), some.end());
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
        return sameRank(3, Uniform(0, 5) == 0);
      case TL::QUADRO:
        return sameRank(4, false);
      case TL::STRAIGHT:
        return run(Uniform(3, 8), 1);
      case TL::THREE_STRAIGHT_COUPLE:
        return run(3, 2);
      case TL::FOUR_STRAIGHT_COUPLE:
        return run(4, 2);
      case TL::FIVE_STRAIGHT_COUPLE:
        return run(5, 2);
      default:
        return Draw(rest, Uniform(2, 5));  // most likely no combination at all
    }
  }

  // Shuffles its own copy, so the caller's list keeps its order. Asking for more cards than there
  // are gives all of them, so a caller needing an exact count must check the size.
  CardList Draw(CardList from, int count) {
    std::shuffle(from.begin(), from.end(), random_);
    from.resize(static_cast<std::size_t>(std::min<int>(count, static_cast<int>(from.size()))));
    return from;
  }

 private:
  static CardList AllCards() { return CardList(Card::cards.begin(), Card::cards.end()); }
  static CardList Without(const CardList& all, const CardList& taken) {
    const CardMask mask = CardMask::Of(taken);
    CardList rest;
    for (const Card* card : all) {
      if (!mask.contains(card)) rest.push_back(card);
    }
    return rest;
  }
  // Closes the gap in the orders: the 3 becomes 0, the ace 11 and the 2 goes from 20 to 12.
  static int TLPosition(const Card* card) { return TLOrder(card) == 20 ? 12 : TLOrder(card) - 3; }
  static Rank PositionRank(int position) {
    return position == 11 ? Rank::ACE : position == 12 ? Rank::DEUCE : static_cast<Rank>(position + 2);
  }
  const Card* OfPosition(int position) {
    return Card::cardsByRank[PositionRank(position)][static_cast<std::size_t>(Uniform(0, 3))];
  }

  std::mt19937 random_;
};

// A Sam combination of cards outside the hand, or empty.
inline CardList SamCombination(Dealer& dealer, const CardList& hand) {
  const CardMask taken = CardMask::Of(hand);
  const auto available = [&taken](Rank rank) {
    CardList cards;
    for (const Card* card : Card::cardsByRank[rank]) {
      if (!taken.contains(card)) cards.push_back(card);
    }
    return cards;
  };
  const auto randomRank = [&dealer] { return static_cast<Rank>(dealer.Uniform(1, 13)); };
  switch (dealer.Uniform(0, 5)) {
    case 0:
      return dealer.Draw(available(randomRank()), 1);
    case 1:
      return dealer.Draw(available(Rank::DEUCE), 1);
    case 2:
    case 3: {
      const int count = dealer.Uniform(2, 4);
      const CardList cards = dealer.Draw(available(randomRank()), count);
      // A short group is dropped, since two cards left of three wanted would otherwise pass as a
      // pair.
      return static_cast<int>(cards.size()) == count ? cards : CardList{};
    }
    default: {
      // Positions 1 (low ace), 2 (the 2) ... 13 (the king), 14 (high ace).
      const int length = dealer.Uniform(3, 8);
      // Length 3 allows low 1 to 12, from A 2 3 to Q K A. With at most eight positions a run
      // cannot hold both 1 and 14, so the ace is drawn at most once.
      const int low = dealer.Uniform(1, 15 - length);
      const int high = low + length - 1;
      if ((low == 1 && high > 10) || (high == 14 && low < 5)) return {};
      CardList cards;
      for (int position = low; position <= high; ++position) {
        const Rank rank = position == 1 || position == 14 ? Rank::ACE : static_cast<Rank>(position - 1);
        const CardList one = dealer.Draw(available(rank), 1);
        // A rank whose four cards are all in the hand ends the attempt; the run is not shortened.
        if (one.empty()) return {};
        cards.push_back(one.front());
      }
      return cards;
    }
  }
}

}  // namespace Orvane::TienLenSamTest
