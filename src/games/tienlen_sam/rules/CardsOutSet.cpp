/*
 * Classifies lists of Tien Len cards into combination types and searches hands for combinations of
 * a given type. Classification tests a list against the CardCompatible checks; type() also records
 * the result in the shared Instance(), while ClassifyMany() leaves that object alone. A search
 * runs from getBest() through best() to a CardBest finder, and the finders for several cards group
 * the hand by rank with map() before picking from the groups. Several searches sort the caller's
 * hand in place, so positions in it do not survive a call.
 */
#include "games/tienlen_sam/rules/CardsOutSet.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "domain/cards/CardMask.h"

namespace Orvane::TLDL::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::CardMask;
using Core::Model::Rank;
using Orvane::Utils::TLCardRankTranslator;

namespace {

using Cards = CardsOutSet::Cards;

// Rank order of the 2s, the highest there is. It separates HEO from SINGLE and also fixes the size
// of the counter array in IsPairRun.
constexpr int kHeoOrder = TLCardRankTranslator::MAX_RANK;

int Order(const Card* card) {
  return TLCardRankTranslator::OrderOf(card);
}

// Bits set in a mask of rank orders (bits 0..20) or of suits, in a few
// instructions: without a popcount instruction, std::popcount is a call.
constexpr int CountBits(std::uint32_t mask) {
  // Adds neighbouring bits, then pairs, then nibbles, in place. For 1011 this step gives 01 10
  // (one bit, two bits) and the next one gives 3.
  mask = mask - ((mask >> 1) & 0x55555555u);
  mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
  mask = (mask + (mask >> 4)) & 0x0f0f0f0fu;
  // The multiplication sums the four byte counts into the top byte. The total is at most 32, so it
  // cannot overflow that byte.
  return static_cast<int>((mask * 0x01010101u) >> 24);
}

bool AnyMissing(Cards cards) {
  return std::any_of(cards.begin(), cards.end(), [](const Card* card) { return card == nullptr; });
}

// All cards present and of the first card's rank.
bool AllOfOneRank(Cards cards) {
  // The order of the tests matters: front() is undefined on an empty span, and the rank reads
  // below would dereference a null card.
  if (cards.empty() || AnyMissing(cards)) return false;
  const Rank rank = cards.front()->rank;
  return std::all_of(cards.begin(), cards.end(), [rank](const Card* card) { return card->rank == rank; });
}

// Cards of one rank each, run of `pairs` consecutive orders, two distinct cards per order.
bool IsPairRun(Cards cards, int pairs) {
  // With exactly 2 * pairs cards, at most two per order and exactly `pairs` orders, every order
  // must hold exactly two. The three counting tests work together, so none can be loosened alone.
  if (cards.size() != static_cast<std::size_t>(2 * pairs) || AnyMissing(cards)) return false;
  if (!CardMask::OfDistinct(cards)) return false;
  std::array<int, kHeoOrder + 1> counts{};
  std::uint32_t orders = 0;
  for (const Card* card : cards) {
    const int order = Order(card);
    // The order indexes the array directly, so it must lie within 0..kHeoOrder. A third card of
    // one rank ends the test here.
    if (++counts[static_cast<std::size_t>(order)] > 2) return false;
    orders |= std::uint32_t{1} << order;
  }
  if (CountBits(orders) != pairs) return false;
  const std::uint32_t run = (std::uint32_t{1} << pairs) - 1;
  // Shifting out the trailing zeros moves the lowest order to bit 0, so only an unbroken range
  // equals `run`. Orders 4, 5, 6 give 1110000, shifted 111, which matches for three pairs; orders
  // 4, 5, 7 give 1011 and fail. No line treats 2s specially: whether one can join a run depends on
  // the order the translator gives it.
  return (orders >> std::countr_zero(orders)) == run;
}

}  // namespace

