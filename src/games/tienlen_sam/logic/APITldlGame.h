#pragma once

#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "domain/cards/Card.h"

namespace Orvane::TLDL::API {

// What the Tien Len hand view and table reach of the game: the requests and
// the rules engine. Main thread.
class APITldlGame {
 public:
  using CardList = Core::Model::CardList;

  // The Tien Len game logic being played; null when the table's logic is none
  // or another game's.
  static TLDLGameplay* GetTldlGameplay();
  // "tc" with the cards in list order; the model changes when "0t" comes back.
  static void ThrowCards(const CardList& cards);
  // "gu"; the model changes when "0g" comes back.
  static void GiveUp();
  // The hand holds four consecutive pairs.
  static bool IsFourStraightCoupleInHand(const CardList& cards);
  static CardList FourStraightCoupleInHand(const CardList& cards);
  // The cards to beat are a play four consecutive pairs may cut, even out of
  // turn: a 2, a pair of 2s, four of a kind, three or four consecutive pairs.
  static bool IsChallengeForFourStraightCouple(const CardList& challenge);
  static CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks);
  // The hand cannot beat the challenge.
  static bool IsFold(const CardList& cards, const CardList& challenge);
  // The picked cards beat the challenge.
  static bool CardsOutComparator(const CardList& cards, const CardList& challenge);

  APITldlGame() = delete;
};

}  // namespace Orvane::TLDL::API
