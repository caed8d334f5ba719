/*
 * Applies the server's Xoc Dia messages to the client's view of the table and reports them as
 * typed records. ProcessEvents finds the route for a command, checks the room and calls a handler,
 * which decodes the payload, updates the state it concerns and ends in DispathToClient. The shared
 * state is the player list, the banker's seat and the stake; it changes before the dispatch, so a
 * listener that queries the logic finds it up to date. A message that fails a check is dropped
 * before it changes anything. Queries about the own player depend on userInfo, which EnterGameplay
 * fetches.
 */
#include "games/dice/logic/XocDiaGameplay.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/util/Utility.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/oe.pb.h"
#include "game/zone.pb.h"
#include "games/dice/logic/XocDiaCommand.h"
#include "network/commands/Fields.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"
#include "table/logic/TableWire.h"

namespace Orvane::Xocdia {

namespace {

namespace oe = ::v2::game::message::protobuf::ingame::oe;
namespace common = ::v2::game::message::protobuf::ingame::common;
namespace Wire = Table::TableWire;
using Utils::OEDecoder;
using Cmd = Utils::XocDiaCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;

constexpr const char* kGame = "Xoc Dia";
const std::string kKey(Utils::XocDiaCommand::VALUE_KEY);

void Drop(const std::string& cmd, const std::string& why) { Wire::Drop(kGame, cmd, why); }
// Seats run from 0 to kSeats - 1, so kSeats itself is already outside.
bool OnTable(std::int32_t seat) { return seat >= 0 && seat < XocDiaGameplay::kSeats; }

// The key is a parameter because some messages here are stored under "m" and others under kKey.
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, std::string_view key, const std::string& cmd) {
  return Wire::Read<T>(kGame, payload, key, cmd);
}

// Logs the drop itself, so callers just return on nullopt. An empty array counts as present; a
// handler that needs at least one byte must check for that, as OnBet does.
std::optional<Realtime::KvBytes> Bytes(const Realtime::KvObject* payload, const std::string& cmd) {
  if (payload != nullptr)
    if (auto bytes = payload->GetByteArray(kKey); bytes) return *bytes;
  Drop(cmd, "no byte array under \"\"");
  return std::nullopt;
}

// Tests whether the byte is present, not its value, so a 0 is returned like any other byte.
std::optional<std::uint8_t> Byte(const Realtime::KvObject* payload, const std::string& cmd) {
  if (payload != nullptr)
    if (auto value = payload->GetByte(kKey); value) return *value;
  Drop(cmd, "no byte under \"\"");
  return std::nullopt;
}

}  // namespace

// --- queries ------------------------------------------------------------------------

XocDiaGameplay::PlayerPtr XocDiaGameplay::MainPlayer() const { return userInfo ? GetPlayer(userInfo->id) : nullptr; }

// Null when nobody with this id is seated. The result shares ownership, so it stays usable after a
// restart has replaced the list, but it then describes the former player object.
XocDiaGameplay::PlayerPtr XocDiaGameplay::GetPlayer(std::int32_t id) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->id == id) return p;
  return nullptr;
}

XocDiaGameplay::PlayerPtr XocDiaGameplay::GetPlayerWithPosition(std::int32_t position) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->position == position) return p;
  return nullptr;
}

// Without userInfo nobody counts as the own player, and the whole list comes back.
XocDiaGameplay::PlayerList XocDiaGameplay::GetPlayerNotMain() const {
  PlayerList out;
  for (const auto& p : ListPlayerInGame)
    if (!IsMainPlayer(p->id)) out.push_back(p);
  return out;
}

bool XocDiaGameplay::IsPlayerInGame(std::int32_t id) const { return GetPlayer(id) != nullptr; }
bool XocDiaGameplay::IsMainPlayer(std::int32_t id) const { return userInfo && userInfo->id == id; }

