// The Phom game logic.
//
//   queries ............ players, seats, the last discard, the rules operations
//   events ............. routing of the server's messages by command code
//   seats .............. "1", "pe", "1l"
//   plays .............. "1a", "1d", "1e", "1g", "1i", "1j", "1k"
//   room state ......... "10" and the rebuild of a running game
//   final hands ........ PhomHelper
#include "games/phom/logic/PhomGameplay.h"

#include <algorithm>

#include "core/app/OrvaneMain.h"
#include "domain/cards/CharCardEncryptor.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Utility.h"
#include "games/phom/logic/PhomCommand.h"
#include "games/phom/rules/PhomArrangement.h"
#include "games/phom/rules/PhomCardOrder.h"
#include "network/commands/Fields.h"
#include "network/payload/PayloadUtility.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::Phom {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::phom;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Core::Model::CardList;
using Models::PhomTurnType;
using Models::RevealInfo;
using Orvane::Logger;
using Cmd = Utils::PhomCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;

// Lets Challenge return a reference even when there is no discard.
const CardList kNoCards;

// Only logs: the caller must still return. As it is void, the void handlers can write both as one
// return statement.
void Drop(const std::string& cmd, const std::string& why) {
  Logger::LogWarning("Phom {0}: {1}; message dropped", {cmd, why});
}

// Covers both ways a message can name no seat, the null integer and a negative number. A seat past
// the table is not absent; it has to fail OnTable instead.
bool Absent(std::int32_t seat) { return Orvane::Utils::Utility::isNullInteger(seat) || seat < 0; }
bool OnTable(std::int32_t seat) { return seat >= 0 && seat < PhomGameplay::kSeats; }

// The cards of a text in the server's order, or none (logged) for a text with
// a character outside the deck, a card named twice, or more than `most` cards.
std::optional<CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what,
                                    std::size_t most = PhomGameplay::kHandCards) {
  std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
  if (!cards) {
    Drop(cmd, std::string("unknown card character in ") + what);
    return std::nullopt;
  }
  if (cards->size() > most) {
    Drop(cmd, std::string(what) + " holds " + std::to_string(cards->size()) + " cards");
    return std::nullopt;
  }
  // Sorted in a copy, because the result must keep the server's order. adjacent_find sees only
  // neighbours, so without the sort a card named first and last would pass.
  CardList sorted = *cards;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    Drop(cmd, std::string(what) + " names a card twice");
    return std::nullopt;
  }
  return cards;
}

// Melds of a message: every meld decoded, or none (logged).
std::optional<std::vector<RevealInfo>> DecodeMelds(const google::protobuf::RepeatedPtrField<pb::PB_Phom>& phoms,
                                                   const std::string& cmd) {
  // An empty field gives an empty list, which is not a failure. One bad meld rejects them all, so
  // no caller works with part of a lay-down.
  std::vector<RevealInfo> out;
  for (const auto& phom : phoms) {
    std::optional<CardList> cards = DecodeCards(phom.cards(), cmd, "a meld");
    if (!cards) return std::nullopt;
    out.emplace_back(phom.phomid(), std::move(*cards));
  }
  return out;
}

// Cards of one rank end up side by side, in suit order among themselves.
void SortPhom(CardList& cards) {
  std::stable_sort(cards.begin(), cards.end(), [](const Core::Model::Card* a, const Core::Model::Card* b) {
    const int byRank = Utils::PhomCardRankComparator::Compare(a, b);
    return byRank != 0 ? byRank < 0 : Utils::PhomCardSuitComparator::Compare(a, b) < 0;
  });
}

// An empty result is already logged here, so the handlers return without a message of their own.
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
  std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, "m");
  if (!message) Drop(cmd, "no readable message under \"m\"");
  return message;
}

std::string SeatText(std::int32_t seat) { return "seat " + std::to_string(seat); }

}  // namespace

// --- queries ------------------------------------------------------------------------

PhomGameplay::PlayerPtr PhomGameplay::MainPlayer() const { return userInfo ? GetPlayer(userInfo->id) : nullptr; }

