/*
 * Finds the runs and sets in a hand and chooses the best combination of up to three melds that
 * share no card. Best drives PhomSearch, which collects maximal runs and then sets, notes the
 * cards they share, cuts the melds into smaller candidates around shared and taken cards, and
 * scores the disjoint combinations. BuildAllPossibleCombinePhoms takes the same path by brute
 * force and does not itself drop overlapping combinations. The order in which melds, pieces and
 * combinations appear affects the result, because the first of several equal scores wins.
 */
#include "games/phom/rules/PhomTypeSet.h"

#include <algorithm>

#include "foundation/logging/Logger.h"
#include "games/phom/rules/PhomSolution.h"

namespace Orvane::Phom::Utils {
namespace {

using Core::Model::CardMask;

// The helpers below rely on values from 1 to 13: RunThrough indexes a 14-entry table with them,
// and AppendSets has room for thirteen different ones.
int Order(const Card* card) { return PhomCardRankTranslator::getRankOrder(card); }

// The suits of the cards in the order each first occurs.
std::size_t SuitsInOrder(std::span<const Card* const> cards, std::array<const Suit*, 4>& suits) {
  std::size_t count = 0;
  for (const Card* card : cards) {
    // The search covers only the filled part of the array, so the null entries after it never
    // match. Suits compare by pointer, and there is room for four different ones.
    if (std::find(suits.begin(), suits.begin() + count, card->suit) == suits.begin() + count) suits[count++] = card->suit;
  }
  return count;
}

// The distinct cards of one suit, ascending by rank order.
std::size_t SuitCardsAscending(std::span<const Card* const> cards, const Suit* suit, std::array<const Card*, 52>& out) {
  std::size_t count = 0;
  CardMask seen;
  for (const Card* card : cards) {
    // The suit is tested first, so `seen` only collects cards of this suit, and a card listed
    // twice is written once. A repeat left in would show up as a step of 0 and break a run in
    // AppendStraights.
    if (card->suit == suit && seen.add(card)) out[count++] = card;
  }
  SortByRankOrder(std::span<const Card*>(out.data(), count));
  return count;
}

// Appends the longest possible runs, suit by suit in the order the suits first occur in the input.
// Reordering the hand can therefore reorder the melds and change which of two equally scored
// combinations the search keeps.
void AppendStraights(std::span<const Card* const> cards, std::vector<PhomCards>& out) {
  std::array<const Suit*, 4> suits{};
  const std::size_t suitCount = SuitsInOrder(cards, suits);
  std::array<const Card*, 52> run{};
  for (std::size_t s = 0; s < suitCount; ++s) {
    const std::size_t count = SuitCardsAscending(cards, suits[s], run);
    if (count < PhomTypeSet::MIN_SIZE) continue;
    std::size_t start = 0;
    // The loop goes one step past the last card so that the final run is closed too; the `i <
    // count` test keeps that step from reading run[count]. For orders 3, 4, 5, 8, 9 the run closes
    // at i = 3 with three cards and is kept, then at i = 5 with two cards (8, 9) and is dropped.
    for (std::size_t i = 1; i <= count; ++i) {
      if (i < count && Order(run[i]) == Order(run[i - 1]) + 1) continue;
      if (i - start >= PhomTypeSet::MIN_SIZE) {
        out.emplace_back(std::span<const Card* const>(run.data() + start, i - start), PhomType::STRAIGHT);
      }
      start = i;
    }
  }
}

// Collects the different rank orders first, then gathers one group for each, so sets come out in
// the order their ranks first occur in the input and not by rank.
void AppendSets(std::span<const Card* const> cards, std::vector<PhomCards>& out) {
  std::array<int, 13> orders{};
  std::size_t orderCount = 0;
  for (const Card* card : cards) {
    const int order = Order(card);
    if (std::find(orders.begin(), orders.begin() + orderCount, order) == orders.begin() + orderCount) {
      orders[orderCount++] = order;
    }
  }
  for (std::size_t r = 0; r < orderCount; ++r) {
    MeldCardSet group;
    for (const Card* card : cards) {
      if (Order(card) == orders[r]) group.Add(card);
    }
    if (group.size() >= PhomTypeSet::MIN_SIZE) out.emplace_back(group.cards(), PhomType::SAME_RANK);
  }
}

// The maximal run of `card`'s suit through `card`, from `card` and those of
// `cards` of its suit; none when it is shorter than three.
std::optional<PhomCards> RunThrough(std::span<const Card* const> cards, const Card* card) {
  // Indexed directly by rank order, so entry 0 stays unused. `card` is marked by hand because
  // callers pass a list from which it has been removed.
  std::array<bool, 14> present{};
  present[static_cast<std::size_t>(Order(card))] = true;
  for (const Card* other : cards) {
    if (other->suit == card->suit) present[static_cast<std::size_t>(Order(other))] = true;
  }
  // Widens from the card in both directions until a rank is absent. With card 7 and others 5, 6
  // and 9, low becomes 5 and high stays 7, since the missing 8 cuts off the 9.
  int low = Order(card);
  int high = low;
  while (low > 1 && present[static_cast<std::size_t>(low - 1)]) --low;
  while (high < 13 && present[static_cast<std::size_t>(high + 1)]) ++high;
  if (high - low + 1 < static_cast<int>(PhomTypeSet::MIN_SIZE)) return std::nullopt;
  std::array<const Card*, 13> run{};
  std::size_t size = 0;
  // Each order from low to high was marked present, so each step adds one card and the run ends up
  // with high - low + 1 cards, already ascending. `card` itself fills its own place; elsewhere the
  // first match in the list is used.
  for (int order = low; order <= high; ++order) {
    if (order == Order(card)) {
      run[size++] = card;
      continue;
    }
    for (const Card* other : cards) {
      if (other->suit == card->suit && Order(other) == order) {
        run[size++] = other;
        break;
      }
    }
  }
  return PhomCards(std::span<const Card* const>(run.data(), size), PhomType::STRAIGHT);
}

// The set around `card`: it goes in first, followed by the others of its rank in list order. None
// when fewer than three cards come together.
std::optional<PhomCards> SetThrough(std::span<const Card* const> cards, const Card* card) {
  MeldCardSet set;
  set.Add(card);
  for (const Card* other : cards) {
    if (other->rank == card->rank) set.Add(other);
  }
  if (set.size() < PhomTypeSet::MIN_SIZE) return std::nullopt;
  return PhomCards(set.cards(), PhomType::SAME_RANK);
}

// The cards of `meld` that are not in `removed`, in the meld's order.
MeldCardSet Without(const PhomCards& meld, CardMask removed) {
  MeldCardSet rest;
  for (const Card* card : meld.cards) {
    if (!removed.contains(card)) rest.Add(card);
  }
  return rest;
}

// The points a variant gives up: its shared cards, then what it shares with
// each other variant, in its own order.
MeldCardSet VariantPoints(const std::vector<PhomCards>& variants, std::size_t v, CardMask shared) {
  MeldCardSet points;
  for (const Card* card : variants[v].cards) {
    if (shared.contains(card)) points.Add(card);
  }
  // The order of insertion matters: a point's position becomes its bit in the subset numbering,
  // which decides the order of the pieces. For variants 4-5-6 and 6-7-8 the 6 becomes a point of
  // both, so each can also be tried without it.
  for (std::size_t w = 0; w < variants.size(); ++w) {
    if (w == v) continue;
    for (const Card* card : variants[v].intersec(variants[w])) points.Add(card);
  }
  return points;
}

// The search behind PhomTypeSet::Best. It follows BuildAllPossibleCombinePhoms
// and the ranking of PhomSolution, with three changes that leave the choice
// unchanged and keep it fast and free of allocation once its buffers are warm:
//   - a candidate holding the same cards as an earlier one is dropped: every
//     combination with the later copy ties with one met before it;
//   - the pieces of a run that gives up cards are listed directly, each at the
//     place the first subset producing it would list it, instead of running
//     through every subset of the cards it gives up;
//   - combinations are visited in the order of the subset construction
//     (highest candidate first, then the lower ones in the same order) and
//     those whose melds overlap are skipped before any test, as the choice
//     drops them anyway.
// The first relies on the two predicates judging a meld by its cards alone,
// which both rules predicates (and AlwaysTrue) do.
class PhomSearch {
 public:
  std::vector<PhomCards> Run(const CardSet& hand, CardMask taken, const PhomPredicate& phomPredicate,
                             const PhomCombinationPredicate& solutionPredicate);

