// The Mau Binh game logic.
//
//   queries ........... seats and the own player
//   events ............ routing of the server's messages by command code
//   seats ............. "1", "pe", "6f"
//   the game .......... "6a", "6b", "6c", "6d", "6e"
//   room state ........ "60"
//   settlement ........ ConvertResult
#include "games/maubinh/logic/MBGameplay.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/app/OrvaneMain.h"
#include "domain/cards/CharCardEncryptor.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Utility.h"
#include "game/ingame/common.pb.h"
#include "games/maubinh/logic/MBCommand.h"
#include "network/commands/Fields.h"
#include "network/payload/PayloadUtility.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::MB {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::maubinh;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Core::Model::CardList;
using Orvane::Logger;
using Cmd = Utils::MBCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;
const std::string kKey(Utils::MBCommand::PAYLOAD_KEY);

// Returns nothing, so a void handler can log the reason and leave in one statement, before it
// dispatches an event.
void Drop(const std::string& cmd, const std::string& why) {
  Logger::LogWarning("Mau Binh {0}: {1}; message dropped", {cmd, why});
}

bool OnTable(std::int32_t seat) { return seat >= 0 && seat < MBGameplay::kSeats; }

// The cards of a text in its order: none (logged) for a character outside the
// deck or a card named twice. An empty text is an empty list.
std::optional<CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what) {
  std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
  if (!cards) {
    Drop(cmd, std::string("unknown card character in ") + what);
    return std::nullopt;
  }
  // Sorting brings equal cards side by side for the duplicate search. It works on a copy because
  // the order of the text must survive in the returned list.
  CardList sorted = *cards;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    Drop(cmd, std::string(what) + " names a card twice");
    return std::nullopt;
  }
  return cards;
}

// A hand of thirteen, or none at all.
bool HandSize(const CardList& cards) {
  // Empty passes because a deal or a room state may carry no own cards. ConvertResult does not use
  // this test: a revealed hand must be complete.
  return cards.empty() || cards.size() == static_cast<std::size_t>(MBGameplay::kHandCards);
}

// Logs a failed parse itself, so a caller only has to return when the result is empty.
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, std::string_view key, const std::string& cmd) {
  std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, key);
  if (!message) Drop(cmd, "no readable message under \"" + std::string(key) + "\"");
  return message;
}

std::vector<Models::MBBranch1> GetDataBranch1(const google::protobuf::RepeatedPtrField<pb::PB_MauBinh_1User>& lines) {
  std::vector<Models::MBBranch1> out;
  out.reserve(static_cast<std::size_t>(lines.size()));
  for (const auto& line : lines) out.push_back({line.position(), line.chicount()});
  return out;
}

std::vector<Models::MBBranch2> GetDataBranch2(const google::protobuf::RepeatedPtrField<pb::PB_MauBinh_2User>& lines) {
  std::vector<Models::MBBranch2> out;
  out.reserve(static_cast<std::size_t>(lines.size()));
  for (const auto& line : lines) out.push_back({line.winnerposition(), line.loserposition(), line.chicount()});
  return out;
}

}  // namespace

// --- queries ------------------------------------------------------------------------------

MBGameplay::PlayerPtr MBGameplay::MainPlayerWatch() const {
  // Builds a fresh record at each call, apart from the seat list. Position -1 lies outside the
  // range OnTable accepts, so it cannot be taken for a seated player. Without a user the other
  // fields keep their defaults.
  auto watcher = std::make_shared<DataPlayerController>();
  if (userInfo) {
    watcher->userName = userInfo->userName;
    watcher->fullName = userInfo->fullName;
    watcher->avatar = userInfo->avatar;
    watcher->gold = userInfo->gold;
    watcher->id = userInfo->id;
  }
  watcher->position = -1;
  return watcher;
}

MBGameplay::PlayerPtr MBGameplay::GetPlayer(std::int32_t id) const {
  for (const PlayerPtr& p : ListPlayerInGame)
    if (p && p->id == id) return p;
  return nullptr;
}

// The message handlers keep one player to a seat, so the first match is enough.
MBGameplay::PlayerPtr MBGameplay::GetPlayerWithPosition(std::int32_t position) const {
  for (const PlayerPtr& p : ListPlayerInGame)
    if (p && p->position == position) return p;
  return nullptr;
}

