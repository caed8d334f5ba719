/*
 * Gives the Tai Xiu screens one place to reach the game logic and to send their requests. Each
 * sending call has TaiXiuRequestPool build a request and hands it to the application's socket at
 * once, returning nothing to the caller.
 */
#include "games/dice/logic/APITaiXiuGame.h"

#include "games/dice/logic/TaiXiuDatagram.h"
#include "games/dice/logic/TaiXiuMain.h"
#include "core/app/OrvaneMain.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::TaiXiu::APIs {

using Datagrams::TaiXiuRequestPool;


TaiXiuGamePlay& APITaiXiuGame::GetTaiXiuGamePlay() { return *TaiXiuMain::Instance().game; }
void APITaiXiuGame::JoinTaiXiu() { OrvaneMain::Socket().Request(TaiXiuRequestPool::JoinTaiXiu()); }
void APITaiXiuGame::JoinSoiCau() { OrvaneMain::Socket().Request(TaiXiuRequestPool::JoinSoiCau()); }
void APITaiXiuGame::LeaveTaiXiu() { OrvaneMain::Socket().Request(TaiXiuRequestPool::LeaveTaiXiu()); }
void APITaiXiuGame::BetTai(std::int32_t id, std::int64_t bet) {
  // The builder returns an empty request for an amount it cannot encode, and this test keeps that
  // from reaching the socket.
  if (auto request = TaiXiuRequestPool::BetTai(id, bet)) OrvaneMain::Socket().Request(request);
}
void APITaiXiuGame::BetXiu(std::int32_t id, std::int64_t bet) {
  if (auto request = TaiXiuRequestPool::BetXiu(id, bet)) OrvaneMain::Socket().Request(request);
}
void APITaiXiuGame::Logs(std::int32_t id) { OrvaneMain::Socket().Request(TaiXiuRequestPool::Logs(id)); }

}  // namespace Orvane::TaiXiu::APIs