// One mutable object for the whole program, built on first use. Code that keeps the reference sees
// its type change with each later call of type().
CardsOutSet& CardsOutSet::Instance() {
  static CardsOutSet instance;
  return instance;
}

// ---- Classification ----

CardsOutType CardsOutSet::type(Cards cards) {
  CardsOutSet& tester = Instance();
  for (CardsOutType candidate : CARDS_OUT_TYPES_DESC) {
    // Written before the test because isCompatible() reads it. On return it therefore holds the
    // matching type, which getMinNumOfCard() relies on.
    tester.cardsOutType = candidate;
    if (tester.isCompatible(cards)) return candidate;
  }
  return CardsOutType::UNCATEGORIZED;  // not reached: UNCATEGORIZED accepts every list
}

// Reaches the same answer as type() with at most two checks, because the number of cards rules out
// the other types. A new type or a changed card count has to be entered both here and in
// CARDS_OUT_TYPES_DESC, or the two classifiers will disagree.
CardsOutType CardsOutSet::ClassifyMany(Cards cards) {
  // The types that can hold this many cards, in the order of CARDS_OUT_TYPES_DESC.
  using CC = CardCompatible;
  switch (cards.size()) {
    case 0:
      return CardsOutType::UNCATEGORIZED;
    case 1:
      if (CC::checkHeo(cards)) return CardsOutType::HEO;
      return CC::checkSingle(cards) ? CardsOutType::SINGLE : CardsOutType::UNCATEGORIZED;
    case 2:
      if (!CC::checkCouple(cards)) return CardsOutType::UNCATEGORIZED;
      // checkCouple has already shown that both cards are present and share a rank, so the first
      // card alone tells a pair of 2s from another pair.
      return Order(cards[0]) == kHeoOrder ? CardsOutType::COUPLE_HEO : CardsOutType::COUPLE;
    case 3:
      if (CC::checkStraight(cards)) return CardsOutType::STRAIGHT;
      return CC::checkTriple(cards) ? CardsOutType::TRIPLE : CardsOutType::UNCATEGORIZED;
    case 4:
      if (CC::checkStraight(cards)) return CardsOutType::STRAIGHT;
      return CC::checkQuadRO(cards) ? CardsOutType::QUADRO : CardsOutType::UNCATEGORIZED;
    case 6:
      if (CC::checkStraight(cards)) return CardsOutType::STRAIGHT;
      return CC::checkThreeStraightCouple(cards) ? CardsOutType::THREE_STRAIGHT_COUPLE
                                                 : CardsOutType::UNCATEGORIZED;
    case 8:
      // The two checks in a case exclude each other: a straight needs distinct ranks, a run of
      // pairs has each rank twice. Their order affects speed, not the result.
      if (CC::checkFourStraightCouple(cards)) return CardsOutType::FOUR_STRAIGHT_COUPLE;
      return CC::checkStraight(cards) ? CardsOutType::STRAIGHT : CardsOutType::UNCATEGORIZED;
    case 10:
      if (CC::checkFiveStraightCouple(cards)) return CardsOutType::FIVE_STRAIGHT_COUPLE;
      return CC::checkStraight(cards) ? CardsOutType::STRAIGHT : CardsOutType::UNCATEGORIZED;
    default:
      // Counts such as 5, 7 or 13 can only be a straight. Lists of more than 13 also land here and
      // are refused inside checkStraight.
      return CC::checkStraight(cards) ? CardsOutType::STRAIGHT : CardsOutType::UNCATEGORIZED;
  }
}