// Seated players are searched before pending ones, so the seated record wins if an id is in both
// lists. An unknown id gives null.
PhomGameplay::PlayerPtr PhomGameplay::GetPlayer(std::int32_t id) const {
  for (const PlayerList* list : {&ListPlayerInGame, &PendingPlayer})
    for (const auto& p : *list)
      if (p && p->id == id) return p;
  return nullptr;
}

// Looks at seated players only. Null for an empty seat is a normal result:
// DispathToClient_CountDown stores it as "no current player".
PhomGameplay::PlayerPtr PhomGameplay::GetPlayerWithPosition(std::int32_t position) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->position == position) return p;
  return nullptr;
}

// Sorts the member itself, not a copy, so an index taken before the call may name another player
// after it. The comparison reads both positions without a check, so the list must hold no null
// entry.
const PhomGameplay::PlayerList& PhomGameplay::listPlayerInGame() {
  std::stable_sort(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                   [](const PlayerPtr& a, const PlayerPtr& b) { return a->position < b->position; });
  return ListPlayerInGame;
}

// The result is an index into the seat-sorted list, not a seat number: with players on seats 0, 2
// and 3, a user on seat 2 gets 1. It is -1 when there is no user or the user is not seated.
int PhomGameplay::GetIndexMainPlayer() {
  const PlayerList& sorted = listPlayerInGame();
  if (!userInfo) return -1;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->id == userInfo->id) return static_cast<int>(i);
  return -1;
}

// While userInfo is unset nobody counts as the main player, so the whole list comes back.
PhomGameplay::PlayerList PhomGameplay::GetPlayerNotMain() const {
  PlayerList out;
  for (const auto& p : ListPlayerInGame)
    if (!IsMainPlayer(p->id)) out.push_back(p);
  return out;
}

bool PhomGameplay::IsMainPlayer(std::int32_t id) const { return userInfo && userInfo->id == id; }
bool PhomGameplay::IsPlayerInGame(std::int32_t id) const {
  return std::any_of(ListPlayerInGame.begin(), ListPlayerInGame.end(), [id](const PlayerPtr& p) { return p->id == id; });
}
bool PhomGameplay::IsPlayerInPending(std::int32_t id) const {
  return std::any_of(PendingPlayer.begin(), PendingPlayer.end(), [id](const PlayerPtr& p) { return p->id == id; });
}
bool PhomGameplay::IsMainPlayerInGame() const { return userInfo && IsPlayerInGame(userInfo->id); }
bool PhomGameplay::IsMainPlayerInPending() const { return userInfo && IsPlayerInPending(userInfo->id); }

// Compares ids rather than pointers, since the player lists are replaced by a restart or a room
// state while CurrentPlayer may still hold an earlier object.
bool PhomGameplay::IsMainTurn() const {
  PlayerPtr main = MainPlayer();
  return CurrentPlayer && main && CurrentPlayer->id == main->id;
}

const CardList& PhomGameplay::Challenge() const { return challenge ? *challenge : kNoCards; }

int PhomGameplay::GetMark(std::span<const Core::Model::Card* const> cards) {
  return Utils::PhomArrangement::GetMark(cards);
}

// The copy keeps the caller's hand as it was, whatever the arrangement does to its argument.
std::vector<CardList> PhomGameplay::OrderCards(const CardList& cards) {
  CardList hand = cards;
  return Utils::PhomArrangement::OrderCards(hand);
}

std::vector<CardList> PhomGameplay::TakenCards(const CardList& cards, const CardList& takens) {
  CardList hand = cards;
  return Utils::PhomArrangement::TakenCards(hand, takens);
}

// Asks the rules whether the hand still works with the current discard added to the cards already
// taken. With one card taken before, CanTake gets two cards to place. Without a discard the answer
// is no.
bool PhomGameplay::CanTakeCard(const CardList& hand, const CardList& takens) const {
  if (Challenge().empty()) return false;
  CardList withDiscard = takens;
  withDiscard.insert(withDiscard.end(), Challenge().begin(), Challenge().end());
  return Utils::PhomArrangement::CanTake(hand, withDiscard);
}

// --- events ---------------------------------------------------------------------------

void PhomGameplay::EnterGameplay() {
  Table::ITableServices& services = Table::TableServices::Current();
  userInfo = services.MainUser();
  ResetEventQueue();
  // gameConfig may end up null; the handlers then announce a clock of 0 seconds.
  auto config = services.GameConfig();
  gameConfig = config ? config->phomConfig : nullptr;
}

