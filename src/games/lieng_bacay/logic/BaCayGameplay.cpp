// The Ba Cay game logic.
//
//   queries ............ players, seats, the banker, the points of a hand
//   events ............. routing of the server's messages by command code
//   seats .............. "1", "pe", "3i"
//   room state ......... "30" and the rebuild of a running game
//   phases ............. "3b", "3c", "3f", "3d", "3e", "3g"/"3j", "3h"
//   side bets, pot ..... "3k", "3l", "3p"
#include "games/lieng_bacay/logic/BaCayGameplay.h"

#include <algorithm>
#include <stdexcept>

#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/logic/BaCayCommand.h"
#include "games/lieng_bacay/logic/BacayUtility.h"
#include "games/lieng_bacay/rules/BaCayCardResolver.h"
#include "network/commands/Fields.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::BaCay {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::bacay;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Cmd = Utils::BaCayCommand::ServerToClient;
using Utils::BacayUtility;
using Utils::BaCayRoomState;
namespace S2C = Orvane::Fields::ServerToClient;
using namespace Datagram;

constexpr const char* kGame = "Ba Cay";
using Checks = Table::PayloadChecks;

// The payload checks, naming the game in their log lines.
struct Wire {
  static void Drop(const std::string& cmd, const std::string& why) { Checks::Drop(kGame, cmd, why); }
  template <class T>
  static std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
    return Checks::Read<T>(kGame, payload, cmd);
  }
  static std::optional<Core::Model::CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what,
                                                          std::size_t most) {
    return Checks::DecodeCards(kGame, text, cmd, what, most);
  }
  static bool ForJoinedRoom(const Realtime::KvObject& params, const std::string& cmd) {
    return Checks::ForJoinedRoom(kGame, params, cmd);
  }
  // The unsigned byte under `key`, or none (logged).
  static std::optional<std::uint8_t> ReadByte(const Realtime::KvObject* payload, std::string_view key, const std::string& cmd) {
    // A null payload and a missing key end the same way: both fall through to the log line and
    // give none. A byte of 0 is a real value and is returned, so callers must test the optional,
    // not the number.
    if (payload != nullptr)
      if (auto value = payload->GetByte(key)) return *value;
    Drop(cmd, "no byte under \"" + std::string(key) + "\"");
    return std::nullopt;
  }
};
constexpr Wire kWire;

bool OnTable(std::int32_t seat) { return BacayUtility::OnTable(seat); }

// Seat records of a list, or none (logged) when one sits outside the table.
std::optional<BaCayGameplay::PlayerList> SeatsOf(const google::protobuf::RepeatedPtrField<common::PBPlayerPosition>& list,
                                                 const std::string& cmd) {
  // The whole list is checked before any of it is parsed, so a caller gets either every seat or
  // none and can replace its player list in one step.
  for (const auto& p : list)
    if (!OnTable(p.position())) {
      kWire.Drop(cmd, "a player at seat " + std::to_string(p.position()));
      return std::nullopt;
    }
  return Orvane::Utils::Helper::parseGameUser(list);
}

}  // namespace

// --- queries ----------------------------------------------------------------------------

BaCayGameplay::PlayerPtr BaCayGameplay::MainPlayerWatch() const {
  // Builds a fresh record on each call and does not add it to ListPlayerInGame. Without a user
  // record the name, avatar and gold keep their defaults.
  auto watch = std::make_shared<Core::Model::DataPlayerController>();
  if (userInfo) {
    watch->userName = userInfo->userName;
    watch->fullName = userInfo->fullName;
    watch->avatar = userInfo->avatar;
    watch->gold = userInfo->gold;
  }
  // No seat has this number, so a watcher is not taken for someone sitting at seats 0 to 6.
  watch->position = -1;
  return watch;
}

bool BaCayGameplay::isChuongMain() const {
  PlayerPtr main = MainPlayer();
  // The test for a banker comes first because -1 means two things: no banker in posChuong and no
  // seat in a watcher's position. Compared alone, the two would match and make a watcher the
  // banker.
  return main && posChuong >= 0 && main->position == posChuong;
}