// Answers for one type only, so a list can pass for several: two 2s pass as COUPLE and COUPLE_HEO,
// three aces as TRIPLE and TRIPLE_ACE. Use type() or Classify() to get a single answer.
bool CardsOutSet::IsCompatible(CardsOutType type, Cards cards) {
  using CC = CardCompatible;
  switch (type) {
    case CardsOutType::SINGLE:
      return CC::checkSingle(cards);
    case CardsOutType::HEO:
      return CC::checkHeo(cards);
    case CardsOutType::HEO_RED:
      return CC::checkHeoRed(cards);
    case CardsOutType::COUPLE:
      return CC::checkCouple(cards);
    case CardsOutType::COUPLE_HEO:
      // checkCouple must come first: it guarantees two cards, and first(1) on an empty span would
      // be undefined.
      return CC::checkCouple(cards) && CC::checkHeo(cards.first(1));
    case CardsOutType::TRIPLE:
      return CC::checkTriple(cards);
    case CardsOutType::TRIPLE_ACE:
      return CC::checkTripleAce(cards);
    case CardsOutType::QUADRO:
      return CC::checkQuadRO(cards);
    case CardsOutType::STRAIGHT:
      return CC::checkStraight(cards);
    case CardsOutType::STRAIGHT_LONG:
      return CC::checkStraightLong(cards);
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      return CC::checkThreeStraightCouple(cards);
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return CC::checkFourStraightCouple(cards);
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return CC::checkFiveStraightCouple(cards);
    case CardsOutType::UNCATEGORIZED:
    default:
      return true;
  }
}

bool CardsOutSet::CardCompatible::checkSingle(Cards cards) {
  return cards.size() == 1 && cards[0] != nullptr && Order(cards[0]) != kHeoOrder;
}

bool CardsOutSet::CardCompatible::checkHeo(Cards cards) {
  return cards.size() == 1 && cards[0] != nullptr && Order(cards[0]) == kHeoOrder;
}

bool CardsOutSet::CardCompatible::checkHeoRed(Cards cards) {
  // Compares addresses, not values, so the list must point at the shared Card constants; a copy of
  // a red 2 would not match.
  return checkHeo(cards) && (cards[0] == &Card::DIAMONDS_2 || cards[0] == &Card::HEARTS_2);
}

bool CardsOutSet::CardCompatible::checkCouple(Cards cards) {
  // The size, rank and suit tests together prove two different cards. The same card given twice
  // sets one suit bit instead of two and fails; the triple and quadruple tests work the same way.
  return cards.size() == 2 && AllOfOneRank(cards) && verifySuits(cards, 2);
}

bool CardsOutSet::CardCompatible::checkTriple(Cards cards) {
  return cards.size() == 3 && AllOfOneRank(cards) && verifySuits(cards, 3);
}

bool CardsOutSet::CardCompatible::checkTripleAce(Cards cards) {
  return cards.size() == 3 && AllOfOneRank(cards) && cards[0]->rank == Rank::ACE && verifySuits(cards, 3);
}

bool CardsOutSet::CardCompatible::checkQuadRO(Cards cards) {
  return cards.size() == 4 && AllOfOneRank(cards) && verifySuits(cards, 4);
}

bool CardsOutSet::CardCompatible::checkStraight(Cards cards) {
  // Sorted by rank, each order one above the previous: the orders are
  // distinct and fill one unbroken range. No list of more than 13 can be.
  if (cards.size() < 3 || cards.size() > 13 || AnyMissing(cards)) return false;
  std::uint32_t orders = 0;
  for (const Card* card : cards) orders |= std::uint32_t{1} << Order(card);
  // A repeated rank sets the same bit twice, so the count falls short of the number of cards: 5,
  // 6, 6 sets two bits for three cards and is refused.
  if (CountBits(orders) != static_cast<int>(cards.size())) return false;
  const std::uint32_t run = (std::uint32_t{1} << cards.size()) - 1;
  // Five cards of orders 3 to 7 give 11111000, which shifts down to 11111, the same as (1 << 5) -
  // 1. The order of the cards plays no part, because the mask forgets it.
  return (orders >> std::countr_zero(orders)) == run;
}

bool CardsOutSet::CardCompatible::checkThreeStraightCouple(Cards cards) {
  return IsPairRun(cards, 3);
}