// Entry point for the server's messages: filters by event type and room, then calls the one
// handler whose code matches. A command without a route is passed over without a log line.
void PhomGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  const Realtime::KvObject* payload = Orvane::Utils::Utility::PayloadOf(params);

  // A message addressed to another room belongs to a table this model is not.
  if (auto room = params.GetInt("room"); room) {
    // The rooms are compared only when both are known. A message without "room", or one that
    // arrives while no room is joined, goes on to the routes.
    auto joined = OrvaneMain::Instance().RoomInfo();
    if (joined && *room != joined->roomId) {
      Drop(cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
      return;
    }
  }

  // A new message needs a member function with the Handler signature and a row in this table. The
  // first matching row ends the search, so a code must not appear twice.
  struct Route {
    std::string_view code;
    Handler handler;
  };
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &PhomGameplay::OnNewPlayer}, {S2C::USER_EXIT_COMMAND, &PhomGameplay::OnPlayerExit},
      {Cmd::PH_ROOM_STATE_CMD, &PhomGameplay::OnRoomState},  {Cmd::PH_DEAL_CARDS, &PhomGameplay::OnDealCards},
      {Cmd::PH_PICK_CARD, &PhomGameplay::OnPickCard},        {Cmd::PH_THROW_CARD, &PhomGameplay::OnThrowCard},
      {Cmd::PH_TAKE_CARD, &PhomGameplay::OnTakeCard},        {Cmd::PH_REVEAL_PHOMS, &PhomGameplay::OnReveal},
      {Cmd::PH_SEND_CARDS, &PhomGameplay::OnSendCard},       {Cmd::PH_FINISHED, &PhomGameplay::OnFinish},
      {Cmd::PH_RESTART, &PhomGameplay::OnRestart},
  };
  for (const Route& route : kRoutes)
    if (cmd == route.code) return (this->*route.handler)(cmd, payload);
}

// Moves the turn in the model at once, although the observer may release the record to the table
// some ticks later. PlayAllowed therefore judges the next message by the new turn, not by what the
// table shows.
void PhomGameplay::DispathToClient_CountDown(const std::string& cmd, std::int32_t position, std::int32_t seconds,
                                             PhomTurnType type) {
  turnType = type;
  CurrentPlayer = GetPlayerWithPosition(position);
  DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDown>(position, static_cast<float>(seconds), 0.0f, type));
}

// Has three outcomes: an empty list when the message has no finish part, the hands when they can
// be read, and nullopt, already logged, when they cannot. The handlers call it before they change
// the model, so an unreadable final hand drops the whole message.
std::optional<Datagram::FinishList> PhomGameplay::FinishOf(const std::string& cmd, bool has, const pb::PB_Phom_Finish& f) {
  if (!has) return Datagram::FinishList{};
  std::optional<Datagram::FinishList> out = PhomHelper::v2ParseGamePhomUserFinish(f.players());
  if (!out) Drop(cmd, "an unreadable final hand");
  return out;
}

// The flag falls before the record goes out. From then on PlayAllowed drops each play until a deal
// or a room state of PLAYING raises the flag again.
void PhomGameplay::SendFinish(const std::string& cmd, Datagram::FinishList finished) {
  gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseFinishGamePhom>(std::move(finished)));
}

// Tests the running game, then the seat, then the turn. The turn counts only while CurrentPlayer
// is set: with the clock on seat 2 a play from seat 1 is dropped, but with no current player any
// held seat may play.
bool PhomGameplay::PlayAllowed(const std::string& cmd, std::int32_t seat) const {
  if (!gameInPlay_) {
    Drop(cmd, "a play while no game is being played");
    return false;
  }
  if (!SeatHeld(seat)) {
    Drop(cmd, "a play from " + SeatText(seat) + ", which nobody holds");
    return false;
  }
  if (CurrentPlayer && CurrentPlayer->position != seat) {
    Drop(cmd, "a play from " + SeatText(seat) + " during the turn of " + SeatText(CurrentPlayer->position));
    return false;
  }
  return true;
}

