/*
 * Turns server messages of a Tien Len table into model changes and queued view events.
 * ProcessEvents filters a message by type and room and picks a handler by its command. The handler
 * reads the payload, checks it against the seats held and the hand in play, changes the model,
 * then dispatches view events. handInPlay_ ties the handlers together: a deal or a room state can
 * raise it, plays and passes need it, and a finish, a restart or a waiting table lowers it.
 * pendingThrow_ links a sent play to its acceptance or refusal.
 */
#include "games/tienlen_sam/logic/TLDLGameplay.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "game/zone.pb.h"
#include "foundation/util/Utility.h"
#include "games/tienlen_sam/logic/TLDLCommand.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "network/commands/Fields.h"
#include "network/model/UserInfo.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/SocketMessages.h"
#include "platform/realtime/Events.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::TLDL {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::tlmn;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Core::Model::CardList;
using Orvane::Logger;
using Cmd = Utils::TLDLCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;

constexpr const char* kGame = "Tien Len";

// The order that hands and plays are put in before the model or the view gets them.
void SortTL(CardList& cards) { Shedding::SheddingWire::SortTL(cards); }

// Empty optional and empty list mean different things here: the first is a text that could not be
// decoded, the second a text without cards. Callers test for the first at once and judge the
// second by their own rules.
std::optional<CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what) {
  return Shedding::SheddingWire::DecodeCards(kGame, text, cmd, what, static_cast<std::size_t>(TLDLGameplay::kHandCards));
}

// Handlers return the result of this call directly, which is allowed because both return void; a
// refused message thus ends in one statement.
void Drop(const std::string& cmd, const std::string& why) { Shedding::SheddingWire::Drop(kGame, cmd, why); }

// T is the protobuf type expected for the command. Handlers stop on an empty result, before
// touching the model.
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
  return Shedding::SheddingWire::Read<T>(kGame, payload, cmd);
}

}  // namespace

// --- queries ------------------------------------------------------------------------

void TLDLGameplay::SetIsMainTurn(bool) { throw std::logic_error("TLDLGameplay::IsMainTurn cannot be set"); }

// UNCATEGORIZED is the classifier's answer for cards that form no Tien Len combination.
bool TLDLGameplay::IsUncategoryCards(const CardList& cards) {
  return Utils::CardsOutSet::type(cards) == Utils::CardsOutType::UNCATEGORIZED;
}

// The search gets its own copy of the hand, so the caller's list keeps its order and contents.
CardList TLDLGameplay::GetSuggestCard(const CardList& cards, const CardList& challengeCards, const CardList& picks) {
  CardList hand = cards;
  return Utils::TLMNSuggestion::best(hand, challengeCards, picks);
}

// --- events ---------------------------------------------------------------------------

void TLDLGameplay::EnterGameplay() {
  // RebuildRoomState later compares player ids with this user to find the own hand; while it is
  // null that comparison is skipped.
  userInfo = Table::TableServices::Current().MainUser();
  // Starts the visit with a reset queue, so it has to come before the first message of the table
  // is processed.
  ResetEventQueue();
}

// The order of the filters matters: type first, then room, then command, so a handler can take for
// granted that the message concerns this table.
void TLDLGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  // A missing command becomes an empty text, so the room test and the route search still have a
  // value to work with.
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  const Realtime::KvObject* payload = Orvane::Utils::Utility::PayloadOf(params);

  // A message addressed to a room other than the one joined belongs to a
  // table this model is not.
  if (!Shedding::SheddingWire::ForJoinedRoom(kGame, params, cmd)) return;

  using Handler = void (TLDLGameplay::*)(const std::string&, const Realtime::KvObject*);
  // Handlers share one signature so that a single table can hold them; adding a command takes one
  // row and one member function.
  struct Route {
    std::string_view code;
    Handler handler;
  };
  // Searched from the top, and the first matching code ends the search. A command without a row is
  // ignored without a log entry.
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &TLDLGameplay::OnNewPlayer},  {S2C::USER_EXIT_COMMAND, &TLDLGameplay::OnPlayerExit},
      {Cmd::TL_THROWN_CARDS_CMD, &TLDLGameplay::OnThrowCards}, {Cmd::TL_GAVE_UP_CMD, &TLDLGameplay::OnGiveUp},
      {Cmd::TL_DEAL_CARDS_CMD, &TLDLGameplay::OnDealCards},    {Cmd::TL_RESTART, &TLDLGameplay::OnRestart},
      {Cmd::ROOM_STATE_COMMAND, &TLDLGameplay::OnRoomState},  {S2C::ERROR_COMMAND, &TLDLGameplay::OnError},
  };
  // "0f" (TL_FINISHED_CMD) carries nothing the table shows: the final hands
  // come with the deal or the last play.
  for (const Route& route : kRoutes)
    if (cmd == route.code) return (this->*route.handler)(cmd, payload);
}

void TLDLGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, cmd);
  if (!message) return;
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  // Positions index the table from 0 to kSeats - 1, so with four seats 3 is accepted and 4 is
  // dropped.
  if (!player || player->position < 0 || player->position >= kSeats) return Drop(cmd, "a seat outside the table");
  // A seat already held keeps its present player, which prevents a repeated enter message from
  // adding a second entry for the same seat. The view is still told to refresh.
  if (!SeatHeld(player->position)) ListPlayerInGame.push_back(player);
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameTLMN>());
}

void TLDLGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, cmd);
  if (!message) return;
  PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message);
  if (left) {
    // The leaving player is matched by seat, not by id or pointer, because the parsed record is a
    // different object from the one in the list.
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  }
  // Sent even when nobody was removed; the event carries no data, so listeners have to look at the
  // model for the present seats.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameTLMN>());
}

// All tests and all parsing come before the first assignment. Any early return therefore leaves
// turn, challenge and pending play as they were.
void TLDLGameplay::OnThrowCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_TLMN_ThrowCards>(payload, cmd);
  if (!message) return;
  if (!handInPlay_) return Drop(cmd, "a play while no hand is being played");
  if (!SeatHeld(message->throwposition())) return Drop(cmd, "a play from seat " + std::to_string(message->throwposition()) + ", which nobody holds");
  // The next seat is optional in a play. Only when one is given must it be held, and only then
  // does the turn move.
  const bool hasNext = !Orvane::Utils::Utility::isNullInteger(message->nextposition());
  if (hasNext && !SeatHeld(message->nextposition())) return Drop(cmd, "the turn goes to seat " + std::to_string(message->nextposition()) + ", which nobody holds");
  std::optional<CardList> cards = DecodeCards(message->throwcards(), cmd, "the played cards");
  if (!cards) return;
  if (cards->empty()) return Drop(cmd, "a play of no cards");
  // Three outcomes are kept apart: no finished hands gives an empty list, good ones give their
  // records, and a bad one gives an empty optional that drops the whole play.
  std::optional<PlayerList> out = message->finishedhands_size() > 0 ? TLDLHelper::v2ParseGameUserFinish(message->finishedhands()) : PlayerList{};
  if (!out) return;
  std::optional<PlayerList> finished = message->has_finish() ? TLDLHelper::v2ParseGameUserFinish(message->finish().hands()) : PlayerList{};
  if (!finished) return;

  SortTL(*cards);
  // The own play coming back from the server means it was accepted, so it no longer waits for an
  // answer. Were it kept, a later unrelated error would be reported as a refusal of these cards.
  if (PlayerPtr thrower = GetPlayerWithPosition(message->throwposition()); thrower && IsMainPlayer(thrower->id))
    pendingThrow_.reset();
  isNewRound = message->newround();
  // Copied, not moved, because the throw event below needs the same sorted cards.
  challenge = *cards;
  challengePosition = message->throwposition();
  // The count-down is queued ahead of the play, so listeners learn of the new turn first. Without
  // a next seat CurrentPlayer stays unchanged.
  if (hasNext) {
    CurrentPlayer = GetPlayerWithPosition(message->nextposition());
    DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameTLMN>(message->nextposition()));
  }
  // A finish closes the hand: later plays and passes are dropped until a deal or a room state
  // opens one again.
  if (message->has_finish()) handInPlay_ = false;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseThrowCardGameTLMN>(*cards, message->throwposition(),
                                                                             message->newround(), std::move(*out),
                                                                             std::move(*finished)));
}

