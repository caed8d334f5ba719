/*
 * Turns the server's Sam messages into the table's model and into records for the views.
 * ProcessEvents filters a message and routes it by command to one handler, which parses it, checks
 * it, changes the model and dispatches a record. The phase ties the handlers together: a deal
 * moves Idle to Announcing, an announcement or a named leader moves that to Playing, and a finish
 * or restart returns to Idle. Messages that do not fit the phase are mostly dropped, while a room
 * state rebuilds the model in whichever phase it arrives.
 */
#include "games/tienlen_sam/logic/SamGameplay.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/logging/Logger.h"
#include "foundation/util/Utility.h"
#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"
#include "games/tienlen_sam/logic/SamCommand.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "network/commands/Fields.h"
#include "platform/realtime/Events.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"

namespace Orvane::Sam {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::sam;
namespace common = ::v2::game::message::protobuf::ingame::common;
using Core::Model::CardList;
using Shedding::SheddingWire;
using Cmd = Utils::SamCommand::ServerToClient;
namespace S2C = Orvane::Fields::ServerToClient;

constexpr const char* kGame = "Sam";

std::optional<CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what) {
  return SheddingWire::DecodeCards(kGame, text, cmd, what, static_cast<std::size_t>(SamGameplay::kHandCards));
}
void Drop(const std::string& cmd, const std::string& why) { SheddingWire::Drop(kGame, cmd, why); }
template <class T>
std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) {
  return SheddingWire::Read<T>(kGame, payload, cmd);
}
// Seat 0 is a real seat, so a field that names nobody is recognised by a negative value.
bool Present(std::int32_t value) { return value >= 0; }

}  // namespace

// --- rules ------------------------------------------------------------------------

void SamGameplay::SetIsMainTurn(bool) { throw std::logic_error("SamGameplay::IsMainTurn cannot be set"); }

bool SamGameplay::IsUncategoryCards(const CardList& cards) { return !Utils::SamCardsOutSet::getSamCardsOut(cards); }

CardList SamGameplay::GetSuggestCard(const CardList& cards, const CardList& challengeCards, const CardList& picks) {
  return Utils::SamSuggestion::best(cards, challengeCards, picks);
}

// --- events ---------------------------------------------------------------------------

void SamGameplay::EnterGameplay() {
  // RebuildRoomState later compares the own hand with its record through this user's id, and skips
  // that comparison while the user is null.
  userInfo = Table::TableServices::Current().MainUser();
  ResetEventQueue();
}

void SamGameplay::ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  const Realtime::KvObject& params = response.Params();
  // A message without a command goes on with an empty text instead of stopping here.
  const std::string cmd = Orvane::Utils::Utility::CommandOf(params).value_or("");
  if (!SheddingWire::ForJoinedRoom(kGame, params, cmd)) return;
  const Realtime::KvObject* payload = Orvane::Utils::Utility::PayloadOf(params);

  using Handler = void (SamGameplay::*)(const std::string&, const Realtime::KvObject*);
  struct Route {
    std::string_view code;
    Handler handler;
  };
  static constexpr Route kRoutes[] = {
      {S2C::USER_ENTER_COMMAND, &SamGameplay::OnNewPlayer}, {S2C::USER_EXIT_COMMAND, &SamGameplay::OnPlayerExit},
      {Cmd::SAM_ROOM_STATE_CMD, &SamGameplay::OnRoomState}, {Cmd::SAM_DEAL_CARDS, &SamGameplay::OnDealCards},
      {Cmd::SAM_NEXT_CMD, &SamGameplay::OnFirstPlayer},      {Cmd::SAM_ANNOUNCE_CMD, &SamGameplay::OnAnnounce},
      {Cmd::SAM_CANCEL, &SamGameplay::OnCancel},             {Cmd::SAM_THROWCARD_CMD, &SamGameplay::OnThrowCards},
      {Cmd::SAM_GIVEUP_CMD, &SamGameplay::OnGiveUp},         {Cmd::SAM_FINISHED_CMD, &SamGameplay::OnFinish},
      {Cmd::SAM_RESTART, &SamGameplay::OnRestart},            {S2C::ERROR_COMMAND, &SamGameplay::OnError},
  };
  // The first matching code runs its handler and ends the search. A command that is not in the
  // table is ignored without a log line.
  for (const Route& route : kRoutes)
    if (cmd == route.code) return (this->*route.handler)(cmd, payload);
}