BaCayGameplay::PlayerList BaCayGameplay::GetPlayerNotMainAndNotChuong() const {
  PlayerList out;
  // While posChuong is -1 no seat from 0 to 6 equals it, so only the own user is left out.
  for (const PlayerPtr& p : ListPlayerInGame)
    if (!IsMainPlayer(p->id) && p->position != posChuong) out.push_back(p);
  return out;
}

int BaCayGameplay::BaCayMark(const CardList& cards) { return Utils::BaCayCardResolver::mark(cards); }

// Throws instead of answering false, so shared table code must not call it for a Ba Cay table.
bool BaCayGameplay::IsUncategoryCards(const CardList&) {
  throw std::logic_error("BaCayGameplay::IsUncategoryCards is not implemented");
}

BaCayGameplay::CardList BaCayGameplay::GetSuggestCard(const CardList&, const CardList&, const CardList&) {
  throw std::logic_error("BaCayGameplay::GetSuggestCard is not implemented");
}

// --- events ---------------------------------------------------------------------------------

void BaCayGameplay::EnterGameplay() {
  // MainPlayerWatch and mUserInfo read the record taken here, so this has to run before they can
  // describe the current user.
  userInfo = Table::TableServices::Current().MainUser();
  ResetEventQueue();
}

// Finds the handler for the command in kRoutes and hands it the payload. Other event types, and
// commands without a route, are passed over without a log line. To support a new command, add a
// route and a handler of the same signature.
void BaCayGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  using Handler = void (BaCayGameplay::*)(const std::string&, Payload);
  // Pairs a command code with a member function. Both reveal commands share one handler, which is
  // why handlers are given the code: it keeps their log lines and queued events apart.
  struct Route {
    std::string_view code;
    Handler handler;
  };
  // "3a" (a game starts) is not read: the betting or contest command that
  // follows carries everything the table shows.
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &BaCayGameplay::OnNewPlayer},
      {S2C::USER_EXIT_COMMAND, &BaCayGameplay::OnPlayerExit},
      {Cmd::BaCay_RoomState, &BaCayGameplay::OnRoomState},
      {Cmd::BaCay_StartBet, &BaCayGameplay::OnStartBet},
      {Cmd::BaCay_UserBet, &BaCayGameplay::OnUserBet},
      {Cmd::BaCay_SelectMater, &BaCayGameplay::OnSelectMater},
      {Cmd::BaCay_NewMater, &BaCayGameplay::OnNewMater},
      {Cmd::BaCay_DealCard, &BaCayGameplay::OnDealCard},
      {Cmd::BaCay_RevealAllCard, &BaCayGameplay::OnReveal},
      {Cmd::BaCay_RevealOneCard, &BaCayGameplay::OnReveal},
      {Cmd::BaCay_Finish, &BaCayGameplay::OnFinish},
      {Cmd::BaCay_RestartGame, &BaCayGameplay::OnRestart},
      {Cmd::BaCay_InviteBoder, &BaCayGameplay::OnInviteBoder},
      {Cmd::BaCay_ReplyBoder, &BaCayGameplay::OnReplyBoder},
      {Cmd::BaCay_Chicken, &BaCayGameplay::OnChicken},
  };
  for (const Route& route : kRoutes) {
    if (cmd != route.code) continue;
    // The room is checked once here for every route, so the handlers can change the model without
    // testing it again. It follows the code match, so commands this table does not read skip the
    // check.
    if (!kWire.ForJoinedRoom(params, cmd)) return;
    // The payload pointer may be null. Handlers pass it to Read or ReadByte before using anything
    // from it.
    return (this->*route.handler)(cmd, Orvane::Utils::Utility::PayloadOf(params));
  }
}

// --- seats ------------------------------------------------------------------------------