bool CardsOutSet::CardCompatible::checkFourStraightCouple(Cards cards) {
  return IsPairRun(cards, 4);
}

bool CardsOutSet::CardCompatible::checkFiveStraightCouple(Cards cards) {
  return IsPairRun(cards, 5);
}

bool CardsOutSet::CardCompatible::verifySuits(Cards cards, int numSuit) {
  unsigned suits = 0;
  for (const Card* card : cards) {
    if (card == nullptr) return false;
    suits |= 1u << card->suit->index();
  }
  return CountBits(suits) == numSuit;
}

// ---- Card counts ----

int CardsOutSet::getMinNumOfCard() {
  return MinNumOfCard(Instance().cardsOutType);
}

int CardsOutSet::MinNumOfCard(CardsOutType type) {
  switch (type) {
    case CardsOutType::SINGLE:
    case CardsOutType::HEO:
    case CardsOutType::HEO_RED:
      return 1;
    case CardsOutType::COUPLE:
    case CardsOutType::COUPLE_HEO:
      return 2;
    case CardsOutType::TRIPLE:
    case CardsOutType::TRIPLE_ACE:
    case CardsOutType::STRAIGHT:
      return 3;
    case CardsOutType::QUADRO:
      return 4;
    case CardsOutType::STRAIGHT_LONG:
      return 5;
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      return 6;
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return 8;
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return 10;
    case CardsOutType::UNCATEGORIZED:
    default:
      // Larger than any real hand, so getBest() returns nothing for UNCATEGORIZED and allBest()
      // ends at once.
      return INT_MAX;
  }
}

// ---- Searches used by the suggestion and the out-of-turn cut ----

CardList CardsOutSet::FindSameRankInHand(CardList& cards) {
  // Sorting brings equal ranks together, so comparing each card with its two neighbours is enough
  // to find repeated ranks. All cards must be non-null.
  std::stable_sort(cards.begin(), cards.end(), CARD_RANK_COMPARATOR);
  CardList sameRank;
  CardMask taken;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const bool withPrevious = i > 0 && cards[i - 1]->rank == cards[i]->rank;
    const bool withNext = i + 1 < cards.size() && cards[i + 1]->rank == cards[i]->rank;
    if ((withPrevious || withNext) && taken.add(cards[i])) sameRank.push_back(cards[i]);
  }
  return sameRank;
}

CardList CardsOutSet::FourStraightCoupleInHand(CardList& cards) {
  CardList pairs = FindSameRankInHand(cards);
  if (pairs.size() > 8) {
    // Keep the last two cards of every rank: drop the earliest while three or more remain.
    CardList trimmed;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      std::size_t laterOfRank = 0;
      for (std::size_t j = i + 1; j < pairs.size() && pairs[j]->rank == pairs[i]->rank; ++j) ++laterOfRank;
      // With four cards of a rank the later counts are 3, 2, 1, 0, so the last two stay. The sort
      // above is stable and by rank, so "last" means last in the caller's order, not highest in
      // suit.
      if (laterOfRank < 2) trimmed.push_back(pairs[i]);
    }
    pairs = std::move(trimmed);
  }
  if (pairs.size() > 8) {
    // Once: drop the lowest pair when it does not join the next one, else the highest.
    if (Order(pairs[3]) - Order(pairs[0]) > 1) {
      pairs.erase(pairs.begin(), pairs.begin() + 2);
    } else {
      pairs.erase(pairs.end() - 2, pairs.end());
    }
  }
  return pairs;
}

bool CardsOutSet::IsFourStraightCoupleInHand(CardList& cards) {
  // Goes through type(), so besides sorting the hand it also changes the type held by Instance().
  return type(FourStraightCoupleInHand(cards)) == CardsOutType::FOUR_STRAIGHT_COUPLE;
}

// ---- Per-type best finders and tables ----

