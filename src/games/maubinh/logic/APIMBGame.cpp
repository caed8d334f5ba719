/*
 * Passes the player's actions to the server by building each request in the datagram pool and
 * handing it straight to the application's socket. The cards go on unchecked, so the caller must
 * have them right. The logic query looks up the table afresh at each call.
 */
#include "games/maubinh/logic/APIMBGame.h"

#include "core/app/OrvaneMain.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::MB::API {

using Datagram::RequestPool;

MBGameplay* APIMBGame::GetMBGameplay() { return dynamic_cast<MBGameplay*>(Table::TableServices::Current().GameLogic()); }

void APIMBGame::SortDone(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetSortDoneRequest(cards)); }
void APIMBGame::SortUnDone() { OrvaneMain::Socket().Request(RequestPool::GetSortUnDoneRequest()); }
void APIMBGame::Anounce(const CardList& cards) { OrvaneMain::Socket().Request(RequestPool::GetAnounceRequest(cards)); }
void APIMBGame::Ready() { OrvaneMain::Socket().Request(RequestPool::GetReadyRequest()); }
void APIMBGame::CancelReady() { OrvaneMain::Socket().Request(RequestPool::GetCancelReadyRequest()); }

}  // namespace Orvane::MB::API