// Sorts the member list itself, so indices and iterators taken before the call may point to other
// players afterwards. The returned reference is the live list, which later seat messages change;
// copy it to keep a snapshot.
const XocDiaGameplay::PlayerList& XocDiaGameplay::listPlayerInGame() {
  std::stable_sort(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                   [](const PlayerPtr& a, const PlayerPtr& b) { return a->position < b->position; });
  return ListPlayerInGame;
}

// Gives the place in seat order, not the seat number: with players on seats 0, 2 and 3 and the own
// player on 2, the result is 1. It is -1 when userInfo is unset or the own player has no seat.
int XocDiaGameplay::GetIndexMainPlayer() {
  const PlayerList& sorted = listPlayerInGame();
  if (!userInfo) return -1;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->id == userInfo->id) return static_cast<int>(i);
  return -1;
}

// 0 also stands for having no seat, so it cannot tell a spectator from a player without gold.
std::int64_t XocDiaGameplay::GoldMainPlayer() const {
  PlayerPtr main = MainPlayer();
  return main ? main->gold : 0;
}

// Compares ids, not pointers: a restart or room state replaces the player objects, and
// CurrentPlayer may still hold an earlier one of the same user.
bool XocDiaGameplay::IsMainTurn() const {
  PlayerPtr main = MainPlayer();
  return CurrentPlayer && main && CurrentPlayer->id == main->id;
}

// The turn is derived from CurrentPlayer and has no field of its own to set.
void XocDiaGameplay::SetIsMainTurn(bool) { throw std::logic_error("XocDiaGameplay::IsMainTurn cannot be set"); }

// --- events ---------------------------------------------------------------------------

void XocDiaGameplay::EnterGameplay() {
  // Fetched before the queue is reset, so events handled after the reset can already tell the own
  // player from the others.
  userInfo = Table::TableServices::Current().MainUser();
  ResetEventQueue();
}

void XocDiaGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  struct Route {
    std::string_view code;
    Handler handler;
  };
  using G = XocDiaGameplay;
  // Plain takes the record type as its template argument, so simple events need no handler of
  // their own. The search stops at the first matching code.
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &G::OnNewPlayer},
      {S2C::USER_EXIT_COMMAND, &G::OnPlayerExit},
      {Cmd::ROOMSTATE_XOCDIA, &G::OnRoomState},
      {Cmd::SITDOWN_XOCDIA, &G::OnSitDown},
      {Cmd::RESTART_XOCDIA, &G::OnRestart},
      {Cmd::GAMESTART_XOCDIA, &G::Plain<Datagram::ResponseGameStartOE>},
      {Cmd::ENDGAME_XOCDIA, &G::Plain<Datagram::ResponseEndGameOE>},
      {Cmd::BETSTART_XOCDIA, &G::Plain<Datagram::ResponseBetStartOE>},
      {Cmd::BET_XOCDIA, &G::OnBet},
      {Cmd::BET_RESET_XOCDIA, &G::Plain<Datagram::ResponseBetUserReset>},
      {Cmd::UPDATE_XOCDIA, &G::OnUpdate},
      {Cmd::BET_STOP_XOCDIA, &G::Plain<Datagram::ResponseBetStopOE>},
      {Cmd::OE_BALANCE_XOCDIA, &G::OnBalance},
      {Cmd::THEBANK_SELL_ODD_XOCDIA, &G::SellOdd},
      {Cmd::THEBANK_SELL_EVEN_XOCDIA, &G::SellEven},
      {Cmd::THEBANK_ALLIN_XOCDIA, &G::Plain<Datagram::ResponseTheBankAllinOE>},
      {Cmd::RESULT_XOCDIA, &G::OnResult},
      {Cmd::NO_THEBANK_XOCDIA, &G::OnNoBanker},
      {Cmd::THEBANK_CANCEL_XOCDIA, &G::Plain<Datagram::ResponseTheBankCancelOE>},
      {Cmd::THEBANK_NEW_XOCDIA, &G::OnNewBanker},
      {Cmd::THEBANK_REQUEST_XOCDIA, &G::Plain<Datagram::ResponseTheBankRequestOE>},
      {S2C::ERROR_COMMAND, &G::OnError},
  };
  for (const Route& route : kRoutes) {
    if (cmd != route.code) continue;
    // The room is checked only once a code has matched, so unrelated commands never reach the
    // check. A message that fails it is discarded before a handler can touch the table's state.
    if (!Wire::ForJoinedRoom(kGame, params, cmd)) return;
    return (this->*route.handler)(cmd, Orvane::Utils::Utility::PayloadOf(params));
  }
}