// Gives the turn to a seat only if a player holds it. On false the current player is unchanged,
// and the caller must return before it changes the phase.
bool SamGameplay::StartTurn(const std::string& cmd, std::int32_t seat) {
  PlayerPtr player = GetPlayerWithPosition(seat);
  if (!player) {
    Drop(cmd, "the turn goes to seat " + std::to_string(seat) + ", which nobody holds");
    return false;
  }
  CurrentPlayer = std::move(player);
  return true;
}

void SamGameplay::OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBNewPlayer>(payload, cmd);
  if (!message) return;
  PlayerPtr player = Orvane::Utils::Helper::parseGameUser(&*message);
  if (!player || player->position < 0 || player->position >= kSeats) return Drop(cmd, "a seat outside the table");
  // A seat that is already held keeps its player, so a repeated enter message adds no second
  // record. The views are told to rebuild in both cases.
  if (!SeatHeld(player->position)) ListPlayerInGame.push_back(player);
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameSam>());
}

void SamGameplay::OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBPlayerExit>(payload, cmd);
  if (!message) return;
  if (PlayerPtr left = Orvane::Utils::Helper::parseGameUserExit(&*message)) {
    // The leaving player is matched by seat, not by id. If nobody is listed there, the list stays
    // as it is and the views still rebuild.
    auto it = std::find_if(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                           [&](const PlayerPtr& p) { return p->position == left->position; });
    if (it != ListPlayerInGame.end()) ListPlayerInGame.erase(it);
  }
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameSam>());
}

void SamGameplay::OnDealCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_DealCards>(payload, cmd);
  if (!message) return;
  // A second deal that arrives during the announcement or the play is dropped, so it cannot
  // replace the hand already dealt.
  if (phase_ != Phase::Idle) return Drop(cmd, "a deal while a hand is being played");
  std::optional<CardList> cards = DecodeCards(message->cards(), cmd, "the dealt cards");
  if (!cards) return;
  // The own cards may be absent altogether, but a partial hand is refused.
  if (!cards->empty() && cards->size() != static_cast<std::size_t>(kHandCards))
    return Drop(cmd, "a deal of " + std::to_string(cards->size()) + " cards");
  // A deal without a finish yields an empty list, not an empty optional. An empty optional
  // therefore means that the final hands could not be read, and the deal is dropped while the
  // phase is still untouched.
  std::optional<PlayerList> finished =
      message->has_finish() ? SamHelper::v2ParseGameSamUserFinish(message->finish().hands()) : PlayerList{};
  if (!finished) return;
  SheddingWire::SortTL(*cards);
  // The deal names no first player: the lead is named when the announcement
  // phase ends.
  phase_ = message->has_finish() ? Phase::Idle : Phase::Announcing;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseDealCardGameSam>(*cards, std::move(*finished)));
}

void SamGameplay::OnFirstPlayer(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_FirstPlayer>(payload, cmd);
  if (!message) return;
  if (phase_ != Phase::Announcing) return Drop(cmd, "the end of an announcement phase that is not running");
  // A leader on an empty seat leaves the phase at Announcing, so a later message can still end it.
  if (!StartTurn(cmd, message->firstposition())) return;
  phase_ = Phase::Playing;
  // The views get the end of the announcement phase first and the leader's countdown second.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseSamNextAnnoumce>(message->firstposition()));
  DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameSam>(message->firstposition()));
}

