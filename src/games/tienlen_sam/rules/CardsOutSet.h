#pragma once

// The Tien Len classifier and the searches over a hand.
//
// CardsOutSet::type(cards) gives any list its combination type by trying the
// types of CARDS_OUT_TYPES_DESC in turn. It never fails: a list that fits no
// type, a list that names one card twice included, is UNCATEGORIZED.
//
// A CardsOutSet object is a tester for one type. The shared Instance() is the
// tester the most recent classification ended on; getMinNumOfCard() reads it,
// so callers classify (or set Instance().cardsOutType) right before they read.

#include <array>
#include <map>
#include <span>
#include <vector>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/CardsOut.h"
#include "games/tienlen_sam/rules/CardsOutType.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"

namespace Orvane::TLDL::Utils {

class CardsOutSet {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Cards = std::span<const Card* const>;
  // Rank order to the cards of that rank, in the order given.
  using RankMap = std::map<int, CardList>;

  // The type this tester tests for.
  CardsOutType cardsOutType = CardsOutType::UNCATEGORIZED;

  CardsOutSet() = default;
  explicit CardsOutSet(CardsOutType type) : cardsOutType(type) {}

  // The shared tester of the most recent classification.
  static CardsOutSet& Instance();

  static constexpr Orvane::Utils::TLCardRankComparator CARD_RANK_COMPARATOR{};
  static constexpr Orvane::Utils::TLCardRankTranslator CARD_RANK_TRANSLATOR{};
  static constexpr Orvane::Utils::TLCardComparator CARD_COMPARATOR{};
  static constexpr TLCardComparatorRev CARD_COMPARATOR_REV{};

  // The order in which the classifier tries the types.
  static constexpr std::array<CardsOutType, 11> CARDS_OUT_TYPES_DESC{CardsOutType::FIVE_STRAIGHT_COUPLE,
                                                                     CardsOutType::FOUR_STRAIGHT_COUPLE,
                                                                     CardsOutType::STRAIGHT,
                                                                     CardsOutType::QUADRO,
                                                                     CardsOutType::THREE_STRAIGHT_COUPLE,
                                                                     CardsOutType::TRIPLE,
                                                                     CardsOutType::COUPLE_HEO,
                                                                     CardsOutType::COUPLE,
                                                                     CardsOutType::HEO,
                                                                     CardsOutType::SINGLE,
                                                                     CardsOutType::UNCATEGORIZED};
  // The position of a type here orders a pair of types in the beating rules.
  static constexpr std::array<CardsOutType, 11> CARDS_OUT_TYPES_ASC{CardsOutType::UNCATEGORIZED,
                                                                    CardsOutType::SINGLE,
                                                                    CardsOutType::HEO,
                                                                    CardsOutType::COUPLE,
                                                                    CardsOutType::COUPLE_HEO,
                                                                    CardsOutType::TRIPLE,
                                                                    CardsOutType::THREE_STRAIGHT_COUPLE,
                                                                    CardsOutType::QUADRO,
                                                                    CardsOutType::STRAIGHT,
                                                                    CardsOutType::FOUR_STRAIGHT_COUPLE,
                                                                    CardsOutType::FIVE_STRAIGHT_COUPLE};
  // Types built only of cards whose rank occurs at least twice.
  static constexpr std::array<CardsOutType, 7> CARDS_OUT_TYPES_COUPLE{CardsOutType::COUPLE,
                                                                      CardsOutType::COUPLE_HEO,
                                                                      CardsOutType::TRIPLE,
                                                                      CardsOutType::THREE_STRAIGHT_COUPLE,
                                                                      CardsOutType::QUADRO,
                                                                      CardsOutType::FOUR_STRAIGHT_COUPLE,
                                                                      CardsOutType::FIVE_STRAIGHT_COUPLE};
  // The ladder of stronger types above a pair of 2s, a quadruple or three pairs.
  static constexpr std::array<CardsOutType, 4> CARDS_OUT_TYPES_RANK{
      CardsOutType::THREE_STRAIGHT_COUPLE, CardsOutType::QUADRO, CardsOutType::FOUR_STRAIGHT_COUPLE,
      CardsOutType::FIVE_STRAIGHT_COUPLE};
  // The order in which combinations that cut a single 2 are sought.
  static constexpr std::array<CardsOutType, 4> CARDS_OUT_TYPES_RANK_REV{
      CardsOutType::QUADRO, CardsOutType::FIVE_STRAIGHT_COUPLE, CardsOutType::FOUR_STRAIGHT_COUPLE,
      CardsOutType::THREE_STRAIGHT_COUPLE};

  // ---- Classification ----

  // The type of the cards; leaves Instance() as the tester of that type.
  static CardsOutType type(Cards cards);
  // The same without touching Instance(): for the inner loops of the searches.
  static CardsOutType Classify(Cards cards) {
    // One card, the most frequent question, answered here without a call.
    if (cards.size() == 1 && cards[0] != nullptr) {
      return Orvane::Utils::TLCardRankTranslator::OrderOf(cards[0]) == Orvane::Utils::TLCardRankTranslator::MAX_RANK
                 ? CardsOutType::HEO
                 : CardsOutType::SINGLE;
    }
    return ClassifyMany(cards);
  }
  static CardsOutType ClassifyMany(Cards cards);
  // The cards pass the test of this tester's type.
  bool isCompatible(Cards cards) const { return IsCompatible(cardsOutType, cards); }
  static bool IsCompatible(CardsOutType type, Cards cards);

