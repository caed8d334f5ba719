#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/gametype/GameType.h"
#include "network/socket/SocketMessages.h"

namespace Orvane::Core::Network::Socket {

// The framework's requests to the game server (each game has a pool of its
// own for its table). Every builder returns a fresh request and has no other
// effect; send it with OrvaneMain::Socket().Request. A room-scoped builder
// gives none, with an error line, while no room is current.
class RequestPool {
 public:
  using Request = std::optional<ServerRequest>;

  // Login requests: zone "1w", an empty password field, the client details.
  static Request GetLoginRequest(const std::string& username, const std::string& password);
  static Request GetLoginFacebookRequest(const std::string& token, const std::string& fbId);
  static Request GetRegisterPasswordRequest(const std::string& username, const std::string& pass,
                                            const std::string& mobile);
  static Request GetLogout();

  static Request GetQuitGameRequest();
  static Request GetPublicMessageRequest(const std::string& message);
  static Request GetPlayGameRequest(const GameType& game);
  static Request GetUnSelectGameRequest();
  static Request GetRefreshTableRequest();
  static Request GetQuickJoinRoomRequest();
  static Request GetJoinRoomRequest(std::int32_t roomId, const std::optional<std::string>& pass);
  static Request GetRequestCreateRoom(std::int32_t index, const std::string& pass, std::int32_t size,
                                      std::int32_t game);
  static Request GetGiftCode(const std::string& giftcode);
  static Request GetLikeFacebookRequest(const std::string& fbtoken);
  static Request GetShareFacebookRequest(const std::string& fbtoken);
  static Request GetRateAppRequest(const std::string& fbtoken);
  static Request GetWatchVideoRequest();
  static Request GetClickedBannerRequest();
  static Request ChangePassword(const std::string& oldPassword, const std::string& newPassword);
  static Request GetReadMessagerRequest(std::int32_t id);
  static Request GetDeleteMessagerRequest(std::int32_t id);
  static Request TopupByApple(const std::string& receipt);
  static Request TopupByGoogle(const std::string& receipt, const std::string& sign);
  static Request TopUpCard(std::int32_t telcos, const std::string& code, const std::string& serial);
  static Request GetCardLucky(std::int32_t tel, std::int32_t cardValue);
  static Request CancelCashout(const std::string& code);
  static Request TransferGold(std::int32_t gold, const std::string& name, const std::string& reason);
  static Request GetJarHistories();

  // For the games' own pools: an extension request to the zone, and one to
  // the current room (none, logged, without a current room).
  static Request ZoneRequest(std::string cmd, KvObject params);
  static Request RoomRequest(std::string cmd, KvObject params);

 private:
  static Request LoginOf(std::string loginKind, std::string userName, const std::string& secretKey,
                         const std::string& secret, const std::optional<std::string>& mobile);
  static Request FreeCoin(std::string cmd, const std::string& fbtoken);
};

}  // namespace Orvane::Core::Network::Socket
