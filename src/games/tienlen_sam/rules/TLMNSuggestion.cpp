#include "games/tienlen_sam/rules/TLMNSuggestion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "domain/cards/CardMask.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/ListUtil.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/HandPool.h"

namespace Orvane::TLDL::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Orvane::Utils::ListUtil;
using Orvane::Utils::TLCardRankTranslator;

const TLCardsOutComparator TLMNSuggestion::cardsOutComparator{};

namespace {

using Cards = std::span<const Card* const>;
constexpr std::size_t kMaxCards = Orvane::Utils::detail::kMaxHandCards;
constexpr int kHeoOrder = TLCardRankTranslator::MAX_RANK;

int Order(const Card* card) {
  return TLCardRankTranslator::OrderOf(card);
}

using Pool = Orvane::Utils::detail::HandPool;

// The cards whose rank occurs at least twice, in pool order (the pool is sorted by rank).
Pool SameRank(const Pool& pool) {
  std::array<int, kHeoOrder + 1> counts{};
  for (std::size_t i = 0; i < pool.size; ++i) ++counts[static_cast<std::size_t>(Order(pool.cards[i]))];
  Pool same;
  for (std::size_t i = 0; i < pool.size; ++i) {
    if (counts[static_cast<std::size_t>(Order(pool.cards[i]))] >= 2) same.push_back(pool.cards[i]);
  }
  return same;
}

// Rank orders that lie in a run of three or more consecutive orders present in `orders`.
std::uint32_t OrdersInLongRuns(std::uint32_t orders) {
  // A bit stays when it starts, continues or ends a run of three set bits.
  const std::uint32_t starts = orders & (orders >> 1) & (orders >> 2);
  return starts | (starts << 1) | (starts << 2);
}

// More than 10 cards: keep those whose rank is in any run of three or more
// consecutive ranks; when there is no such run, keep all.
Pool Filter(const Pool& pool) {
  if (pool.size <= 10) return pool;
  std::uint32_t orders = 0;
  for (std::size_t i = 0; i < pool.size; ++i) orders |= std::uint32_t{1} << Order(pool.cards[i]);
  const std::uint32_t keep = OrdersInLongRuns(orders);
  if (keep == 0) return pool;
  Pool kept;
  for (std::size_t i = 0; i < pool.size; ++i) {
    if ((keep >> Order(pool.cards[i])) & 1u) kept.push_back(pool.cards[i]);
  }
  return kept;
}

// What a subset must look like to be of a type: the searches skip every
// subset that cannot be, whatever the order of the pool. The subsets that
// remain are still classified in full.
enum class Shape { Any, SameRank, Straight, PairRun };

Shape ShapeOf(CardsOutType type) {
  switch (type) {
    case CardsOutType::COUPLE:
    case CardsOutType::COUPLE_HEO:
    case CardsOutType::TRIPLE:
    case CardsOutType::QUADRO:
      return Shape::SameRank;
    case CardsOutType::STRAIGHT:
      return Shape::Straight;
    case CardsOutType::THREE_STRAIGHT_COUPLE:
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return Shape::PairRun;
    default:
      return Shape::Any;
  }
}

// Orders (as bits) held at least once, twice and three times by the first
// cards of a pool: what the positions below a card can still bring.
struct Availability {
  std::array<std::uint32_t, kMaxCards + 1> once{};
  std::array<std::uint32_t, kMaxCards + 1> twice{};
  std::array<std::uint32_t, kMaxCards + 1> thrice{};

