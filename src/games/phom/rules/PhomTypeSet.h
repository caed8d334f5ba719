#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "games/phom/rules/PhomCards.h"
#include "games/phom/rules/PhomSets.h"

namespace Orvane::Phom::Utils {

// A combination of one to three candidate melds, held by reference and kept
// in the order of the candidate list.
class PhomCombination {
 public:
  static constexpr std::size_t MAX_PHOMS = 3;

  PhomCombination() = default;
  PhomCombination(std::initializer_list<const PhomCards*> phoms);

  void Add(const PhomCards* phom) { phoms_[size_++] = phom; }
  std::size_t size() const { return size_; }
  const PhomCards& operator[](std::size_t i) const { return *phoms_[i]; }
  const PhomCards* const* begin() const { return phoms_.data(); }
  const PhomCards* const* end() const { return phoms_.data() + size_; }

 private:
  std::array<const PhomCards*, MAX_PHOMS> phoms_{};
  std::size_t size_ = 0;
};

using PhomPredicate = Predicate<PhomCards>;
using PhomCombinationPredicate = Predicate<PhomCombination>;

// The candidate melds of a hand and every combination of one to three of
// them, in the order of the search. The combinations point into `melds`.
struct PhomCandidates {
  PhomCandidates() = default;
  PhomCandidates(PhomCandidates&&) = default;
  PhomCandidates& operator=(PhomCandidates&&) = default;
  PhomCandidates(const PhomCandidates&) = delete;
  PhomCandidates& operator=(const PhomCandidates&) = delete;

  std::vector<PhomCards> melds;
  std::vector<PhomCombination> combinations;
};

// The meld finder of one kind (operations for UNCATEGORY find nothing), and
// the search over a whole hand.
//
// Every order here is part of the rules: when two arrangements score the
// same, the one met first wins, so suits, ranks, candidates and subsets are
// always visited in the documented order.
class PhomTypeSet {
 public:
  static constexpr std::size_t MIN_SIZE = 3;
  static constexpr std::array<PhomType, 3> PHOM_TYPES{PhomType::UNCATEGORY, PhomType::STRAIGHT,
                                                      PhomType::SAME_RANK};
  // The largest set of distinct cards the search takes on: a hand with the
  // cards it may take and some room. Larger input is malformed and refused.
  static constexpr std::size_t MAX_SEARCH_CARDS = 16;

  explicit PhomTypeSet(PhomType type) : phomType(type) {}

  // Whether the cards form a meld of this kind.
  bool IsCompatible(std::span<const Card* const> cards) const;
  // The first kind of PHOM_TYPES whose finder accepts the cards, else UNCATEGORY.
  static PhomType FindCompatible(std::span<const Card* const> cards);
  // Every card has the suit of the first.
  static bool IsSameSuit(std::span<const Card* const> cards);

  // The maximal melds of this kind among the cards (empty when there are
  // none). Runs: suits in the order they first occur, runs of a suit
  // ascending, cards ascending. Sets: ranks in the order they first occur,
  // cards in the order given.
  std::vector<PhomCards> GetBestPhoms(std::span<const Card* const> cards) const;
  void AppendBestPhoms(std::span<const Card* const> cards, std::vector<PhomCards>& out) const;

  // The card of the run that the set holds (the set's rank), or null.
  static const Card* StraightSameRankIntersection(const PhomCards& straight, const PhomCards& sameRank);

  // A meld of this kind built around `card` from it and the given cards.
  std::optional<PhomCards> BestInclude(std::span<const Card* const> cards, const Card* card) const;

  // The meld without its taken cards, rebuilt around each taken card in turn:
  // every variant holds exactly one of them. The meld itself is not changed.
  std::vector<PhomCards> AllPossibleWithTakenCards(const PhomCards& meld, std::span<const Card* const> takenCards) const;

  // For every subset of `intersecPoints` (the empty one first, in the order
  // of Sets::PowerSet) the maximal melds of the meld's cards without it.
  std::vector<PhomCards> AllPossibleNonIntersec(const PhomCards& meld, std::span<const Card* const> intersecPoints) const;

  // Every variant of a long meld: without taken cards, those giving up shared
  // cards; with taken cards, the one-taken-card variants, each also giving up
  // its shared cards and the cards it shares with the other variants.
  std::vector<PhomCards> BuildAllPossibleNonInterec(const PhomCards& meld, std::span<const Card* const> intersecPoints,
                                                    std::span<const Card* const> takenCards) const;

  // The candidate melds of the cards that pass `phomPredicate` and every
  // combination of one to three of them that passes `solutionPredicate`,
  // overlapping ones included (the choice drops those). Empty for more than
  // MAX_SEARCH_CARDS distinct cards.
  static PhomCandidates BuildAllPossibleCombinePhoms(std::span<const Card* const> cards,
                                                     std::span<const Card* const> takenCards,
                                                     const PhomPredicate& phomPredicate,
                                                     const PhomCombinationPredicate& solutionPredicate);

  // The chosen combination: melds sharing no card with the most points in
  // melds, then the most melds, the most cards, sets before runs; the first
  // candidate met wins a full tie. Empty when nothing qualifies. `cards` is
  // the whole set to arrange, taken cards included.
  static std::vector<PhomCards> Best(std::span<const Card* const> cards, std::span<const Card* const> takenCards,
                                     const PhomPredicate& phomPredicate,
                                     const PhomCombinationPredicate& solutionPredicate);

  // Near pairs (offered for hints; no rule uses them).
  std::vector<PhomPair> FindAllPairs(std::span<const Card* const> cards) const;
  bool IsPair(const Card* card1, const Card* card2) const;

  PhomType phomType;
};

}  // namespace Orvane::Phom::Utils