// An absent seat passes, because a message need not name a next draw. The handlers test Absent
// again before they start that seat's clock.
bool PhomGameplay::NextSeatValid(const std::string& cmd, std::int32_t seat, const char* what) const {
  if (Absent(seat) || SeatHeld(seat)) return true;
  Drop(cmd, std::string(what) + " goes to " + SeatText(seat) + ", which nobody holds");
  return false;
}

// --- seats ------------------------------------------------------------------------------

void PhomGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, cmd);
  if (!message) return;
  Logger::Log("USER_ENTER_COMMAND - Phom");
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  // Comes before the list grows, so this handler adds only players whose seat lies on the table.
  if (!player || !OnTable(player->position)) return Drop(cmd, "a seat outside the table");
  // A seat already held keeps its player: a second record would show two.
  if (!SeatHeld(player->position)) ListPlayerInGame.push_back(player);
  // Sent even when the seat was already held. The record carries no players, so a listener has to
  // read them from this model.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGamePhom>());
}

void PhomGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, cmd);
  if (!message) return;
  Logger::Log("USER_EXIT_COMMAND - Phom");
  if (PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message)) {
    // Matched by seat, not by player id. An exit from an empty seat removes nothing but still
    // sends the restart record.
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  }
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGamePhom>());
}

void PhomGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, cmd);
  if (!message) return;
  // Parsed into a local list and checked in full first, so a single player off the table leaves
  // the old players, the discard and the running game untouched.
  PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
  for (const auto& p : players)
    if (!OnTable(p->position)) return Drop(cmd, "a player on " + SeatText(p->position));
  // The discard and its seat are cleared together, with -1 for no seat. A discard left over from
  // the last game would make CanTakeCard offer it again.
  challenge.reset();
  challengePosition = -1;
  ListPlayerInGame = std::move(players);
  PendingPlayer.clear();
  gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGamePhom>());
}

// --- plays ------------------------------------------------------------------------------

void PhomGameplay::OnDealCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_DealCards>(payload, cmd);
  if (!m) return;
  // Accepting a deal now would wipe the discard of the game in progress. The flag has to fall
  // first, through a finish, a restart or a room state.
  if (gameInPlay_) return Drop(cmd, "a deal while a game is being played");
  std::optional<CardList> mine = DecodeCards(m->cards(), cmd, "the dealt cards");
  if (!mine) return;
  // Nine cards each, ten for the player who starts.
  if (!mine->empty() && mine->size() != 9 && mine->size() != 10)
    return Drop(cmd, "a deal of " + std::to_string(mine->size()) + " cards");
  const bool hasFirst = !Absent(m->firstposition());
  if (hasFirst && !SeatHeld(m->firstposition()))
    return Drop(cmd, "the first turn goes to " + SeatText(m->firstposition()) + ", which nobody holds");
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  // The checks end here; from this point on the handler cannot drop the message, so a rejected
  // deal leaves no half-changed model.
  gameInPlay_ = true;
  challenge.reset();
  challengePosition = -1;
  // The clock record is sent ahead of the cards. Without a first seat no clock starts and the turn
  // is not touched.
  if (hasFirst) {
    DispathToClient_CountDown(cmd, m->firstposition(), gameConfig ? gameConfig->throwTurnSeconds : 0,
                              PhomTurnType::THROW_CARD);
  }
  const bool ended = m->has_finish();
  DispathToClient(cmd, std::make_shared<Datagram::ResponseDealCardGamePhome>(std::move(*mine), std::move(*finished)));
  // A deal can end the game at once. The flag raised above then falls again, and the final hands
  // travel inside the deal record instead of going through SendFinish.
  if (ended) gameInPlay_ = false;
}

void PhomGameplay::OnPickCard(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_PickCard>(payload, cmd);
  // A draw without a seat is skipped without a log line, unlike a discard without one.
  if (!m || Absent(m->pickposition())) return;
  if (!PlayAllowed(cmd, m->pickposition())) return;
  std::optional<CardList> card = DecodeCards(m->pickcard(), cmd, "the drawn card", 1);
  if (!card) return;
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  // Left unset when the message names no card, so a listener can tell a draw whose card is not
  // known from one that shows it.
  std::optional<CardList> drawn;
  if (!card->empty()) drawn = std::move(*card);
  // Whoever draws must discard next, so the clock stays on this seat with the time for a throw.
  DispathToClient_CountDown(cmd, m->pickposition(), gameConfig ? gameConfig->throwTurnSeconds : 0,
                            PhomTurnType::THROW_CARD);
  if (m->has_finish()) gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponsePickCard>(std::move(drawn), m->pickposition(),
                                                                    std::move(*finished)));
}

