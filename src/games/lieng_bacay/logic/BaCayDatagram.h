#pragma once

// The requests the Ba Cay table sends and the view events its game logic
// hands to the views.

#include <cstdint>
#include <memory>
#include <vector>

#include "games/lieng_bacay/logic/BaCayModels.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/socket/RequestPool.h"

namespace Orvane::BaCay::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;
using namespace Models;

// Each builder returns a fresh request to the current room (none, logged,
// without a current room). Amounts travel as 32-bit integers: an amount
// that is not above 0 or does not fit gives no request (logged), so a
// wrapped or negative stake never leaves the client.
class BaCayRequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  static Request GetSendRevealAll();
  static Request GetSendRevealOne(const CardList& cards);
  static Request GetSendBet(std::int64_t gold);
  static Request GetSendInviteBoder(std::int32_t index, std::int64_t gold);
  static Request GetReplyBoder(std::int32_t index, bool accept);
  static Request GetSendBetChiken();
  BaCayRequestPool() = delete;
};

// A room state of a game in play or just ended.
class ResponseRoomStateGameBaCay : public DataModel {
 public:
  std::vector<std::shared_ptr<BaCayPlayerController>> baCayPlayer;
  CountDownContain countDownInfo;
  std::int32_t chuongPos = -1;
  std::int32_t chickens = -1;
  ORVANE_MEMBERS(ResponseRoomStateGameBaCay, DataModel)
  ResponseRoomStateGameBaCay() = default;
  ResponseRoomStateGameBaCay(std::vector<std::shared_ptr<BaCayPlayerController>> players, CountDownContain clocks,
                             std::int32_t banker, std::int32_t pot)
      : baCayPlayer(std::move(players)), countDownInfo(clocks), chuongPos(banker), chickens(pot) {}
};

// The seats changed or the table waits: redraw it. `seatChange` marks a
// player sitting down or leaving ("1", "pe"), which can come while a game
// runs: the table then redraws the seats and keeps the game on it.
class ResponseRestartGameBaCay : public DataModel {
 public:
  bool seatChange = false;
  ORVANE_MEMBERS(ResponseRestartGameBaCay, DataModel)
  ResponseRestartGameBaCay() = default;
  explicit ResponseRestartGameBaCay(bool seats) : seatChange(seats) {}
};

class ResponseStartBetGameBaCay : public DataModel {
 public:
  std::int32_t timeBet = 0;  // seconds
  ORVANE_MEMBERS(ResponseStartBetGameBaCay, DataModel)
  ResponseStartBetGameBaCay() = default;
  explicit ResponseStartBetGameBaCay(std::int32_t seconds) : timeBet(seconds) {}
};

class ResponseUserBetGameBaCay : public DataModel {
 public:
  std::int32_t amount = 0;  // 0: the table stake
  std::int32_t position = -1;
  ORVANE_MEMBERS(ResponseUserBetGameBaCay, DataModel)
  ResponseUserBetGameBaCay() = default;
  ResponseUserBetGameBaCay(std::int32_t gold, std::int32_t seat) : amount(gold), position(seat) {}
};

class ResponseSelectMaterGameBaCay : public DataModel {
 public:
  BaCayChuong dataChuong;
  ORVANE_MEMBERS(ResponseSelectMaterGameBaCay, DataModel)
  ResponseSelectMaterGameBaCay() = default;
  explicit ResponseSelectMaterGameBaCay(BaCayChuong contest) : dataChuong(std::move(contest)) {}
};

class ResponseNewMaterGameBaCay : public DataModel {
 public:
  std::int32_t position = -1;
  ORVANE_MEMBERS(ResponseNewMaterGameBaCay, DataModel)
  ResponseNewMaterGameBaCay() = default;
  explicit ResponseNewMaterGameBaCay(std::int32_t seat) : position(seat) {}
};

// The own three cards; empty for a watcher.
class ResponseDealCardGameBaCay : public DataModel {
 public:
  CardList cards;
  ORVANE_MEMBERS(ResponseDealCardGameBaCay, DataModel)
  ResponseDealCardGameBaCay() = default;
  explicit ResponseDealCardGameBaCay(CardList own) : cards(std::move(own)) {}
};

// One card (a single reveal) or three (reveal all) of a seat.
class ResponseRevealCardGameBaCay : public DataModel {
 public:
  std::int32_t position = -1;
  CardList cards;
  ORVANE_MEMBERS(ResponseRevealCardGameBaCay, DataModel)
  ResponseRevealCardGameBaCay() = default;
  ResponseRevealCardGameBaCay(std::int32_t seat, CardList shown) : position(seat), cards(std::move(shown)) {}
};

class ResponseFinishGameBaCay : public DataModel {
 public:
  BacayFinish finish;
  ORVANE_MEMBERS(ResponseFinishGameBaCay, DataModel)
  ResponseFinishGameBaCay() = default;
  explicit ResponseFinishGameBaCay(BacayFinish result) : finish(std::move(result)) {}
};

class ResponseBoderGameBaCay : public DataModel {
 public:
  BaCayBienGioi baCayBienGioi;
  ORVANE_MEMBERS(ResponseBoderGameBaCay, DataModel)
  ResponseBoderGameBaCay() = default;
  explicit ResponseBoderGameBaCay(BaCayBienGioi offer) : baCayBienGioi(offer) {}
};

class ResponseReplyBoderGameBaCay : public DataModel {
 public:
  BaCayBienGioi baCayBienGioi;
  ORVANE_MEMBERS(ResponseReplyBoderGameBaCay, DataModel)
  ResponseReplyBoderGameBaCay() = default;
  explicit ResponseReplyBoderGameBaCay(BaCayBienGioi answer) : baCayBienGioi(answer) {}
};

class ResponseChickenGameBaCay : public DataModel {
 public:
  std::int32_t position = -1;
  ORVANE_MEMBERS(ResponseChickenGameBaCay, DataModel)
  ResponseChickenGameBaCay() = default;
  explicit ResponseChickenGameBaCay(std::int32_t seat) : position(seat) {}
};

}  // namespace Orvane::BaCay::Datagram
