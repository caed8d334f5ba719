#pragma once

#include <optional>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/rules/SamCardsOut.h"

namespace Orvane::Sam::API {

// What the Sam hand view and table reach of the game: the requests and the
// rules engine. Main thread. Requests go out without a reply callback; the
// model changes when the server's answer arrives.
class APISamGame {
 public:
  using CardList = Core::Model::CardList;

  // The Sam game logic being played; null when the table's logic is none or another game's.
  static SamGameplay* GetSamGameplay();
  // "2b" with the cards in list order.
  static void SamThrowCard(const CardList& cards);
  // "2a" (whereas a received "2a" is a deal).
  static void SamGiveUp();
  // "2c" and "2d" of the announcement phase.
  static void SamAnounce();
  static void SamCancelAnounce();
  // The combination of the cards; none when they form none.
  static std::optional<Utils::SamCardsOut> GetSamCardsOut(const CardList& cards);
  static CardList SamSuggestionBest(const CardList& cards, const CardList& challenge, const CardList& picks);
  // False when the cards form no Sam combination, or when the challenge
  // forms none (nothing can be beaten that is not a combination); else
  // whether the cards beat the challenge.
  static bool CardsOutComparator(const CardList& cards, const CardList& challenge);
  // Nothing in the hand beats the challenge.
  static bool IsFold(const CardList& cards, const CardList& challenge);

  APISamGame() = delete;
};

}  // namespace Orvane::Sam::API
