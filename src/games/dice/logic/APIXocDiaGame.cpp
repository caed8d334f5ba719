/*
 * Turns the actions of a Xoc Dia player into server requests. Each sending method has the request
 * pool build its message and passes it through Send to the application's socket, keeping no state
 * and returning no result. The game logic is looked up separately, through the current table
 * services.
 */
#include "games/dice/logic/APIXocDiaGame.h"

#include "core/app/OrvaneMain.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::Xocdia::APIs {

using Pool = Models::XocdiaRequestPool;

namespace {
// The one point where these requests meet the socket, so a change in how they are sent belongs
// here.
void Send(const Pool::Request& request) { OrvaneMain::Socket().Request(request); }
}  // namespace

XocDiaGameplay* APIXocDiaGame::GetXocDiaGamePlay() {
  // The cast checks the actual type of the table's logic and gives null for another game's. The
  // lookup is repeated on each call, so it follows a change of table, which a stored pointer would
  // not.
  return dynamic_cast<XocDiaGameplay*>(Table::TableServices::Current().GameLogic());
}

void APIXocDiaGame::BetXocDia(std::uint8_t value) { Send(Pool::BetXocDia(value)); }
void APIXocDiaGame::BetResetXocDia() { Send(Pool::BetResetXocDia()); }
void APIXocDiaGame::BetX2XocDia() { Send(Pool::BetX2XocDia()); }
void APIXocDiaGame::BetPreviousXocDia() { Send(Pool::BetPreviousXocDia()); }
void APIXocDiaGame::TheBankSellOddXocDia() { Send(Pool::TheBankSellOddXocDia()); }
void APIXocDiaGame::TheBankSellEvenXocDia() { Send(Pool::TheBankSellEvenXocDia()); }
void APIXocDiaGame::TheBankSellGatherAllXocDia() { Send(Pool::TheBankSellGatherAllXocDia()); }
void APIXocDiaGame::RequestTheBankXocDia() { Send(Pool::RequestTheBankXocDia()); }
void APIXocDiaGame::SitDownXocDia(std::uint8_t position) { Send(Pool::SitDownXocDia(position)); }
void APIXocDiaGame::InviteBienGioiOddXocDia(std::int64_t value) { Send(Pool::InviteBienGioiOddXocDia(value)); }
void APIXocDiaGame::InviteBienGioiEvenXocDia(std::int64_t value) { Send(Pool::InviteBienGioiEvenXocDia(value)); }
void APIXocDiaGame::AcceptBienGioiXocDia(std::int32_t userID) { Send(Pool::AcceptBienGioiXocDia(userID)); }
void APIXocDiaGame::RefuseBienGioiXocDia(std::int32_t userID) { Send(Pool::RefuseBienGioiXocDia(userID)); }
void APIXocDiaGame::GetViewersXocDia() { Send(Pool::GetViewersXocDia()); }
void APIXocDiaGame::CancelTheBankXocDia() { Send(Pool::CancelTheBankXocDia()); }

}  // namespace Orvane::Xocdia::APIs
