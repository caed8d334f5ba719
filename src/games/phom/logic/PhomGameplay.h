#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/ingame/phom.pb.h"
#include "games/phom/logic/PhomDatagram.h"
#include "network/model/DataGameConfig.h"
#include "network/model/UserInfo.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Phom {

// The model of one visit to a Phom table: the players of the running game
// and those waiting, whose turn it is and what kind of turn, the last discard
// and who made it, the stake, the turn timings. Every server event of the
// table becomes the view events of Datagram, queued through the game-logic
// base; the turn events name the seat, the kind of turn and its length.
//
// Server payloads are checked before anything changes: a missing message, an
// unknown card character or a card named twice, a seat outside the table or
// nobody holds, a card count that cannot be, a message of another room, or a
// play while no game runs or from a seat whose turn it is not is logged and
// dropped whole, so the model never holds half a message.
class PhomGameplay final : public Core::Model::AbstractGameplay<Models::PhomPlayerController> {
 public:
  using DataPlayerController = Core::Model::DataPlayerController;
  using PlayerPtr = std::shared_ptr<DataPlayerController>;
  using PlayerList = std::vector<PlayerPtr>;
  using CardList = Core::Model::CardList;
  using PhomTurnType = Models::PhomTurnType;

  static constexpr int kSeats = 4;
  // The most cards one hand can hold (the first player's ten plus a take).
  static constexpr int kHandCards = 11;

  // --- model --------------------------------------------------------------------
  std::shared_ptr<Core::Model::UserInfo> userInfo;
  PlayerPtr CurrentPlayer;
  std::int32_t challengePosition = -1;
  // The last discard; none before the first discard and after a restart.
  std::optional<CardList> challenge;
  PlayerList ListPlayerInGame;
  PlayerList PendingPlayer;
  std::shared_ptr<const Core::Model::PhomConfig> gameConfig;
  // 0 until a turn is known.
  PhomTurnType turnType = static_cast<PhomTurnType>(0);

  // --- queries --------------------------------------------------------------------
  PlayerPtr MainPlayer() const;
  PlayerPtr GetPlayer(std::int32_t id) const;
  PlayerPtr GetPlayerWithPosition(std::int32_t position) const;
  // Sorts ListPlayerInGame by seat (stable) and returns it.
  const PlayerList& listPlayerInGame();
  int GetIndexMainPlayer();
  PlayerList GetPlayerNotMain() const;
  bool IsMainPlayer(std::int32_t id) const;
  bool IsPlayerInGame(std::int32_t id) const;
  bool IsPlayerInPending(std::int32_t id) const;
  bool IsMainPlayerInPending() const;
  // The last discard, empty when there is none.
  const CardList& Challenge() const;
  std::int32_t ChallengePositon() const { return challengePosition; }
  // Whether a game is being played (between its deal and its end).
  bool GameInPlay() const { return gameInPlay_; }

  // The arrangement operations of the rules library; they use no state.
  static int GetMark(std::span<const Core::Model::Card* const> cards);
  static std::vector<CardList> OrderCards(const CardList& cards);
  static std::vector<CardList> TakenCards(const CardList& cards, const CardList& takens);
  // Whether the own hand may take the last discard: the hand melds with the
  // cards taken so far plus the discard. False without a discard.
  bool CanTakeCard(const CardList& hand, const CardList& takens) const;

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  bool IsUncategoryCards(const CardList&) override { return false; }
  bool IsMainTurn() const override;
  // The turn comes from the server only: setting it does nothing.
  void SetIsMainTurn(bool) override {}
  // Phom suggests no play: always empty.
  CardList GetSuggestCard(const CardList&, const CardList&, const CardList&) override { return {}; }
  bool IsMainPlayerInGame() const override;
  void SetIsMainPlayerInGame(bool) override {}

 private:
  using Handler = void (PhomGameplay::*)(const std::string&, const Realtime::KvObject*);
  void OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDealCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPickCard(const std::string& cmd, const Realtime::KvObject* payload);
  void OnThrowCard(const std::string& cmd, const Realtime::KvObject* payload);
  void OnTakeCard(const std::string& cmd, const Realtime::KvObject* payload);
  void OnReveal(const std::string& cmd, const Realtime::KvObject* payload);
  void OnSendCard(const std::string& cmd, const Realtime::KvObject* payload);
  void OnFinish(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void RebuildRoomState(const std::string& cmd, const ::v2::game::message::protobuf::ingame::phom::PB_Phom_RoomState& m);

  // Sets CurrentPlayer and the kind of turn and queues the turn event.
  void DispathToClient_CountDown(const std::string& cmd, std::int32_t position, std::int32_t seconds,
                                 PhomTurnType type);
  // The final hands of a play message (empty without one); none when invalid.
  std::optional<Datagram::FinishList> FinishOf(const std::string& cmd, bool has,
                                               const ::v2::game::message::protobuf::ingame::phom::PB_Phom_Finish& f);
  // A play may come only during a game, from a held seat whose turn it is.
  bool PlayAllowed(const std::string& cmd, std::int32_t seat) const;
  // A seat that is absent (below 0) or held; a held seat must be on the table.
  bool NextSeatValid(const std::string& cmd, std::int32_t seat, const char* what) const;
  bool SeatHeld(std::int32_t position) const { return GetPlayerWithPosition(position) != nullptr; }
  void SendFinish(const std::string& cmd, Datagram::FinishList finished);

  std::int32_t betAmount_ = 0;
  bool gameInPlay_ = false;
};

// The final-hand parser.
class PhomHelper {
 public:
  using Hands = google::protobuf::RepeatedPtrField<::v2::game::message::protobuf::ingame::phom::PB_Phom_FinishHand>;
  // One record per hand, in message order: seat, rank, the cards left in hand
  // (Phom rank order) and the melds in the server's order. None (logged) when
  // a hand holds an unknown card, more than a hand can, or a seat outside
  // the table.
  static std::optional<Datagram::FinishList> v2ParseGamePhomUserFinish(const Hands& hands);
  PhomHelper() = delete;
};

}  // namespace Orvane::Phom
