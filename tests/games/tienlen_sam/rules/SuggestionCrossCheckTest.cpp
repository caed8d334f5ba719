// Randomised cross-checks of the suggestion engines against a brute force
// over every subset of the hand, under beating rules written out here from
// the rule tables, independently of the engines' own code.
//
// Tien Len: the engine's search is partial on purpose, so some differences
// are expected; each kind is listed below with its reason, and the test
// fails on any other difference. Sam: the engine must agree exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

#include "domain/cards/CardMask.h"
#include "domain/cards/CardTestSupport.h"
#include "foundation/util/ListUtil.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "TienLenSamDealer.h"

namespace Orvane {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Core::Model::Rank;
using Core::Model::ToInt;
using Utils::CardUtil;
using TL = TLDL::Utils::CardsOutType;
using SamType = Sam::Utils::SamCardsOutType;
using TienLenSamTest::Dealer;
using TienLenSamTest::SamCombination;
using TienLenSamTest::TLOrder;

// ---------------------------------------------------------------------------
// Reference rules.

// Rank first, then spades < clubs < diamonds < hearts.
int TLStrength(const Card* card) {
  const int suit = card->suit == &Core::Model::Suit::SPADES     ? 1
                   : card->suit == &Core::Model::Suit::CLUBS    ? 2
                   : card->suit == &Core::Model::Suit::DIAMONDS ? 3
                                                                : 4;
  // Suits count 1 to 4 and an order is worth 4, so ranks do not overlap: the three of hearts gives
  // 3 * 4 + 4 = 16 and the four of spades 4 * 4 + 1 = 17. Two different cards therefore get
  // different strengths.
  return TLOrder(card) * 4 + suit;
}

using Cards = std::span<const Card* const>;

// Classifies by counting cards per Tien Len order, so the result does not depend on the sequence
// in which the cards arrive.
TL RefTLType(Cards cards) {
  const int n = static_cast<int>(cards.size());
  if (n == 0) return TL::UNCATEGORIZED;
  // The index is the order itself, and 21 slots are needed because the 2 has order 20, well away
  // from the ace.
  std::array<int, 21> perOrder{};
  int lowest = 99;
  int highest = 0;
  int distinct = 0;
  for (const Card* card : cards) {
    const int order = TLOrder(card);
    if (perOrder[static_cast<std::size_t>(order)]++ == 0) ++distinct;
    lowest = std::min(lowest, order);
    highest = std::max(highest, order);
  }
  const bool hasTwo = perOrder[20] > 0;
  if (n == 1) return hasTwo ? TL::HEO : TL::SINGLE;
  // One rank only: the count alone decides. Single and paired 2s have types of their own, but
  // three or four 2s are an ordinary triple or quadruple.
  if (distinct == 1) {
    if (n == 2) return hasTwo ? TL::COUPLE_HEO : TL::COUPLE;
    if (n == 3) return TL::TRIPLE;
    if (n == 4) return TL::QUADRO;
    return TL::UNCATEGORIZED;
  }
  // The orders are consecutive exactly when their spread is one less than their number: 5 6 7
  // gives 7 - 5 = 2 with three ranks, while 5 6 8 gives 3 and is refused. A 2 is refused outright,
  // in straights and in pair runs alike.
  if (hasTwo || highest - lowest != distinct - 1) return TL::UNCATEGORIZED;
  if (distinct == n && n >= 3) return TL::STRAIGHT;
  for (int order = lowest; order <= highest; ++order) {
    // What is left must hold exactly two cards at every order of the run. This also refuses two
    // neighbouring single cards, which pass the spread test but are too few for a straight.
    if (perOrder[static_cast<std::size_t>(order)] != 2) return TL::UNCATEGORIZED;
  }
  if (distinct == 3) return TL::THREE_STRAIGHT_COUPLE;
  if (distinct == 4) return TL::FOUR_STRAIGHT_COUPLE;
  if (distinct == 5) return TL::FIVE_STRAIGHT_COUPLE;
  // Runs of two pairs, or of six (12 cards, which fit in a hand of 13), are no combination here.
  return TL::UNCATEGORIZED;
}

// Returns 0 for no cards, which is below the strength of any real card, as the lowest is 3 * 4 + 1
// = 13.
int TLHighest(Cards cards) {
  int best = 0;
  for (const Card* card : cards) best = std::max(best, TLStrength(card));
  return best;
}

// Does `a` (of type ta) beat `b` (of type tb)?
bool RefTLBeats(Cards a, TL ta, Cards b, TL tb) {
  if (ta == TL::UNCATEGORIZED || tb == TL::UNCATEGORIZED) return false;
  // Within one type the highest card decides, suit included, so a pair of sevens with the heart
  // beats the other pair of sevens. Only straights vary in length, hence the size check; the other
  // types have a fixed number of cards.
  if (ta == tb) {
    if (ta == TL::STRAIGHT && a.size() != b.size()) return false;
    return TLHighest(a) > TLHighest(b);
  }
  // Each entry is {winner, loser} for two different types. The table is not transitive by itself,
  // so each cut must be listed. Five consecutive pairs do not appear: under these rules they beat
  // only a lower five, which is what the first expected difference in the test below rests on.
  static constexpr std::pair<TL, TL> kCuts[] = {
      {TL::HEO, TL::SINGLE},
      {TL::COUPLE_HEO, TL::COUPLE},
      {TL::THREE_STRAIGHT_COUPLE, TL::HEO},
      {TL::QUADRO, TL::HEO},
      {TL::FOUR_STRAIGHT_COUPLE, TL::HEO},
      {TL::QUADRO, TL::COUPLE_HEO},
      {TL::FOUR_STRAIGHT_COUPLE, TL::COUPLE_HEO},
      {TL::QUADRO, TL::THREE_STRAIGHT_COUPLE},
      {TL::FOUR_STRAIGHT_COUPLE, TL::THREE_STRAIGHT_COUPLE},
      {TL::FOUR_STRAIGHT_COUPLE, TL::QUADRO},
  };
  return std::find(std::begin(kCuts), std::end(kCuts), std::pair<TL, TL>{ta, tb}) != std::end(kCuts);
}

// Sam: the 2 highest; straights with the ace low (up to the 10) or high (down to the 5).
int SamOrder(Rank rank) {
  // The ace and the 2 are lifted above the king, which gets 13. This order ranks singles and sets;
  // straights work out their own strength in RefSamType, because there the 2 counts low.
  if (rank == Rank::DEUCE) return 15;
  if (rank == Rank::ACE) return 14;
  return ToInt(rank) + 1;
}

// The default value means "no combination", so RefSamType returns an empty initialiser whenever it
// refuses the cards.
struct SamRef {
  SamType type = SamType::GABAGE;
  int strength = 0;  // Sam order of the deciding rank
};

// Suits play no part: the type comes from the counts per rank, and the strength is the rank order
// for sets or the top position for straights.
SamRef RefSamType(Cards cards) {
  const int n = static_cast<int>(cards.size());
  if (n == 0) return {};
  std::array<int, Core::Model::RANK_VALUE_COUNT> perRank{};
  int distinct = 0;
  for (const Card* card : cards) {
    if (perRank[static_cast<std::size_t>(ToInt(card->rank))]++ == 0) ++distinct;
  }
  if (n == 1)
    return {cards[0]->rank == Rank::DEUCE ? SamType::HEO : SamType::SINGLE, SamOrder(cards[0]->rank)};
  if (distinct == 1) {
    if (n > 4) return {};
    const SamType type = n == 2 ? SamType::COUPLE : n == 3 ? SamType::TRIPLE : SamType::QUADRO;
    return {type, SamOrder(cards[0]->rank)};
  }
  // From here on only a straight is possible, so a repeated rank or fewer than three cards ends
  // the check.
  if (n < 3 || distinct != n) return {};
  // Positions 1 (low ace), 2 .. 13 (the 2 up to the king), 14 (high ace).
  const auto has = [&perRank](Rank rank) { return perRank[static_cast<std::size_t>(ToInt(rank))] > 0; };
  // Both placements of the ace are measured in one pass. For A 2 3 the low positions are 1 to 3, a
  // spread of 2, while the high ones run from 2 to 14; for Q K A it is the high ones, 12 to 14,
  // that are consecutive.
  int lowMin = 99, lowMax = 0, highMin = 99, highMax = 0;
  for (const Card* card : cards) {
    const int low = card->rank == Rank::ACE ? 1 : ToInt(card->rank) + 1;
    const int high = card->rank == Rank::ACE ? 14 : ToInt(card->rank) + 1;
    lowMin = std::min(lowMin, low);
    lowMax = std::max(lowMax, low);
    highMin = std::min(highMin, high);
    highMax = std::max(highMax, high);
  }
  // Without an ace both placements are the same. The 2 sits at position 2, so 2 3 4 is a straight
  // of strength 4, not one led by the 2.
  if (!has(Rank::ACE)) return lowMax - lowMin == n - 1 ? SamRef{SamType::STRAIGHT, lowMax} : SamRef{};
  // An ace cannot join both ends, so Q K A 2 is refused before either placement is tried.
  if (has(Rank::KING) && has(Rank::DEUCE)) return {};
  if (has(Rank::KING)) {
    // With a king the ace must stand high. The bound of 5 allows at most ten cards, 5 up to the
    // ace, and the strength is then 14 whatever the length.
    return highMax - highMin == n - 1 && highMin >= 5 ? SamRef{SamType::STRAIGHT, 14} : SamRef{};
  }
  // With an ace but no king only the low placement can be consecutive. The top is limited to the
  // 10, so A to 10 passes with strength 10 and A to J is refused.
  return lowMax - lowMin == n - 1 && lowMax <= 10 ? SamRef{SamType::STRAIGHT, lowMax} : SamRef{};
}

bool RefSamBeats(Cards a, const SamRef& ra, Cards b, const SamRef& rb) {
  if (ra.type == SamType::GABAGE || rb.type == SamType::GABAGE) return false;
  // Different types meet in just two ways: a 2 beats any other single, and a quadruple beats a
  // single 2. A quadruple does not beat an ordinary single or a pair.
  if (ra.type != rb.type) {
    return (ra.type == SamType::HEO && rb.type == SamType::SINGLE) ||
           (ra.type == SamType::QUADRO && rb.type == SamType::HEO);
  }
  if (ra.type == SamType::STRAIGHT && a.size() != b.size()) return false;
  // The comparison is strict and ignores suits, so a nine does not beat another nine.
  return ra.strength > rb.strength;
}


// The cards of the hand picked by `bits`, in hand order, without allocating.
struct Subset {
  // Room for 13 cards, which is therefore the largest hand the constructor may be given. It writes
  // without a bounds check.
  std::array<const Card*, 13> cards{};
  std::size_t size = 0;
  Subset(const CardList& hand, std::uint32_t bits) {
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if ((bits >> i) & 1u) cards[size++] = hand[i];
    }
  }
  // The span points into this object, so the Subset must outlive it. The brute force loops keep it
  // in a named variable for that reason.
  Cards span() const { return {cards.data(), size}; }
};