  explicit Availability(const Pool& pool) {
    for (std::size_t i = 0; i < pool.size; ++i) {
      const std::uint32_t bit = std::uint32_t{1} << Order(pool.cards[i]);
      thrice[i + 1] = thrice[i] | (twice[i] & bit);
      twice[i + 1] = twice[i] | (once[i] & bit);
      once[i + 1] = once[i] | bit;
    }
  }
};

// What the cards chosen so far hold, kept per depth of the subset search.
struct ShapeState {
  std::uint32_t once = 0;   // orders chosen at least once
  std::uint32_t twice = 0;  // orders chosen twice
};

// Is there a run of `length` consecutive orders holding every order of
// `chosen` whose other orders the cards below can fill (`need` of them each)?
bool RunCanBeCompleted(int length, std::uint32_t chosen, std::uint32_t fillable) {
  const int low = std::countr_zero(chosen);
  const int high = 31 - std::countl_zero(chosen);
  if (high - low >= length) return false;
  const std::uint32_t window = (std::uint32_t{1} << length) - 1;
  for (int start = std::max(0, high - length + 1); start <= low; ++start) {
    const std::uint32_t run = window << start;
    if ((run & ~chosen & ~fillable) == 0) return true;
  }
  return false;
}

// Can the chosen cards plus the card at `next` still be completed, from the
// positions below `next`, to a subset of `size` cards of this shape? This is
// exact, so the search never walks into a branch without a subset of the
// shape. On yes, `after` is the state with the card added.
bool CanExtend(Shape shape, int size, std::size_t depth, const ShapeState& state, const Pool& pool,
               const Availability& below, int next, ShapeState& after) {
  const auto at = static_cast<std::size_t>(next);
  const int order = Order(pool.cards[at]);
  const std::uint32_t bit = std::uint32_t{1} << order;
  const int remaining = size - static_cast<int>(depth) - 1;
  switch (shape) {
    case Shape::Any:
      return true;
    case Shape::SameRank: {
      if (state.once != 0 && state.once != bit) return false;
      after.once = bit;
      const std::uint32_t enough = remaining <= 0   ? bit
                                   : remaining == 1 ? below.once[at]
                                   : remaining == 2 ? below.twice[at]
                                   : remaining == 3 ? below.thrice[at]
                                                    : 0;
      return (enough & bit) != 0;
    }
    case Shape::Straight:
      if ((state.once & bit) != 0) return false;
      after.once = state.once | bit;
      return RunCanBeCompleted(size, after.once, below.once[at]);
    case Shape::PairRun: {
      if ((state.twice & bit) != 0) return false;
      after.twice = state.twice | (state.once & bit);
      after.once = state.once | bit;
      // Orders not chosen yet need two cards below; orders chosen once, one.
      const std::uint32_t halfDone = after.once & ~after.twice;
      if ((halfDone & ~below.once[at]) != 0) return false;
      return RunCanBeCompleted(size / 2, after.once, below.twice[at]);
    }
  }
  return false;
}

bool IsCoupleType(CardsOutType type) {
  const auto& couples = CardsOutSet::CARDS_OUT_TYPES_COUPLE;
  return std::find(couples.begin(), couples.end(), type) != couples.end();
}

// The stronger types sought after the same-type candidates of a pair of 2s,
// a quadruple or three pairs: those of CARDS_OUT_TYPES_RANK after the
// challenge's own place (after the first entry for a pair of 2s).
std::span<const CardsOutType> StrongerTypes(CardsOutType challenge) {
  const auto& ladder = CardsOutSet::CARDS_OUT_TYPES_RANK;
  std::size_t from = ladder.size();
  if (challenge == CardsOutType::COUPLE_HEO) {
    from = 1;
  } else if (challenge == CardsOutType::QUADRO || challenge == CardsOutType::THREE_STRAIGHT_COUPLE) {
    from = static_cast<std::size_t>(std::find(ladder.begin(), ladder.end(), challenge) - ladder.begin()) + 1;
  }
  return std::span<const CardsOutType>(ladder).subspan(from);
}

// The search of the suggestion engine. `visit(Cards candidate)` gets every
// candidate in the order found and returns false to end the search.
template <class Visit>
class Search {
 public:
  Search(const Pool& hand, CardsOutView challenge, Visit& visit)
      : hand_(hand), challenge_(challenge), visit_(visit) {}

  void Run() {
    const CardsOutType target = challenge_.type;
    if (target == CardsOutType::UNCATEGORIZED) return;  // nothing beats it
    if (target == CardsOutType::HEO) {
      RunAgainstSingleHeo();
      return;
    }
    Pool pool = IsCoupleType(target) ? SameRank(hand_) : hand_;
    const int n = static_cast<int>(challenge_.cards.size());
    // The beating rules for a subset of the challenge's size: of the same
    // type (a straight then of the same length too) it must hold the higher
    // highest card; a pair of 2s on a pair and a 2 on a single always cut.
    const Card* const tableHighest = challenge_.highestCard();
    const auto sameType = [this, target, tableHighest](Cards subset) {
      const CardsOutType type = CardsOutSet::Classify(subset);
      if (type == target) {
        if (tableHighest == nullptr || Orvane::Utils::TLCardComparator::CompareFast(Highest(subset), tableHighest) <= 0)
          return true;
      } else if (!(target == CardsOutType::COUPLE && type == CardsOutType::COUPLE_HEO) &&
                 !(target == CardsOutType::SINGLE && type == CardsOutType::HEO)) {
        return true;
      }
      return Emit(subset);
    };
    const bool goOn = target == CardsOutType::QUADRO ? Windows(pool, n, sameType)
                                                     : Subsets(pool, n, ShapeOf(target), sameType);
    if (!goOn) return;
    for (CardsOutType stronger : StrongerTypes(target)) {
      CardsOutSet::Instance().cardsOutType = stronger;
      if (stronger == CardsOutType::QUADRO) {
        if (!Windows(pool, 4, OfType(stronger))) return;
      } else {
        pool = Filter(pool);  // stays thinned for the later types
        if (!Subsets(pool, CardsOutSet::MinNumOfCard(stronger), ShapeOf(stronger), OfType(stronger))) return;
      }
    }
  }

