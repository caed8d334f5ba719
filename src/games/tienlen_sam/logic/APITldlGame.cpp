/*
 * Forwards calls from the Tien Len views to the current table's game logic, to the socket and to
 * the rules code. Requests are only sent here, and the rules answers are computed afresh from the
 * lists passed in.
 */
#include "games/tienlen_sam/logic/APITldlGame.h"

#include "core/app/OrvaneMain.h"
#include "games/tienlen_sam/logic/TLDLDatagram.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::TLDL::API {

using Utils::CardsOutSet;
using Utils::CardsOutType;

TLDLGameplay* APITldlGame::GetTldlGameplay() {
  return dynamic_cast<TLDLGameplay*>(Table::TableServices::Current().GameLogic());
}

void APITldlGame::ThrowCards(const CardList& cards) {
  // The note comes before the request, so the game logic knows the cards by the time an answer
  // arrives. A missing Tien Len logic does not stop the request.
  if (TLDLGameplay* game = GetTldlGameplay()) game->NoteThrowSent(cards);
  OrvaneMain::Socket().Request(Datagram::RequestPool::GetThrowCardsRequest(cards));
}

void APITldlGame::GiveUp() { OrvaneMain::Socket().Request(Datagram::RequestPool::GetGiveUpRequest()); }

bool APITldlGame::IsFourStraightCoupleInHand(const CardList& cards) {
  // The rules work on a copy, so the caller's list keeps its cards and their order whatever the
  // call does. The other hand queries below do the same.
  CardList hand = cards;
  return CardsOutSet::IsFourStraightCoupleInHand(hand);
}

APITldlGame::CardList APITldlGame::FourStraightCoupleInHand(const CardList& cards) {
  CardList hand = cards;
  return CardsOutSet::FourStraightCoupleInHand(hand);
}

bool APITldlGame::IsChallengeForFourStraightCouple(const CardList& challenge) {
  switch (CardsOutSet::type(challenge)) {
    case CardsOutType::HEO:
    case CardsOutType::COUPLE_HEO:
    case CardsOutType::QUADRO:
    case CardsOutType::THREE_STRAIGHT_COUPLE:
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return true;
    default:
      return false;
  }
}

APITldlGame::CardList APITldlGame::GetSuggestCard(const CardList& cards, const CardList& challenge,
                                                  const CardList& picks) {
  CardList hand = cards;
  return Utils::TLMNSuggestion::best(hand, challenge, picks);
}

bool APITldlGame::IsFold(const CardList& cards, const CardList& challenge) {
  CardList hand = cards;
  return Utils::TLMNSuggestion::IsFold(hand, challenge);
}

bool APITldlGame::CardsOutComparator(const CardList& cards, const CardList& challenge) {
  // Only a result above zero counts, so an equal play does not beat the challenge.
  return Utils::TLCardsOutComparator().Compare(Utils::CardsOut(cards), Utils::CardsOut(challenge)) > 0;
}

}  // namespace Orvane::TLDL::API
