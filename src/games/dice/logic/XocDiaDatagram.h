#pragma once

// The requests the Xoc Dia table sends and the view events its game logic
// hands to the views.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/dice/rules/OEDecoder.h"
#include "games/dice/rules/XocDiaTypes.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace Orvane::Xocdia {

// The table's phase in a room state (2 has no name).
enum class XocDiaRoomState : std::uint8_t { WAITING = 1, STARTED = 3, BET = 4, STOP_BET = 5, RESULT = 6, ENDED = 7 };

}  // namespace Orvane::Xocdia

namespace Orvane::Xocdia::Models {

// Request builders: one value at most, under "", to the current room. None
// (logged by the socket layer's pool) while no room is current.
class XocdiaRequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;

  static Request BetXocDia(std::uint8_t value);
  static Request BetResetXocDia();
  static Request BetX2XocDia();
  static Request BetPreviousXocDia();
  static Request TheBankSellOddXocDia();
  static Request TheBankSellEvenXocDia();
  static Request TheBankSellGatherAllXocDia();
  static Request RequestTheBankXocDia();
  static Request SitDownXocDia(std::uint8_t position);
  static Request InviteBienGioiOddXocDia(std::int64_t value);
  static Request InviteBienGioiEvenXocDia(std::int64_t value);
  static Request AcceptBienGioiXocDia(std::int32_t userID);
  static Request RefuseBienGioiXocDia(std::int32_t userID);
  static Request GetViewersXocDia();
  static Request CancelTheBankXocDia();

  XocdiaRequestPool() = delete;
};

}  // namespace Orvane::Xocdia::Models

namespace Orvane::Xocdia::Datagram {

using Core::Model::DataModel;
using Utils::OEActionPosition;
using Utils::OEBetData;
using Utils::OEPositionBets;
using Utils::ResultType;
using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;

// The next game's seats ("5k").
class ResponseRestartGameOE : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRestartGameOE, DataModel)
  ResponseRestartGameOE() = default;
};

// The whole table on joining ("50"). A restart too, for the views that only
// care that the seats were set anew.
class ResponseRoomStateGameOE : public ResponseRestartGameOE {
 public:
  // Seconds left in the phase; -1 outside the phases BET to ENDED.
  std::int32_t countDown = -1;
  std::vector<OEPositionBets> oePositionBets;
  std::vector<ResultType> oeResultTypes;
  XocDiaRoomState state = XocDiaRoomState::WAITING;

  ORVANE_MEMBERS(ResponseRoomStateGameOE, ResponseRestartGameOE)
  ResponseRoomStateGameOE() = default;
  ResponseRoomStateGameOE(std::int32_t countDown, std::vector<OEPositionBets> bets, std::vector<ResultType> results,
                          XocDiaRoomState state)
      : countDown(countDown), oePositionBets(std::move(bets)), oeResultTypes(std::move(results)), state(state) {}
};

#define ORVANE_XOCDIA_EMPTY_EVENT(Name)  \
  class Name : public DataModel {        \
   public:                               \
    ORVANE_MEMBERS(Name, DataModel)      \
    Name() = default;                    \
  };

// The shake starts ("5a"), the game ends ("5l"), betting opens ("5b") and
// closes ("5g"), the own bets were taken back ("5e").
ORVANE_XOCDIA_EMPTY_EVENT(ResponseGameStartOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseEndGameOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseBetStartOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseBetStopOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseBetUserReset)
// No banker ("5t"), the banker gave up ("5s"), a new banker ("5q"), the own
// request to bank was registered ("5r"), the banker takes all bets ("5v").
ORVANE_XOCDIA_EMPTY_EVENT(ResponseNotheBankOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseTheBankCancelOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseTheBankNewOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseTheBankRequestOE)
ORVANE_XOCDIA_EMPTY_EVENT(ResponseTheBankAllinOE)

#undef ORVANE_XOCDIA_EMPTY_EVENT

// The own bet was accepted ("5c"), with the other seats' actions since.
class ResponseBetUserOE : public DataModel {
 public:
  OEBetData oeBetData;
  std::vector<OEActionPosition> decodeOEActions;
  ORVANE_MEMBERS(ResponseBetUserOE, DataModel)
  ResponseBetUserOE() = default;
  ResponseBetUserOE(OEBetData bet, std::vector<OEActionPosition> actions)
      : oeBetData(bet), decodeOEActions(std::move(actions)) {}
};

// Other seats' actions ("5u").
class ResponseUpdateOE : public DataModel {
 public:
  std::vector<OEActionPosition> decodeOEActions;
  ORVANE_MEMBERS(ResponseUpdateOE, DataModel)
  ResponseUpdateOE() = default;
  explicit ResponseUpdateOE(std::vector<OEActionPosition> actions) : decodeOEActions(std::move(actions)) {}
};

// The banker sells the odd ("5h") or the even side ("5i").
class ResponseTheBankSellOE : public DataModel {
 public:
  bool isODD = false;
  ORVANE_MEMBERS(ResponseTheBankSellOE, DataModel)
  ResponseTheBankSellOE() = default;
  explicit ResponseTheBankSellOE(bool isODD) : isODD(isODD) {}
};

// The coins under the bowl ("5j"); a number outside the enumeration passes.
class ResponseResultOE : public DataModel {
 public:
  ResultType result{};
  ORVANE_MEMBERS(ResponseResultOE, DataModel)
  ResponseResultOE() = default;
  explicit ResponseResultOE(ResultType result) : result(result) {}
};

// Stakes handed back per seat ("5x").
class ResponseBalanceOE : public DataModel {
 public:
  std::vector<OEPositionBets> oePositionBets;
  ORVANE_MEMBERS(ResponseBalanceOE, DataModel)
  ResponseBalanceOE() = default;
  explicit ResponseBalanceOE(std::vector<OEPositionBets> bets) : oePositionBets(std::move(bets)) {}
};

// A player took a seat ("1", "sd").
class ResponseUserEnterOE : public DataModel {
 public:
  PlayerPtr user;
  ORVANE_MEMBERS(ResponseUserEnterOE, DataModel)
  ResponseUserEnterOE() = default;
  explicit ResponseUserEnterOE(PlayerPtr user) : user(std::move(user)) {}
};

// A seat was left ("pe"); only the record's seat is set.
class ResponseUserExitOE : public DataModel {
 public:
  PlayerPtr user;
  ORVANE_MEMBERS(ResponseUserExitOE, DataModel)
  ResponseUserExitOE() = default;
  explicit ResponseUserExitOE(PlayerPtr user) : user(std::move(user)) {}
};

// The server refused something ("er").
class ResponseErrorOE : public DataModel {
 public:
  std::string errorMsg;
  ORVANE_MEMBERS(ResponseErrorOE, DataModel)
  ResponseErrorOE() = default;
  explicit ResponseErrorOE(std::string errorMsg) : errorMsg(std::move(errorMsg)) {}
};

}  // namespace Orvane::Xocdia::Datagram