 private:
  // Thirteen entries are enough: a run has at most thirteen ranks and meets at most one set per
  // rank, while a set meets at most one run through each of its cards.
  struct Shared {
    std::array<const Card*, 13> cards{};
    std::size_t size = 0;
  };
  // The same keys in the same order as PhomSolution::RanksBefore, without the overlap: the search
  // scores only disjoint melds, so that key would be 0 throughout and totalSize needs no
  // correction.
  struct Score {
    int totalRank = 0;
    int count = 0;
    int totalSize = 0;
    int typeRank = 0;
    bool operator>(const Score& other) const {
      if (totalRank != other.totalRank) return totalRank > other.totalRank;
      if (count != other.count) return count > other.count;
      if (totalSize != other.totalSize) return totalSize > other.totalSize;
      return typeRank > other.typeRank;
    }
  };

  void AddCandidate(const PhomCards& meld);
  void AddVariants(const PhomCards& meld, const Shared& shared, CardMask taken);
  void AddPieces(const PhomCards& meld, const MeldCardSet& points);
  void AddRunPieces(const PhomCards& run, const MeldCardSet& points);
  void Consider(const PhomCombination& combination, const PhomCombinationPredicate& predicate);

  // Borrowed from the caller of Run and set anew on each call, so it is meaningful only while Run
  // is working.
  const PhomPredicate* phomPredicate_ = nullptr;
  std::vector<PhomCards> melds_;
  std::vector<Shared> shared_;
  // Scratch space for one meld at a time; AddVariants clears it before filling it.
  std::vector<PhomCards> variants_;
  std::vector<PhomCards> candidates_;
  // Parallel to candidates_: masks_[i] holds the card bits of candidates_[i]. The two must grow
  // and be cleared together, because Run tests overlap on the masks and then takes the melds by
  // the same index.
  std::vector<std::uint64_t> masks_;
  // Points into candidates_, so that vector must not grow once the first combination has been
  // considered. While this is empty, bestScore_ carries no meaning.
  PhomCombination best_;
  Score bestScore_;
};

// The mask test comes first, so the predicate is not asked again about cards already accepted. A
// rejected meld leaves no mask behind and is simply judged again if it reappears.
void PhomSearch::AddCandidate(const PhomCards& meld) {
  const std::uint64_t mask = meld.cards.mask().bits();
  if (std::find(masks_.begin(), masks_.end(), mask) != masks_.end()) return;
  if (!phomPredicate_->Apply(meld)) return;
  candidates_.push_back(meld);
  masks_.push_back(mask);
}

void PhomSearch::AddRunPieces(const PhomCards& run, const MeldCardSet& points) {
  // Without the subset S of points, the run falls into its maximal pieces of
  // three or more. A piece [a, b] arises exactly when the cards just outside
  // it are in S and none inside is; the smallest such S (in the numbering of
  // the subset construction) is those outside cards alone. So the pieces come
  // in the order of that subset's number, and ascending within one subset.
  struct Piece {
    std::uint32_t subset;
    std::size_t first, last;
  };
  const std::size_t length = run.size();
  std::array<int, 13> bit{};
  // bit[i] is the position of the run's i-th card among the points, or -1 when the run must keep
  // that card.
  for (std::size_t i = 0; i < length; ++i) {
    bit[i] = -1;
    for (std::size_t p = 0; p < points.size(); ++p) {
      if (points[p] == run.cards[i]) bit[i] = static_cast<int>(p);
    }
  }
  // Room for every pair a <= b in thirteen cards, 13 * 14 / 2 = 91. Pieces have at least three
  // cards, so at most 66 are used.
  std::array<Piece, 91> pieces{};
  std::size_t count = 0;
  for (std::size_t a = 0; a < length; ++a) {
    // A piece can start only at the head of the run or right after a point, and the matching test
    // on b lets it end only at the tail or right before one. These skips also guarantee that the
    // shifts below never see a bit of -1.
    if (a > 0 && bit[a - 1] < 0) continue;
    for (std::size_t b = a + PhomTypeSet::MIN_SIZE - 1; b < length; ++b) {
      if (b + 1 < length && bit[b + 1] < 0) continue;
      std::uint32_t subset = 0;
      if (a > 0) subset |= 1u << bit[a - 1];
      if (b + 1 < length) subset |= 1u << bit[b + 1];
      pieces[count++] = {subset, a, b};
    }
  }
  // For seven cards with one point at index 3, the pieces are [0,6] with subset 0, then [0,2] and
  // [4,6] with subset 1. No two pieces agree on both subset and start, so the unstable sort still
  // gives one definite order.
  std::sort(pieces.begin(), pieces.begin() + count, [](const Piece& x, const Piece& y) {
    return x.subset != y.subset ? x.subset < y.subset : x.first < y.first;
  });
  for (std::size_t i = 0; i < count; ++i) {
    const auto cards = run.cards.cards().subspan(pieces[i].first, pieces[i].last - pieces[i].first + 1);
    AddCandidate(PhomCards(cards, PhomType::STRAIGHT));
  }
}

void PhomSearch::AddPieces(const PhomCards& meld, const MeldCardSet& points) {
  if (meld.phomType == PhomType::STRAIGHT) {
    AddRunPieces(meld, points);
    return;
  }
  // A set holds at most four cards: go through the subsets themselves.
  const std::uint32_t subsets = 1u << points.size();
  // Counting s upward visits subsets in the order of Sets::PowerSet, starting with the whole meld.
  // For four cards with two points, the full set and two sets of three are offered, and removing
  // both points leaves two cards, which is too few.
  for (std::uint32_t s = 0; s < subsets; ++s) {
    CardMask removed;
    for (std::size_t p = 0; p < points.size(); ++p) {
      if (s & (1u << p)) removed.add(points[p]);
    }
    const MeldCardSet rest = Without(meld, removed);
    if (rest.size() >= PhomTypeSet::MIN_SIZE) AddCandidate(PhomCards(rest.cards(), PhomType::SAME_RANK));
  }
}

// Turns one maximal meld into candidates. A meld whose possibleReduce() is false goes in whole
// even if it shares cards; the overlap test in Run then keeps it from being combined with the
// other owner of those cards.
void PhomSearch::AddVariants(const PhomCards& meld, const Shared& sharedCards, CardMask taken) {
  if (!meld.possibleReduce()) {
    AddCandidate(meld);
    return;
  }
  MeldCardSet shared;
  for (const Card* card : meld.cards) {
    if (std::find(sharedCards.cards.begin(), sharedCards.cards.begin() + sharedCards.size, card) !=
        sharedCards.cards.begin() + sharedCards.size) {
      shared.Add(card);
    }
  }
  // Removing everything outside `taken` leaves exactly the taken cards of this meld, in the meld's
  // order.
  const MeldCardSet takenInMeld = Without(meld, CardMask(~taken.bits()));
  if (takenInMeld.empty()) {
    AddPieces(meld, shared);
    return;
  }
  const PhomTypeSet finder(meld.phomType);
  // All taken cards come out and one at a time goes back in, so no variant holds two. For a run 4
  // to 8 with 5 and 7 taken, the rest is 4, 6, 8 and the variants are 4-5-6 and 6-7-8.
  const MeldCardSet rest = Without(meld, taken);
  variants_.clear();
  for (const Card* card : takenInMeld) {
    if (auto variant = finder.BestInclude(rest.cards(), card)) variants_.push_back(*variant);
  }
  // This needs a second loop: the points of one variant depend on what it shares with all the
  // others, so the list must be complete first.
  for (std::size_t v = 0; v < variants_.size(); ++v) {
    AddPieces(variants_[v], VariantPoints(variants_, v, shared.mask()));
  }
}

// Keeps the combination if it beats the best so far. Expects melds without common cards, since it
// adds up their sizes and ranks with no correction for overlap.
void PhomSearch::Consider(const PhomCombination& combination, const PhomCombinationPredicate& predicate) {
  Score score;
  for (const PhomCards* meld : combination) {
    score.totalRank += meld->rank;
    score.totalSize += static_cast<int>(meld->size());
    score.typeRank += PhomSolution::rankPhomType(*meld);
  }
  score.count = static_cast<int>(combination.size());
  // The cheap score test runs before the predicate. An equal score does not replace the best, so
  // the earliest combination wins a tie, and the first one to pass the predicate is accepted
  // whatever its score.
  if (best_.size() != 0 && !(score > bestScore_)) return;
  if (!predicate.Apply(combination)) return;
  best_ = combination;
  bestScore_ = score;
}

// Clears the results of the previous call but keeps the buffers' capacity. Melds, shared cards,
// candidates and combinations must be built in this order, as each stage reads the finished result
// of the one before.
std::vector<PhomCards> PhomSearch::Run(const CardSet& hand, CardMask taken, const PhomPredicate& phomPredicate,
                                       const PhomCombinationPredicate& solutionPredicate) {
  phomPredicate_ = &phomPredicate;
  melds_.clear();
  candidates_.clear();
  masks_.clear();
  best_ = PhomCombination();
  bestScore_ = Score();

  AppendStraights(hand.cards(), melds_);
  // Runs occupy the indices below runCount and sets those from runCount on; the loops below pair
  // one kind with the other on that basis.
  const std::size_t runCount = melds_.size();
  AppendSets(hand.cards(), melds_);

  shared_.assign(melds_.size(), Shared{});
  for (std::size_t r = 0; r < runCount; ++r) {
    for (std::size_t s = runCount; s < melds_.size(); ++s) {
      if (const Card* card = PhomTypeSet::StraightSameRankIntersection(melds_[r], melds_[s])) {
        shared_[r].cards[shared_[r].size++] = card;
        shared_[s].cards[shared_[s].size++] = card;
      }
    }
  }
  for (std::size_t m = 0; m < melds_.size(); ++m) AddVariants(melds_[m], shared_[m], taken);

  const std::size_t n = candidates_.size();
  // For k = 2 the visits are {2}, {0,2}, {1,2}, {0,1,2}, the order Sets::PowerSet gives. Changing
  // the nesting would change which of two equal scores comes first.
  for (std::size_t k = 0; k < n; ++k) {
    Consider({&candidates_[k]}, solutionPredicate);
    for (std::size_t j = 0; j < k; ++j) {
      // An overlapping pair is skipped together with all triples built on it, which saves the
      // inner loop as well.
      if (masks_[j] & masks_[k]) continue;
      Consider({&candidates_[j], &candidates_[k]}, solutionPredicate);
      const std::uint64_t pair = masks_[j] | masks_[k];
      for (std::size_t i = 0; i < j; ++i) {
        if (masks_[i] & pair) continue;
        Consider({&candidates_[i], &candidates_[j], &candidates_[k]}, solutionPredicate);
      }
    }
  }

  // The melds are copied out because best_ points into candidates_, which the next call clears.
  std::vector<PhomCards> chosen;
  chosen.reserve(best_.size());
  for (const PhomCards* meld : best_) chosen.push_back(*meld);
  return chosen;
}

// The distinct cards of the list, or none (logged) when there are too many
// for the search.
std::optional<CardSet> SearchSet(std::span<const Card* const> cards) {
  CardSet set;
  for (const Card* card : cards) {
    if (card == nullptr) continue;
    // The limit counts distinct cards: once the set is full, a card it already holds still passes,
    // and only a new one ends the attempt. Null entries are skipped before this and do not count.
    if (!set.Contains(card) && set.size() == PhomTypeSet::MAX_SEARCH_CARDS) {
      Logger::LogWarning("Phom: a hand of more than {0} distinct cards is not arranged", {PhomTypeSet::MAX_SEARCH_CARDS});
      return std::nullopt;
    }
    set.Add(card);
  }
  return set;
}

}  // namespace

PhomCombination::PhomCombination(std::initializer_list<const PhomCards*> phoms) {
  for (const PhomCards* phom : phoms) Add(phom);
}

// An empty list gives true; the test function is then never called, so front() is not touched.
bool PhomTypeSet::IsSameSuit(std::span<const Card* const> cards) {
  return std::all_of(cards.begin(), cards.end(), [&](const Card* card) { return card->suit == cards.front()->suit; });
}

bool PhomTypeSet::IsCompatible(std::span<const Card* const> cards) const {
  if (cards.size() < MIN_SIZE || !CardMask::OfDistinct(cards)) return false;
  switch (phomType) {
    case PhomType::STRAIGHT: {
      if (!IsSameSuit(cards)) return false;
      std::array<const Card*, 52> sorted{};
      std::copy(cards.begin(), cards.end(), sorted.begin());
      // Sorting a copy makes the order of the input irrelevant: 7, 5, 6 passes as 5, 6, 7, while
      // 5, 6, 8 fails at the last step.
      SortByRankOrder(std::span<const Card*>(sorted.data(), cards.size()));
      for (std::size_t i = 1; i < cards.size(); ++i) {
        if (Order(sorted[i]) != Order(sorted[i - 1]) + 1) return false;
      }
      return true;
    }
    case PhomType::SAME_RANK:
      return std::all_of(cards.begin(), cards.end(), [&](const Card* card) { return Order(card) == Order(cards.front()); });
    case PhomType::UNCATEGORY: return false;
  }
  return false;
}

// At most one kind can fit, because a run needs orders rising by one and a set needs them equal,
// so the order of PHOM_TYPES does not affect the answer.
PhomType PhomTypeSet::FindCompatible(std::span<const Card* const> cards) {
  for (const PhomType type : PHOM_TYPES) {
    if (PhomTypeSet(type).IsCompatible(cards)) return type;
  }
  return PhomType::UNCATEGORY;
}

// Adds to `out` without clearing it, which AllPossibleNonIntersec uses to gather the melds of many
// subsets in one list. Nothing is added for UNCATEGORY.
void PhomTypeSet::AppendBestPhoms(std::span<const Card* const> cards, std::vector<PhomCards>& out) const {
  if (phomType == PhomType::STRAIGHT) AppendStraights(cards, out);
  if (phomType == PhomType::SAME_RANK) AppendSets(cards, out);
}

std::vector<PhomCards> PhomTypeSet::GetBestPhoms(std::span<const Card* const> cards) const {
  std::vector<PhomCards> melds;
  AppendBestPhoms(cards, melds);
  return melds;
}

// One card is a complete answer: the ranks in a run all differ, so it can meet a set at a single
// card at most. Null when they do not meet or the set is empty.
const Card* PhomTypeSet::StraightSameRankIntersection(const PhomCards& straight, const PhomCards& sameRank) {
  if (sameRank.cards.empty()) return nullptr;
  const Rank rank = sameRank.cards[0]->rank;
  for (const Card* card : straight.cards) {
    if (card->rank == rank && sameRank.Contains(card)) return card;
  }
  return nullptr;
}

std::optional<PhomCards> PhomTypeSet::BestInclude(std::span<const Card* const> cards, const Card* card) const {
  if (card == nullptr) return std::nullopt;
  if (phomType == PhomType::STRAIGHT) return RunThrough(cards, card);
  if (phomType == PhomType::SAME_RANK) return SetThrough(cards, card);
  return std::nullopt;
}

// Gives one variant for each taken card that still forms a meld with the untaken cards; taken
// cards that cannot reach three cards that way are left out.
std::vector<PhomCards> PhomTypeSet::AllPossibleWithTakenCards(const PhomCards& meld,
                                                              std::span<const Card* const> takenCards) const {
  const MeldCardSet rest = Without(meld, CardMask::Of(takenCards));
  std::vector<PhomCards> variants;
  for (const Card* card : takenCards) {
    if (auto variant = BestInclude(rest.cards(), card)) variants.push_back(*variant);
  }
  return variants;
}

std::vector<PhomCards> PhomTypeSet::AllPossibleNonIntersec(const PhomCards& meld,
                                                           std::span<const Card* const> intersecPoints) const {
  std::vector<PhomCards> result;
  // A limit of 0 means subsets of any size, so three points already give 2 * 2 * 2 = 8 rounds. The
  // empty subset comes first and yields the untouched meld; the same piece can appear again under
  // several subsets and is not filtered here.
  for (const OrderedSet<const Card*>& subset :
       Sets::PowerSet(Sets::NewHashSet<const Card*>(intersecPoints), 0)) {
    const MeldCardSet rest = Without(meld, CardMask::Of(subset.items()));
    AppendBestPhoms(rest.cards(), result);
  }
  return result;
}

// The exhaustive counterpart of PhomSearch::AddVariants. It shares VariantPoints with it, so both
// number the points alike; a change to the order here must be made there too.
std::vector<PhomCards> PhomTypeSet::BuildAllPossibleNonInterec(const PhomCards& meld,
                                                               std::span<const Card* const> intersecPoints,
                                                               std::span<const Card* const> takenCards) const {
  // The complement mask narrows both lists to cards of this meld, so points or taken cards lying
  // elsewhere have no effect.
  const MeldCardSet shared = Without(meld, CardMask(~CardMask::Of(intersecPoints).bits()));
  const MeldCardSet taken = Without(meld, CardMask(~CardMask::Of(takenCards).bits()));
  if (taken.empty()) return AllPossibleNonIntersec(meld, shared.cards());
  const std::vector<PhomCards> variants = AllPossibleWithTakenCards(meld, taken.cards());
  std::vector<PhomCards> result;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const MeldCardSet points = VariantPoints(variants, v, shared.mask());
    for (PhomCards& piece : AllPossibleNonIntersec(variants[v], points.cards())) result.push_back(std::move(piece));
  }
  return result;
}

