// Randomised checks of the meld choice over many hands:
//  - against an independent brute force over every subset of the cards: the
//    chosen melds are valid, share no card and obey the taken-card rules, and
//    the answer is empty only when no valid arrangement exists;
//  - against a plain reading of the search (every candidate combination
//    scored and stably sorted), which the fast search must match exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "games/phom/rules/PhomArrangement.h"
#include "games/phom/rules/PhomSolution.h"
#include "games/phom/rules/PhomTestSupport.h"

namespace Orvane::Phom::Utils {
namespace {

using Core::Model::CardMask;

constexpr int kHands = 1500;

// --- independent meld rules, written from the rules of the game only ---

int PhomOrder(const Card* card) { return card->rank == Rank::ACE ? 1 : static_cast<int>(card->rank) + 1; }

bool IsValidMeld(std::span<const Card* const> cards) {
  if (cards.size() < 3) return false;
  const bool oneRank = std::all_of(cards.begin(), cards.end(), [&](const Card* c) { return c->rank == cards[0]->rank; });
  if (oneRank) return true;
  const bool oneSuit = std::all_of(cards.begin(), cards.end(), [&](const Card* c) { return c->suit == cards[0]->suit; });
  if (!oneSuit) return false;
  std::vector<int> orders;
  for (const Card* card : cards) orders.push_back(PhomOrder(card));
  std::sort(orders.begin(), orders.end());
  for (std::size_t i = 1; i < orders.size(); ++i) {
    if (orders[i] != orders[i - 1] + 1) return false;
  }
  return true;
}

// Every valid meld among the cards, by brute force over all subsets.
std::vector<CardMask> AllMelds(const CardList& cards) {
  std::vector<CardMask> melds;
  const std::size_t n = cards.size();
  for (std::uint32_t subset = 0; subset < (1u << n); ++subset) {
    if (std::popcount(subset) < 3) continue;
    CardList picked;
    for (std::size_t i = 0; i < n; ++i) {
      if (subset & (1u << i)) picked.push_back(cards[i]);
    }
    if (IsValidMeld(picked)) melds.push_back(CardMask::Of(picked));
  }
  return melds;
}

// Whether disjoint melds can hold every taken card, one per meld.
bool CanPlaceTaken(const std::vector<CardMask>& melds, const CardList& taken, std::size_t next, CardMask used) {
  if (next == taken.size()) return true;
  const CardMask all = CardMask::Of(taken);
  for (const CardMask meld : melds) {
    if (!meld.contains(taken[next]) || (meld & all).count() != 1 || meld.intersects(used)) continue;
    if (CanPlaceTaken(melds, taken, next + 1, used | meld)) return true;
  }
  return false;
}

// --- the plain reading of the search ---

std::vector<PhomCards> PlainBest(const CardList& cards, const CardList& taken) {
  const PhomContainAtMaxOneTakenCardPredicate oneTaken(taken);
  const AllTakenCardHasPhomSolutionPredicate everyTaken(taken);
  const PhomCandidates candidates = PhomTypeSet::BuildAllPossibleCombinePhoms(cards, taken, oneTaken, everyTaken);
  std::vector<PhomSolution> solutions;
  for (const PhomCombination& combination : candidates.combinations) {
    PhomSolution solution(combination);
    if (solution.hasNoIntersec()) solutions.push_back(std::move(solution));
  }
  std::stable_sort(solutions.begin(), solutions.end(), PhomSolution::RanksBefore);
  return solutions.empty() ? std::vector<PhomCards>{} : solutions.front().phoms;
}

// --- hands ---

// Hands dense in melds: cards drawn from a few ranks of a few suits, with
// some drawn from the whole deck.
class HandMaker {
 public:
  explicit HandMaker(std::uint32_t seed) : random_(seed) {}

  // Picks the ranks and suits the next draws favour.
  void NewRegion() {
    low_ = Uniform(1, 8);
    width_ = Uniform(4, 7);
    suits_ = Uniform(2, 4);
  }

