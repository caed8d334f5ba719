#pragma once

// The Tai Xiu view events (datagrams) the mini-game logic builds from the
// server's messages, the bet-history row, the seated-player type and the
// request builders. Requests go to the zone, never to a room.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace v2::game::message::protobuf::ingame::taixiu {
class PB_TX_State;
class PB_TX_BetResult;
class PB_TX_Finish;
class PB_TX_Log;
}  // namespace v2::game::message::protobuf::ingame::taixiu

namespace Orvane::TaiXiu {

namespace Models {

// One row of the own bet history: display texts, except the round number.
struct HistoryInfo {
  std::int32_t turn = -1;
  std::string time, bet, result, excessGold, win;

  static HistoryInfo From(const ::v2::game::message::protobuf::ingame::taixiu::PB_TX_Log& log);
};

// Types the mini-game logic's base; Tai Xiu seats nobody.
class TaiXiuPlayerController : public Core::Model::DataPlayerController {};

}  // namespace Models

namespace Datagrams {

using Core::Model::DataModel;
using Dices = std::array<std::int32_t, 3>;

// A state of the running round ("j", "u", "n"); negative integers are absent.
// Only a join carries the dice and the recent outcomes.
class ResponseStateTaiXiu : public DataModel {
 public:
  std::int32_t id = -1, totalTai = -1, taiUserCount = -1, totalXiu = -1, xiuUserCount = -1, remainSeconds = -1,
               tai = -1, xiu = -1;
  std::optional<Dices> dices;
  std::optional<std::string> histories;
  ORVANE_MEMBERS(ResponseStateTaiXiu, DataModel)
  ResponseStateTaiXiu() = default;
  // withDiceAndOutcomes: the join's state; "u" and "n" never take them.
  ResponseStateTaiXiu(const ::v2::game::message::protobuf::ingame::taixiu::PB_TX_State& state,
                      bool withDiceAndOutcomes);
};

// An accepted bet ("b").
class ResponseBetTaiXiu : public DataModel {
 public:
  std::int32_t plusTai = -1, taiUserCount = -1, plusXiu = -1, xiuUserCount = -1;
  std::int64_t balance = -1;
  std::int32_t balanceSequence = -1, totalTai = -1, totalXiu = -1;
  ORVANE_MEMBERS(ResponseBetTaiXiu, DataModel)
  ResponseBetTaiXiu() = default;
  explicit ResponseBetTaiXiu(const ::v2::game::message::protobuf::ingame::taixiu::PB_TX_BetResult& bet);
};

// The round's dice and the own settlement ("f").
class ResponseFinishTaiXiu : public DataModel {
 public:
  Dices dices{0, 0, 0};
  std::int64_t balance = -1;
  std::int32_t balanceSequence = -1, winTai = -1, winXiu = -1, returnTai = -1, returnXiu = -1;
  ORVANE_MEMBERS(ResponseFinishTaiXiu, DataModel)
  ResponseFinishTaiXiu() = default;
  explicit ResponseFinishTaiXiu(const ::v2::game::message::protobuf::ingame::taixiu::PB_TX_Finish& finish);
  std::int32_t Sum() const { return dices[0] + dices[1] + dices[2]; }
};

// A new round begins ("n", right after its state).
class ResponseNewTaiXiu : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseNewTaiXiu, DataModel)
  ResponseNewTaiXiu() = default;
};

// The own bet history ("o"), in the order received.
class ResponseLogTaiXiu : public DataModel {
 public:
  std::vector<Models::HistoryInfo> logs;
  ORVANE_MEMBERS(ResponseLogTaiXiu, DataModel)
  ResponseLogTaiXiu() = default;
  explicit ResponseLogTaiXiu(std::vector<Models::HistoryInfo> logs) : logs(std::move(logs)) {}
};

// The trend sums ("s"), oldest first.
class ResponseSoiCau : public DataModel {
 public:
  std::vector<std::int32_t> dataSoiCau;
  ORVANE_MEMBERS(ResponseSoiCau, DataModel)
  ResponseSoiCau() = default;
  explicit ResponseSoiCau(std::vector<std::int32_t> sums) : dataSoiCau(std::move(sums)) {}
};

// The Tai Xiu requests, all to the zone.
class TaiXiuRequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  static Request JoinTaiXiu();
  static Request JoinSoiCau();
  static Request LeaveTaiXiu();
  // The bet value of (id, amount) under "". None (logged) for an amount that
  // the 32 bits of the value cannot carry or that is not positive: sending
  // it would overwrite the round number.
  static Request BetTai(std::int32_t id, std::int64_t betTai);
  static Request BetXiu(std::int32_t id, std::int64_t betXiu);
  // The round number is not sent.
  static Request Logs(std::int32_t id);
  static std::int64_t EncodeData(std::int32_t id, std::int32_t money);
  TaiXiuRequestPool() = delete;
};

}  // namespace Datagrams

}  // namespace Orvane::TaiXiu
