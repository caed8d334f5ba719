/*
 * Forwards calls from the views to the current table's game logic, to the socket and to the Sam
 * rules. It keeps no state of its own, so every answer depends on the arguments and on the table
 * that is current at the time of the call.
 */
#include "games/tienlen_sam/logic/APISamGame.h"

#include "core/app/OrvaneMain.h"
#include "games/tienlen_sam/logic/SamDatagram.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::Sam::API {

using Datagram::SamRequestPool;

SamGameplay* APISamGame::GetSamGameplay() {
  return dynamic_cast<SamGameplay*>(Table::TableServices::Current().GameLogic());
}

void APISamGame::SamThrowCard(const CardList& cards) {
  // The game logic is told of the cards before the request goes out, so its note is in place when
  // a reply arrives. Without a Sam logic the request is still sent.
  if (SamGameplay* game = GetSamGameplay()) game->NoteThrowSent(cards);
  OrvaneMain::Socket().Request(SamRequestPool::GetThrowCardsRequest(cards));
}
void APISamGame::SamGiveUp() { OrvaneMain::Socket().Request(SamRequestPool::GetGiveUpRequest()); }
void APISamGame::SamAnounce() { OrvaneMain::Socket().Request(SamRequestPool::GetAnounceRequest()); }
void APISamGame::SamCancelAnounce() { OrvaneMain::Socket().Request(SamRequestPool::GetCancelAnounceRequest()); }

std::optional<Utils::SamCardsOut> APISamGame::GetSamCardsOut(const CardList& cards) {
  return Utils::SamCardsOutSet::getSamCardsOut(cards);
}

APISamGame::CardList APISamGame::SamSuggestionBest(const CardList& cards, const CardList& challenge,
                                                   const CardList& picks) {
  return Utils::SamSuggestion::best(cards, challenge, picks);
}

bool APISamGame::CardsOutComparator(const CardList& cards, const CardList& challenge) {
  std::optional<Utils::SamCardsOut> mine = Utils::SamCardsOutSet::getSamCardsOut(cards);
  if (!mine) return false;
  std::optional<Utils::SamCardsOut> theirs = Utils::SamCardsOutSet::getSamCardsOut(challenge);
  if (!theirs) return false;
  // A tie does not beat the challenge. Both optionals were tested above, so dereferencing them
  // here is valid.
  return Utils::SamCardsOutComparator().Compare(*mine, *theirs) > 0;
}

bool APISamGame::IsFold(const CardList& cards, const CardList& challenge) {
  return Utils::SamSuggestion::IsFold(cards, challenge);
}

}  // namespace Orvane::Sam::API