void TLDLGameplay::OnGiveUp(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_TLMN_GiveUp>(payload, cmd);
  if (!message) return;
  if (!handInPlay_) return Drop(cmd, "a pass while no hand is being played");
  const std::int32_t seat = message->giveupposition();
  // A negative seat is let through unchecked and handed to the view as it is; from 0 upwards the
  // seat must be held.
  if (seat >= 0 && !SeatHeld(seat)) return Drop(cmd, "a pass from seat " + std::to_string(seat) + ", which nobody holds");
  const bool hasNext = !Orvane::Utils::Utility::isNullInteger(message->nextposition());
  if (hasNext && !SeatHeld(message->nextposition())) return Drop(cmd, "the turn goes to seat " + std::to_string(message->nextposition()) + ", which nobody holds");

  isNewRound = message->newround();
  // When the pass opens a new round there is nothing left to beat, so cards and thrower are
  // cleared together. Otherwise both stay, since the next player still faces the same cards.
  if (isNewRound) {
    challenge.clear();
    challengePosition = -1;
  }
  if (hasNext) {
    CurrentPlayer = GetPlayerWithPosition(message->nextposition());
    DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameTLMN>(message->nextposition()));
  }
  DispathToClient(cmd, std::make_shared<Datagram::ResponseGaveupGameTLMN>(seat, message->newround()));
}

void TLDLGameplay::OnDealCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_TLMN_DealCards>(payload, cmd);
  if (!message) return;
  // A second deal during a hand would replace cards already being played, so the hand must have
  // been closed first.
  if (handInPlay_) return Drop(cmd, "a deal while a hand is being played");
  std::optional<CardList> cards = DecodeCards(message->cards(), cmd, "the dealt cards");
  if (!cards) return;
  // Two sizes pass: 13 cards, or none at all. A deal of 12, for example, is dropped.
  if (!cards->empty() && cards->size() != static_cast<std::size_t>(kHandCards))
    return Drop(cmd, "a deal of " + std::to_string(cards->size()) + " cards");
  const bool hasNext = !Orvane::Utils::Utility::isNullInteger(message->nextposition());
  if (hasNext && !SeatHeld(message->nextposition())) return Drop(cmd, "the first turn goes to seat " + std::to_string(message->nextposition()) + ", which nobody holds");
  // The deal itself can bring final hands; they are parsed before the model changes so that a bad
  // one stops the deal.
  std::optional<PlayerList> finished = message->has_finish() ? TLDLHelper::v2ParseGameUserFinish(message->finish().hands()) : PlayerList{};
  if (!finished) return;

  SortTL(*cards);
  // A deal that already contains the finish leaves no hand open, so plays after it are refused.
  handInPlay_ = !message->has_finish();
  // Here the deal goes before the count-down, unlike in a play, so the view has the cards when the
  // first turn starts.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseDealCardGameTLMN>(*cards, std::move(*finished)));
  if (hasNext) {
    // The first player to act leads freely, so the round is new and there are no cards to beat.
    isNewRound = true;
    challenge.clear();
    CurrentPlayer = GetPlayerWithPosition(message->nextposition());
    DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameTLMN>(message->nextposition()));
  }
}

void TLDLGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, cmd);
  if (!message) return;
  // Parsed into a local list first and moved into the model below, replacing the former players
  // instead of merging with them.
  PlayerList players = Orvane::Utils::Helper::parseGameUser(message->positions());
  challenge.clear();
  challengePosition = -1;
  CurrentPlayer = nullptr;
  ListPlayerInGame = std::move(players);
  PendingPlayer.clear();
  isNewRound = true;
  handInPlay_ = false;
  // A play still unanswered at a restart belongs to the former hand; forgetting it keeps a later
  // error from being shown as its refusal.
  pendingThrow_.reset();
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameTLMN>());
}