const std::vector<CardsOutType>& CardsOutSet::getHigherTypes(CardsOutType type) {
  using T = CardsOutType;
  static const std::vector<T> single{T::HEO};
  static const std::vector<T> heo{T::THREE_STRAIGHT_COUPLE, T::QUADRO, T::FOUR_STRAIGHT_COUPLE};
  static const std::vector<T> couple{T::COUPLE_HEO};
  static const std::vector<T> coupleHeo{T::QUADRO, T::FOUR_STRAIGHT_COUPLE};
  static const std::vector<T> threeCouple{T::QUADRO, T::FOUR_STRAIGHT_COUPLE};
  static const std::vector<T> quadro{T::FOUR_STRAIGHT_COUPLE};
  switch (type) {
    case T::SINGLE:
      return single;
    case T::HEO:
      return heo;
    case T::COUPLE:
      return couple;
    case T::COUPLE_HEO:
      return coupleHeo;
    case T::THREE_STRAIGHT_COUPLE:
      return threeCouple;
    case T::QUADRO:
      return quadro;
    default:
      throw std::out_of_range("no higher types for CardsOutType " + ToName(type));
  }
}

const Card* CardsOutSet::getMinCardForHigherType(CardsOutType type) {
  switch (type) {
    case CardsOutType::QUADRO:
      return &Card::HEARTS_3;
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      // Suits rise from spades through clubs and diamonds to hearts. The weakest three pairs are
      // 3-3 4-4 5-5, and the weakest pair of 5s is spades and clubs, so its top card is the 5 of
      // clubs. In the same way a quadruple of 3s always tops out at hearts.
      return &Card::CLUBS_5;
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return &Card::CLUBS_6;
    case CardsOutType::HEO:
      return &Card::SPADES_2;
    case CardsOutType::COUPLE_HEO:
      return &Card::CLUBS_2;
    default:
      throw std::invalid_argument("Unsupported getMinCard for CardsOutType: " + ToName(type));
  }
}

const Card* CardsOutSet::getMinCard() const {
  switch (cardsOutType) {
    case CardsOutType::SINGLE:
      return &Card::SPADES_3;
    case CardsOutType::HEO:
    case CardsOutType::HEO_RED:
      return &Card::SPADES_2;
    case CardsOutType::COUPLE:
      return &Card::CLUBS_3;
    case CardsOutType::COUPLE_HEO:
      return &Card::CLUBS_2;
    case CardsOutType::TRIPLE:
    case CardsOutType::TRIPLE_ACE:
      return &Card::DIAMONDS_3;
    case CardsOutType::QUADRO:
      return &Card::HEARTS_3;
    case CardsOutType::STRAIGHT:
    case CardsOutType::STRAIGHT_LONG:
      return &Card::SPADES_5;
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      return &Card::CLUBS_5;
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return &Card::CLUBS_6;
    default:
      throw std::invalid_argument("");
  }
}

// Rates a combination by its highest card alone. Types without a case here, FIVE_STRAIGHT_COUPLE
// among them, count as having nothing above them.
int CardsOutSet::getHigherCardNum(const Card* card) const {
  switch (cardsOutType) {
    case CardsOutType::SINGLE:
    case CardsOutType::STRAIGHT:
    case CardsOutType::STRAIGHT_LONG:
      return CardHigherNum::single(card);
    case CardsOutType::HEO:
      return CardHigherNum::heo(card);
    case CardsOutType::HEO_RED:
      return CardHigherNum::heoRed(card);
    case CardsOutType::COUPLE:
    case CardsOutType::THREE_STRAIGHT_COUPLE:
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return CardHigherNum::couple(card);
    case CardsOutType::COUPLE_HEO:
      return CardHigherNum::coupleHeo(card);
    case CardsOutType::TRIPLE:
      return CardHigherNum::triple(card);
    case CardsOutType::TRIPLE_ACE:
      return CardHigherNum::tripleAce(card);
    case CardsOutType::QUADRO:
      return CardHigherNum::quadro(card);
    default:
      return 0;
  }
}