  // The test of each type. Each first checks the number of cards; none
  // changes the given list, and the order of the cards never matters.
  struct CardCompatible {
    static bool checkSingle(Cards cards);
    static bool checkHeo(Cards cards);
    static bool checkHeoRed(Cards cards);
    static bool checkCouple(Cards cards);
    static bool checkTriple(Cards cards);
    static bool checkTripleAce(Cards cards);
    static bool checkQuadRO(Cards cards);
    static bool checkStraight(Cards cards);
    static bool checkStraightLong(Cards cards) { return checkStraight(cards); }
    static bool checkThreeStraightCouple(Cards cards);
    static bool checkFourStraightCouple(Cards cards);
    static bool checkFiveStraightCouple(Cards cards);
    // True when the cards hold exactly numSuit distinct suits. Cards of one
    // rank fail it only when a card is named twice, which a malformed message
    // can do: the test is then simply false.
    static bool verifySuits(Cards cards, int numSuit);
  };

  // ---- Card counts ----

  // The minimum number of cards of the type of Instance().
  static int getMinNumOfCard();
  // The minimum number of cards of a type (2147483647 for UNCATEGORIZED and values outside 1..13).
  static int MinNumOfCard(CardsOutType type);

  // ---- Searches used by the suggestion and the out-of-turn cut ----

  // The cards whose rank occurs at least twice, each once, in rank order.
  // Sorts the given list in place by rank (stable).
  static CardList FindSameRankInHand(CardList& cards);
  // The candidate four consecutive pairs of a hand: the same-rank cards, each
  // rank cut down to two cards when more than 8 remain, and then, when still
  // more than 8 remain, the lowest pair dropped if it does not join the next
  // pair, else the highest pair, once. Sorts the given list in place.
  static CardList FourStraightCoupleInHand(CardList& cards);
  static bool IsFourStraightCoupleInHand(CardList& cards);

  // ---- Per-type best finders and tables ----

  static bool isHeo(const Card* card) { return CARD_RANK_TRANSLATOR.isMaxRank(card); }
  // The types that may cut a combination of the given type; a type without
  // entry is a caller error (std::out_of_range).
  static const std::vector<CardsOutType>& getHigherTypes(CardsOutType type);
  // The highest card of the weakest combination of a type that appears as a
  // higher type; any other type throws std::invalid_argument
  // ("Unsupported getMinCard for CardsOutType: SINGLE").
  static const Card* getMinCardForHigherType(CardsOutType type);
  // The highest card of the weakest combination of this tester's type;
  // UNCATEGORIZED, FIVE_STRAIGHT_COUPLE and other values throw std::invalid_argument.
  const Card* getMinCard() const;
  // How many combinations of this tester's type are higher than one whose highest card is `card`.
  int getHigherCardNum(const Card* card) const;

  // best(cards) when the hand holds at least this type's minimum number of cards.
  CardList getBest(CardList& cards) const;
  // The best combination of this tester's type in the hand; may sort the hand.
  CardList best(CardList& cards) const;
  // The hand split into successive best combinations of this type.
  std::vector<CardsOut> allBest(const CardList& cards) const;

  static RankMap map(Cards cards);
  // The `size` cards of the highest rank holding at least that many (its
  // highest cards when it holds more).
  static CardList bestSameRank(const RankMap& map, int size);
  // The highest maximal run of consecutive rank orders holding at least one
  // card each (isSingle) or two, of at least minSeqSize orders; empty if none.
  static std::vector<int> rankSequence(const RankMap& map, bool isSingle, int minSeqSize);
  static CardList bestCoupleSequence(const RankMap& map, const std::vector<int>& sequence, int sequenceSize,
                                     bool isSingle);
  static std::vector<int> reverseRank(const std::vector<int>& list);

  struct CardBest {
    static CardList getBestSingle(CardList& cards);
    static CardList getBestHeo(CardList& cards);
    static CardList getBestHeoRed(CardList& cards);
    static CardList getBestCouple(CardList& cards);
    static CardList getBestCoupleHeo(CardList& cards);
    static CardList getBestTriple(CardList& cards);
    static CardList getBestTripleAce(CardList& cards);
    static CardList getBestQuadRO(CardList& cards);
    static CardList getBestStraight(CardList& cards);
    static CardList getBestStraightLong(CardList& cards);
    static CardList getBestThreeStraightCouple(CardList& cards);
    static CardList getBestFourStraightCouple(CardList& cards);
    static CardList getBestFiveStraightCouple(CardList& cards);
  };

  // U: suits above the card's suit, R: ranks above its rank.
  struct CardHigherNum {
    static int single(const Card* card);  // U + 4R - 4
    static int straight(const Card* card) { return single(card); }
    static int straightLong(const Card* card) { return single(card); }
    static int heo(const Card* card);     // U
    static int heoRed(const Card* card);  // U
    static int couple(const Card* card);  // 0 for a 2, else min(2, U) + 3R
    static int coupleHeo(const Card* card) { return couple(card); }
    static int threeStraightCouple(const Card* card) { return couple(card); }
    static int fourStraightCouple(const Card* card) { return couple(card); }
    static int fiveStraightCouple(const Card*) { return 0; }
    static int triple(const Card* card);  // min(1, U) + 2R
    static int tripleAce(const Card* card) { return triple(card); }
    static int quadro(const Card* card);  // R
  };
};

}  // namespace Orvane::TLDL::Utils
