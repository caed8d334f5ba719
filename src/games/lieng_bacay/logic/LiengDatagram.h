#pragma once

// The Lieng table's vocabulary besides the command codes: the seat record of
// a room state, a shown hand, the requests the table sends and the view
// events its game logic hands to the views. Amounts of gold are 64-bit
// everywhere: a pot or a seat's bet can pass 2^31 at high stakes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "domain/cards/Card.h"
#include "games/lieng_bacay/logic/LiengCommand.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace Orvane::Lieng::Models {

using Core::Model::CardList;
using Utils::LiengAction;

// One seat of a room state: seat, cards (when the server shows them), the
// gold it has put into the pot and its last action.
class LiengPlayerController : public Core::Model::DataPlayerController {
 public:
  std::int64_t betAmount = 0;
  LiengAction action = LiengAction::Null;
};

}  // namespace Orvane::Lieng::Models

// A hand shown at the showdown.
struct LiengHandInfo {
  std::int32_t position = -1;
  Orvane::Core::Model::CardList card;
};

namespace Orvane::Lieng::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;
using Models::LiengPlayerController;
using Utils::LiengAction;

class RequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  // Every request goes to the room last joined.
  static Request GetRaiseLiengRequest(std::int32_t gold);  // "4a" {"b": gold}
  static Request GetFollowLiengRequest();                  // "4b" {}
  static Request GetFoldLiengRequest();                    // "4c" {}
  RequestPool() = delete;
};

// A seat raised, called or folded, with its total bet as the server reports it.
class ResponseActionGameLieng : public DataModel {
 public:
  std::int32_t position = -1;
  LiengAction action = LiengAction::Null;
  std::int64_t betAmount = 0;
  ORVANE_MEMBERS(ResponseActionGameLieng, DataModel)
  ResponseActionGameLieng() = default;
  ResponseActionGameLieng(LiengAction action, std::int64_t betAmount, std::int32_t position)
      : position(position), action(action), betAmount(betAmount) {}
};

// A seat's turn begins: its length, the seconds already gone (0 from the
// logic), and whether the seat may raise.
class ResponseCountDownLieng : public DataModel {
 public:
  std::int32_t position = -1;
  float time = 0;
  float remainingTime = 0;
  bool raiseDisabled = false;
  ORVANE_MEMBERS(ResponseCountDownLieng, DataModel)
  ResponseCountDownLieng() = default;
  ResponseCountDownLieng(std::int32_t position, float time, float remainingTime, bool raiseDisabled)
      : position(position), time(time), remainingTime(remainingTime), raiseDisabled(raiseDisabled) {}
};

// The own three cards; empty for a watcher.
class ResponseDealCardLieng : public DataModel {
 public:
  CardList cards;
  ORVANE_MEMBERS(ResponseDealCardLieng, DataModel)
  ResponseDealCardLieng() = default;
  explicit ResponseDealCardLieng(CardList cards) : cards(std::move(cards)) {}
};

// The showdown: the hands shown, in the server's order.
class ResponseFinishGameLieng : public DataModel {
 public:
  std::vector<LiengHandInfo> hands;
  ORVANE_MEMBERS(ResponseFinishGameLieng, DataModel)
  ResponseFinishGameLieng() = default;
  explicit ResponseFinishGameLieng(std::vector<LiengHandInfo> hands) : hands(std::move(hands)) {}
};

// The seats changed or a new hand is about to start: the table redraws.
// `seatsOnly` tells a player who sat down or left ("1", "pe"), which must
// not wipe a hand being played, from a restart or a waiting table.
class ResponseRestartGameLieng : public DataModel {
 public:
  bool seatsOnly = false;
  ORVANE_MEMBERS(ResponseRestartGameLieng, DataModel)
  ResponseRestartGameLieng() = default;
  explicit ResponseRestartGameLieng(bool seatsOnly) : seatsOnly(seatsOnly) {}
};

// A hand being played or just ended, as the server tells a player who
// comes (back) to the table; the clock is none when no turn runs.
class ResponseRoomStateGameLieng : public DataModel {
 public:
  std::vector<std::shared_ptr<LiengPlayerController>> liengPlayer;
  std::optional<Core::Model::CountDownInfo> countDownInfo;
  ORVANE_MEMBERS(ResponseRoomStateGameLieng, DataModel)
  ResponseRoomStateGameLieng() = default;
  ResponseRoomStateGameLieng(std::vector<std::shared_ptr<LiengPlayerController>> liengPlayer,
                             std::optional<Core::Model::CountDownInfo> countDownInfo)
      : liengPlayer(std::move(liengPlayer)), countDownInfo(countDownInfo) {}
};

}  // namespace Orvane::Lieng::Datagram