namespace {
int RanksAbove(const Card* card) {
  return TLUtils::higherRank[card->rank];
}
int SuitsAbove(const Card* card) {
  return TLUtils::higherSuit[card->suit];
}
}  // namespace

int CardsOutSet::CardHigherNum::single(const Card* card) {
  // Four cards for each higher rank, less the four 2s, which are HEO and not SINGLE. A card with
  // three suits and one rank above it gives 3 + 4 - 4 = 3.
  return SuitsAbove(card) + 4 * RanksAbove(card) - 4;
}
int CardsOutSet::CardHigherNum::heo(const Card* card) {
  return SuitsAbove(card);
}
int CardsOutSet::CardHigherNum::heoRed(const Card* card) {
  return SuitsAbove(card);
}
int CardsOutSet::CardHigherNum::couple(const Card* card) {
  if (isHeo(card)) return 0;
  // The higher card of a pair can be of three suits, since the lowest suit always has a partner
  // above it. Each higher rank thus adds 3, and within the rank at most 2 remain: clubs with two
  // ranks above gives 2 + 6 = 8.
  return std::min(2, SuitsAbove(card)) + 3 * RanksAbove(card);
}
int CardsOutSet::CardHigherNum::triple(const Card* card) {
  // Only the two highest suits can top a triple, so each higher rank adds 2 and the card's own
  // rank at most 1.
  return std::min(1, SuitsAbove(card)) + 2 * RanksAbove(card);
}
int CardsOutSet::CardHigherNum::quadro(const Card* card) {
  // A rank has just one quadruple, so the suit does not count.
  return RanksAbove(card);
}

CardList CardsOutSet::getBest(CardList& cards) const {
  // The minimum of this tester's own type: the shared Instance may be testing another.
  if (static_cast<long long>(cards.size()) < MinNumOfCard(cardsOutType)) return {};
  return best(cards);
}

CardList CardsOutSet::best(CardList& cards) const {
  switch (cardsOutType) {
    case CardsOutType::SINGLE:
      return CardBest::getBestSingle(cards);
    case CardsOutType::HEO:
      return CardBest::getBestHeo(cards);
    case CardsOutType::HEO_RED:
      return CardBest::getBestHeoRed(cards);
    case CardsOutType::COUPLE:
      return CardBest::getBestCouple(cards);
    case CardsOutType::COUPLE_HEO:
      return CardBest::getBestCoupleHeo(cards);
    case CardsOutType::TRIPLE:
      return CardBest::getBestTriple(cards);
    case CardsOutType::TRIPLE_ACE:
      return CardBest::getBestTripleAce(cards);
    case CardsOutType::QUADRO:
      return CardBest::getBestQuadRO(cards);
    case CardsOutType::STRAIGHT:
      return CardBest::getBestStraight(cards);
    case CardsOutType::STRAIGHT_LONG:
      return CardBest::getBestStraightLong(cards);
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      return CardBest::getBestThreeStraightCouple(cards);
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return CardBest::getBestFourStraightCouple(cards);
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return CardBest::getBestFiveStraightCouple(cards);
    default:
      return {};
  }
}

std::vector<CardsOut> CardsOutSet::allBest(const CardList& cards) const {
  std::vector<CardsOut> combinations;
  // A working copy: getBest() may reorder it and the loop removes cards from it, while the
  // caller's hand stays as it was.
  CardList rest = cards;
  while (true) {
    CardList found = getBest(rest);
    if (found.empty()) break;
    const std::size_t before = rest.size();
    for (const Card* card : found) {
      const auto at = std::find(rest.begin(), rest.end(), card);
      // Removes one occurrence per card found, and must happen before `found` is moved away below.
      // For COUPLE, four kings yield two pairs in two rounds, and the third round finds nothing.
      if (at != rest.end()) rest.erase(at);
    }
    combinations.emplace_back(std::move(found), cardsOutType);
    if (rest.size() == before) break;  // nothing left to take: stop rather than loop
  }
  return combinations;
}

