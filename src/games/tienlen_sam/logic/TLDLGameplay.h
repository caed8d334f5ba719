#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/SheddingSeats.h"
#include "games/tienlen_sam/logic/TLDLDatagram.h"
#include "network/model/UserInfo.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::TLDL {

// The model of one visit to a Tien Len table (TLMN and TLDL alike): the
// players of the hand and those waiting, whose turn it is, the cards to beat
// and who played them, the stake. Every server event of the table becomes
// the view events of Datagram, queued through the game-logic base.
//
// Server payloads are checked before anything changes: an unknown card
// character, a seat nobody holds, a card count that cannot be, a message of
// another room, or a play or pass while no hand is being played is logged
// and dropped whole, so the model never holds half a message.
class TLDLGameplay final : public Core::Model::AbstractGameplay<Models::TLDLPlayerController>,
                           public Shedding::SheddingSeats {
 public:
  using DataPlayerController = Core::Model::DataPlayerController;
  using PlayerPtr = std::shared_ptr<DataPlayerController>;
  using PlayerList = Datagram::PlayerList;
  using CardList = Core::Model::CardList;
  using PB_TLMN_Hand = ::v2::game::message::protobuf::ingame::tlmn::PB_TLMN_Hand;

  static constexpr int kSeats = 4;
  static constexpr int kHandCards = 13;

  // --- model (the seats and the turn are in SheddingSeats) ---------------------------
  bool isNewRound = true;
  std::int32_t challengePosition = -1;
  CardList challenge;

  // --- queries --------------------------------------------------------------------
  const CardList& Challenge() const { return challenge; }
  std::int32_t ChallengePosition() const { return challengePosition; }
  // Whether a hand is being played (between its deal and its end).
  bool HandInPlay() const { return handInPlay_; }
  // The own play just sent, until the server plays it or refuses it.
  void NoteThrowSent(const CardList& cards) { pendingThrow_ = cards; }
  const std::optional<CardList>& PendingThrow() const { return pendingThrow_; }

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  bool IsUncategoryCards(const CardList& cards) override;
  bool IsMainTurn() const override { return MainHasTurn(); }
  // Not supported: the turn comes from the server only.
  void SetIsMainTurn(bool value) override;
  CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) override;
  bool IsMainPlayerInGame() const override { return MainSeated(); }
  void SetIsMainPlayerInGame(bool) override {}

 private:
  void OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload);
  void OnThrowCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnGiveUp(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDealCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void OnError(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void RebuildRoomState(const std::string& cmd, const ::v2::game::message::protobuf::ingame::tlmn::PB_TLMN_RoomState& state);

  std::int32_t betAmount_ = 0;
  bool handInPlay_ = false;
  std::optional<CardList> pendingThrow_;
};

// The finished-hand parser.
class TLDLHelper {
 public:
  using Hands = google::protobuf::RepeatedPtrField<TLDLGameplay::PB_TLMN_Hand>;
  // One record per hand, in order: seat, rank and, when the hand's text is
  // present, its cards sorted in Tien Len order. None (logged) when a hand
  // holds an unknown card character, more than 13 cards, or a seat outside
  // the table.
  static std::optional<Datagram::PlayerList> v2ParseGameUserFinish(const Hands& hands);
  TLDLHelper() = delete;
};

}  // namespace Orvane::TLDL