void PhomGameplay::OnThrowCard(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_ThrowCard>(payload, cmd);
  if (!m) return;
  const std::int32_t seat = m->throwposition();
  if (Absent(seat)) return Drop(cmd, "a discard without its seat");
  if (!PlayAllowed(cmd, seat)) return;
  std::optional<CardList> cards = DecodeCards(m->throwcard(), cmd, "the discard", 1);
  if (!cards) return;
  std::optional<CardList> sendable = DecodeCards(m->sendcards(), cmd, "the cards to lay off");
  if (!sendable) return;
  if (!NextSeatValid(cmd, m->pickposition(), "the next draw")) return;
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  // A message without a card keeps the previous discard and sends no throw record, yet the turn
  // below still moves on.
  if (!cards->empty()) {
    // CanTakeCard reads this list, so it must be set before the clock gives the next seat the
    // choice to draw or take.
    challenge = *cards;
    challengePosition = seat;
    DispathToClient(cmd, std::make_shared<Datagram::ResponseThrowCard>(*cards, seat, m->pickposition()));
  }
  const auto* config = gameConfig.get();
  // The first match decides the next turn. Laying down or laying off keeps the clock on the seat
  // that threw; only the last branch moves it. If seat 1 throws and the next draw is seat 2, the
  // clock goes to 2, but with revealturn set it stays on 1.
  if (m->revealturn()) {
    // Set here already, because the reveal record goes out before the count-down call that would
    // set it.
    turnType = PhomTurnType::REAVEAL_PHOM;
    DispathToClient(cmd, std::make_shared<Datagram::ResponseRevealTurn>());
    DispathToClient_CountDown(cmd, seat, config ? config->revealPhomTurnSeconds : 0, PhomTurnType::REAVEAL_PHOM);
  } else if (m->sendcardturn()) {
    // With nothing to lay off the card list is not sent, but the seat still gets its lay-off
    // clock.
    if (!sendable->empty()) DispathToClient(cmd, std::make_shared<Datagram::ResponseSendCardTurn>(*sendable));
    DispathToClient_CountDown(cmd, seat, config ? config->sendCardSeconds : 0, PhomTurnType::SEND_CARD);
  } else if (!Absent(m->pickposition())) {
    DispathToClient_CountDown(cmd, m->pickposition(), config ? config->pickOrTakeTurnSeconds : 0,
                              PhomTurnType::PICK_OR_TAKE_CARD);
  }
  // Sent last, so the final hands follow the discard that ended the game.
  if (m->has_finish()) SendFinish(cmd, std::move(*finished));
}

void PhomGameplay::OnTakeCard(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_TakeCard>(payload, cmd);
  if (!m || Absent(m->takeposition())) return;
  if (!PlayAllowed(cmd, m->takeposition())) return;
  std::optional<CardList> taken = DecodeCards(m->takecard(), cmd, "the taken card", 1);
  if (!taken) return;
  // An empty list decodes without an error, so it needs a test of its own: a draw may leave its
  // card unnamed, a take may not.
  if (taken->empty()) return Drop(cmd, "a take of no card");
  std::optional<CardList> moved = DecodeCards(m->movecard(), cmd, "the moved discard", 1);
  if (!moved) return;
  // The two seats are tested only when a discard really moves. Without a moved card they may hold
  // any value.
  if (!moved->empty() && (!OnTable(m->moveto()) || !OnTable(m->movefrom())))
    return Drop(cmd, "a discard moves between " + SeatText(m->movefrom()) + " and " + SeatText(m->moveto()));
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  // Taking replaces drawing, so this seat must discard next and gets the time for a throw.
  DispathToClient_CountDown(cmd, m->takeposition(), gameConfig ? gameConfig->throwTurnSeconds : 0,
                            PhomTurnType::THROW_CARD);
  if (m->has_finish()) gameInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseTakeCard>(std::move(*taken), std::move(*moved),
                                                                    m->takeposition(), m->moveto(), m->movefrom(),
                                                                    std::move(*finished)));
}

