/*
 * Translates the server's Tai Xiu messages into typed records for the client. ProcessEvents
 * matches the command code against a fixed table and calls one handler, which decodes the payload
 * and passes the result to DispathToClient. A payload that cannot be decoded ends in Drop, which
 * logs the command and the reason, so subscribers are handed decoded records only. The two card
 * members of the table interface throw.
 */
#include "games/dice/logic/TaiXiuGamePlay.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "foundation/logging/Logger.h"
#include "game/ingame/taixiu.pb.h"
#include "games/dice/logic/TaiXiuCommand.h"
#include "games/dice/rules/TaiXiuHelper.h"
#include "network/payload/PayloadUtility.h"
#include "platform/realtime/Events.h"

namespace Orvane::TaiXiu {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::taixiu;
using Utils::TaiXiuCommand;
using Cmd = TaiXiuCommand::ServerToClient;
namespace Utility = Orvane::Utils::Utility;
using namespace Datagrams;

const std::string kKey(TaiXiuCommand::PAYLOAD_KEY);

void Drop(const std::string& cmd, const std::string& why) {
  Logger::LogWarning("Tai Xiu \"{0}\" dropped: {1}", {cmd, why});
}

// Logs the drop itself, so a handler only has to return when it gets nullopt.
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
  std::optional<T> message = Utility::ProtobufToObject<T>(payload, kKey);
  if (!message) Drop(cmd, "no readable message under \"\"");
  return message;
}

}  // namespace

// Throws rather than returning a default, so a card query that reaches this logic shows up as an
// error and not as a made-up answer.
bool TaiXiuGamePlay::IsUncategoryCards(const CardList&) {
  throw std::logic_error("Tai Xiu has no cards to categorise");
}

TaiXiuGamePlay::CardList TaiXiuGamePlay::GetSuggestCard(const CardList&, const CardList&, const CardList&) {
  throw std::logic_error("Tai Xiu has no cards to suggest");
}

// Other event types, responses without a command and codes missing from the table are passed over
// without a log line: this logic also hears the messages of whatever table is open, so unknown
// codes are normal here.
void TaiXiuGamePlay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Utility::CommandOf(params).value_or("");
  if (cmd.empty()) return;

  using Handler = void (TaiXiuGamePlay::*)(const std::string&, Payload);
  struct Route {
    std::string_view code;
    Handler handler;
  };
  static constexpr Route kRoutes[] = {
      {Cmd::JOIN_TAIXIU, &TaiXiuGamePlay::OnJoin},     {Cmd::UPDATE_TAIXIU, &TaiXiuGamePlay::OnUpdate},
      {Cmd::NEWGAME_TAIXIU, &TaiXiuGamePlay::OnNewGame}, {Cmd::FINISH_TAIXIU, &TaiXiuGamePlay::OnFinish},
      {Cmd::BET_TAIXIU, &TaiXiuGamePlay::OnBet},       {Cmd::LOGS_TAIXIU, &TaiXiuGamePlay::OnLogs},
      {Cmd::SOI_CAU, &TaiXiuGamePlay::OnSoiCau},
  };
  for (const Route& route : kRoutes) {
    if (cmd == route.code) return (this->*route.handler)(cmd, Utility::PayloadOf(params));
  }
}

// Joins and updates share one message type; the true flag is what marks this record as the answer
// to a join.
void TaiXiuGamePlay::OnJoin(const std::string& cmd, Payload payload) {
  auto state = Read<pb::PB_TX_State>(payload, cmd);
  if (!state) return;
  DispathToClient(cmd, std::make_shared<ResponseStateTaiXiu>(*state, true));
}

void TaiXiuGamePlay::OnUpdate(const std::string& cmd, Payload payload) {
  auto state = Read<pb::PB_TX_State>(payload, cmd);
  if (!state) return;
  DispathToClient(cmd, std::make_shared<ResponseStateTaiXiu>(*state, false));
}

// One message gives two records: the state goes first, so it is already handed over when the
// new-round record follows.
void TaiXiuGamePlay::OnNewGame(const std::string& cmd, Payload payload) {
  auto state = Read<pb::PB_TX_State>(payload, cmd);
  if (!state) return;
  DispathToClient(cmd, std::make_shared<ResponseStateTaiXiu>(*state, false));
  DispathToClient(cmd, std::make_shared<ResponseNewTaiXiu>());
}

void TaiXiuGamePlay::OnFinish(const std::string& cmd, Payload payload) {
  auto finish = Read<pb::PB_TX_Finish>(payload, cmd);
  if (!finish) return;
  // Dice without a face (0 or 7) would show no sprite and a wrong sum.
  const Dices dices = Utils::TaiXiuHelper::decodeDices(finish->dices());
  // One bad die discards the whole result: 3, 0, 5 stops at the 0 and logs "a die of 0". The
  // decoded dice serve this check alone; the record is built from the message.
  for (std::int32_t die : dices) {
    if (die < 1 || die > 6) return Drop(cmd, "a die of " + std::to_string(die));
  }
  DispathToClient(cmd, std::make_shared<ResponseFinishTaiXiu>(*finish));
}

void TaiXiuGamePlay::OnBet(const std::string& cmd, Payload payload) {
  auto bet = Read<pb::PB_TX_BetResult>(payload, cmd);
  if (!bet) return;
  DispathToClient(cmd, std::make_shared<ResponseBetTaiXiu>(*bet));
}

void TaiXiuGamePlay::OnLogs(const std::string& cmd, Payload payload) {
  auto logs = Read<pb::PB_TX_Logs>(payload, cmd);
  if (!logs) return;
  // Rows keep the order of the message. A message without logs is still dispatched, with an empty
  // list.
  std::vector<Models::HistoryInfo> rows;
  rows.reserve(static_cast<std::size_t>(logs->logs_size()));
  for (const pb::PB_TX_Log& log : logs->logs()) rows.push_back(Models::HistoryInfo::From(log));
  DispathToClient(cmd, std::make_shared<ResponseLogTaiXiu>(std::move(rows)));
}

// The payload is a raw byte array and not a protobuf message, so Read does not apply and the null
// check is made here.
void TaiXiuGamePlay::OnSoiCau(const std::string& cmd, Payload payload) {
  if (payload == nullptr) return Drop(cmd, "no parameters");
  auto bytes = payload->GetByteArray(kKey);
  if (!bytes) return Drop(cmd, "no byte array under \"\"");
  DispathToClient(cmd, std::make_shared<ResponseSoiCau>(
                           Utils::TaiXiuHelper::DecodeSoiCau(std::span<const std::uint8_t>(*bytes))));
}

}  // namespace Orvane::TaiXiu
