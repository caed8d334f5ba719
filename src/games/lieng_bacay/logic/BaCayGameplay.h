#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ingame/bacay.pb.h"
#include "games/lieng_bacay/logic/BaCayDatagram.h"
#include "table/logic/AbstractGameplay.h"
#include "table/logic/SeatedPlayers.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::BaCay {

// The model of one visit to a Ba Cay table: who sits where, which seat is
// the banker, the stake. It keeps no phase: each server event is decoded as
// it arrives into the view events of Datagram, queued through the
// game-logic base; the views tell the phase from the events.
//
// Payloads are checked before anything changes: a missing or unreadable
// message, an unknown card character, a card count no hand can hold, a seat
// outside the table (0 to 6) or a message for another room is logged and
// dropped whole.
class BaCayGameplay final : public Core::Model::AbstractGameplay<Models::BaCayPlayerController>,
                            public Table::SeatedPlayers {
 public:
  using CardList = Core::Model::CardList;
  using PB_Bacay_RoomState = ::v2::game::message::protobuf::ingame::bacay::PB_Bacay_RoomState;

  static constexpr int kSeats = 7;
  static constexpr std::size_t kHandCards = 3;

  // --- model (the seats are in SeatedPlayers; Ba Cay has no turns, so
  // CurrentPlayer stays null) ------------------------------------------------
  // The banker's seat; -1 until a room state or a banker command names one.
  std::int32_t posChuong = -1;

  // --- queries (the seat queries are SeatedPlayers') --------------------------------
  // The own user as a watcher: position -1.
  PlayerPtr MainPlayerWatch() const;
  bool isChuongMain() const;
  std::shared_ptr<Core::Model::UserInfo> mUserInfo() const { return userInfo; }
  // The seats the own user may offer side bets to: neither the own nor the banker's.
  PlayerList GetPlayerNotMainAndNotChuong() const;
  static int BaCayMark(const CardList& cards);

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  // Not supported: Ba Cay plays no card combinations.
  bool IsUncategoryCards(const CardList& cards) override;
  bool IsMainTurn() const override { return false; }
  void SetIsMainTurn(bool) override {}
  // Not supported: Ba Cay plays no card combinations.
  CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) override;
  bool IsMainPlayerInGame() const override { return MainSeated(); }
  void SetIsMainPlayerInGame(bool) override {}

 private:
  using Payload = const Realtime::KvObject*;
  void OnNewPlayer(const std::string& cmd, Payload payload);
  void OnPlayerExit(const std::string& cmd, Payload payload);
  void OnRoomState(const std::string& cmd, Payload payload);
  void OnStartBet(const std::string& cmd, Payload payload);
  void OnUserBet(const std::string& cmd, Payload payload);
  void OnSelectMater(const std::string& cmd, Payload payload);
  void OnNewMater(const std::string& cmd, Payload payload);
  void OnDealCard(const std::string& cmd, Payload payload);
  void OnReveal(const std::string& cmd, Payload payload);
  void OnFinish(const std::string& cmd, Payload payload);
  void OnRestart(const std::string& cmd, Payload payload);
  void OnInviteBoder(const std::string& cmd, Payload payload);
  void OnReplyBoder(const std::string& cmd, Payload payload);
  void OnChicken(const std::string& cmd, Payload payload);
  void RebuildRoomState(const std::string& cmd, const PB_Bacay_RoomState& state);

  std::int32_t betAmount_ = 0;
};

}  // namespace Orvane::BaCay
