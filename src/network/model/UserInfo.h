#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/cards/Card.h"
#include "network/model/AbstractData.h"
#include "network/model/CardMemberTraits.h"
#include "network/model/MemberTraits.h"

namespace Orvane::Core::Model {

// A user: the signed-in user (kept for the whole login and updated in place)
// and every other player the client sees.
class UserInfo : public DataModel {
 public:
  std::int32_t id = 0;
  std::optional<std::string> userName;
  std::optional<std::string> fullName;
  std::optional<std::string> avatar;  // a link, or the name of an avatar image
  std::optional<std::string> mobile;
  std::optional<std::string> facebookId;  // decimal text, "0" when the account has none
  std::int32_t numberTotalGames = 0;
  std::int32_t numberWinGames = 0;  // -1 when the server sent none
  std::int32_t numberLossGames = 0;
  std::int64_t gold = 0;
  std::optional<std::string> sessionId;
  std::int32_t totalBanner = 0;
  std::int32_t totalVideo = 0;
  std::int64_t createdDate = 0;  // milliseconds since 1970-01-01 UTC

  ORVANE_MEMBERS(UserInfo, DataModel,
                 ORVANE_PROPERTY(id),
                 ORVANE_PROPERTY(userName),
                 ORVANE_PROPERTY(fullName),
                 ORVANE_PROPERTY(avatar),
                 ORVANE_PROPERTY(mobile),
                 ORVANE_PROPERTY(facebookId),
                 ORVANE_PROPERTY(numberTotalGames),
                 ORVANE_PROPERTY(numberWinGames),
                 ORVANE_PROPERTY(numberLossGames),
                 ORVANE_PROPERTY(gold),
                 ORVANE_SECRET(ORVANE_PROPERTY(sessionId)),
                 ORVANE_PROPERTY(totalBanner),
                 ORVANE_PROPERTY(totalVideo),
                 ORVANE_PROPERTY(createdDate))

  UserInfo() = default;
  UserInfo(std::int32_t id, std::optional<std::string> userName, std::optional<std::string> fullName,
           std::optional<std::string> avatar, std::optional<std::string> mobile, std::optional<std::string> facebookId,
           std::int64_t gold, std::optional<std::string> sessionId, std::int32_t totalBanner, std::int32_t totalVideo,
           std::int64_t createdDate);

  // Takes id, userName, fullName, avatar, mobile, facebookId, gold and
  // sessionId from other; the game counters, the advert counters and the
  // creation date stay. Then raises onDataChanged.
  void UpdateInfo(const UserInfo& other);
  void UpdateAsset(std::int64_t gold);
  void UpdateAvatar(std::optional<std::string> avatar);
};

// A user seated at a table. The game tables derive their own player records
// from it.
class DataPlayerController : public UserInfo {
 public:
  std::int32_t numOfCards = 0;          // never set by the client
  std::optional<CardList> cardsList;    // as last announced; null until set
  std::int32_t position = 0;            // seat
  std::int32_t rank = 0;                // finishing place of the shedding games
  bool roomOwner = false;               // never set by the client
  bool ready = false;                   // never set by the client

  ORVANE_MEMBERS(DataPlayerController, UserInfo,
                 ORVANE_PROPERTY(numOfCards),
                 ORVANE_LIST_PROPERTY(cardsList),
                 ORVANE_PROPERTY(position),
                 ORVANE_PROPERTY(rank),
                 ORVANE_PROPERTY(roomOwner),
                 ORVANE_PROPERTY(ready))

  DataPlayerController() = default;

  double GetMoney() const { return static_cast<double>(gold); }
};

// A room: a row of the lobby list or the room the client has joined.
class DataRoomInfo : public DataModel {
 public:
  std::int32_t roomId = 0;
  std::int32_t roomNumber = 0;
  std::int32_t betAmount = 0;
  std::int32_t userCount = 0;
  std::int32_t maxUsers = 0;
  std::int32_t gameState = 0;  // 1 while a game is being played
  bool locked = false;
  std::optional<std::string> gameName;
  std::int32_t gameType = 0;

  ORVANE_MEMBERS(DataRoomInfo, DataModel,
                 ORVANE_PROPERTY(roomId),
                 ORVANE_PROPERTY(roomNumber),
                 ORVANE_PROPERTY(betAmount),
                 ORVANE_PROPERTY(userCount),
                 ORVANE_PROPERTY(maxUsers),
                 ORVANE_PROPERTY(gameState),
                 ORVANE_PROPERTY(locked),
                 ORVANE_PROPERTY(gameName),
                 ORVANE_PROPERTY(gameType))

  DataRoomInfo() = default;
};

}  // namespace Orvane::Core::Model
