/*
 * Turns Lieng moves into socket requests and gives access to the running game logic and the hand
 * classifier. Only a raise carries a value, so it alone is checked and narrowed before its request
 * is built.
 */
#include "games/lieng_bacay/logic/APILiengGame.h"

#include <limits>

#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::Lieng::API {

using Datagram::RequestPool;

LiengGameplay* APILiengGame::GetLiengGameplay() {
  return dynamic_cast<LiengGameplay*>(Table::TableServices::Current().GameLogic());
}

void APILiengGame::Raise(std::int64_t gold) {
  // Refusing zero and below here leaves the cast only an upper bound to guard: 3000000000 goes out
  // as 2147483647 instead of wrapping.
  if (gold <= 0) {
    Logger::LogWarning("Lieng: a raise of {0} is not sent", {gold});
    return;
  }
  // The wire carries 32 bits: a larger raise is the most it can say.
  const auto amount = static_cast<std::int32_t>(std::min<std::int64_t>(gold, std::numeric_limits<std::int32_t>::max()));
  OrvaneMain::Socket().Request(RequestPool::GetRaiseLiengRequest(amount));
}

void APILiengGame::Follow() { OrvaneMain::Socket().Request(RequestPool::GetFollowLiengRequest()); }
void APILiengGame::Fold() { OrvaneMain::Socket().Request(RequestPool::GetFoldLiengRequest()); }

// A static call, so it needs no running Lieng game.
std::optional<Utils::LiengCards> APILiengGame::CardsResolver(const Core::Model::CardList& cards) {
  return LiengGameplay::CardsResolver(cards);
}

}  // namespace Orvane::Lieng::API
