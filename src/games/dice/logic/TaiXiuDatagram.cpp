/*
 * Translates between the Tai Xiu wire messages and the types the game works with. Incoming
 * protobuf messages are copied into view events or formatted as history rows, with a negative
 * integer meaning that a value is absent. Outgoing requests are zone requests named by a command
 * code; only bets carry a payload, a single number. TaiXiuHelper does the packing and unpacking of
 * dice, outcomes and bets.
 */
#include "games/dice/logic/TaiXiuDatagram.h"

#include "foundation/logging/Logger.h"
#include "foundation/util/Utility.h"
#include "game/ingame/taixiu.pb.h"
#include "games/dice/logic/TaiXiuCommand.h"
#include "games/dice/rules/TaiXiuHelper.h"

namespace Orvane::TaiXiu {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::taixiu;
using Utils::TaiXiuCommand;
using Utils::TaiXiuHelper;
using Pool = Core::Network::Socket::RequestPool;
namespace Utility = Orvane::Utils::Utility;

// Zero counts as given, so it is displayed. The 64-bit parameter takes 32-bit fields too, since
// widening keeps their sign.
bool Present(std::int64_t value) { return value >= 0; }

// " Tài: a Xỉu: b" with each side only when it is given.
std::string SidesText(std::int32_t tai, std::int32_t xiu) {
  // Each part brings its own leading space, so a tai of 500 with a xiu of -1 gives only the Tài
  // part, and two absent sides give an empty text.
  std::string text;
  if (Present(tai)) text += " Tài: " + Utility::FormatMoney(tai);
  if (Present(xiu)) text += " Xỉu: " + Utility::FormatMoney(xiu);
  return text;
}

Pool::Request Empty(std::string_view cmd) { return Pool::ZoneRequest(std::string(cmd), {}); }

Pool::Request Bet(std::string_view cmd, std::int32_t id, std::int64_t amount) {
  std::optional<std::int64_t> value = TaiXiuHelper::EncodeBet(id, amount);
  // EncodeBet joins the round number and the amount into one value, or gives nothing when the
  // amount does not fit. The caller then receives an empty request and must test for it before
  // sending.
  if (!value) {
    Logger::LogError("Tai Xiu: a bet of {0} cannot be sent", {std::to_string(amount)});
    return std::nullopt;
  }
  Realtime::KvObject params;
  params.PutLong(std::string(TaiXiuCommand::PAYLOAD_KEY), *value);
  return Pool::ZoneRequest(std::string(cmd), std::move(params));
}

}  // namespace

Models::HistoryInfo Models::HistoryInfo::From(const pb::PB_TX_Log& log) {
  HistoryInfo info;
  info.turn = log.id();
  info.time = Utility::CrateDateUTC(log.date());
  info.bet = SidesText(log.tai(), log.xiu());
  info.result = log.result() ? "Xỉu" : "Tài";
  info.excessGold = SidesText(log.returntai(), log.returnxiu());
  // Win and loss share one text field. A loss is written second and with a minus sign, so it
  // prevails if the message gives both; with neither, the field stays empty.
  if (Present(log.win())) info.win = Utility::FormatMoney(log.win());
  if (Present(log.lose())) info.win = Utility::FormatMoney(-static_cast<std::int64_t>(log.lose()));
  return info;
}

namespace Datagrams {

ResponseStateTaiXiu::ResponseStateTaiXiu(const pb::PB_TX_State& state, bool withDiceAndOutcomes)
    : id(state.id()),
      totalTai(state.totaltai()),
      taiUserCount(state.taiusercount()),
      totalXiu(state.totalxiu()),
      xiuUserCount(state.xiuusercount()),
      remainSeconds(state.remainseconds()),
      tai(state.tai()),
      xiu(state.xiu()) {
  // Leaving here keeps `dices` and `histories` empty, which tells a reader that this state did not
  // carry them, as opposed to carrying zeros.
  if (!withDiceAndOutcomes) return;
  // The packed number is decoded only when given, because a negative one marks absence and holds
  // no dice.
  if (Present(state.dices())) dices = TaiXiuHelper::decodeDices(state.dices());
  if (Present(state.histories())) histories = TaiXiuHelper::getHistoriesString(state.histories());
}

// Absent fields are copied with their negative value, so readers must test the sign before adding
// or showing them.
ResponseBetTaiXiu::ResponseBetTaiXiu(const pb::PB_TX_BetResult& bet)
    : plusTai(bet.plustai()),
      taiUserCount(bet.taiusercount()),
      plusXiu(bet.plusxiu()),
      xiuUserCount(bet.xiuusercount()),
      balance(bet.balance()),
      balanceSequence(bet.balancesequence()),
      totalTai(bet.totaltai()),
      totalXiu(bet.totalxiu()) {}

ResponseFinishTaiXiu::ResponseFinishTaiXiu(const pb::PB_TX_Finish& finish)
    : dices(TaiXiuHelper::decodeDices(finish.dices())),
      balance(finish.balance()),
      balanceSequence(finish.balancesequence()),
      winTai(finish.wintai()),
      winXiu(finish.winxiu()),
      returnTai(finish.returntai()),
      returnXiu(finish.returnxiu()) {}

Pool::Request TaiXiuRequestPool::JoinTaiXiu() { return Empty(TaiXiuCommand::ClientToServer::JOIN_TAIXIU); }
Pool::Request TaiXiuRequestPool::JoinSoiCau() { return Empty(TaiXiuCommand::ClientToServer::SOI_CAU); }
Pool::Request TaiXiuRequestPool::LeaveTaiXiu() { return Empty(TaiXiuCommand::ClientToServer::LEAVE_TAIXIU); }
Pool::Request TaiXiuRequestPool::Logs(std::int32_t) { return Empty(TaiXiuCommand::ClientToServer::LOGS_TAIXIU); }
Pool::Request TaiXiuRequestPool::BetTai(std::int32_t id, std::int64_t betTai) {
  return Bet(TaiXiuCommand::ClientToServer::BET_TAI, id, betTai);
}
Pool::Request TaiXiuRequestPool::BetXiu(std::int32_t id, std::int64_t betXiu) {
  return Bet(TaiXiuCommand::ClientToServer::BET_XIU, id, betXiu);
}
// Packs a 32-bit amount directly. The bet requests go through EncodeBet instead, which takes 64
// bits and can refuse.
std::int64_t TaiXiuRequestPool::EncodeData(std::int32_t id, std::int32_t money) {
  return TaiXiuHelper::EncodeData(id, money);
}

}  // namespace Datagrams

}  // namespace Orvane::TaiXiu