void TLDLGameplay::OnError(const std::string& cmd, const Realtime::KvObject* payload) {
  // The error reply is the server's answer to a refused play; other errors
  // belong to the rest of the application.
  if (!pendingThrow_) return;
  // An unreadable error does not stop the handling: the play still counts as refused and the event
  // carries an empty text.
  auto error = Orvane::Utils::Utility::ProtobufToObject<::game::message::protobuf::zone::PB_Error>(payload, "m");
  CardList refused = std::move(*pendingThrow_);
  // Moving the cards out leaves the optional engaged, so it must be reset explicitly or the next
  // error would report an emptied play.
  pendingThrow_.reset();
  DispathToClient(cmd, std::make_shared<Datagram::ResponseThrowRefusedTLMN>(std::move(refused),
                                                                           error ? error->errormessage() : std::string()));
}

void TLDLGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_TLMN_RoomState>(payload, cmd);
  if (!message) return;
  // The stake is optional in the message; without room data the present amount stays.
  if (message->has_roomdata()) betAmount_ = message->roomdata().roomstakes();
  // The state sits in the low byte and higher bits are ignored: a value of 258 is read as 2.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  switch (static_cast<Utils::TLMNRoomState>(state)) {
    case Utils::TLMNRoomState::STARTING:
    case Utils::TLMNRoomState::WAITING:
    case Utils::TLMNRoomState::RESTARTING:
      // Between hands both lists are taken over whole from the message, so players who left in the
      // meantime disappear.
      ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(message->positions());
      PendingPlayer = Orvane::Utils::Helper::parseGameUser(message->pendingpositions());
      handInPlay_ = false;
      DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameTLMN>());
      return;
    // An ended table is rebuilt like a playing one, since its cards and hands are still to be
    // shown; they differ in handInPlay_.
    case Utils::TLMNRoomState::PLAYING:
    case Utils::TLMNRoomState::ENDED:
      return RebuildRoomState(cmd, *message);
  }
  Logger::LogWarning("Tien Len {0}: unknown table state {1}", {cmd, static_cast<std::int32_t>(state)});
}

