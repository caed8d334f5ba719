#include "games/tienlen_sam/rules/SamSuggestion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "foundation/util/ListUtil.h"
#include "games/tienlen_sam/rules/HandPool.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamStraightDetector.h"

namespace Orvane::Sam::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Core::Model::Rank;
using Orvane::Utils::ListUtil;
using Orvane::Utils::detail::HandPool;
using Kind = SamCardsOutSet::Kind;

const SamCardsOutComparator SamSuggestion::cardsOutComparator{};

namespace {

using Cards = std::span<const Card* const>;
constexpr std::string_view kEngine = "SamSuggestion";

struct Challenge {
  Kind kind;
  int size = 0;
};

std::optional<Challenge> ChallengeOf(const CardList& challenge) {
  if (challenge.empty() || challenge.size() > Orvane::Utils::detail::kMaxHandCards) return std::nullopt;
  const Kind kind = SamCardsOutSet::Classify(challenge);
  if (kind.type == SamCardsOutType::GABAGE) return std::nullopt;
  return Challenge{kind, static_cast<int>(challenge.size())};
}

// Ranks (as bits of their values) held at least once ... four times by the
// first cards of a pool: what the positions below a card can still bring.
struct Availability {
  std::array<std::array<std::uint32_t, Orvane::Utils::detail::kMaxHandCards + 1>, 4> atLeast{};