void PhomGameplay::OnReveal(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_Reveal>(payload, cmd);
  if (!m) return;
  const std::int32_t seat = m->revealposition();
  const bool hasSeat = !Absent(seat);
  // A message may come without a seat, for instance just to pass the turn on. PlayAllowed has
  // nothing to judge then, so only the running game is tested.
  if (hasSeat && !PlayAllowed(cmd, seat)) return;
  if (!hasSeat && !gameInPlay_) return Drop(cmd, "a play while no game is being played");
  auto melds = DecodeMelds(m->phoms(), cmd);
  if (!melds) return;
  std::optional<CardList> sendable = DecodeCards(m->sendcards(), cmd, "the cards to lay off");
  if (!sendable) return;
  if (!NextSeatValid(cmd, m->pickposition(), "the next draw")) return;
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  // Without a seat there is no lay-down to show, but the turn and the finish below are still
  // handled.
  if (hasSeat)
    DispathToClient(cmd, std::make_shared<Datagram::ResponseRevealCard>(seat, std::move(*melds), m->pickposition()));
  const auto* config = gameConfig.get();
  // The lay-off turn goes before the next draw. If seat 1 lays down with sendcardturn set and seat
  // 2 named to draw, the clock stays on 1, and seat 2 gets it through a later message such as the
  // lay-off.
  if (m->sendcardturn()) {
    if (!sendable->empty()) DispathToClient(cmd, std::make_shared<Datagram::ResponseSendCardTurn>(*sendable));
    DispathToClient_CountDown(cmd, seat, config ? config->sendCardSeconds : 0, PhomTurnType::SEND_CARD);
  } else if (!Absent(m->pickposition())) {
    DispathToClient_CountDown(cmd, m->pickposition(), config ? config->pickOrTakeTurnSeconds : 0,
                              PhomTurnType::PICK_OR_TAKE_CARD);
  }
  if (m->has_finish()) SendFinish(cmd, std::move(*finished));
}

void PhomGameplay::OnSendCard(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_SendCard>(payload, cmd);
  if (!m) return;
  const std::int32_t seat = m->sendposition();
  const bool hasSeat = !Absent(seat);
  if (hasSeat && !PlayAllowed(cmd, seat)) return;
  if (!hasSeat && !gameInPlay_) return Drop(cmd, "a play while no game is being played");
  // Collected in full before anything is sent, so one bad entry drops the message instead of
  // showing part of a lay-off.
  std::vector<Models::SendCardInfo> sends;
  for (const auto& send : m->sendcards()) {
    if (!OnTable(send.toplayer())) return Drop(cmd, "cards laid off onto " + SeatText(send.toplayer()));
    std::optional<CardList> cards = DecodeCards(send.cards(), cmd, "the laid-off cards");
    if (!cards) return;
    sends.emplace_back(send.toplayer(), send.tophom(), std::move(*cards));
  }
  if (!NextSeatValid(cmd, m->pickposition(), "the next draw")) return;
  auto finished = FinishOf(cmd, m->has_finish(), m->finish());
  if (!finished) return;

  if (hasSeat)
    DispathToClient(cmd, std::make_shared<Datagram::ResponseSendCard>(seat, std::move(sends), m->pickposition()));
  // Laying off ends the turn, so the next seat may draw or take. If no seat is named, the current
  // turn stays in force.
  if (!Absent(m->pickposition()))
    DispathToClient_CountDown(cmd, m->pickposition(), gameConfig ? gameConfig->pickOrTakeTurnSeconds : 0,
                              PhomTurnType::PICK_OR_TAKE_CARD);
  if (m->has_finish()) SendFinish(cmd, std::move(*finished));
}

void PhomGameplay::OnFinish(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_Finish>(payload, cmd);
  // A finish without players ends nothing: no record is sent and the game counts as running if it
  // did before.
  if (!m || m->players_size() == 0) return;
  // Here the message itself is the finish part, so it is always present.
  auto finished = FinishOf(cmd, true, *m);
  if (!finished) return;
  SendFinish(cmd, std::move(*finished));
}