void SamGameplay::OnAnnounce(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_Announce>(payload, cmd);
  if (!message) return;
  if (phase_ != Phase::Announcing) return Drop(cmd, "an announcement outside the announcement phase");
  // This also moves the turn, so the announcing seat is the current player before the views hear
  // of it.
  if (!StartTurn(cmd, message->announceposition())) return;
  // The announcing player leads at once: the phase is over.
  phase_ = Phase::Playing;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseSamAnnounceGame>(message->announceposition()));
  DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameSam>(message->announceposition()));
}

void SamGameplay::OnCancel(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_Cancel>(payload, cmd);
  if (!message) return;
  if (phase_ != Phase::Announcing) return Drop(cmd, "a cancel outside the announcement phase");
  if (!SeatHeld(message->cancelposition()))
    return Drop(cmd, "a cancel from seat " + std::to_string(message->cancelposition()) + ", which nobody holds");
  // A cancel changes nothing in the model. The phase stays Announcing, and other seats may still
  // announce or cancel until a leader is named.
  DispathToClient(cmd, std::make_shared<Datagram::ResponseSamCancelAnnounceGame>(message->cancelposition()));
}

// Checks the seats, the cards and the final hands first and changes the model afterwards, so a
// dropped play leaves the challenge, the turn and the phase as they were.
void SamGameplay::OnThrowCards(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_ThrowCards>(payload, cmd);
  if (!message) return;
  if (phase_ != Phase::Playing) return Drop(cmd, "a play while no hand is being played");
  // An unnamed seat is accepted here and handled below as a play without cards. A named seat must
  // be held by somebody.
  const bool named = Present(message->throwposition());
  if (named && !SeatHeld(message->throwposition()))
    return Drop(cmd, "a play from seat " + std::to_string(message->throwposition()) + ", which nobody holds");
  const bool hasNext = Present(message->nextposition());
  if (hasNext && !SeatHeld(message->nextposition()))
    return Drop(cmd, "the turn goes to seat " + std::to_string(message->nextposition()) + ", which nobody holds");
  std::optional<CardList> cards = DecodeCards(message->throwcards(), cmd, "the played cards");
  if (!cards) return;
  std::optional<PlayerList> finished =
      message->has_finish() ? SamHelper::v2ParseGameSamUserFinish(message->finish().hands()) : PlayerList{};
  if (!finished) return;

  // Both flags describe this message alone, so they are cleared even when it brings no cards.
  isNewRound = false;
  isBreak = false;
  if (named && !cards->empty()) {
    SheddingWire::SortTL(*cards);
    // The play breaks when at least one of its cards is also among the cards to beat, compared by
    // pointer. This must run before the challenge is overwritten below, or each play would match
    // itself.
    isBreak = std::any_of(cards->begin(), cards->end(), [&](const Core::Model::Card* card) {
      return std::find(challenge.begin(), challenge.end(), card) != challenge.end();
    });
    challenge = *cards;
    challengePosition = message->throwposition();
    // The own play has come back from the server, so the pending throw is settled and a later
    // error is not reported as its refusal. Plays from other seats leave it pending.
    if (PlayerPtr thrower = GetPlayerWithPosition(message->throwposition()); thrower && IsMainPlayer(thrower->id))
      pendingThrow_.reset();
  } else {
    // The cards to beat and their seat stay as they were, since nothing new was put on the table.
    cards->clear();
  }
  // The next turn is dispatched before the play itself. When no next seat is named, the current
  // player does not change and no countdown is sent.
  if (hasNext) {
    CurrentPlayer = GetPlayerWithPosition(message->nextposition());
    DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameSam>(message->nextposition()));
  }
  // The play can end the hand. Going back to Idle is what lets the next deal through.
  if (message->has_finish()) phase_ = Phase::Idle;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseThrowCardGameSam>(*cards, message->throwposition(),
                                                                           message->onecard(), std::move(*finished)));
}