// The list made from the mask is used within the same expression, so the span over it stays valid
// for the whole call.
TL TypeOfMask(std::uint64_t bits) {
  return RefTLType(CardMask(bits).cards());
}

std::string Text(const CardList& cards) {
  return CardUtil::ToString(cards);
}

// ---------------------------------------------------------------------------
// Tien Len.

// The differences the search makes on purpose.
struct ExpectedDifference {
  const char* reason;
  // Counts how often the allowance was used. The test requires both counters to end above zero, so
  // an allowance that no longer occurs is noticed instead of staying in place and hiding errors.
  int seen = 0;
};

// Each round builds two sets of card masks, one from the reference rules and one from the engine,
// and examines the differences in both directions. Fold and proposal answers are then checked
// against the engine's own candidate list, so they hold even where that list differs from the
// brute force.
TEST(TienLenCrossCheck, EngineAgreesWithTheBruteForceBarTheStatedShortcuts) {
  ExpectedDifference withoutComparison{
      "against a single 2, a pair of 2s, a quadruple or three pairs, five consecutive pairs are taken "
      "as cutters without comparison, though the beating rules give them no cut"};
  ExpectedDifference earlyStop{
      "against a single 2 the search stops after the first cutting type that brings the candidates "
      "above 3, so lower cutting types are not sought"};
  constexpr TL kTypes[] = {TL::SINGLE,
                           TL::HEO,
                           TL::COUPLE,
                           TL::COUPLE_HEO,
                           TL::TRIPLE,
                           TL::QUADRO,
                           TL::STRAIGHT,
                           TL::THREE_STRAIGHT_COUPLE,
                           TL::FOUR_STRAIGHT_COUPLE,
                           TL::FIVE_STRAIGHT_COUPLE,
                           TL::UNCATEGORIZED};
  // The order in which the search against a single 2 takes its candidates.
  const auto heoSearchRank = [](TL type) {
    switch (type) {
      case TL::HEO:
        return 0;
      case TL::QUADRO:
        return 1;
      case TL::FIVE_STRAIGHT_COUPLE:
        return 2;
      case TL::FOUR_STRAIGHT_COUPLE:
        return 3;
      default:
        return 4;  // three pairs
    }
  };

  Dealer dealer(20240611);
  int cases = 0;
  int folds = 0;
  for (int round = 0; round < 3000; ++round) {
    const CardList hand = dealer.Hand();
    // Cutting situations are the interesting ones: favour 2s and bombs on the table.
    const TL wanted = dealer.Uniform(0, 3) == 0 ? TL::HEO : kTypes[dealer.Uniform(0, 10)];
    const CardList challenge = dealer.Combination(wanted, hand);
    // The dealer may have no such combination to offer beside this hand. The round is then
    // skipped, which is why the cases are counted and given a minimum at the end.
    if (challenge.empty()) continue;
    ++cases;
    const TL challengeType = RefTLType(challenge);
    SCOPED_TRACE("hand " + Text(hand) + " | table " + Text(challenge));
    // The engine's classifier must agree on the table cards first; otherwise every later mismatch
    // would only echo this one.
    ASSERT_EQ(TLDL::Utils::CardsOutSet::type(challenge), challengeType);

    // Brute force: every subset of the hand that beats the table.
    std::set<std::uint64_t> brute;
    // Starts at 1 to leave out the empty subset. A hand of 13 gives 8191 subsets, few enough to
    // try them all in each round.
    for (std::uint32_t bits = 1; bits < (1u << hand.size()); ++bits) {
      const Subset subset(hand, bits);
      if (RefTLBeats(subset.span(), RefTLType(subset.span()), challenge, challengeType)) {
        brute.insert(CardMask::Of(subset.span()).bits());
      }
    }

    // The search sorts the hand by rank first when it is asked for a proposal.
    CardList engineHand = hand;
    // findAllCard is called directly here, so the test does the sorting. A stable sort keeps cards
    // of equal rank in dealt order, which fixes the order of the candidates.
    std::stable_sort(engineHand.begin(), engineHand.end(),
                     [](const Card* a, const Card* b) { return TLOrder(a) < TLOrder(b); });
    const std::vector<CardList> candidates = TLDL::Utils::TLMNSuggestion::findAllCard(engineHand, challenge);
    std::set<std::uint64_t> engine;
    for (const CardList& candidate : candidates) {
      const std::uint64_t bits = CardMask::Of(candidate).bits();
      // Masks forget card order, so the same cards listed twice in a different order are caught as
      // well.
      ASSERT_TRUE(engine.insert(bits).second) << "found twice: " << Text(candidate);
      // A mask holds a card once, so a candidate that repeats a card would have more entries than
      // bits.
      ASSERT_EQ(CardMask::Of(candidate).count(), static_cast<int>(candidate.size()));
      ASSERT_TRUE(CardMask::Of(hand).containsAll(CardMask(bits))) << Text(candidate);
      ASSERT_NE(TLDL::Utils::CardsOutSet::type(candidate), TL::UNCATEGORIZED) << Text(candidate);
    }

    for (std::uint64_t bits : engine) {
      if (brute.count(bits)) continue;
      const TL type = TypeOfMask(bits);
      // The tables against which five pairs are taken without comparison. Any other proposal that
      // is absent from the brute force is an error.
      const bool cutterTable = challengeType == TL::HEO || challengeType == TL::COUPLE_HEO ||
                               challengeType == TL::QUADRO || challengeType == TL::THREE_STRAIGHT_COUPLE;
      ASSERT_TRUE(type == TL::FIVE_STRAIGHT_COUPLE && cutterTable)
          << "proposed but does not beat: " << Text(CardMask(bits).cards());
      ++withoutComparison.seen;
    }
    for (std::uint64_t bits : brute) {
      if (engine.count(bits)) continue;
      const TL type = TypeOfMask(bits);
      int foundBefore = 0;
      for (std::uint64_t e : engine)
        foundBefore += heoSearchRank(TypeOfMask(e)) < heoSearchRank(type) ? 1 : 0;
      // A miss is accepted only for four or three consecutive pairs against a single 2, and only
      // with at least four candidates from earlier types. With exactly three the search should
      // have gone on, so the miss fails the test.
      ASSERT_TRUE(challengeType == TL::HEO && heoSearchRank(type) >= 3 && foundBefore > 3)
          << "missed: " << Text(CardMask(bits).cards());
      ++earlyStop.seen;
    }

    // The fold answer and the proposals follow the candidates.
    CardList foldHand = hand;
    const bool fold = TLDL::Utils::TLMNSuggestion::IsFold(foldHand, challenge);
    ASSERT_EQ(fold, candidates.empty());
    folds += fold ? 1 : 0;
    // Picks the longest candidate that holds all the picks. The strict comparison keeps the
    // earliest among equals: with lengths 1, 4, 4 the first 4 wins. This makes the order of
    // findAllCard part of the result. An empty mask puts no limit on the candidates.
    const auto firstLargest = [&candidates](CardMask picks) {
      const CardList* chosen = nullptr;
      for (const CardList& candidate : candidates) {
        if (CardMask::Of(candidate).containsAll(picks) &&
            (chosen == nullptr || candidate.size() > chosen->size())) {
          chosen = &candidate;
        }
      }
      return chosen == nullptr ? CardList{} : *chosen;
    };
    CardList bestHand = hand;
    ASSERT_EQ(TLDL::Utils::TLMNSuggestion::best(bestHand, challenge, {}), firstLargest(CardMask{}));
    // The picks are drawn from the hand at random and may fit no candidate, in which case an empty
    // proposal is the expected answer.
    const CardList picks = dealer.Draw(hand, dealer.Uniform(1, 2));
    CardList pickHand = hand;
    const CardList completed = TLDL::Utils::TLMNSuggestion::best(pickHand, challenge, picks);
    ASSERT_EQ(completed, firstLargest(CardMask::Of(picks)));
    if (!completed.empty()) {
      ASSERT_NE(TLDL::Utils::CardsOutSet::type(completed), TL::UNCATEGORIZED);
    }
  }

  std::cout << cases << " hands against a table combination, " << folds << " folds\n"
            << "expected differences:\n"
            << "  " << withoutComparison.seen << " x " << withoutComparison.reason << "\n"
            << "  " << earlyStop.seen << " x " << earlyStop.reason << "\n";
  // These minimums keep the test from passing emptily if the dealer stops producing tables, or
  // produces only hands that can answer.
  EXPECT_GT(cases, 2000);
  EXPECT_GT(folds, 100);
  EXPECT_GT(withoutComparison.seen, 0) << "the generator no longer reaches the shortcut";
  EXPECT_GT(earlyStop.seen, 0) << "the generator no longer reaches the early stop";
}

