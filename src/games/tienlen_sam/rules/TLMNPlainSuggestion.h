#pragma once

// The Tien Len rules engine written the way its rules read, step by step:
// every type test sorts its own copy of the cards, the classifier tries the
// types one tester at a time, the beating rules walk the cut cases, and the
// hint search builds the whole list of subsets (ListUtil) before it
// classifies each one.
//
// It is kept beside the engine the client runs (CardsOutSet, TLCardsOutComparator,
// TLMNSuggestion), which must give the same answers: the tests compare the two
// on many random hands, and the benchmarks measure one against the other.
// Untrusted input is refused exactly as the engine refuses it (a hand of more
// than 13 cards or naming a card twice, a challenge of more than 13 cards, a
// null card), and a pair that names one card twice is simply no pair.

#include <vector>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/CardsOut.h"
#include "games/tienlen_sam/rules/CardsOutType.h"

namespace Orvane::TLDL::Utils {

class CardsOutPlainSet {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  CardsOutType cardsOutType = CardsOutType::UNCATEGORIZED;

  explicit CardsOutPlainSet(CardsOutType type = CardsOutType::UNCATEGORIZED);

  // The tester made last: every construction replaces it.
  static CardsOutPlainSet& Instance();

  // Tries the types of CardsOutSet::CARDS_OUT_TYPES_DESC with a new tester each.
  static CardsOutType type(const CardList& cards);
  bool isCompatible(const CardList& cards) const;
  // The minimum number of cards of the type of Instance().
  static int getMinNumOfCard();
  // Sorts `cards` in place by rank; every card whose rank occurs twice or
  // more, each once, in rank order.
  static CardList FindSameRankInHand(CardList& cards);

  struct CardCompatible {
    static bool checkSingle(const CardList& cards);
    static bool checkHeo(const CardList& cards);
    static bool checkCouple(const CardList& cards);
    static bool checkTriple(const CardList& cards);
    static bool checkQuadRO(const CardList& cards);
    static bool checkStraight(const CardList& cards);
    static bool checkThreeStraightCouple(const CardList& cards);
    static bool checkFourStraightCouple(const CardList& cards);
    static bool checkFiveStraightCouple(const CardList& cards);
    // The cards hold exactly numSuit distinct suits.
    static bool verifySuits(const CardList& cards, int numSuit);
  };

 private:
  struct SharedTag {};
  explicit CardsOutPlainSet(SharedTag) {}
};

// The beating rules as they read: the same-type comparison of the highest
// cards, then the walk of CornerCase::VALUES.
class TLPlainCardsOutComparator {
 public:
  int Compare(const CardsOut& left, const CardsOut& right) const;
  // The highest card: a copy of the cards sorted highest first, its first.
  static const Core::Model::Card* getHighestCard(const CardsOut& cards);
};

class TLMNPlainSuggestion {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static bool IsFold(CardList& cards, const CardList& challenge);
  static CardList best(CardList& cards, const CardList& challenge, const CardList& picks);
  static std::vector<CardList> findAllCard(CardList& cards, const CardList& challenge);
  static bool IsFindCard(CardList& cards, const CardList& challenge);
  static CardList& _FilterCard(CardList& cards);
  // The check of a play against the table: both lists made combinations, and
  // the picked cards beat the challenge.
  static bool Beats(const CardList& cards, const CardList& challenge);
};

}  // namespace Orvane::TLDL::Utils