  explicit Availability(const HandPool& pool) {
    for (std::size_t i = 0; i < pool.size; ++i) {
      const std::uint32_t bit = std::uint32_t{1} << Core::Model::ToInt(pool.cards[i]->rank);
      std::uint32_t carry = bit;
      for (auto& level : atLeast) {
        const std::uint32_t had = level[i];
        level[i + 1] = had | carry;
        carry &= had;
      }
    }
  }
};

// Straight positions: the 2 to the king at 2 .. 13, the ace at 1 (low) or 14 (high).
std::uint32_t Positions(std::uint32_t ranks, bool aceLow) {
  constexpr std::uint32_t kAce = std::uint32_t{1} << Core::Model::ToInt(Rank::ACE);
  const std::uint32_t others = (ranks & ~kAce) << 1;
  if ((ranks & kAce) == 0) return others;
  return others | (aceLow ? 2u : std::uint32_t{1} << 14);
}

// Is there a Sam straight of `length` cards holding the chosen ranks whose
// other ranks the cards below can bring, and whose top lies above `beaten`
// (the top position of a straight is the Sam order of its highest rank)? The
// ace runs up to the 10 at most when low and down to the 5 at most when high.
bool StraightCanBeCompleted(int length, std::uint32_t chosen, std::uint32_t fillable, int beaten) {
  const std::uint32_t window = (std::uint32_t{1} << length) - 1;
  const std::uint32_t heldLow = Positions(chosen, true);
  const std::uint32_t heldHigh = Positions(chosen, false);
  const std::uint32_t fillLow = Positions(fillable, true);
  const std::uint32_t fillHigh = Positions(fillable, false);
  // Only the runs that can hold the chosen cards other than an ace are tried.
  const std::uint32_t others = heldLow & ~2u;
  int first = std::max(1, beaten - length + 2);
  int last = 15 - length;
  if (others != 0) {
    first = std::max(first, 31 - std::countl_zero(others) - length + 1);
    last = std::min(last, std::countr_zero(others));
  }
  for (int start = first; start <= last; ++start) {
    const int end = start + length - 1;
    const bool aceLow = start == 1;
    if ((aceLow && end > 10) || (end == 14 && start < 5)) continue;
    const std::uint32_t run = window << start;
    const std::uint32_t held = aceLow ? heldLow : heldHigh;
    if ((held & ~run) == 0 && (run & ~held & ~(aceLow ? fillLow : fillHigh)) == 0) return true;
  }
  return false;
}

// Can the chosen cards plus the card at `next` still be completed, from the
// positions below `next`, to a `size`-card combination of the type (for a
// straight, one whose top lies above `beaten`)? Exact, so the search never
// walks into a branch without one. `ranks` holds the chosen ranks as bits; on
// yes, `after` holds them with the new card's.
bool CanExtend(SamCardsOutType type, int size, int beaten, std::size_t depth, std::uint32_t ranks,
               const HandPool& pool, const Availability& below, int next, std::uint32_t& after) {
  const auto at = static_cast<std::size_t>(next);
  const std::uint32_t bit = std::uint32_t{1} << Core::Model::ToInt(pool.cards[at]->rank);
  const int remaining = size - static_cast<int>(depth) - 1;
  switch (type) {
    case SamCardsOutType::COUPLE:
    case SamCardsOutType::TRIPLE:
    case SamCardsOutType::QUADRO:
      if (ranks != 0 && ranks != bit) return false;
      after = bit;
      return remaining <= 0 ||
             (remaining <= 4 && (below.atLeast[static_cast<std::size_t>(remaining - 1)][at] & bit) != 0);
    case SamCardsOutType::STRAIGHT:
      if ((ranks & bit) != 0) return false;
      after = ranks | bit;
      return StraightCanBeCompleted(size, after, below.atLeast[0][at], beaten);
    default:
      return true;
  }
}

// Every beating combination in subset order; visit(Cards, Kind) returns false to stop.
template <class Visit>
void Search(const HandPool& hand, const Challenge& challenge, Visit&& visit) {
  const SamCardsOutType target = challenge.kind.type;
  // Against a single 2 only four of a kind is sought, and taken without comparison.
  const SamCardsOutType wanted = target == SamCardsOutType::HEO ? SamCardsOutType::QUADRO : target;
  const int size = target == SamCardsOutType::HEO ? 4 : challenge.size;
  std::array<const Card*, Orvane::Utils::detail::kMaxHandCards> subset{};
  // ranks[d]: the ranks of the first d chosen cards (each card is judged at
  // its depth right before it joins, which writes ranks[d + 1]).
  std::array<std::uint32_t, Orvane::Utils::detail::kMaxHandCards + 1> ranks{};
  const auto judgeKind = [&](Cards cards, const Kind& kind) {
    if (kind.type == SamCardsOutType::GABAGE) return true;
    if (target == SamCardsOutType::HEO) return kind.type != SamCardsOutType::QUADRO || visit(cards, kind);
    const bool typeFits = target == SamCardsOutType::COUPLE || kind.type == target ||
                          (kind.type == SamCardsOutType::HEO && target == SamCardsOutType::SINGLE);
    if (!typeFits) return true;
    if (SamCardsOutComparator::Compare(kind.type, kind.highestRank, size, target, challenge.kind.highestRank,
                                       challenge.size) <= 0) {
      return true;
    }
    return visit(cards, kind);
  };
  const auto judge = [&](Cards cards) { return judgeKind(cards, SamCardsOutSet::Classify(cards)); };
  // Single cards and pairs (the most common tables) are listed directly, in
  // the order of the subsets: by the later card, then by the earlier one.
  if (size == 1) {
    for (std::size_t j = 0; j < hand.size; ++j) {
      // The hand holds no null card: one card is a 2 or a single.
      const Rank rank = hand.cards[j]->rank;
      const Kind kind{rank == Rank::DEUCE ? SamCardsOutType::HEO : SamCardsOutType::SINGLE, rank};
      if (!judgeKind(Cards(&hand.cards[j], 1), kind)) return;
    }
    return;
  }
  if (size == 2) {
    for (std::size_t j = 1; j < hand.size; ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        if (hand.cards[i]->rank != hand.cards[j]->rank) continue;  // only a pair can be of two cards
        const std::array<const Card*, 2> pair{hand.cards[i], hand.cards[j]};
        if (!judge(Cards(pair))) return;
      }
    }
    return;
  }
  const Availability below(hand);
  // Only a higher straight of the same length beats a straight.
  const int beaten =
      target == SamCardsOutType::STRAIGHT ? SamCardComparator::OrderOf(challenge.kind.highestRank) : 0;
  ListUtil::ForEachCombinationIndexPruned(
      static_cast<int>(hand.size), size,
      [&](std::span<const int> chosen, int next) {
        const std::size_t depth = chosen.size();
        return CanExtend(wanted, size, beaten, depth, ranks[depth], hand, below, next, ranks[depth + 1]);
      },
      [&](std::span<const int> indices) {
        for (std::size_t i = 0; i < indices.size(); ++i) subset[i] = hand[indices[i]];
        return judge(Cards(subset.data(), indices.size()));
      });
}