// The search as its steps read, with the subset lists of ListUtil, for the
// order in which candidates are found (the tie-break of the proposal).
std::vector<CardList> LiteralSearch(CardList hand, const CardList& challenge) {
  using namespace TLDL::Utils;
  std::stable_sort(hand.begin(), hand.end(),
                   [](const Card* a, const Card* b) { return TLOrder(a) < TLOrder(b); });
  const TL target = CardsOutSet::type(challenge);
  if (target == TL::UNCATEGORIZED) return {};
  const TLCardsOutComparator comparator;
  const CardsOut table(challenge);
  // Above ten cards, drops the ranks outside the runs reported by ConsecutiveSequences, because
  // the number of subsets grows quickly: six cards out of 13 make 1716 lists, out of 10 only 210.
  // If there is no run at all, the cards come back unfiltered.
  const auto filter = [](CardList cards) {
    if (cards.size() <= 10) return cards;
    std::vector<int> orders;
    for (const Card* card : cards) {
      if (std::find(orders.begin(), orders.end(), TLOrder(card)) == orders.end())
        orders.push_back(TLOrder(card));
    }
    const auto runs = Utils::ListUtil::ConsecutiveSequences(orders, 3);
    if (runs.empty()) return cards;
    std::erase_if(cards, [&runs](const Card* card) {
      return std::none_of(runs.begin(), runs.end(), [card](const std::vector<int>& run) {
        return std::find(run.begin(), run.end(), TLOrder(card)) != run.end();
      });
    });
    return cards;
  };
  std::vector<CardList> found;
  // Takes subsets by type alone, without comparing them to the table. That is how five pairs
  // become candidates although the reference rules give them no cut.
  const auto takeOfType = [&found](const std::vector<CardList>& subsets, TL type) {
    for (const CardList& subset : subsets) {
      if (CardsOutSet::type(subset) == type) found.push_back(subset);
    }
  };
  if (target == TL::HEO) {
    for (const Card* card : hand) {
      const CardList single{card};
      // Only 2s of a higher suit pass here; the comparator sees two cards of equal rank.
      if (CardsOutSet::type(single) == TL::HEO && comparator.Compare(CardsOut(single), table) > 0) {
        found.push_back(single);
      }
    }
    for (TL cutter : CardsOutSet::CARDS_OUT_TYPES_RANK_REV) {
      CardList same = hand;
      const CardList pool = CardsOutSet::FindSameRankInHand(same);
      if (cutter == TL::QUADRO) {
        takeOfType(Utils::ListUtil::ItemCombinations(pool, 4), cutter);
        // Skips the count check below, so quadruples alone do not end the search: the next cutter
        // type is still tried even when more than three candidates are present.
        continue;
      }
      takeOfType(Utils::ListUtil::getCombinationsFor(filter(pool), CardsOutSet::MinNumOfCard(cutter)),
                 cutter);
      // The count includes the 2s found above. Against the 2 of spades, the three other 2s and one
      // quadruple make 4, which is enough to stop.
      if (found.size() > 3) break;
    }
    return found;
  }
  const auto& couples = CardsOutSet::CARDS_OUT_TYPES_COUPLE;
  CardList pool = hand;
  if (std::find(couples.begin(), couples.end(), target) != couples.end()) {
    pool = CardsOutSet::FindSameRankInHand(hand);
  }
  const int n = static_cast<int>(challenge.size());
  // Subsets have exactly as many cards as the table, so a straight is only ever set against one of
  // equal length.
  const auto subsets = target == TL::QUADRO ? Utils::ListUtil::ItemCombinations(pool, n)
                                            : Utils::ListUtil::getCombinationsFor(pool, n);
  for (const CardList& subset : subsets) {
    const TL type = CardsOutSet::type(subset);
    // A 2 or a pair of 2s has its own type, so it must be let in explicitly against an ordinary
    // single or pair.
    const bool fits = type == target || (target == TL::COUPLE && type == TL::COUPLE_HEO) ||
                      (target == TL::SINGLE && type == TL::HEO);
    if (fits && comparator.Compare(CardsOut(subset), table) > 0) found.push_back(subset);
  }
  // Stays empty for the remaining types, where nothing but the same-size search above applies. A
  // single 2 has already returned.
  std::vector<TL> stronger;
  if (target == TL::COUPLE_HEO || target == TL::THREE_STRAIGHT_COUPLE) {
    stronger = {TL::QUADRO, TL::FOUR_STRAIGHT_COUPLE, TL::FIVE_STRAIGHT_COUPLE};
  } else if (target == TL::QUADRO) {
    stronger = {TL::FOUR_STRAIGHT_COUPLE, TL::FIVE_STRAIGHT_COUPLE};
  }
  for (TL type : stronger) {
    if (type == TL::QUADRO) {
      takeOfType(Utils::ListUtil::ItemCombinations(pool, 4), type);
    } else {
      // The narrowed pool is kept for the next type. Quadruples come first in the list and so are
      // taken from the full pool; filtering earlier could drop a quadruple whose rank lies outside
      // every run.
      pool = filter(pool);
      takeOfType(Utils::ListUtil::getCombinationsFor(pool, CardsOutSet::MinNumOfCard(type)), type);
    }
  }
  return found;
}