// Follows the same order as a play: each check comes before the first change. The passing seat may
// be unnamed, and its value then goes to the views as it came.
void SamGameplay::OnGiveUp(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_GiveUp>(payload, cmd);
  if (!message) return;
  if (phase_ != Phase::Playing) return Drop(cmd, "a pass while no hand is being played");
  const std::int32_t seat = message->giveupposition();
  if (Present(seat) && !SeatHeld(seat)) return Drop(cmd, "a pass from seat " + std::to_string(seat) + ", which nobody holds");
  const bool hasNext = Present(message->nextposition());
  if (hasNext && !SeatHeld(message->nextposition()))
    return Drop(cmd, "the turn goes to seat " + std::to_string(message->nextposition()) + ", which nobody holds");
  std::optional<PlayerList> finished =
      message->has_finish() ? SamHelper::v2ParseGameSamUserFinish(message->finish().hands()) : PlayerList{};
  if (!finished) return;

  isNewRound = message->newround();
  // A new round leaves nothing to beat, so the challenge and its seat are cleared together.
  // Otherwise both stay, and the next player has to beat the same cards.
  if (isNewRound) {
    challenge.clear();
    challengePosition = -1;
  }
  if (hasNext) {
    CurrentPlayer = GetPlayerWithPosition(message->nextposition());
    DispathToClient(cmd, std::make_shared<Datagram::ResponseCountDownGameSam>(message->nextposition()));
  }
  if (message->has_finish()) phase_ = Phase::Idle;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseGaveupGameSam>(seat, message->newround(), std::move(*finished)));
}

// Ends the hand from whichever phase it is in, as there is no phase check here. Unreadable final
// hands drop the message and leave the phase alone.
void SamGameplay::OnFinish(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_Finish>(payload, cmd);
  if (!message) return;
  std::optional<PlayerList> finished = SamHelper::v2ParseGameSamUserFinish(message->hands());
  if (!finished) return;
  phase_ = Phase::Idle;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseFinishGameSam>(std::move(*finished)));
}

void SamGameplay::OnRestart(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<common::PBRestartGame>(payload, cmd);
  if (!message) return;
  isNewRound = true;
  challenge.clear();
  challengePosition = -1;
  // The player list is replaced next, so a kept current player would refer to a record from before
  // the restart.
  CurrentPlayer = nullptr;
  ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(message->positions());
  PendingPlayer.clear();
  phase_ = Phase::Idle;
  // A play from before the restart is no longer awaited, so an error that comes later is not shown
  // as its refusal.
  pendingThrow_.reset();
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameSam>());
}

void SamGameplay::OnError(const std::string& cmd, const Realtime::KvObject* payload) {
  // The error reply is the server's answer to a refused play; other errors
  // belong to the rest of the application.
  if (!pendingThrow_) return;
  auto error = Orvane::Utils::Utility::ProtobufToObject<::game::message::protobuf::zone::PB_Error>(payload, "m");
  // Moving the cards out leaves the optional engaged, so the reset below is needed to make a
  // second error find nothing pending. An error that cannot be parsed still reports the refusal,
  // with an empty message.
  CardList refused = std::move(*pendingThrow_);
  pendingThrow_.reset();
  DispathToClient(cmd, std::make_shared<Datagram::ResponseThrowRefusedSam>(std::move(refused),
                                                                          error ? error->errormessage() : std::string()));
}