// Works in three steps: check and collect into locals, take over players and turn, then derive who
// played the cards to beat. Drops are possible in the first step only.
void TLDLGameplay::RebuildRoomState(const std::string& cmd, const pb::PB_TLMN_RoomState& message) {
  // Everything is checked before the model changes.
  std::vector<Utils::TLMNHandInfo> hands;
  // Filled in step with hands, so an index names the same player in both; the later steps rely on
  // this pairing.
  google::protobuf::RepeatedPtrField<common::PBPlayerPosition> seats;
  for (const auto& player : message.players()) {
    const std::int32_t seat = player.position().position();
    if (seat < 0 || seat >= kSeats) return Drop(cmd, "a hand on seat " + std::to_string(seat));
    if (player.cardnum() < 0 || player.cardnum() > kHandCards)
      return Drop(cmd, "a hand of " + std::to_string(player.cardnum()) + " cards");
    // Seats are unique and lie in 0 to 3, so at most four hands can pass.
    for (const auto& other : hands)
      if (other.getPosition() == seat) return Drop(cmd, "two hands on seat " + std::to_string(seat));
    *seats.Add() = player.position();
    Utils::TLMNHandInfo hand(seat, player.position().username());
    hand.setOnHandCardsNum(player.cardnum());
    hand.setGiveup(player.giveup());
    hand.setRank(player.rank());
    hands.push_back(std::move(hand));
  }
  std::optional<CardList> own = DecodeCards(message.onhandcards(), cmd, "the own cards");
  if (!own) return;
  std::optional<CardList> lastThrown = DecodeCards(message.lastthrowncards(), cmd, "the cards to beat");
  if (!lastThrown) return;
  PlayerList players = Orvane::Utils::Helper::parseGameUser(seats);
  // The own cards are sent apart from the hand records, so the two counts are compared. An empty
  // own list is not compared.
  if (userInfo && !own->empty()) {
    for (std::size_t i = 0; i < players.size(); ++i)
      if (players[i]->id == userInfo->id && hands[i].getOnHandCardsNum() != static_cast<std::int32_t>(own->size()))
        return Drop(cmd, "the own hand holds " + std::to_string(own->size()) + " cards, its record says " +
                             std::to_string(hands[i].getOnHandCardsNum()));
  }
  if (message.has_countdown() && message.countdown().position() >= 0) {
    bool held = false;
    // Checked against the new players, not ListPlayerInGame, which still holds the former ones at
    // this point.
    for (const auto& p : players) held = held || p->position == message.countdown().position();
    if (!held) return Drop(cmd, "the turn runs on seat " + std::to_string(message.countdown().position()) + ", which nobody holds");
  }

  PendingPlayer = Orvane::Utils::Helper::parseGameUser(message.pendingpositions());
  ListPlayerInGame = std::move(players);
  SortTL(*own);
  std::optional<Core::Model::CountDownInfo> clock;
  if (message.has_countdown()) {
    Logger::Log("Đang là lượt của người chơi " + std::to_string(message.countdown().position()));
    clock = Core::Model::CountDownInfo(message.countdown().position(), message.countdown().seconds());
    // The lookup follows the replacement of ListPlayerInGame, so the turn is set against the new
    // players.
    CurrentPlayer = GetPlayerWithPosition(message.countdown().position());
  }

  // Stays -1 when the thrower cannot be worked out: no current player, one who is out of the
  // round, or one who is alone in it.
  std::int32_t thrower = -1;
  if (CurrentPlayer) {
    // The cards to beat were played by the last player still in the round
    // before the one to act.
    std::vector<std::size_t> order(ListPlayerInGame.size());
    // Sorting indices instead of players gives one permutation that can be applied to both lists,
    // which keeps each player beside the right hand.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return ListPlayerInGame[a]->position < ListPlayerInGame[b]->position;
    });
    PlayerList sortedPlayers;
    std::vector<Utils::TLMNHandInfo> sortedHands;
    for (std::size_t i : order) {
      sortedPlayers.push_back(ListPlayerInGame[i]);
      sortedHands.push_back(hands[i]);
    }
    ListPlayerInGame = std::move(sortedPlayers);
    hands = std::move(sortedHands);
    // Hands that gave up or have a rank of 1 or more are left out, which leaves those still
    // playing in seat order.
    PlayerList inRound;
    for (std::size_t i = 0; i < ListPlayerInGame.size(); ++i)
      if (!hands[i].getGiveup() && hands[i].getRank() < 1) inRound.push_back(ListPlayerInGame[i]);
    auto it = std::find_if(inRound.begin(), inRound.end(),
                           [&](const PlayerPtr& p) { return p->position == CurrentPlayer->position; });
    if (it != inRound.end()) {
      if (it != inRound.begin()) {
        // With seats 0, 1 and 3 in the round and the turn on 1, the cards came from 0.
        thrower = (*(it - 1))->position;
      } else if (inRound.back()->position != CurrentPlayer->position) {
        // The first seat wraps round to the last: with seats 0, 1 and 3 and the turn on 0, the
        // cards came from 3. A lone player would find itself here, hence the test.
        thrower = inRound.back()->position;
      }
    }
  }
  challengePosition = thrower;
  challenge = *lastThrown;
  handInPlay_ = static_cast<Utils::TLMNRoomState>(message.state() & 0xFF) == Utils::TLMNRoomState::PLAYING;
  // The hands are in seat order if there is a current player, otherwise in message order; either
  // way they match ListPlayerInGame by index.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRoomStateGameTLMN>(std::move(hands), *lastThrown, *own,
                                                                             thrower, clock));
}

// --- helper ----------------------------------------------------------------------------

std::optional<Datagram::PlayerList> TLDLHelper::v2ParseGameUserFinish(const Hands& hands) {
  // One bad hand discards the records gathered so far, so a caller gets the full list or none.
  Datagram::PlayerList out;
  for (const auto& hand : hands) {
    if (hand.position() < 0 || hand.position() >= TLDLGameplay::kSeats) {
      Logger::LogWarning("Tien Len final hand on seat {0}; message dropped", {hand.position()});
      return std::nullopt;
    }
    auto player = std::make_shared<Core::Model::DataPlayerController>();
    player->position = hand.position();
    player->rank = hand.rank();
    // Without a card text the record still counts, with seat and rank alone.
    if (hand.has_cards()) {
      std::optional<CardList> cards = DecodeCards(hand.cards(), "final hand", "a final hand");
      if (!cards) return std::nullopt;
      SortTL(*cards);
      player->cardsList = std::move(*cards);
    }
    out.push_back(std::move(player));
  }
  return out;
}

}  // namespace Orvane::TLDL
