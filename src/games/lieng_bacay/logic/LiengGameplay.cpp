/*
 * Turns the server messages of a Lieng table into a seat list, a current player and queued view
 * events. ProcessEvents filters what comes in and routes it by command code to one handler, which
 * reads the payload, checks it, updates the model and passes events to DispathToClient. The
 * handlers share ListPlayerInGame and CurrentPlayer, so the order of messages matters: a deal or
 * an action naming a seat that no earlier message filled is dropped. EnterGameplay supplies the
 * user, the timings and the first stake.
 */
#include "games/lieng_bacay/logic/LiengGameplay.h"

#include <algorithm>
#include <set>

#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/rules/LiengCardsResolver.h"
#include "network/commands/Fields.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::Lieng {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::lieng;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Core::Model::CardList;
using Datagram::ResponseActionGameLieng;
using Datagram::ResponseCountDownLieng;
using Datagram::ResponseDealCardLieng;
using Datagram::ResponseFinishGameLieng;
using Datagram::ResponseRestartGameLieng;
using Datagram::ResponseRoomStateGameLieng;
using Table::PayloadChecks;
using Utils::LiengAction;
using Cmd = Utils::LiengCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;

constexpr const char* kGame = "Lieng";

// Returns nothing, so a void handler can log and leave in one statement.
void Drop(const std::string& cmd, const std::string& why) { PayloadChecks::Drop(kGame, cmd, why); }
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
  return PayloadChecks::Read<T>(kGame, payload, cmd);
}
// A hand is three cards, or none (another seat's hidden hand).
std::optional<CardList> DecodeHand(const std::string& text, const std::string& cmd, const char* what, bool mayBeEmpty) {
  std::optional<CardList> cards =
      PayloadChecks::DecodeCards(kGame, text, cmd, what, static_cast<std::size_t>(LiengGameplay::kHandCards));
  if (!cards) return std::nullopt;
  // Decoded text can still hold too few cards: two are refused whatever mayBeEmpty says, while
  // none passes only with mayBeEmpty.
  if (cards->size() == static_cast<std::size_t>(LiengGameplay::kHandCards) || (mayBeEmpty && cards->empty()))
    return cards;
  Drop(cmd, std::string(what) + " holds " + std::to_string(cards->size()) + " cards");
  return std::nullopt;
}
// A negative seat in a message stands for no seat: nobody acted, no turn follows or no clock runs.
bool Present(std::int32_t value) { return value >= 0; }

}  // namespace

// --- queries -----------------------------------------------------------------------------

std::shared_ptr<Core::Model::DataPlayerController> LiengGameplay::MainPlayerWatch() const {
  // A new record at each call; without a known user only the seat is set and the rest keeps its
  // defaults.
  auto watcher = std::make_shared<Core::Model::DataPlayerController>();
  if (userInfo) {
    watcher->userName = userInfo->userName;
    watcher->fullName = userInfo->fullName;
    watcher->avatar = userInfo->avatar;
    watcher->gold = userInfo->gold;
  }
  watcher->position = -1;
  return watcher;
}

std::optional<Utils::LiengCards> LiengGameplay::CardsResolver(const CardList& cards) {
  return Utils::LiengCardsResolver().resolve(cards);
}

float LiengGameplay::TurnSeconds() const { return gameConfig ? static_cast<float>(gameConfig->turnTimeSeconds) : 0.0f; }

// --- events ------------------------------------------------------------------------------

void LiengGameplay::EnterGameplay() {
  Table::ITableServices& services = Table::TableServices::Current();
  userInfo = services.MainUser();
  ResetEventQueue();
  auto config = services.GameConfig();
  // A missing config and a config without a Lieng part both end as null here, which TurnSeconds
  // answers with 0.
  gameConfig = config ? config->liengConfig : nullptr;
  if (!gameConfig) Logger::LogWarning("Lieng: no pushed timings yet; turns run without a clock");
  // The joined room's stake until a room state says otherwise.
  if (auto room = OrvaneMain::Instance().RoomInfo()) betAmount_ = room->betAmount;
}

void LiengGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  // Done ahead of the routing, so no handler has to check the room itself.
  if (!PayloadChecks::ForJoinedRoom(kGame, params, cmd)) return;
  const Realtime::KvObject* payload = Orvane::Utils::Utility::PayloadOf(params);

  using Handler = void (LiengGameplay::*)(const std::string&, const Realtime::KvObject*);
  struct Route {
    std::string_view code;
    Handler handler;
  };
  // These are the server's codes, so "4a" is a deal here although the client sends it as a raise.
  // A new command needs a row and a handler of the same signature; a code without a row is ignored
  // without a log line. The first matching row ends the search.
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &LiengGameplay::OnNewPlayer},
      {S2C::USER_EXIT_COMMAND, &LiengGameplay::OnPlayerExit},
      {Cmd::LIENG_ROOM_STATE_COMMAND, &LiengGameplay::OnRoomState},
      {Cmd::LIENG_DEAL_CARDS_COMMAND, &LiengGameplay::OnDealCards},
      {Cmd::LIENG_RAISE_COMMAND, &LiengGameplay::OnRaise},
      {Cmd::LIENG_CALL_COMMAND, &LiengGameplay::OnCall},
      {Cmd::LIENG_FOLD_COMMAND, &LiengGameplay::OnFold},
      {Cmd::LIENG_RESTART_COMMAND, &LiengGameplay::OnRestart},
  };
  for (const Route& route : kRoutes)
    if (cmd == route.code) return (this->*route.handler)(cmd, payload);
}

void LiengGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, cmd);
  if (!message) return;
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  // A null player is dropped under the same message as a seat outside 0 to 4.
  if (!player || !SeatOnTable(player->position)) return Drop(cmd, "a seat outside the table");
  if (PlayerPtr held = GetPlayerWithPosition(player->position)) {
    // The seat changed hands while a leave was missed: the newcomer holds it.
    std::replace(ListPlayerInGame.begin(), ListPlayerInGame.end(), held, player);
  } else {
    ListPlayerInGame.push_back(player);
  }
  DispathToClient(cmd, std::make_shared<ResponseRestartGameLieng>(true));
}

// The leaver is matched by seat alone. When no listed player has that seat nothing is removed, but
// the redraw event still goes out.
void LiengGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, cmd);
  if (!message) return;
  if (PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message)) {
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) {
      // Cleared before the erase, while the iterator is still valid; otherwise the turn would stay
      // with a player who is no longer listed.
      if (CurrentPlayer == *it) CurrentPlayer = nullptr;
      ListPlayerInGame.erase(it);
    }
  }
  DispathToClient(cmd, std::make_shared<ResponseRestartGameLieng>(true));
}

void LiengGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, cmd);
  if (!message) return;
  // Checked in a pass of its own, so one bad seat leaves the old list untouched.
  for (const auto& p : message->positions())
    if (!SeatOnTable(p.position())) return Drop(cmd, "a seat outside the table");
  ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(message->positions());
  // The old turn holder belongs to the list just replaced.
  CurrentPlayer = nullptr;
  // The default seatsOnly of false announces a new hand, unlike the true sent when a player comes
  // or goes.
  DispathToClient(cmd, std::make_shared<ResponseRestartGameLieng>());
}

void LiengGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Lieng_RoomState>(payload, cmd);
  if (!message) return;
  // A message without room data leaves the stake as it was.
  if (message->has_roomdata()) betAmount_ = message->roomdata().roomstakes();
  // Only the low eight bits count: 3 is PLAYING and 259 becomes 3 as well, while 2 or 6 matches no
  // case below.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  switch (static_cast<Utils::LiengRoomState>(state)) {
    case Utils::LiengRoomState::STARTING:
    case Utils::LiengRoomState::WAITING:
    case Utils::LiengRoomState::RESTARTING:
      for (const auto& p : message->positions())
        if (!SeatOnTable(p.position())) return Drop(cmd, "a seat outside the table");
      // Outside a hand the message's positions are the whole table, so they replace the list
      // instead of being merged into it.
      ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(message->positions());
      CurrentPlayer = nullptr;
      DispathToClient(cmd, std::make_shared<ResponseRestartGameLieng>());
      return;
    case Utils::LiengRoomState::PLAYING:
    case Utils::LiengRoomState::ENDED:
      // During or just after a hand the seats are taken from the players' own records, not from
      // positions().
      return RebuildRoomState(cmd, *message);
  }
  // Any other state changes the stake only.
}

