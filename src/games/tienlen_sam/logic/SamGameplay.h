#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/logic/SamDatagram.h"
#include "games/tienlen_sam/logic/SheddingSeats.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Sam {

// The model of one visit to a Sam table: the seats (SheddingSeats), the
// cards to beat and who played them, the stake, and the phase of the hand
// (announcing, playing). Every server event becomes the view events of
// Datagram, queued through the game-logic base.
//
// Payloads are checked before anything changes: an unknown card character, a
// seat nobody holds, a card count that cannot be, a message of another room,
// or an event out of the hand's order (a play during the announcement phase,
// an announcement after it) is logged and dropped whole.
class SamGameplay final : public Core::Model::AbstractGameplay<Models::SamPlayerController>,
                          public Shedding::SheddingSeats {
 public:
  using CardList = Core::Model::CardList;
  using PlayerPtr = Shedding::PlayerPtr;
  using PlayerList = Datagram::PlayerList;
  using PB_Sam_Hand = ::v2::game::message::protobuf::ingame::sam::PB_Sam_Hand;

  static constexpr int kSeats = 4;
  static constexpr int kHandCards = 10;

  // The phase of the hand, as the messages so far tell it.
  enum class Phase : std::uint8_t { Idle, Announcing, Playing };

  // --- model (the seats and the turn are in SheddingSeats) ---------------------------
  bool isNewRound = true;
  std::int32_t challengePosition = -1;
  CardList challenge;
  // The last play shared a card with the cards it beat: the table skips its
  // sound and animation.
  bool isBreak = false;

  // --- queries --------------------------------------------------------------------
  std::shared_ptr<Core::Model::UserInfo> mUserInfo() const { return userInfo; }
  const CardList& Challenge() const { return challenge; }
  std::int32_t ChallengePosition() const { return challengePosition; }
  Phase HandPhase() const { return phase_; }
  // The own play sent and not yet answered: the error reply refuses it.
  void NoteThrowSent(const CardList& cards) { pendingThrow_ = cards; }
  const std::optional<CardList>& PendingThrow() const { return pendingThrow_; }

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  // The cards form no Sam combination.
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
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDealCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnFirstPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnAnnounce(const std::string& cmd, const Realtime::KvObject* payload);
  void OnCancel(const std::string& cmd, const Realtime::KvObject* payload);
  void OnThrowCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnGiveUp(const std::string& cmd, const Realtime::KvObject* payload);
  void OnFinish(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void OnError(const std::string& cmd, const Realtime::KvObject* payload);
  void RebuildRoomState(const std::string& cmd, const ::v2::game::message::protobuf::ingame::sam::PB_Sam_RoomState& state);
  // The seat starts its (announcement) turn: logged and false when nobody holds it.
  bool StartTurn(const std::string& cmd, std::int32_t seat);

  std::int32_t betAmount_ = 0;
  Phase phase_ = Phase::Idle;
  std::optional<CardList> pendingThrow_;
};

// The final-hands parser.
class SamHelper {
 public:
  using Hands = google::protobuf::RepeatedPtrField<SamGameplay::PB_Sam_Hand>;
  // One record per hand, in order: seat, rank and, when the hand's text is
  // present, its cards sorted in Tien Len order. None (logged) when a hand
  // holds an unknown card character, more cards than a Sam hand, or a seat
  // outside the table.
  static std::optional<Datagram::PlayerList> v2ParseGameSamUserFinish(const Hands& hands);
  SamHelper() = delete;
};

}  // namespace Orvane::Sam