void SamGameplay::OnRoomState(const std::string& cmd, const Realtime::KvObject* payload) {
  auto message = Read<pb::PB_Sam_RoomState>(payload, cmd);
  if (!message) return;
  // A message without room data keeps the stake known so far.
  if (message->has_roomdata()) betAmount_ = message->roomdata().roomstakes();
  // Only the low byte counts: 259 becomes 3 and reads as PLAYING.
  const auto state = static_cast<std::uint8_t>(message->state() & 0xFF);
  switch (static_cast<SamRoomState>(state)) {
    case SamRoomState::STARTING:
    case SamRoomState::WAITING:
    case SamRoomState::RESTARTING:
      // No hand is in play in these three states, so the message renews both player lists and sets
      // the phase to Idle.
      ListPlayerInGame = Orvane::Utils::Helper::parseGameUser(message->positions());
      PendingPlayer = Orvane::Utils::Helper::parseGameUser(message->pendingpositions());
      phase_ = Phase::Idle;
      DispathToClient(cmd, std::make_shared<Datagram::ResponseRestartGameSam>());
      return;
    case SamRoomState::PLAYING:
    case SamRoomState::ENDED:
      return RebuildRoomState(cmd, *message);
  }
  // Reached only by a value that matches no case, such as 2.
  Orvane::Logger::LogWarning("Sam {0}: unknown table state {1}", {cmd, static_cast<std::int32_t>(state)});
}