// One pass fills three local collections: `seats` for the new player list, `players` for the
// views, and `taken`, which catches duplicate seats and later tests the seat of the clock.
void LiengGameplay::RebuildRoomState(const std::string& cmd, const RoomState& message) {
  // Everything is checked before the model changes.
  google::protobuf::RepeatedPtrField<common::PBPlayerPosition> seats;
  std::vector<std::shared_ptr<Models::LiengPlayerController>> players;
  std::set<std::int32_t> taken;
  for (const auto& player : message.players()) {
    const std::int32_t seat = player.position().position();
    if (!SeatOnTable(seat)) return Drop(cmd, "a hand on seat " + std::to_string(seat));
    if (!taken.insert(seat).second) return Drop(cmd, "two hands on seat " + std::to_string(seat));
    if (player.betamount() < 0) return Drop(cmd, "a negative bet on seat " + std::to_string(seat));
    std::optional<CardList> cards = DecodeHand(player.onhandcards(), cmd, "a hand", true);
    if (!cards) return;
    *seats.Add() = player.position();
    auto record = std::make_shared<Models::LiengPlayerController>();
    record->position = seat;
    record->betAmount = player.betamount();
    // The number is not compared with the named actions: 260 becomes 4, a Fold, while 9 stays 9
    // and has no name.
    record->action = static_cast<LiengAction>(static_cast<std::uint8_t>(player.action() & 0xFF));
    record->cardsList = std::move(*cards);
    players.push_back(std::move(record));
  }
  const bool clocked = message.has_countdown() && Present(message.countdown().position());
  // Tested against `taken` rather than with SeatHeld, because the player list still shows the
  // seats from before this message.
  if (clocked && taken.count(message.countdown().position()) == 0)
    return Drop(cmd, "the turn runs on seat " + std::to_string(message.countdown().position()) + ", which nobody holds");

  // Has to come before the turn holder is looked up, so that CurrentPlayer is found among the new
  // seats.
  ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(seats);
  std::optional<Core::Model::CountDownInfo> clock;
  if (clocked) {
    // Negative seconds are raised to 0: -3 gives 0, 12 stays 12.
    clock = Core::Model::CountDownInfo(message.countdown().position(), std::max(0, message.countdown().seconds()));
    CurrentPlayer = GetPlayerWithPosition(message.countdown().position());
  }
  DispathToClient(cmd, std::make_shared<ResponseRoomStateGameLieng>(std::move(players), clock));
}

void LiengGameplay::OnDealCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Lieng_DealCards>(payload, cmd);
  if (!message) return;
  // Empty text passes, as a watcher gets no cards; one or two cards drop the whole deal, its first
  // turn included.
  std::optional<CardList> cards = DecodeHand(message->cards(), cmd, "the dealt cards", true);
  if (!cards) return;
  const std::int32_t next = message->nextposition();
  // Checked before the first event is queued, so the views never get a deal whose turn is then
  // refused.
  if (Present(next) && !SeatHeld(next))
    return Drop(cmd, "the first turn goes to seat " + std::to_string(next) + ", which nobody holds");
  // Queued ahead of the turn, so the cards reach the views before the first clock.
  DispathToClient(cmd, std::make_shared<ResponseDealCardLieng>(std::move(*cards)));
  if (Present(next)) {
    CurrentPlayer = GetPlayerWithPosition(next);
    // The first turn starts with no seconds gone and raising allowed; for later turns OnAction
    // takes the raise flag from the message.
    DispathToClient(cmd, std::make_shared<ResponseCountDownLieng>(next, TurnSeconds(), 0.0f, false));
  }
}