PhomCandidates PhomTypeSet::BuildAllPossibleCombinePhoms(std::span<const Card* const> cards,
                                                         std::span<const Card* const> takenCards,
                                                         const PhomPredicate& phomPredicate,
                                                         const PhomCombinationPredicate& solutionPredicate) {
  PhomCandidates candidates;
  const std::optional<CardSet> hand = SearchSet(cards);
  if (!hand) return candidates;
  const std::vector<PhomCards> sets = PhomTypeSet(PhomType::SAME_RANK).GetBestPhoms(hand->cards());
  std::vector<PhomCards> melds = PhomTypeSet(PhomType::STRAIGHT).GetBestPhoms(hand->cards());
  const std::size_t runCount = melds.size();
  melds.insert(melds.end(), sets.begin(), sets.end());

  // Shared cards by meld, recorded under the run and under the set.
  std::vector<CardList> shared(melds.size());
  for (std::size_t r = 0; r < runCount; ++r) {
    for (std::size_t s = runCount; s < melds.size(); ++s) {
      if (const Card* card = StraightSameRankIntersection(melds[r], melds[s])) {
        shared[r].push_back(card);
        shared[s].push_back(card);
      }
    }
  }
  for (std::size_t m = 0; m < melds.size(); ++m) {
    for (PhomCards& variant : melds[m].BuildAllPossibleNonIntersec(shared[m], takenCards)) {
      if (phomPredicate.Apply(variant)) candidates.melds.push_back(std::move(variant));
    }
  }

  // Combinations store the addresses of melds, so this stage may start only when candidates.melds
  // has stopped growing; a reallocation would leave those pointers dangling.
  OrderedSet<std::size_t> indices;
  for (std::size_t i = 0; i < candidates.melds.size(); ++i) indices.Add(i);
  // The limit of 2 applies to the subset being extended, so combinations reach three melds. Ten
  // melds give 10 + 45 + 120 = 175 of them, each put to the predicate.
  for (const OrderedSet<std::size_t>& subset : Sets::PowerSet(indices, 2)) {
    if (subset.empty()) continue;
    PhomCombination combination;
    for (const std::size_t i : subset) combination.Add(&candidates.melds[i]);
    if (solutionPredicate.Apply(combination)) candidates.combinations.push_back(combination);
  }
  return candidates;
}