// Compares whole lists, not sets: a candidate found in a different place fails, because the
// proposal settles equal lengths by first place. Uncategorised tables are left out of the types,
// since LiteralSearch has no candidates for them.
TEST(TienLenCrossCheck, CandidatesComeInTheOrderOfTheSubsetLists) {
  constexpr TL kTypes[] = {TL::SINGLE,
                           TL::HEO,
                           TL::COUPLE,
                           TL::COUPLE_HEO,
                           TL::TRIPLE,
                           TL::QUADRO,
                           TL::STRAIGHT,
                           TL::THREE_STRAIGHT_COUPLE,
                           TL::FOUR_STRAIGHT_COUPLE,
                           TL::FIVE_STRAIGHT_COUPLE};
  Dealer dealer(1999);
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    const CardList hand = dealer.Hand();
    const CardList challenge = dealer.Combination(kTypes[dealer.Uniform(0, 9)], hand);
    if (challenge.empty()) continue;
    ++compared;
    CardList engineHand = hand;
    std::stable_sort(engineHand.begin(), engineHand.end(),
                     [](const Card* a, const Card* b) { return TLOrder(a) < TLOrder(b); });
    // The engine gets the sorted copy while LiteralSearch gets the dealt hand and does the same
    // stable sort itself, so both start from the same sequence.
    ASSERT_EQ(TLDL::Utils::TLMNSuggestion::findAllCard(engineHand, challenge), LiteralSearch(hand, challenge))
        << "hand " << Text(hand) << " | table " << Text(challenge);
  }
  EXPECT_GT(compared, 1000);
}