// Common end of OnNewPlayer and OnSitDown. It accepts a null player and drops it together with
// seats out of range, before the list changes.
void XocDiaGameplay::Seat(const std::string& cmd, PlayerPtr player) {
  if (!player || !OnTable(player->position)) return Drop(cmd, "a seat outside the table");
  // A seat already held keeps its player: a second record would show two
  // players on one seat.
  if (!GetPlayerWithPosition(player->position)) ListPlayerInGame.push_back(player);
  // Dispatched even when the seat was already held; the record then carries the new player while
  // the list keeps the earlier one. The move comes last because the checks above still need
  // player.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseUserEnterOE>(std::move(player)));
}

void XocDiaGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, "m", cmd);
  if (!message) return;
  Seat(cmd, Orvane::Utils::Helper::parseGameUser(&*message));
}

void XocDiaGameplay::OnSitDown(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerPosition>(payload, kKey, cmd);
  if (!message) return;
  Seat(cmd, Orvane::Utils::Helper::parseGameUser(*message));
}

void XocDiaGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, "m", cmd);
  if (!message) return;
  PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message);
  if (!left) return Drop(cmd, "no seat named");
  // Matched by seat, since the exit record has no other field set. If nobody is listed there, the
  // list stays as it is and the exit is still dispatched.
  auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                         [&](const PlayerPtr& p) { return p->position == left->position; });
  if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  DispathToClient(cmd, std::make_shared<Datagram::ResponseUserExitOE>(std::move(left)));
}

void XocDiaGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, "m", cmd);
  if (!message) return;
  // Parsed into a local list that replaces the old one only after each seat has passed: a single
  // player on seat kSeats rejects the message and leaves the seating untouched.
  PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
  for (const auto& p : players)
    if (!OnTable(p->position)) return Drop(cmd, "a player on seat " + std::to_string(p->position));
  ListPlayerInGame = std::move(players);
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameOE>());
}

void XocDiaGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<oe::PB_OE_RoomState>(payload, kKey, cmd);
  if (!message) return;
  PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
  for (const auto& p : players)
    if (!OnTable(p->position)) return Drop(cmd, "a player on seat " + std::to_string(p->position));
  // No check below this point returns early, so stake, players and banker are taken over together.
  // Put new checks above it.
  SetBetAmount(message->stakes());
  ListPlayerInGame = std::move(players);
  std::vector<Utils::ResultType> history = OEDecoder::decodeResults(message->result());
  // Any negative seat is stored as -1, the value OnNoBanker also uses for no banker: -3 becomes
  // -1, while 0 is a real seat and stays.
  thebankPos_ = message->masterposition() >= 0 ? message->masterposition() : -1;
  // Only the low byte counts: 260 is 0x104 and becomes 4, BET.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  std::vector<Utils::OEPositionBets> bets;
  std::int32_t countDown = -1;
  // Bets and countdown are read for states 4 to 7 only. With state 3 the bets stay empty and
  // countDown stays -1, whatever the message holds in those fields.
  if (state >= static_cast<std::uint8_t>(XocDiaRoomState::BET) && state <= static_cast<std::uint8_t>(XocDiaRoomState::ENDED)) {
    const std::string& raw = message->players();
    // The protobuf field is a std::string, so its contents are copied into the byte container the
    // decoder is given.
    const Realtime::KvBytes bytes(raw.begin(), raw.end());
    bets = OEDecoder::decodeOEHands(bytes);
    countDown = message->countdown();
  }
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRoomStateGameOE>(
                           countDown, std::move(bets), std::move(history), static_cast<XocDiaRoomState>(state)));
}