// --- room state --------------------------------------------------------------------------

void PhomGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto m = Read<pb::PB_Phom_RoomState>(payload, cmd);
  if (!m) return;
  // Taken before the state is examined, so the stake is updated even when the rest of the message
  // is dropped or its state has no case below.
  if (m->has_roomdata()) betAmount_ = m->roomdata().roomstakes();
  // Only the low byte counts: 259 is read as 3.
  const auto state = static_cast<std::uint8_t>(m->state() & 0xFF);
  switch (static_cast<Models::PhomRoomState>(state)) {
    // In these states no game is on, so there are no hands to rebuild. The players are checked in
    // a local list first; one off the table leaves both lists and the running flag as they were.
    case Models::PhomRoomState::STARTING:
    case Models::PhomRoomState::WAITING:
    case Models::PhomRoomState::RESTARTING: {
      PlayerList players = Orvane::Utils::Helper::parseGameUser(m->positions());
      for (const auto& p : players)
        if (!OnTable(p->position)) return Drop(cmd, "a player on " + SeatText(p->position));
      ListPlayerInGame = std::move(players);
      PendingPlayer = Orvane::Utils::Helper::parseGameUser(m->pendingpositions());
      gameInPlay_ = false;
      DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGamePhom>());
      return;
    }
    // An ended game is rebuilt like a running one so the table can show its hands, but
    // RebuildRoomState raises gameInPlay_ for PLAYING only.
    case Models::PhomRoomState::PLAYING:
    case Models::PhomRoomState::ENDED:
      return RebuildRoomState(cmd, *m);
  }
  // 2 and values above 5 only carry the stake.
}