// The keys of the map are sorted, and the searches below depend on it: they read it backwards for
// the highest rank and forwards for consecutive runs.
CardsOutSet::RankMap CardsOutSet::map(Cards cards) {
  RankMap byOrder;
  for (const Card* card : cards) byOrder[CARD_RANK_TRANSLATOR.getRankOrder(card)].push_back(card);
  return byOrder;
}

CardList CardsOutSet::bestSameRank(const RankMap& map, int size) {
  // Walks from the highest rank down and stops at the first one with enough cards. With size 2, a
  // single ace above three kings is passed over and the two highest kings are returned. 2s are not
  // excluded.
  for (auto it = map.rbegin(); it != map.rend(); ++it) {
    const CardList& ofRank = it->second;
    if (static_cast<int>(ofRank.size()) < size) continue;
    // An exact fit is returned in the order of the hand; only a larger group is sorted, so callers
    // cannot count on suit order in the result.
    if (static_cast<int>(ofRank.size()) == size) return ofRank;
    CardList highest = ofRank;
    std::stable_sort(highest.begin(), highest.end(), CARD_COMPARATOR_REV);
    highest.resize(static_cast<std::size_t>(size));
    return highest;
  }
  return {};
}

std::vector<int> CardsOutSet::rankSequence(const RankMap& map, bool isSingle, int minSeqSize) {
  const std::size_t need = isSingle ? 1 : 2;
  std::vector<int> best;
  std::vector<int> run;
  const auto closeRun = [&] {
    // Each later run that is long enough replaces the earlier one, and orders arrive ascending, so
    // the highest run wins and not the longest. Orders 3 to 7 and 9 to 11 with a minimum of 3 give
    // 9, 10, 11. The empty test matters when minSeqSize is 0 or less.
    if (static_cast<int>(run.size()) >= minSeqSize && !run.empty()) best = run;
    run.clear();
  };
  for (const auto& [order, ofRank] : map) {
    // A rank with too few cards breaks the run just as a missing rank does. With pairs wanted, 5-5
    // 6 7-7 leaves two runs of one.
    if (ofRank.size() < need) {
      closeRun();
      continue;
    }
    if (!run.empty() && run.back() + 1 != order) closeRun();
    run.push_back(order);
  }
  // A run that reaches the last rank has nothing after it to close it, so it is closed here.
  closeRun();
  return best;
}

// Builds the combination from the top `sequenceSize` orders of an ascending sequence, highest rank
// first: orders 3 to 7 with size 3 give cards of 7, 6 and 5. The sequence should come from
// rankSequence() on the same map and with the same isSingle, which ensures that each rank holds
// enough cards.
CardList CardsOutSet::bestCoupleSequence(const RankMap& map, const std::vector<int>& sequence,
                                         int sequenceSize, bool isSingle) {
  if (sequenceSize <= 0 || static_cast<int>(sequence.size()) < sequenceSize) return {};
  CardList cards;
  const auto top = map.find(sequence.back());
  if (top == map.end()) return {};
  CardList topCards = top->second;
  // Only the top rank is sorted by suit, since getHigherCardNum() rates by the highest card. The
  // size test keeps resize() from growing the list, which would append null cards.
  if (topCards.size() > 1) {
    std::stable_sort(topCards.begin(), topCards.end(), CARD_COMPARATOR_REV);
    topCards.resize(isSingle ? 1 : 2);
  }
  cards.insert(cards.end(), topCards.begin(), topCards.end());
  for (int step = 1; step < sequenceSize; ++step) {
    // Cannot run below index 0: step stays under sequenceSize, which was checked against the
    // length of the sequence.
    const auto at = map.find(sequence[sequence.size() - 1 - static_cast<std::size_t>(step)]);
    if (at == map.end() || at->second.empty()) return {};
    // Lower ranks give their first cards in hand order, whatever their suits.
    cards.push_back(at->second[0]);
    if (!isSingle && at->second.size() > 1) cards.push_back(at->second[1]);
  }
  return cards;
}