// ---------------------------------------------------------------------------
// Sam.


TEST(SamCrossCheck, EngineAgreesWithTheBruteForce) {
  // Same scheme as the Tien Len test, but with no allowed differences: the two sets of masks must
  // be equal.
  Dealer dealer(424242);
  int cases = 0;
  int folds = 0;
  for (int round = 0; round < 2500; ++round) {
    const CardList hand = dealer.Hand();
    const CardList challenge = SamCombination(dealer, hand);
    if (challenge.empty()) continue;
    const SamRef table = RefSamType(challenge);
    // The reference must recognise the dealt table, or it would find nothing that beats it and the
    // comparison would mean little.
    ASSERT_NE(table.type, SamType::GABAGE) << Text(challenge);
    ++cases;
    SCOPED_TRACE("hand " + Text(hand) + " | table " + Text(challenge));
    ASSERT_EQ(Sam::Utils::SamCardsOutSet::Classify(challenge).type, table.type);

    std::set<std::uint64_t> brute;
    for (std::uint32_t bits = 1; bits < (1u << hand.size()); ++bits) {
      const Subset subset(hand, bits);
      if (RefSamBeats(subset.span(), RefSamType(subset.span()), challenge, table)) {
        brute.insert(CardMask::Of(subset.span()).bits());
      }
    }
    const std::vector<CardList> candidates = Sam::Utils::SamSuggestion::findAllCard(hand, challenge);
    std::set<std::uint64_t> engine;
    for (const CardList& candidate : candidates) {
      // Duplicates must be caught here, as the set comparison below could not show them.
      ASSERT_TRUE(engine.insert(CardMask::Of(candidate).bits()).second) << "found twice: " << Text(candidate);
    }
    ASSERT_EQ(engine, brute);
    const bool fold = Sam::Utils::SamSuggestion::IsFold(hand, challenge);
    ASSERT_EQ(fold, candidates.empty());
    folds += fold ? 1 : 0;

    // The proposal is the weakest candidate holding the picks: a 2 after every single, then by rank.
    const CardList picks = dealer.Uniform(0, 1) == 0 ? CardList{} : dealer.Draw(hand, 1);
    const CardList* weakest = nullptr;
    std::pair<int, int> weakestKey;
    for (const CardList& candidate : candidates) {
      if (!CardMask::Of(candidate).containsAll(CardMask::Of(picks))) continue;
      const SamRef ref = RefSamType(candidate);
      // Pairs compare by their first member, then the second: a single king gives (0, 13) and a 2
      // gives (1, 15), so the king is proposed first. Equal keys, such as two nines of different
      // suits, keep the earlier candidate.
      const std::pair<int, int> key{ref.type == SamType::HEO ? 1 : 0, ref.strength};
      if (weakest == nullptr || key < weakestKey) {
        weakest = &candidate;
        weakestKey = key;
      }
    }
    const CardList best = Sam::Utils::SamSuggestion::best(hand, challenge, picks);
    // Compared as masks, so the sequence of cards within the proposal is left open. No fitting
    // candidate must give an empty proposal.
    ASSERT_EQ(CardMask::Of(best), weakest == nullptr ? CardMask{} : CardMask::Of(*weakest));
    if (!best.empty()) {
      ASSERT_TRUE(RefSamBeats(best, RefSamType(best), challenge, table));
      ASSERT_TRUE(Sam::Utils::SamCardsOutSet::getSamCardsOut(best).has_value());
    }
  }
  EXPECT_GT(cases, 1500);
  EXPECT_GT(folds, 100);
}

}  // namespace
}  // namespace Orvane