 private:
  void RunAgainstSingleHeo() {
    for (std::size_t i = 0; i < hand_.size; ++i) {
      const Cards single(&hand_.cards[i], 1);
      if (CardsOutSet::Classify(single) != CardsOutType::HEO) continue;
      if (TLMNSuggestion::cardsOutComparator.Compare({CardsOutType::HEO, single}, challenge_) > 0 &&
          !Emit(single)) {
        return;
      }
    }
    for (CardsOutType cutter : CardsOutSet::CARDS_OUT_TYPES_RANK_REV) {
      CardsOutSet::Instance().cardsOutType = cutter;
      const Pool sameRank = SameRank(hand_);
      if (cutter == CardsOutType::QUADRO) {
        if (!Windows(sameRank, 4, OfType(cutter))) return;
        continue;
      }
      if (!Subsets(Filter(sameRank), CardsOutSet::MinNumOfCard(cutter), ShapeOf(cutter), OfType(cutter)))
        return;
      if (found_ > 3) return;  // enough cutters: the lower types are not sought
    }
  }

  // The greatest card of a classified subset (no null among its cards).
  static const Card* Highest(Cards cards) {
    const Card* highest = cards[0];
    for (const Card* card : cards.subspan(1)) {
      if (Orvane::Utils::TLCardComparator::CompareFast(card, highest) > 0) highest = card;
    }
    return highest;
  }

  // Takes every subset of the given type, without comparison.
  auto OfType(CardsOutType type) {
    return [this, type](Cards subset) { return CardsOutSet::Classify(subset) != type || Emit(subset); };
  }

  bool Emit(Cards candidate) {
    ++found_;
    return visit_(candidate);
  }

  // Windows of `size` consecutive cards of the pool, in pool order.
  template <class F>
  static bool Windows(const Pool& pool, int size, F&& onSubset) {
    const auto n = static_cast<std::size_t>(size);
    for (std::size_t start = 0; start + n <= pool.size; ++start) {
      if (!onSubset(Cards(&pool.cards[start], n))) return false;
    }
    return true;
  }

  // Every subset of `size` cards of the pool that may have the shape, in the
  // order of ListUtil::getCombinationsFor.
  template <class F>
  static bool Subsets(const Pool& pool, int size, Shape shape, F&& onSubset) {
    // Single cards and pairs (the most common tables) are listed directly,
    // in the same order: by the later card, then by the earlier one.
    if (size == 1) {
      for (std::size_t j = 0; j < pool.size; ++j) {
        if (!onSubset(Cards(&pool.cards[j], 1))) return false;
      }
      return true;
    }
    if (size == 2 && (shape == Shape::SameRank || shape == Shape::Any)) {
      for (std::size_t j = 1; j < pool.size; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
          if (shape == Shape::SameRank && Order(pool.cards[i]) != Order(pool.cards[j])) continue;
          const std::array<const Card*, 2> pair{pool.cards[i], pool.cards[j]};
          if (!onSubset(Cards(pair))) return false;
        }
      }
      return true;
    }
    std::array<const Card*, kMaxCards> subset{};
    // states[d] describes the first d chosen cards. Every card joins at depth
    // d right after it was judged there, so states[d + 1] is written first.
    std::array<ShapeState, kMaxCards + 1> states{};
    const Availability below(pool);
    return ListUtil::ForEachCombinationIndexPruned(
        static_cast<int>(pool.size), size,
        [&](std::span<const int> chosen, int next) {
          const std::size_t depth = chosen.size();
          return CanExtend(shape, size, depth, states[depth], pool, below, next, states[depth + 1]);
        },
        [&](std::span<const int> indices) {
          for (std::size_t i = 0; i < indices.size(); ++i) subset[i] = pool[indices[i]];
          return onSubset(Cards(subset.data(), indices.size()));
        });
  }