void BaCayGameplay::OnNewPlayer(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<common::PBNewPlayer>(payload, cmd);
  if (!message) return;
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  // The seat is tested before the list is touched, so a bad announcement cannot remove a player
  // who is already seated.
  if (!player || !OnTable(player->position)) return kWire.Drop(cmd, "a seat outside the table");
  // A seat announced again (a rejoin) keeps one record: the newer.
  std::erase_if(ListPlayerInGame, [&](const PlayerPtr& p) { return p->position == player->position || p->id == player->id; });
  // The erase above can take two records. If user 8 sits at seat 2 and is announced at seat 4,
  // where user 9 was, both old records go and only user 8 at seat 4 is added.
  ListPlayerInGame.push_back(player);
  // Joins and exits reuse the restart event but pass true, while a real restart and a waiting room
  // state use the default argument. The list is updated first, so it is current when the event is
  // queued.
  DispathToClient(cmd, std::make_shared<ResponseRestartGameBaCay>(true));
}

void BaCayGameplay::OnPlayerExit(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<common::PBPlayerExit>(payload, cmd);
  if (!message) return;
  // The leaver is matched by seat alone. The seat needs no range check, since a number nobody
  // holds just finds no record.
  if (PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message)) {
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  }
  // Queued even when no record was removed, so the views are told of each exit message that could
  // be read.
  DispathToClient(cmd, std::make_shared<ResponseRestartGameBaCay>(true));
}

void BaCayGameplay::OnRestart(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<common::PBRestartGame>(payload, cmd);
  if (!message) return;
  // The new list is built aside, so one bad seat leaves the old players in place.
  auto seats = SeatsOf(message->positions(), cmd);
  if (!seats) return;
  // A restart replaces the whole list, but the banker and the stake carry over until another
  // command changes them.
  ListPlayerInGame = std::move(*seats);
  DispathToClient(cmd, std::make_shared<ResponseRestartGameBaCay>());
}

// --- room state ---------------------------------------------------------------------------

void BaCayGameplay::OnRoomState(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_RoomState>(payload, cmd);
  if (!message) return;
  // A negative seat means there is no banker and passes; 7 or more drops the message. Checking
  // before the switch lets each branch below store the seat as it is.
  if (message->chuongposition() >= 0 && !OnTable(message->chuongposition()))
    return kWire.Drop(cmd, "the banker at seat " + std::to_string(message->chuongposition()));
  // Only the low byte is compared with the room states, so 258 (0x102) is read as state 2.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  switch (state) {
    case static_cast<std::uint8_t>(BaCayRoomState::STARTING):
    case static_cast<std::uint8_t>(BaCayRoomState::WAITING):
    case static_cast<std::uint8_t>(BaCayRoomState::RESTARTING): {
      // The seats are checked before the stake and banker are set. In the other order, a bad seat
      // would leave a new stake beside old players.
      auto seats = SeatsOf(message->positions(), cmd);
      if (!seats) return;
      // Without room data the earlier stake stays. Reading the field anyway would give the
      // protobuf default of 0.
      if (message->has_roomdata()) SetBetAmount(message->roomdata().roomstakes());
      posChuong = message->chuongposition();
      ListPlayerInGame = std::move(*seats);
      DispathToClient(cmd, std::make_shared<ResponseRestartGameBaCay>());
      return;
    }
    case static_cast<std::uint8_t>(BaCayRoomState::PLAYING):
    case static_cast<std::uint8_t>(BaCayRoomState::ENDED):
      // A running or ended game is read from players(), which adds hands and stakes to each seat,
      // not from positions() as above.
      return RebuildRoomState(cmd, *message);
    default:
      // A state the table does not know changes only the stake and the banker.
      if (message->has_roomdata()) SetBetAmount(message->roomdata().roomstakes());
      posChuong = message->chuongposition();
      return;
  }
}

