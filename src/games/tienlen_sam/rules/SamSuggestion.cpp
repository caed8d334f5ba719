#include "games/tienlen_sam/rules/SamSuggestion.h"

#include <algorithm>
#include <array>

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

// Straight positions of a rank with the ace low and with the ace high.
int LowValue(Rank rank) {
  return rank == Rank::ACE ? 1 : Core::Model::ToInt(rank) + 1;
}
int HighValue(Rank rank) {
  return rank == Rank::ACE ? 14 : Core::Model::ToInt(rank) + 1;
}

// Can the chosen cards plus `next` still be part of a `size`-card combination
// of the type? Subsets that cannot be are skipped; the rest are classified in full.
bool CanExtend(SamCardsOutType type, int size, const HandPool& pool, std::span<const int> chosen, int next) {
  if (chosen.empty()) return true;
  const Rank rank = pool[next]->rank;
  switch (type) {
    case SamCardsOutType::COUPLE:
    case SamCardsOutType::TRIPLE:
    case SamCardsOutType::QUADRO:
      return rank == pool[chosen.front()]->rank;
    case SamCardsOutType::STRAIGHT: {
      int lowMin = LowValue(rank), lowMax = lowMin, highMin = HighValue(rank), highMax = highMin;
      for (int index : chosen) {
        const Rank other = pool[index]->rank;
        if (other == rank) return false;
        lowMin = std::min(lowMin, LowValue(other));
        lowMax = std::max(lowMax, LowValue(other));
        highMin = std::min(highMin, HighValue(other));
        highMax = std::max(highMax, HighValue(other));
      }
      return lowMax - lowMin <= size - 1 || highMax - highMin <= size - 1;
    }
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
  ListUtil::ForEachCombinationIndexPruned(
      static_cast<int>(hand.size), size,
      [&](std::span<const int> chosen, int next) { return CanExtend(wanted, size, hand, chosen, next); },
      [&](std::span<const int> indices) {
        for (std::size_t i = 0; i < indices.size(); ++i) subset[i] = hand[indices[i]];
        const Cards cards(subset.data(), indices.size());
        const Kind kind = SamCardsOutSet::Classify(cards);
        if (kind.type == SamCardsOutType::GABAGE) return true;
        if (target == SamCardsOutType::HEO) return kind.type != SamCardsOutType::QUADRO || visit(cards, kind);
        const bool typeFits = target == SamCardsOutType::COUPLE || kind.type == target ||
                              (kind.type == SamCardsOutType::HEO && target == SamCardsOutType::SINGLE);
        if (!typeFits) return true;
        if (SamCardsOutComparator::Compare(kind.type, kind.highestRank, size, target,
                                           challenge.kind.highestRank, challenge.size) <= 0) {
          return true;
        }
        return visit(cards, kind);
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
  HandPool first;
  HandPool weakest;
  Kind weakestKind;
  int count = 0;
  Search(HandPool(cards), *table, [&](Cards candidate, const Kind& kind) {
    if (!CardMask::Of(candidate).containsAll(picked)) return true;
    if (++count == 1) first = HandPool(candidate);
    if (count == 1 || WeakestFirstKey(kind) < WeakestFirstKey(weakestKind)) {
      weakest = HandPool(candidate);
      weakestKind = kind;
    }
    return true;
  });
  if (count == 0) return {};
  if (count == 1) return CardList(first.span().begin(), first.span().end());
  // Several: the cards of the weakest combination, a straight's from the lowest up.
  if (weakestKind.type == SamCardsOutType::STRAIGHT) {
    SamStraightDetector detector;
    for (const Card* card : weakest.span()) detector.put(card);
    detector.isStraight();
    return detector.getSortedCards();
  }
  return CardList(weakest.span().begin(), weakest.span().end());
}

}  // namespace Orvane::Sam::Utils