// The answer is empty both when the hand is refused as too large and when no combination passes
// the predicates. Neither predicate may call Best itself, because the nested call would reuse this
// thread's search object halfway through its run.
std::vector<PhomCards> PhomTypeSet::Best(std::span<const Card* const> cards, std::span<const Card* const> takenCards,
                                         const PhomPredicate& phomPredicate,
                                         const PhomCombinationPredicate& solutionPredicate) {
  const std::optional<CardSet> hand = SearchSet(cards);
  if (!hand) return {};
  // The search keeps its buffers between calls, so a warm search allocates
  // nothing but its answer. Rules run on the main thread; the buffers are per
  // thread all the same.
  thread_local PhomSearch search;
  return search.Run(*hand, CardMask::Of(takenCards), phomPredicate, solutionPredicate);
}

std::vector<PhomPair> PhomTypeSet::FindAllPairs(std::span<const Card* const> cards) const {
  std::vector<PhomPair> pairs;
  if (phomType == PhomType::STRAIGHT) {
    std::array<const Suit*, 4> suits{};
    const std::size_t suitCount = SuitsInOrder(cards, suits);
    std::array<const Card*, 52> sorted{};
    for (std::size_t s = 0; s < suitCount; ++s) {
      const std::size_t count = SuitCardsAscending(cards, suits[s], sorted);
      for (std::size_t i = 0; i + 1 < count; ++i) {
        const int gap = Order(sorted[i + 1]) - Order(sorted[i]);
        const bool lastGap = i + 2 >= count;
        // Neighbours one apart count only if the next card does not directly continue them: in 4,
        // 5, 9 the pair is 4-5. Cards two apart, such as 4 and 6, count as well, since one card
        // between them completes a run.
        const bool pairs1 = gap == 1 && (lastGap || Order(sorted[i + 2]) - Order(sorted[i + 1]) >= 2);
        if (pairs1 || gap == 2) pairs.emplace_back(PhomType::STRAIGHT, sorted[i], sorted[i + 1]);
      }
    }
  } else if (phomType == PhomType::SAME_RANK) {
    std::array<Rank, 13> ranks{};
    std::size_t rankCount = 0;
    for (const Card* card : cards) {
      if (std::find(ranks.begin(), ranks.begin() + rankCount, card->rank) == ranks.begin() + rankCount) {
        ranks[rankCount++] = card->rank;
      }
    }
    for (std::size_t r = 0; r < rankCount; ++r) {
      std::array<const Card*, 4> same{};
      std::size_t count = 0;
      CardMask seen;
      for (const Card* card : cards) {
        if (card->rank == ranks[r] && seen.add(card) && count < same.size()) same[count++] = card;
      }
      // Exactly two distinct cards are needed; three or four of a rank already form a set and are
      // not reported as a pair.
      if (count == 2) pairs.emplace_back(PhomType::SAME_RANK, same[0], same[1]);
    }
  }
  return pairs;
}

// Stricter than FindAllPairs for runs: only direct neighbours count, so 4 and 6 give false here.
// For sets the pointers must differ, so a card is no pair with itself.
bool PhomTypeSet::IsPair(const Card* card1, const Card* card2) const {
  if (phomType == PhomType::STRAIGHT) {
    return card1->suit == card2->suit && std::abs(Order(card1) - Order(card2)) == 1;
  }
  if (phomType == PhomType::SAME_RANK) return card1 != card2 && card1->rank == card2->rank;
  return false;
}

}  // namespace Orvane::Phom::Utils