// Works in two stages. The loop checks each player and fills two local lists in the same order,
// hands in players and user data in seats. Only when all have passed are the stake, banker and
// player list changed, so any return inside the loop leaves the model as it was.
void BaCayGameplay::RebuildRoomState(const std::string& cmd, const PB_Bacay_RoomState& state) {
  std::vector<std::shared_ptr<Models::BaCayPlayerController>> players;
  google::protobuf::RepeatedPtrField<common::PBPlayerPosition> seats;
  for (const pb::PB_Bacay_Player& p : state.players()) {
    const std::int32_t seat = p.position().position();
    if (!OnTable(seat)) return kWire.Drop(cmd, "a player at seat " + std::to_string(seat));
    // Views match a hand to its player by seat, so a seat may appear once only. The scan stays
    // short because distinct seats from 0 to 6 allow at most seven entries.
    if (std::any_of(seats.begin(), seats.end(), [&](const auto& s) { return s.position() == seat; }))
      return kWire.Drop(cmd, "seat " + std::to_string(seat) + " listed twice");
    auto onHand = kWire.DecodeCards(p.onhandcards(), cmd, "a hand", kHandCards);
    auto contest = kWire.DecodeCards(p.selectchuongcards(), cmd, "a contest card", kHandCards);
    auto revealed = kWire.DecodeCards(p.revealedcards(), cmd, "the shown cards", kHandCards);
    // All three texts are decoded before this test, so one player can log more than one bad text.
    // Empty texts are normal here, as a hand may have nothing shown yet.
    if (!onHand || !contest || !revealed) return;
    if (p.betamount() < 0) return kWire.Drop(cmd, "a stake of " + std::to_string(p.betamount()));
    std::vector<Models::BaCayBienGioi> sideBets;
    for (const auto& b : p.biengiois()) {
      auto bet = BacayUtility::ConvertBienGioi(b, cmd);
      // The converter has already logged the reason. One bad side bet drops the whole room state,
      // not just that bet.
      if (!bet) return;
      sideBets.push_back(*bet);
    }
    // This record holds only the seat and the hand. Names and gold go into ListPlayerInGame
    // through seats, so position is what links the two.
    auto record = std::make_shared<Models::BaCayPlayerController>();
    record->position = seat;
    record->handInfo = Models::BaCayHandInfo(p.betamount(), std::move(*onHand), std::move(*contest),
                                             std::move(*revealed), std::move(sideBets));
    players.push_back(std::move(record));
    *seats.Add() = p.position();
  }
  // Nothing below can reject the message any more; changes to the model belong after this point
  // and checks before it.
  if (state.has_roomdata()) SetBetAmount(state.roomdata().roomstakes());
  posChuong = state.chuongposition();
  ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(seats);
  // The order is bet, deal to finish, contest, finish to restart. All four are plain integers, so
  // swapped arguments would still compile and show the wrong clock.
  Models::CountDownContain clocks(state.betcountdown(), state.dealcardtofinishcountdown(), state.selectchuongcountdown(),
                                  state.finishedtorestartcountdown());
  DispathToClient(cmd, std::make_shared<ResponseRoomStateGameBaCay>(std::move(players), clocks, state.chuongposition(),
                                                                    state.chickens()));
}

// --- phases -------------------------------------------------------------------------------

void BaCayGameplay::OnStartBet(const std::string& cmd, Payload payload) {
  // The payload is a single byte, not a protobuf message, so the betting time lies between 0 and
  // 255 seconds. OnChicken reads the same key, but there the byte is a seat.
  auto seconds = kWire.ReadByte(payload, Utils::BaCayCommand::BYTE_KEY, cmd);
  if (!seconds) return;
  DispathToClient(cmd, std::make_shared<ResponseStartBetGameBaCay>(static_cast<std::int32_t>(*seconds)));
}

void BaCayGameplay::OnUserBet(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_Bet>(payload, cmd);
  if (!message) return;
  if (!OnTable(message->position())) return kWire.Drop(cmd, "a stake from seat " + std::to_string(message->position()));
  // A stake of 0 passes. The amount goes to the views only; betAmount_ is the room's stake and is
  // not touched by a player's bet.
  if (message->amount() < 0) return kWire.Drop(cmd, "a stake of " + std::to_string(message->amount()));
  // The amount comes before the seat here, while the reveal event takes the seat first.
  DispathToClient(cmd, std::make_shared<ResponseUserBetGameBaCay>(message->amount(), message->position()));
}