void XocDiaGameplay::OnBet(const std::string& cmd, const Realtime::KvObject* payload) {
  std::optional<Realtime::KvBytes> bytes = Bytes(payload, cmd);
  if (!bytes) return;
  // Byte 0 is read below and subspan(1) needs at least one byte, so an empty array must stop here.
  if (bytes->empty()) return Drop(cmd, "an empty bet");
  const Utils::OEBetData own = OEDecoder::decodeBetData((*bytes)[0]);
  // The bytes after the first are the other seats' actions: of five bytes, 1 to 4 are decoded
  // here. A one-byte message leaves an empty span.
  std::vector<Utils::OEActionPosition> actions =
      OEDecoder::decodeOEActions(Utils::ByteSpan(*bytes).subspan(1));
  DispathToClient(cmd, std::make_shared<Datagram::ResponseBetUserOE>(own, std::move(actions)));
}

// Uses the decoder of OnBet's tail, but from byte 0, as there is no own bet in front.
void XocDiaGameplay::OnUpdate(const std::string& cmd, const Realtime::KvObject* payload) {
  std::optional<Realtime::KvBytes> bytes = Bytes(payload, cmd);
  if (!bytes) return;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseUpdateOE>(OEDecoder::decodeOEActions(*bytes)));
}

// Shares its decoder with the bets of the room state, so both must keep the same byte layout.
// Players' gold is not changed here.
void XocDiaGameplay::OnBalance(const std::string& cmd, const Realtime::KvObject* payload) {
  std::optional<Realtime::KvBytes> bytes = Bytes(payload, cmd);
  if (!bytes) return;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseBalanceOE>(OEDecoder::decodeOEHands(*bytes)));
}

// Odd and even come as two commands; the flag folds them into one record type, and the payload is
// not looked at.
void XocDiaGameplay::SellOdd(const std::string& cmd, const Realtime::KvObject*) {
  DispathToClient(cmd, std::make_shared<Datagram::ResponseTheBankSellOE>(true));
}

void XocDiaGameplay::SellEven(const std::string& cmd, const Realtime::KvObject*) {
  DispathToClient(cmd, std::make_shared<Datagram::ResponseTheBankSellOE>(false));
}

void XocDiaGameplay::OnResult(const std::string& cmd, const Realtime::KvObject* payload) {
  std::optional<std::uint8_t> value = Byte(payload, cmd);
  if (!value) return;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseResultOE>(static_cast<Utils::ResultType>(*value)));
}

// Clears the banker first, so a listener that asks for the banker during the event no longer finds
// the old seat.
void XocDiaGameplay::OnNoBanker(const std::string& cmd, const Realtime::KvObject*) {
  thebankPos_ = -1;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseNotheBankOE>());
}

void XocDiaGameplay::OnNewBanker(const std::string& cmd, const Realtime::KvObject* payload) {
  std::optional<std::uint8_t> seat = Byte(payload, cmd);
  if (!seat) return;
  // The record carries no seat, so this must be set before the dispatch: listeners can learn the
  // new banker only from the logic.
  thebankPos_ = *seat;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseTheBankNewOE>());
}

// Errors use the zone's general message and not a Xoc Dia one. The text is passed on unchanged,
// and the table's state stays as it was.
void XocDiaGameplay::OnError(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<::game::message::protobuf::zone::PB_Error>(payload, "m", cmd);
  if (!message) return;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseErrorOE>(message->errormessage()));
}

}  // namespace Orvane::Xocdia