void SamGameplay::RebuildRoomState(const std::string& cmd, const pb::PB_Sam_RoomState& message) {
  // Everything is checked before the model changes.
  std::vector<SamHandInfo> hands;
  // Collects the seats in the same order as the hands. The code below pairs players[i] with
  // hands[i], which requires parseGameUser to return one player for each seat in that order.
  google::protobuf::RepeatedPtrField<common::PBPlayerPosition> seats;
  for (const auto& player : message.players()) {
    const std::int32_t seat = player.position().position();
    if (seat < 0 || seat >= kSeats) return Drop(cmd, "a hand on seat " + std::to_string(seat));
    if (player.cardnum() < 0 || player.cardnum() > kHandCards)
      return Drop(cmd, "a hand of " + std::to_string(player.cardnum()) + " cards");
    // Each seat is compared with those already read, so a duplicate is refused before it can enter
    // either list.
    for (const auto& other : hands)
      if (other.position == seat) return Drop(cmd, "two hands on seat " + std::to_string(seat));
    *seats.Add() = player.position();
    SamHandInfo hand;
    hand.position = seat;
    hand.onHandCardsNum = player.cardnum();
    hand.giveup = player.giveup();
    hand.rank = player.rank();
    hand.onecard = player.onecard();
    hands.push_back(std::move(hand));
  }
  std::optional<CardList> own = DecodeCards(message.onhandcards(), cmd, "the own cards");
  if (!own) return;
  std::optional<CardList> lastThrown = DecodeCards(message.lastthrowncards(), cmd, "the cards to beat");
  if (!lastThrown) return;
  PlayerList players = Orvane::Utils::Helper::parseGameUser(seats);
  // The own cards must match the count in the own record: 7 cards against a record of 8 drop the
  // message. An empty own list skips the comparison.
  if (userInfo && !own->empty()) {
    for (std::size_t i = 0; i < players.size(); ++i)
      if (players[i]->id == userInfo->id && hands[i].onHandCardsNum != static_cast<std::int32_t>(own->size()))
        return Drop(cmd, "the own hand holds " + std::to_string(own->size()) + " cards, its record says " +
                             std::to_string(hands[i].onHandCardsNum));
  }
  if (message.has_countdown() && Present(message.countdown().position())) {
    // The seat on the clock is looked up in the new list, because the model still holds the old
    // players here.
    const bool held = std::any_of(players.begin(), players.end(),
                                  [&](const PlayerPtr& p) { return p->position == message.countdown().position(); });
    if (!held) return Drop(cmd, "the turn runs on seat " + std::to_string(message.countdown().position()) + ", which nobody holds");
  }

  PendingPlayer = Orvane::Utils::Helper::parseGameUser(message.pendingpositions());
  // The new players go in before the current player is looked up below, so that the lookup is made
  // against this message's seats.
  ListPlayerInGame = std::move(players);
  SheddingWire::SortTL(*own);
  std::optional<Core::Model::CountDownInfo> clock;
  if (message.has_countdown()) {
    clock = Core::Model::CountDownInfo(message.countdown().position(), message.countdown().seconds());
    CurrentPlayer = GetPlayerWithPosition(message.countdown().position());
  }

  // The cards to beat were played by the player still in the round before
  // the one to act (the last of the round for the first of it, which is the
  // player himself when nobody else is left).
  std::int32_t thrower = -1;
  if (!lastThrown->empty() && CurrentPlayer) {
    // Sorting indexes lets one order be applied to both lists and keeps each hand with its player.
    // Seats 3, 0 and 1 give the order 1, 2, 0.
    std::vector<std::size_t> order(ListPlayerInGame.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return ListPlayerInGame[a]->position < ListPlayerInGame[b]->position;
    });
    PlayerList sortedPlayers;
    std::vector<SamHandInfo> sortedHands;
    for (std::size_t i : order) {
      sortedPlayers.push_back(ListPlayerInGame[i]);
      sortedHands.push_back(hands[i]);
    }
    ListPlayerInGame = std::move(sortedPlayers);
    hands = std::move(sortedHands);
    PlayerList inRound;
    for (std::size_t i = 0; i < ListPlayerInGame.size(); ++i)
      if (!hands[i].giveup) inRound.push_back(ListPlayerInGame[i]);
    auto it = std::find_if(inRound.begin(), inRound.end(),
                           [&](const PlayerPtr& p) { return p->position == CurrentPlayer->position; });
    // With seats 0, 1 and 3 of which 1 has passed, the round holds 0 and 3: a turn on 3 gives seat
    // 0, and a turn on 0 wraps round to seat 3. If the current player has passed himself, the
    // thrower stays -1.
    if (it != inRound.end()) thrower = it != inRound.begin() ? (*(it - 1))->position : inRound.back()->position;
  }
  // Each negative value becomes -1, so the views have a single value for nobody.
  const std::int32_t samUser = Present(message.samuser()) ? message.samuser() : -1;
  challengePosition = thrower;
  challenge = *lastThrown;
  // An ended hand goes to Idle whatever the seconds say, which lets the next deal through.
  // Otherwise 5 seconds left mean Announcing and 0 mean Playing.
  if (static_cast<SamRoomState>(message.state() & 0xFF) == SamRoomState::ENDED)
    phase_ = Phase::Idle;
  else
    phase_ = message.announcesamcountdownseconds() > 0 ? Phase::Announcing : Phase::Playing;
  DispathToClient(cmd, std::make_shared<Datagram::ResponseRoomStateGameSam>(*own, std::move(hands), clock, samUser,
                                                                           message.announcesamcountdownseconds()));
}

// --- helper ----------------------------------------------------------------------------

std::optional<Datagram::PlayerList> SamHelper::v2ParseGameSamUserFinish(const Hands& hands) {
  // Either the whole list is read or none of it: one bad seat or one unreadable hand gives an
  // empty optional, and the handlers then drop their message. The records carry only seat, rank
  // and cards, so a player must be matched by position.
  Datagram::PlayerList out;
  for (const auto& hand : hands) {
    if (hand.position() < 0 || hand.position() >= SamGameplay::kSeats) {
      Orvane::Logger::LogWarning("Sam final hand on seat {0}; message dropped", {hand.position()});
      return std::nullopt;
    }
    auto player = std::make_shared<Core::Model::DataPlayerController>();
    player->position = hand.position();
    player->rank = hand.rank();
    // A hand without the cards field is still listed with its seat and rank, and its card list is
    // left as constructed.
    if (hand.has_cards()) {
      std::optional<CardList> cards = DecodeCards(hand.cards(), "final hand", "a final hand");
      if (!cards) return std::nullopt;
      SheddingWire::SortTL(*cards);
      player->cardsList = std::move(*cards);
    }
    out.push_back(std::move(player));
  }
  return out;
}

}  // namespace Orvane::Sam