void LiengGameplay::OnRaise(const std::string& cmd, const Realtime::KvObject* payload) {
  OnAction<pb::PB_Lieng_Raise>(cmd, payload, LiengAction::Raise);
}
// Gives plain Call whatever the bet; among these handlers only a room state can bring in
// Call_AllIn.
void LiengGameplay::OnCall(const std::string& cmd, const Realtime::KvObject* payload) {
  OnAction<pb::PB_Lieng_Call>(cmd, payload, LiengAction::Call);
}
void LiengGameplay::OnFold(const std::string& cmd, const Realtime::KvObject* payload) {
  OnAction<pb::PB_Lieng_Fold>(cmd, payload, LiengAction::Fold);
}

// Works in two halves. The first checks both seats, the bet and the shown hands, decoding them
// into a local list; the second moves the turn and queues up to three events in the order action,
// turn, finish. A failed check therefore leaves no half-told action behind. T must offer the
// position, next position, bet, raise flag and finish fields used here.
template <class T>
void LiengGameplay::OnAction(const std::string& cmd, const Realtime::KvObject* payload, LiengAction action) {
  auto message = Read<T>(payload, cmd);
  if (!message) return;
  const std::int32_t seat = message->position();
  const std::int32_t next = message->nextposition();
  // A negative seat is let through, so a message can carry a turn or a finish alone: position -1
  // with next position 2 queues only the countdown for seat 2.
  if (Present(seat) && !SeatHeld(seat)) return Drop(cmd, "an action of seat " + std::to_string(seat) + ", which nobody holds");
  if (Present(next) && !SeatHeld(next))
    return Drop(cmd, "the turn goes to seat " + std::to_string(next) + ", which nobody holds");
  if (message->betamount() < 0) return Drop(cmd, "a negative bet");
  std::vector<LiengHandInfo> hands;
  if (message->has_finish()) {
    std::set<std::int32_t> shown;
    for (const auto& hand : message->finish().hands()) {
      if (!SeatHeld(hand.position())) return Drop(cmd, "a shown hand on seat " + std::to_string(hand.position()));
      if (!shown.insert(hand.position()).second) return Drop(cmd, "two shown hands on seat " + std::to_string(hand.position()));
      // At the showdown an empty hand is refused, unlike in a room state, where hidden cards are
      // normal.
      std::optional<CardList> cards = DecodeHand(hand.cards(), cmd, "a shown hand", false);
      if (!cards) return;
      hands.push_back(LiengHandInfo{hand.position(), std::move(*cards)});
    }
  }

  if (Present(seat)) DispathToClient(cmd, std::make_shared<ResponseActionGameLieng>(action, message->betamount(), seat));
  if (Present(next)) {
    CurrentPlayer = GetPlayerWithPosition(next);
    DispathToClient(cmd, std::make_shared<ResponseCountDownLieng>(next, TurnSeconds(), 0.0f, message->raisedisabled()));
  }
  if (message->has_finish()) {
    // Comes after the turn step, so a finish leaves nobody on turn even if the message also named
    // a next seat. A finish without hands still sends its event, with an empty list.
    CurrentPlayer = nullptr;
    DispathToClient(cmd, std::make_shared<ResponseFinishGameLieng>(std::move(hands)));
  }
}

// --- module ------------------------------------------------------------------------------

std::shared_ptr<Core::IGameplay> LiengMain::CreateGameplay() { return std::make_shared<LiengGameplay>(); }

// The result shares ownership, so the module lives on while a caller holds it, even after another
// one has started.
std::shared_ptr<LiengMain> LiengMain::Current() {
  return std::dynamic_pointer_cast<LiengMain>(Core::GameModules::Current());
}

}  // namespace Orvane::Lieng