// Replaces the players, the turn and the hands with the server's picture of a game. It collects
// everything in locals, then writes the model, then sends a single record.
void PhomGameplay::RebuildRoomState(const std::string& cmd, const pb::PB_Phom_RoomState& m) {
  // Everything is checked before the model changes.
  std::vector<Models::PhomHandInfo> hands;
  // Gathers the position part of each hand, because parseGameUser builds the seated players from
  // such a list.
  google::protobuf::RepeatedPtrField<common::PBPlayerPosition> seats;
  for (const auto& player : m.players()) {
    const std::int32_t seat = player.position().position();
    if (!OnTable(seat)) return Drop(cmd, "a hand on " + SeatText(seat));
    // Two hands on one seat would leave it open which player GetPlayerWithPosition finds and whose
    // discard counts as the last.
    for (const auto& other : hands)
      if (other.position == seat) return Drop(cmd, "two hands on " + SeatText(seat));
    // The count may be all that is known of a hidden hand, so it is limited here as well as the
    // decoded cards.
    if (player.numofcards() > kHandCards) return Drop(cmd, "a hand of " + std::to_string(player.numofcards()) + " cards");
    Models::PhomHandInfo hand;
    hand.position = seat;
    hand.rank = player.rank();
    hand.numberCard = player.numofcards();
    // All four parts are decoded before the joint test below, so each unreadable one gets its own
    // log line.
    auto onHand = DecodeCards(player.onhandcards(), cmd, "the cards in hand");
    auto taken = DecodeCards(player.takencards(), cmd, "the taken cards");
    // A seat discards at most once a turn: never more than a deck's worth.
    auto thrown = DecodeCards(player.throwncards(), cmd, "the discards", 52);
    auto melds = DecodeMelds(player.revealedphoms(), cmd);
    if (!onHand || !taken || !thrown || !melds) return;
    // An empty list stands for a hidden hand: a count of 9 without cards passes. Once cards are
    // given the numbers must agree, so 8 cards against a count of 9 drop the message.
    if (!onHand->empty() && static_cast<std::int32_t>(onHand->size()) != player.numofcards())
      return Drop(cmd, SeatText(seat) + " holds " + std::to_string(onHand->size()) + " cards, its record says " +
                           std::to_string(player.numofcards()));
    hand.onHandCards = std::move(*onHand);
    hand.onTackenCards = std::move(*taken);
    hand.onThrowCards = std::move(*thrown);
    hand.onRevealedPhoms = std::move(*melds);
    *seats.Add() = player.position();
    hands.push_back(std::move(hand));
  }
  std::optional<CardList> sendable = DecodeCards(m.cansendcards(), cmd, "the cards to lay off");
  if (!sendable) return;
  // False both for a missing clock and for one off the table. The next line separates them: a
  // missing clock is allowed, a wrong one drops the message.
  const bool hasClock = m.has_countdown() && OnTable(m.countdown().position());
  if (m.has_countdown() && !hasClock) return Drop(cmd, "the turn runs on " + SeatText(m.countdown().position()));
  // The result points into hands, so hands must not grow or be moved while it is in use. That is
  // why the list is moved into the record only at the very end.
  const auto* clockHand = [&]() -> const Models::PhomHandInfo* {
    if (!hasClock) return nullptr;
    for (const auto& hand : hands)
      if (hand.position == m.countdown().position()) return &hand;
    return nullptr;
  }();
  if (hasClock && clockHand == nullptr) return Drop(cmd, "the turn runs on " + SeatText(m.countdown().position()) + ", which has no hand");

  PendingPlayer = Orvane::Utils::Helper::parseGameUser(m.pendingpositions());
  // Has to come before GetPlayerWithPosition below, which searches this list; otherwise
  // CurrentPlayer would be a player from before the rebuild.
  ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(seats);
  std::optional<Core::Model::CountDownInfo> clock;
  const auto type = static_cast<PhomTurnType>(static_cast<std::uint8_t>(m.turntype() & 0xFF));
  if (hasClock) {
    const std::int32_t at = m.countdown().position();
    CurrentPlayer = GetPlayerWithPosition(at);
    clock = Core::Model::CountDownInfo(at, m.countdown().seconds());
    // During a lay-down or lay-off turn the seat on the clock made the last
    // discard; otherwise the seat before it did. The search tries the three
    // seats before the clock's, then its own, so it finds the discard
    // whichever seats are taken.
    const Models::PhomHandInfo* from = nullptr;
    if (type == PhomTurnType::REAVEAL_PHOM || type == PhomTurnType::SEND_CARD) {
      from = clockHand;
    } else {
      for (int step = 1; step <= kSeats && from == nullptr; ++step) {
        // Adding kSeats keeps the left side of the remainder from going negative. With four seats
        // and the clock on seat 1, the steps try 0, 3, 2 and 1, and the first of them that has a
        // hand wins.
        const std::int32_t s = (at - step + kSeats) % kSeats;
        for (const auto& hand : hands)
          if (hand.position == s) from = &hand;
      }
    }
    // The discards are in the order they were thrown, so the last one is the card that lies open.
    if (from && !from->onThrowCards.empty()) challenge = CardList{from->onThrowCards.back()};
  }
  turnType = type;
  // Reads the low byte, as OnRoomState did to get here, so both agree on the state.
  gameInPlay_ = static_cast<Models::PhomRoomState>(m.state() & 0xFF) == Models::PhomRoomState::PLAYING;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRoomStateGamePhom>(std::move(hands), clock, type,
                                                                             std::move(*sendable)));
}

// --- final hands -------------------------------------------------------------------------

std::optional<Datagram::FinishList> PhomHelper::v2ParseGamePhomUserFinish(const Hands& hands) {
  // No hands give an empty list and one bad hand gives nullopt, so FinishOf can tell "nothing to
  // show" from "unreadable".
  Datagram::FinishList out;
  for (const auto& hand : hands) {
    if (!OnTable(hand.position())) {
      Logger::LogWarning("Phom final hand on seat {0}", {hand.position()});
      return std::nullopt;
    }
    auto player = std::make_shared<Models::PhomPlayerController>();
    player->position = hand.position();
    player->rank = hand.rank();
    // No command code is known at this point, so the text "final hand" takes its place in the log
    // line.
    std::optional<CardList> cards = DecodeCards(hand.onhandcards(), "final hand", "a final hand");
    if (!cards) return std::nullopt;
    // Only the cards in hand are sorted; the melds below keep the server's order.
    SortPhom(*cards);
    player->cardsList = std::move(*cards);
    auto melds = DecodeMelds(hand.phoms(), "final hand");
    if (!melds) return std::nullopt;
    player->phom = std::move(*melds);
    out.push_back(std::move(player));
  }
  return out;
}

}  // namespace Orvane::Phom
