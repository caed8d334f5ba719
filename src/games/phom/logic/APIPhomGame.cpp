/*
 * Passes calls from the Phom views on in two ways. Moves become requests from RequestPool that go
 * straight to the socket and return nothing to the caller, while arrangement questions are
 * answered locally by PhomGameplay's static rules or the card comparator. Only CanTakeCard needs a
 * running game object, which it gets from GetPhomGameplay.
 */
#include "games/phom/logic/APIPhomGame.h"

#include "core/app/OrvaneMain.h"
#include "games/phom/logic/PhomDatagram.h"
#include "games/phom/rules/PhomCardOrder.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::Phom::API {

using Datagram::RequestPool;

PhomGameplay* APIPhomGame::GetPhomGameplay() {
  // The cast yields null both for an absent logic and for one of another game, so a single null
  // check covers both.
  return dynamic_cast<PhomGameplay*>(Table::TableServices::Current().GameLogic());
}

void APIPhomGame::PickCard() { OrvaneMain::Socket().Request(RequestPool::GetPickCardsRequest()); }
void APIPhomGame::ThrowCard(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetThrowCardsRequest(cards)); }
void APIPhomGame::TakeCard(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetTakeCardRequest(cards)); }
void APIPhomGame::Reveal(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetRevealRequest(cards)); }
void APIPhomGame::SendCard(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetSendCardRequest(cards)); }

std::vector<APIPhomGame::CardList> APIPhomGame::OrderCards(const CardList& cards) { return PhomGameplay::OrderCards(cards); }
std::vector<APIPhomGame::CardList> APIPhomGame::TakenCards(const CardList& cards, const CardList& takens) {
  return PhomGameplay::TakenCards(cards, takens);
}
int APIPhomGame::GetMark(const CardList& cards) { return PhomGameplay::GetMark(cards); }
APIPhomGame::CardList APIPhomGame::SortRelatedCards(const CardList& cards) {
  // Sorts a copy, so the caller's list keeps its order.
  CardList copy = cards;
  return Utils::PhomCardComparator::Sort(copy);
}
bool APIPhomGame::CanTakeCard(const CardList& hand, const CardList& takens) {
  PhomGameplay* game = GetPhomGameplay();
  return game != nullptr && game->CanTakeCard(hand, takens);
}

}  // namespace Orvane::Phom::API