  const Pool& hand_;
  CardsOutView challenge_;
  Visit& visit_;
  int found_ = 0;
};

template <class Visit>
void RunSearch(Cards hand, CardsOutView challenge, Visit&& visit) {
  const Pool pool(hand);
  Search<std::remove_reference_t<Visit>> search(pool, challenge, visit);
  search.Run();
}

bool AcceptedHand(Cards hand) {
  return Orvane::Utils::detail::AcceptHand(hand, "TLMNSuggestion");
}

// The challenge as a combination; more than 13 cards is no combination.
CardsOutView ChallengeOf(const CardList& challenge) {
  if (challenge.size() > kMaxCards) return {CardsOutType::UNCATEGORIZED, challenge};
  return {CardsOutSet::type(challenge), challenge};
}

// A stable insertion sort: hands hold at most 13 cards, and unlike
// std::stable_sort it never asks for a heap buffer.
void SortByRank(CardList& cards) {
  for (std::size_t i = 1; i < cards.size(); ++i) {
    const Card* card = cards[i];
    std::size_t j = i;
    for (; j > 0 && Order(cards[j - 1]) > Order(card); --j) cards[j] = cards[j - 1];
    cards[j] = card;
  }
}

}  // namespace

bool TLMNSuggestion::IsFold(CardList& cards, const CardList& challenge) {
  if (cards.empty() || challenge.empty()) return true;
  const CardsOutView table = ChallengeOf(challenge);
  if (table.type == CardsOutType::UNCATEGORIZED) return true;
  if (!AcceptedHand(cards)) return true;
  SortByRank(cards);
  return !IsFindCard(cards, challenge);
}

bool TLMNSuggestion::IsFindCard(CardList& cards, const CardList& challenge) {
  if (cards.empty() || challenge.empty() || !AcceptedHand(cards)) return false;
  const CardsOutView table = ChallengeOf(challenge);
  if (table.type == CardsOutType::HEO || IsCoupleType(table.type)) SortByRank(cards);
  bool found = false;
  RunSearch(cards, table, [&found](Cards) {
    found = true;
    return false;
  });
  return found;
}

std::vector<CardList> TLMNSuggestion::findAllCard(CardList& cards, const CardList& challenge) {
  std::vector<CardList> candidates;
  if (cards.empty() || challenge.empty() || !AcceptedHand(cards)) return candidates;
  const CardsOutView table = ChallengeOf(challenge);
  if (table.type == CardsOutType::HEO || IsCoupleType(table.type)) SortByRank(cards);
  RunSearch(cards, table, [&candidates](Cards candidate) {
    candidates.emplace_back(candidate.begin(), candidate.end());
    return true;
  });
  return candidates;
}

CardList TLMNSuggestion::best(CardList& cards, const CardList& challenge, const CardList& picks) {
  if (cards.empty() || challenge.empty()) return {};
  if (!AcceptedHand(cards)) return {};
  SortByRank(cards);
  const CardsOutView table = ChallengeOf(challenge);
  if (table.type == CardsOutType::UNCATEGORIZED) return {};

  const CardMask picked = CardMask::Of(picks);
  std::array<const Card*, kMaxCards> chosen{};
  std::size_t chosenSize = 0;
  RunSearch(cards, table, [&](Cards candidate) {
    // The largest candidate wins; among equals the first found stays.
    if (candidate.size() > chosenSize && CardMask::Of(candidate).containsAll(picked)) {
      std::copy(candidate.begin(), candidate.end(), chosen.begin());
      chosenSize = candidate.size();
    }
    return true;
  });
  return CardList(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(chosenSize));
}

CardList& TLMNSuggestion::_FilterCard(CardList& cards) {
  if (cards.size() <= 10) return cards;
  std::uint32_t orders = 0;
  for (const Card* card : cards) orders |= std::uint32_t{1} << Order(card);
  const std::uint32_t keep = OrdersInLongRuns(orders);
  if (keep == 0) return cards;
  std::erase_if(cards, [keep](const Card* card) { return ((keep >> Order(card)) & 1u) == 0; });
  return cards;
}

bool TLMNSuggestion::Beats(Cards cards, Cards challenge) {
  return cardsOutComparator.Compare({CardsOutSet::Classify(cards), cards},
                                    {CardsOutSet::Classify(challenge), challenge}) > 0;
}

}  // namespace Orvane::TLDL::Utils