MBGameplay::PlayerList MBGameplay::GetPlayerNotMain() const {
  PlayerList out;
  for (const PlayerPtr& p : ListPlayerInGame)
    if (p && !IsMainPlayer(p->id)) out.push_back(p);
  return out;
}

// Sorts the member itself by seat and returns a reference to it, so a later seat message changes
// what the caller holds; copy it to keep a snapshot. The comparison reads both pointers untested,
// which relies on the handlers refusing null players before they store them.
const MBGameplay::PlayerList& MBGameplay::listPlayerInGame() {
  std::stable_sort(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                   [](const PlayerPtr& a, const PlayerPtr& b) { return a->position < b->position; });
  return ListPlayerInGame;
}

// The index counts places in the list sorted by seat and is not the seat number: with players on
// seats 0, 2 and 3 and the own player on 2, the result is 1. It is -1 when the own player is not
// seated.
int MBGameplay::GetIndexMainPlayer() {
  const PlayerList& sorted = listPlayerInGame();
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (IsMainPlayer(sorted[i]->id)) return static_cast<int>(i);
  return -1;
}

bool MBGameplay::IsMainTurn() const {
  return CurrentPlayer && userInfo && CurrentPlayer->id == userInfo->id;
}

// The turn is worked out from the ids of CurrentPlayer and userInfo, so there is no flag to set.
void MBGameplay::SetIsMainTurn(bool) { throw std::logic_error("MBGameplay::IsMainTurn cannot be set"); }
bool MBGameplay::IsUncategoryCards(const CardList&) {
  throw std::logic_error("MBGameplay::IsUncategoryCards is not part of Mau Binh");
}
CardList MBGameplay::GetSuggestCard(const CardList&, const CardList&, const CardList&) {
  throw std::logic_error("MBGameplay::GetSuggestCard is not part of Mau Binh");
}

// Accepts or refuses a list as a whole. Callers run it before replacing ListPlayerInGame, so a
// refused message leaves the old seats standing. Seats 0, 1, 1 fail at the third player, because
// the set refuses the second 1.
bool MBGameplay::SeatsValid(const PlayerList& players, const std::string& cmd) const {
  std::set<std::int32_t> seen;
  for (const PlayerPtr& p : players) {
    if (!p || !OnTable(p->position)) {
      Drop(cmd, "a player on seat " + std::to_string(p ? p->position : -1) + ", outside the table");
      return false;
    }
    if (!seen.insert(p->position).second) {
      Drop(cmd, "two players on seat " + std::to_string(p->position));
      return false;
    }
  }
  return true;
}

// --- events ---------------------------------------------------------------------------------

void MBGameplay::EnterGameplay() {
  // Until userInfo is set, IsMainTurn is false and MainPlayerWatch gives a record without a name.
  userInfo = Table::TableServices::Current().MainUser();
  ResetEventQueue();
}

// Filters by event type and then by room, and hands the rest to the handler whose code matches.
// The payload may be null, so each handler that needs it must allow for that.
void MBGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  // A message that names no room passes, and so does any message while no room is joined; only two
  // known, differing numbers cause a drop.
  if (auto room = params.GetInt("room"); room) {
    auto joined = OrvaneMain::Instance().RoomInfo();
    if (joined && *room != joined->roomId)
      return Drop(cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
  }
  const Realtime::KvObject* payload = Orvane::Utils::Utility::PayloadOf(params);

  using Handler = void (MBGameplay::*)(const std::string&, const Realtime::KvObject*);
  struct Route {
    std::string_view code;
    Handler handler;
  };
  // A new server command needs its row here. A code without a row is ignored without a log entry.
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &MBGameplay::OnNewPlayer},   {S2C::USER_EXIT_COMMAND, &MBGameplay::OnPlayerExit},
      {Cmd::MB_ROOMSTATE_COMMAND, &MBGameplay::OnRoomState}, {Cmd::MB_DEALCARDS_COMMAND, &MBGameplay::OnDealCards},
      {Cmd::MB_UNDONE_COMMAND, &MBGameplay::OnUndone},       {Cmd::MB_DONE_COMMAND, &MBGameplay::OnDone},
      {Cmd::MB_RESULT_COMMAND, &MBGameplay::OnResult},       {Cmd::MB_END_COMMAND, &MBGameplay::OnEnd},
      {Cmd::MB_RESTART_COMMAND, &MBGameplay::OnRestart},
  };
  for (const Route& route : kRoutes)
    if (cmd == route.code) return (this->*route.handler)(cmd, payload);
}