std::vector<int> CardsOutSet::reverseRank(const std::vector<int>& list) {
  return {list.rbegin(), list.rend()};
}

CardList CardsOutSet::CardBest::getBestSingle(CardList& cards) {
  // The 2s first, then the rest ascending: a hand holding a 2 offers no single.
  std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
    const bool aHeo = isHeo(a);
    const bool bHeo = isHeo(b);
    if (aHeo != bHeo) return aHeo;
    return CARD_COMPARATOR.Compare(a, b) < 0;
  });
  if (cards.empty() || isHeo(cards.front())) return {};
  // The lowest card, not the highest: for singles the best choice is the weakest one.
  return {cards.front()};
}

CardList CardsOutSet::CardBest::getBestHeo(CardList& cards) {
  // Ascending: a hand holding any card other than a 2 offers no 2.
  std::stable_sort(cards.begin(), cards.end(), CARD_COMPARATOR);
  // A 2 at the front of an ascending list means the whole hand is 2s; the lowest of them is
  // returned.
  if (cards.empty() || !isHeo(cards.front())) return {};
  return {cards.front()};
}

CardList CardsOutSet::CardBest::getBestHeoRed(CardList& cards) {
  return getBestHeo(cards);
}

CardList CardsOutSet::CardBest::getBestCouple(CardList& cards) {
  if (static_cast<int>(cards.size()) < MinNumOfCard(CardsOutType::COUPLE)) return {};
  return bestSameRank(map(cards), 2);
}

CardList CardsOutSet::CardBest::getBestCoupleHeo(CardList& cards) {
  CardList couple = getBestCouple(cards);
  // 2s are the highest rank, so if the hand holds two of them getBestCouple() has picked them. Any
  // other rank here means there is no pair of 2s.
  if (couple.empty() || !isHeo(couple.front())) return {};
  return couple;
}

CardList CardsOutSet::CardBest::getBestTriple(CardList& cards) {
  return bestSameRank(map(cards), 3);
}
CardList CardsOutSet::CardBest::getBestTripleAce(CardList& cards) {
  return bestSameRank(map(cards), 3);
}
CardList CardsOutSet::CardBest::getBestQuadRO(CardList& cards) {
  return bestSameRank(map(cards), 4);
}

CardList CardsOutSet::CardBest::getBestStraight(CardList& cards) {
  const RankMap byOrder = map(cards);
  const std::vector<int> run = rankSequence(byOrder, true, 3);
  // Passing the full length of the run takes all of it, not just three cards. Without a run the
  // size is 0 and the result is empty.
  return bestCoupleSequence(byOrder, run, static_cast<int>(run.size()), true);
}

CardList CardsOutSet::CardBest::getBestStraightLong(CardList& cards) {
  return getBestStraight(cards);
}

namespace {
// Finds the highest run with at least `pairs` ranks of two or more cards, then uses only its top
// part: pairs of orders 5 to 9 with three wanted give 9, 8 and 7.
CardList BestPairRun(CardList& cards, int pairs) {
  const CardsOutSet::RankMap byOrder = CardsOutSet::map(cards);
  return CardsOutSet::bestCoupleSequence(byOrder, CardsOutSet::rankSequence(byOrder, false, pairs), pairs,
                                         false);
}
}  // namespace

CardList CardsOutSet::CardBest::getBestThreeStraightCouple(CardList& cards) {
  return BestPairRun(cards, 3);
}
CardList CardsOutSet::CardBest::getBestFourStraightCouple(CardList& cards) {
  return BestPairRun(cards, 4);
}
CardList CardsOutSet::CardBest::getBestFiveStraightCouple(CardList& cards) {
  return BestPairRun(cards, 5);
}

}  // namespace Orvane::TLDL::Utils