  CardList Draw(std::size_t count, const CardList& exclude = {}) {
    std::vector<const Card*> pool;
    for (const Card* card : Card::cards) {
      const int order = PhomOrder(card);
      const bool dense = order >= low_ && order < low_ + width_ && card->suit->index() < suits_;
      if ((dense || Uniform(0, 9) == 0) && std::find(exclude.begin(), exclude.end(), card) == exclude.end()) {
        pool.push_back(card);
      }
    }
    std::shuffle(pool.begin(), pool.end(), random_);
    pool.resize(std::min(count, pool.size()));
    return pool;
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
  int low_ = 1, width_ = 13, suits_ = 4;
};

void ExpectDisjointValid(const std::vector<CardList>& melds, CardMask allowed, const CardList& taken,
                         const std::string& hand) {
  CardMask used;
  const CardMask takenMask = CardMask::Of(taken);
  ASSERT_LE(melds.size(), 3u) << hand;
  for (const CardList& meld : melds) {
    EXPECT_TRUE(IsValidMeld(meld)) << hand << ": " << Text(meld);
    const auto mask = CardMask::OfDistinct(meld);
    ASSERT_TRUE(mask.has_value()) << hand;
    EXPECT_TRUE(allowed.containsAll(*mask)) << hand;
    EXPECT_FALSE(used.intersects(*mask)) << hand << ": melds share a card";
    EXPECT_LE((*mask & takenMask).count(), 1) << hand << ": two taken cards in " << Text(meld);
    used = used | *mask;
  }
  if (!melds.empty()) {
    EXPECT_TRUE(used.containsAll(takenMask)) << hand << ": a taken card outside the melds";
  }
}

TEST(PhomPropertyTest, ArrangementMatchesBruteForce) {
  HandMaker maker(20240611);
  int arranged = 0;
  for (int round = 0; round < kHands; ++round) {
    maker.NewRegion();
    const CardList hand = maker.Draw(static_cast<std::size_t>(maker.Uniform(9, 11)));
    const std::string text = Text(hand);
    CardList list = hand;
    const auto lists = PhomArrangement::OrderCards(list);
    // Melds first, then at most one list of the rest; together the whole hand.
    const bool hasRest = !list.empty();
    const std::vector<CardList> melds(lists.begin(), lists.end() - (hasRest ? 1 : 0));
    ExpectDisjointValid(melds, CardMask::Of(hand), {}, text);
    std::size_t total = 0;
    for (const CardList& l : lists) total += l.size();
    EXPECT_EQ(total, hand.size()) << text;
    const bool anyMeld = !AllMelds(hand).empty();
    EXPECT_EQ(!melds.empty(), anyMeld) << text;
    arranged += !melds.empty();
  }
  EXPECT_GT(arranged, kHands / 2);  // the hands are meant to be rich in melds
}

TEST(PhomPropertyTest, TakenCardsMatchBruteForce) {
  HandMaker maker(7);
  int takeable = 0;
  for (int round = 0; round < kHands; ++round) {
    maker.NewRegion();
    const CardList hand = maker.Draw(static_cast<std::size_t>(maker.Uniform(7, 10)));
    CardList taken = maker.Draw(static_cast<std::size_t>(maker.Uniform(1, 3)), hand);
    // Sometimes an earlier taken card already stands in the hand list.
    CardList handList = hand;
    if (maker.Uniform(0, 3) == 0) handList.push_back(taken.front());
    const std::string text = Text(handList) + " + " + Text(taken);

    CardList list = handList;
    const auto melds = PhomArrangement::TakenCards(list, taken);
    CardList all = hand;
    all.insert(all.end(), taken.begin(), taken.end());
    ExpectDisjointValid(melds, CardMask::Of(all), taken, text);
    const bool feasible = CanPlaceTaken(AllMelds(all), taken, 0, CardMask());
    EXPECT_EQ(!melds.empty(), feasible) << text;
    takeable += !melds.empty();
  }
  EXPECT_GT(takeable, kHands / 8);
}

TEST(PhomPropertyTest, FastSearchMatchesThePlainReading) {
  HandMaker maker(99);
  for (int round = 0; round < 4 * kHands; ++round) {
    maker.NewRegion();
    const CardList hand = maker.Draw(static_cast<std::size_t>(maker.Uniform(8, 13)));
    CardList taken;
    if (round % 2 == 1) taken = maker.Draw(static_cast<std::size_t>(maker.Uniform(1, 3)), hand);
    CardList cards = hand;
    cards.insert(cards.end(), taken.begin(), taken.end());
    const PhomContainAtMaxOneTakenCardPredicate oneTaken(taken);
    const AllTakenCardHasPhomSolutionPredicate everyTaken(taken);
    const auto fast = PhomTypeSet::Best(cards, taken, oneTaken, everyTaken);
    EXPECT_EQ(Texts(fast), Texts(PlainBest(cards, taken))) << Text(cards) << " taken " << Text(taken);
  }
}

}  // namespace
}  // namespace Orvane::Phom::Utils