// --- seats ----------------------------------------------------------------------------------

void MBGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, "m", cmd);
  if (!message) return;
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  if (!player || !OnTable(player->position)) return Drop(cmd, "a seat outside the table");
  if (GetPlayerWithPosition(player->position)) {
    // The same seat announced again replaces its record.
    std::erase_if(ListPlayerInGame, [&](const PlayerPtr& p) { return p->position == player->position; });
  }
  ListPlayerInGame.push_back(player);
  // The event carries no seats: the views read them from this logic, so the list must be changed
  // before the event goes out.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameMB>());
}

void MBGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, "m", cmd);
  if (!message) return;
  // The player is matched by seat, not by id. When the exit cannot be parsed or the seat is
  // already free, nothing is removed, but the views are still told to re-seat.
  if (PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message)) {
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  }
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameMB>());
}

void MBGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, "m", cmd);
  if (!message) return;
  PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
  if (!SeatsValid(players, cmd)) return;
  // A new list: one handed out before keeps the old seats, emptied.
  ListPlayerInGame.clear();
  ListPlayerInGame = std::move(players);
  gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameMB>());
}

// --- the game ----------------------------------------------------------------------------------

void MBGameplay::OnDealCards(const std::string& cmd, const Realtime::KvObject* payload) {
  // Stays empty when the payload or its text is missing. That decodes to an empty list and passes
  // HandSize, so a deal without cards still marks the game as in play and reaches the views. A
  // text of 12 cards is dropped instead.
  std::string text;
  if (payload != nullptr)
    if (auto value = payload->GetText(kKey); value) text = *value;
  std::optional<CardList> cards = DecodeCards(text, cmd, "the dealt cards");
  if (!cards) return;
  if (!HandSize(*cards)) return Drop(cmd, "a deal of " + std::to_string(cards->size()) + " cards");
  gameInPlay_ = true;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseDealCardMB>(std::move(*cards)));
}

// Serves both the finished and the reopened arrangement, which differ only in isDone. The seat
// comes as a plain byte under the payload key, not as a protobuf message.
void MBGameplay::OnSort(const std::string& cmd, const Realtime::KvObject* payload, bool isDone) {
  if (payload == nullptr) return Drop(cmd, "no parameters");
  auto seat = payload->GetByte(kKey);
  if (!seat) return Drop(cmd, "no seat byte under \"\"");
  if (!OnTable(*seat)) return Drop(cmd, "seat " + std::to_string(*seat) + ", outside the table");
  DispathToClient(cmd, std::make_shared<Datagram::ResponseSortCardMB>(*seat, isDone));
}

void MBGameplay::OnUndone(const std::string& cmd, const Realtime::KvObject* payload) { OnSort(cmd, payload, false); }
void MBGameplay::OnDone(const std::string& cmd, const Realtime::KvObject* payload) { OnSort(cmd, payload, true); }

void MBGameplay::OnResult(const std::string& cmd, const Realtime::KvObject* payload) {
  std::shared_ptr<const Models::MBResult> result;
  // Tells a missing settlement from an unreadable one: without a byte array the result stays null
  // and is still dispatched, while bytes that fail to parse drop the message. gameInPlay_ is left
  // alone here; OnEnd clears it.
  if (payload != nullptr && payload->GetByteArray(kKey)) {
    auto message = Read<pb::PB_MauBinh_Result>(payload, kKey, cmd);
    if (!message) return;
    result = std::make_shared<Models::MBResult>(ConvertResult(*message, cmd));
  }
  // Without a settlement the arranging still closes; the show has nothing to show.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseResultMB>(std::move(result)));
}

void MBGameplay::OnEnd(const std::string& cmd, const Realtime::KvObject*) {
  gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseEndMB>());
}

// --- room state --------------------------------------------------------------------------------

void MBGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_MauBinh_RoomState>(payload, kKey, cmd);
  if (!message) return;
  // Taken before the state and the seats are checked, so the new stake holds even if the rest of
  // the message is dropped. Without room data the previous stake stands.
  if (message->has_roomdata()) betAmount_ = message->roomdata().roomstakes();
  // Only the low byte counts: 259 is 0x103, which leaves 3, PLAYING. The enum has an eight-bit
  // base, so any byte can be cast to it, and a value without a case falls through to the warning
  // at the end.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  switch (static_cast<Models::MBRoomState>(state)) {
    // These three states are handled alike: the seats are replaced and no game is in play. Any own
    // cards or result in the message are not read.
    case Models::MBRoomState::STARTING:
    case Models::MBRoomState::WAITING:
    case Models::MBRoomState::RESTARTING: {
      PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
      if (!SeatsValid(players, cmd)) return;
      ListPlayerInGame = std::move(players);
      gameInPlay_ = false;
      DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameMB>());
      return;
    }
    case Models::MBRoomState::PLAYING:
    case Models::MBRoomState::ENDED: {
      // Everything that can refuse the message is done before the members change, so a bad seat
      // list or own hand leaves the previous seats and gameInPlay_ as they were.
      PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
      if (!SeatsValid(players, cmd)) return;
      std::optional<CardList> own = DecodeCards(message->onhandcards(), cmd, "the own cards");
      if (!own) return;
      if (!HandSize(*own)) return Drop(cmd, "an own hand of " + std::to_string(own->size()) + " cards");
      auto result = std::make_shared<Models::MBResult>();
      if (message->has_result()) *result = ConvertResult(message->result(), cmd);
      // Views get one mark for an unset countdown, -1, whatever value the message uses for null.
      const std::int32_t countdown = Orvane::Utils::Utility::isNullInteger(message->countdown()) ? -1 : message->countdown();
      ListPlayerInGame = std::move(players);
      // ENDED shares this branch because it too brings cards and a settlement, but it counts as
      // not in play.
      gameInPlay_ = static_cast<Models::MBRoomState>(state) == Models::MBRoomState::PLAYING;
      DispathToClient(cmd, std::make_shared<Datagram::ResponseRoomStateGameMB>(std::move(result), std::move(*own), countdown));
      return;
    }
  }
  // Reached only by a state without a case, such as 2, since both groups above return. No event
  // goes out and the seats stay.
  Logger::LogWarning("Mau Binh {0}: unknown table state {1}", {cmd, static_cast<std::int32_t>(state)});
}

// --- settlement ----------------------------------------------------------------------------------

Models::MBResult MBGameplay::ConvertResult(const PB_MauBinh_Result& message, const std::string& cmd) {
  // Unlike a seat list, a settlement is not refused as a whole: a bad hand is skipped and the
  // others are kept.
  Models::MBResult result;
  for (const auto& hand : message.players()) {
    if (!OnTable(hand.position())) {
      Logger::LogWarning("Mau Binh {0}: a revealed hand on seat {1} is left out", {cmd, hand.position()});
      continue;
    }
    std::optional<CardList> cards = DecodeCards(hand.onhandcards(), cmd, "a revealed hand");
    // An empty hand fails here too. For undecodable text DecodeCards has already logged a dropped
    // message, yet only this one hand is left out.
    if (!cards || cards->size() != static_cast<std::size_t>(kHandCards)) {
      Logger::LogWarning("Mau Binh {0}: the revealed hand of seat {1} is not thirteen cards and is left out",
                         {cmd, hand.position()});
      continue;
    }
    auto player = std::make_shared<Models::MBPlayerController>();
    player->position = hand.position();
    player->cardsList = std::move(*cards);
    result.player.push_back(std::move(player));
  }
  // The lines are copied as sent, with no check on their seats. They stay even when a hand was
  // left out above, so a line can name a seat that has no entry in the player list.
  result.mauBinh = GetDataBranch1(message.maubinh());
  result.binhLung = GetDataBranch1(message.binhlung());
  result.chiAt = GetDataBranch1(message.chiat());
  result.chi1 = GetDataBranch2(message.chi1());
  result.chi2 = GetDataBranch2(message.chi2());
  result.chi3 = GetDataBranch2(message.chi3());
  result.sapHo = GetDataBranch2(message.sapho());
  // Reading an unset submessage gives default values that could pass for a real line, so its
  // presence is tested first and sapLang otherwise stays empty.
  if (message.has_saplang()) result.sapLang = Models::MBBranch1{message.saplang().position(), message.saplang().chicount()};
  return result;
}

}  // namespace Orvane::MB