// The weakest-first order of candidates: a 2 after every single, then by Sam
// rank order. Candidates of one search share a type otherwise, so this key
// orders them as the beating rule does, and it is a strict weak ordering.
std::pair<int, int> WeakestFirstKey(const Kind& kind) {
  return {kind.type == SamCardsOutType::HEO ? 1 : 0, SamCardComparator::OrderOf(kind.highestRank)};
}

}  // namespace

std::vector<CardList> SamSuggestion::findAllCard(const CardList& cards, const CardList& challenge) {
  std::vector<CardList> candidates;
  const std::optional<Challenge> table = ChallengeOf(challenge);
  if (cards.empty() || !table || !Orvane::Utils::detail::AcceptHand(cards, kEngine)) return candidates;
  Search(HandPool(cards), *table, [&candidates](Cards candidate, const Kind&) {
    candidates.emplace_back(candidate.begin(), candidate.end());
    return true;
  });
  return candidates;
}

bool SamSuggestion::IsFold(const CardList& cards, const CardList& challenge) {
  const std::optional<Challenge> table = ChallengeOf(challenge);
  if (cards.empty() || !table || !Orvane::Utils::detail::AcceptHand(cards, kEngine)) return true;
  bool found = false;
  Search(HandPool(cards), *table, [&found](Cards, const Kind&) {
    found = true;
    return false;
  });
  return !found;
}

CardList SamSuggestion::best(const CardList& cards, const CardList& challenge, const CardList& picks) {
  const std::optional<Challenge> table = ChallengeOf(challenge);
  if (cards.empty() || !table || !Orvane::Utils::detail::AcceptHand(cards, kEngine)) return {};

  const CardMask picked = CardMask::Of(picks);
  // Candidates keep the hand's order of their cards, so the set of its cards
  // is all that is kept of one: the list is rebuilt from the hand at the end.
  CardMask first;
  CardMask weakest;
  Kind weakestKind;
  int count = 0;
  Search(HandPool(cards), *table, [&](Cards candidate, const Kind& kind) {
    const CardMask mask = CardMask::Of(candidate);
    if (!mask.containsAll(picked)) return true;
    if (++count == 1) first = mask;
    if (count == 1 || WeakestFirstKey(kind) < WeakestFirstKey(weakestKind)) {
      weakest = mask;
      weakestKind = kind;
    }
    return true;
  });
  if (count == 0) return {};
  const CardMask chosen = count == 1 ? first : weakest;
  CardList result;
  for (const Card* card : cards) {
    if (chosen.contains(card)) result.push_back(card);
  }
  // Several: the cards of the weakest combination, a straight's from the lowest up.
  if (count > 1 && weakestKind.type == SamCardsOutType::STRAIGHT) {
    SamStraightDetector detector;
    for (const Card* card : result) detector.put(card);
    detector.isStraight();
    return detector.getSortedCards();
  }
  return result;
}

bool SamSuggestion::Beats(Cards cards, Cards challenge) {
  const Kind mine = SamCardsOutSet::Classify(cards);
  if (mine.type == SamCardsOutType::GABAGE) return false;
  const Kind theirs = SamCardsOutSet::Classify(challenge);
  if (theirs.type == SamCardsOutType::GABAGE) return false;
  return SamCardsOutComparator::Compare(mine.type, mine.highestRank, static_cast<int>(cards.size()), theirs.type,
                                        theirs.highestRank, static_cast<int>(challenge.size())) > 0;
}

}  // namespace Orvane::Sam::Utils