void BaCayGameplay::OnSelectMater(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_SelectChuong>(payload, cmd);
  if (!message) return;
  auto contest = BacayUtility::ConvertBaCayChuong(*message, cmd);
  if (!contest) return;
  // Set before the contest is moved into the event. The converter lets a negative seat through, so
  // a contest without a winner clears the banker.
  posChuong = contest->chuongPosition;
  DispathToClient(cmd, std::make_shared<ResponseSelectMaterGameBaCay>(std::move(*contest)));
}

void BaCayGameplay::OnNewMater(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_NewChuong>(payload, cmd);
  if (!message) return;
  // Unlike a room state, this command must name a seat, so -1 is dropped here too.
  if (!OnTable(message->position())) return kWire.Drop(cmd, "a banker at seat " + std::to_string(message->position()));
  posChuong = message->position();
  DispathToClient(cmd, std::make_shared<ResponseNewMaterGameBaCay>(message->position()));
}

void BaCayGameplay::OnDealCard(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_DealCards>(payload, cmd);
  if (!message) return;
  auto cards = kWire.DecodeCards(message->onhandcards(), cmd, "the dealt cards", kHandCards);
  if (!cards) return;
  // DecodeCards only limits the count to three, so short deals are caught here: 0 or 3 cards pass,
  // 1 or 2 are dropped. An empty deal is still queued.
  if (!cards->empty() && cards->size() != kHandCards)
    return kWire.Drop(cmd, "a deal of " + std::to_string(cards->size()) + " cards");
  DispathToClient(cmd, std::make_shared<ResponseDealCardGameBaCay>(std::move(*cards)));
}

// Serves both reveal commands, so any count up to three is accepted; a test for exactly three
// would drop single cards.
void BaCayGameplay::OnReveal(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_Reveal>(payload, cmd);
  if (!message) return;
  if (!OnTable(message->position())) return kWire.Drop(cmd, "cards shown at seat " + std::to_string(message->position()));
  auto cards = kWire.DecodeCards(message->cards(), cmd, "the shown cards", kHandCards);
  if (!cards) return;
  DispathToClient(cmd, std::make_shared<ResponseRevealCardGameBaCay>(message->position(), std::move(*cards)));
}

void BaCayGameplay::OnFinish(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_Finish>(payload, cmd);
  if (!message) return;
  auto finish = BacayUtility::ConvertBaCayFinish(*message, cmd);
  if (!finish) return;
  // The finish is passed on without changing players, banker or stake; those wait for a restart or
  // a room state.
  DispathToClient(cmd, std::make_shared<ResponseFinishGameBaCay>(std::move(*finish)));
}

// --- side bets and the pot ------------------------------------------------------------------

void BaCayGameplay::OnInviteBoder(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_BienGioi>(payload, cmd);
  if (!message) return;
  auto offer = BacayUtility::ConvertBienGioi(*message, cmd);
  if (!offer) return;
  // Offers and answers arrive as the same message type, so only the command, and the event type
  // chosen from it, tells them apart.
  DispathToClient(cmd, std::make_shared<ResponseBoderGameBaCay>(*offer));
}

void BaCayGameplay::OnReplyBoder(const std::string& cmd, Payload payload) {
  auto message = kWire.Read<pb::PB_Bacay_BienGioi>(payload, cmd);
  if (!message) return;
  auto answer = BacayUtility::ConvertBienGioi(*message, cmd);
  if (!answer) return;
  // No open offers are kept here, so an answer is not matched against one. The event itself
  // carries both seats, the amount and whether it was accepted.
  DispathToClient(cmd, std::make_shared<ResponseReplyBoderGameBaCay>(*answer));
}

void BaCayGameplay::OnChicken(const std::string& cmd, Payload payload) {
  auto seat = kWire.ReadByte(payload, Utils::BaCayCommand::BYTE_KEY, cmd);
  if (!seat) return;
  // The byte is unsigned, so only the upper bound can fail: 6 passes and 7 is dropped.
  if (!OnTable(*seat)) return kWire.Drop(cmd, "a pot payment from seat " + std::to_string(*seat));
  DispathToClient(cmd, std::make_shared<ResponseChickenGameBaCay>(static_cast<std::int32_t>(*seat)));
}

}  // namespace Orvane::BaCay
