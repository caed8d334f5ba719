#pragma once

// The model of a settlement, the requests the Mau Binh table sends and the
// view events its game logic hands to the views.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "domain/cards/Card.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace Orvane::MB::Models {

using Core::Model::CardList;

// A seated player; in a result it carries the seat and the revealed hand in
// data order (back, middle, front row).
class MBPlayerController : public Core::Model::DataPlayerController {};

// One seat's line: a signed count of rows (chi).
struct MBBranch1 {
  std::int32_t position = -1;
  std::int32_t branch = 0;
  bool operator==(const MBBranch1&) const = default;
};

// One pairing's line: the rows counted to the winner.
struct MBBranch2 {
  std::int32_t winnerPostion = -1;
  std::int32_t loserPosition = -1;
  std::int32_t branchWinner = 0;
  bool operator==(const MBBranch2&) const = default;
};

// The settlement of a game. Every revealed hand holds exactly thirteen cards
// (the game logic drops the others).
struct MBResult {
  std::vector<std::shared_ptr<MBPlayerController>> player;
  std::vector<MBBranch1> mauBinh;
  std::vector<MBBranch1> binhLung;
  std::vector<MBBranch2> chi1;
  std::vector<MBBranch2> chi2;
  std::vector<MBBranch2> chi3;
  std::vector<MBBranch2> sapHo;
  std::optional<MBBranch1> sapLang;
  std::vector<MBBranch1> chiAt;

  bool Empty() const {
    return player.empty() && mauBinh.empty() && binhLung.empty() && chi1.empty() && chi2.empty() && chi3.empty() &&
           sapHo.empty() && !sapLang && chiAt.empty();
  }
};

// The table's state in a room state message (there is no 2).
enum class MBRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

}  // namespace Orvane::MB::Models

namespace Orvane::MB::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;

class RequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  // "6a": the thirteen cards in data order as one text under "".
  static Request GetSortDoneRequest(const CardList& cards);
  // "6b", no parameters.
  static Request GetSortUnDoneRequest();
  // "6c": the cards in the order given, under "".
  static Request GetAnounceRequest(const CardList& cards);
  static Request GetReadyRequest();
  static Request GetCancelReadyRequest();
  RequestPool() = delete;
};

// The own thirteen cards, in the order received (empty when the deal carried none).
class ResponseDealCardMB : public DataModel {
 public:
  CardList cardDeal;
  ORVANE_MEMBERS(ResponseDealCardMB, DataModel)
  ResponseDealCardMB() = default;
  explicit ResponseDealCardMB(CardList cards) : cardDeal(std::move(cards)) {}
};

// A seat finished (isDone) or reopened its arrangement.
class ResponseSortCardMB : public DataModel {
 public:
  std::int32_t position = -1;
  bool isDone = false;
  ORVANE_MEMBERS(ResponseSortCardMB, DataModel)
  ResponseSortCardMB() = default;
  ResponseSortCardMB(std::int32_t position, bool isDone) : position(position), isDone(isDone) {}
};

// The settlement; null when the message carried none.
class ResponseResultMB : public DataModel {
 public:
  std::shared_ptr<const Models::MBResult> result;
  ORVANE_MEMBERS(ResponseResultMB, DataModel)
  ResponseResultMB() = default;
  explicit ResponseResultMB(std::shared_ptr<const Models::MBResult> result) : result(std::move(result)) {}
};

// A table in play or just settled: the settlement (never null, empty when
// none), the own cards (empty when none) and the seconds left to arrange
// (-1 when unset).
class ResponseRoomStateGameMB : public DataModel {
 public:
  std::shared_ptr<const Models::MBResult> result = std::make_shared<Models::MBResult>();
  CardList cardOnHands;
  std::int32_t countDown = -1;
  ORVANE_MEMBERS(ResponseRoomStateGameMB, DataModel)
  ResponseRoomStateGameMB() = default;
  ResponseRoomStateGameMB(std::shared_ptr<const Models::MBResult> result, CardList cards, std::int32_t countDown)
      : result(std::move(result)), cardOnHands(std::move(cards)), countDown(countDown) {}
};

class ResponseEndMB : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseEndMB, DataModel)
  ResponseEndMB() = default;
};

// The seat list changed: the table re-seats from the game logic.
class ResponseRestartGameMB : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRestartGameMB, DataModel)
  ResponseRestartGameMB() = default;
};

}  // namespace Orvane::MB::Datagram
