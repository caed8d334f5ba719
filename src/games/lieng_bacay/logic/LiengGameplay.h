#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/GameModules.h"
#include "game/ingame/lieng.pb.h"
#include "games/lieng_bacay/logic/LiengDatagram.h"
#include "games/lieng_bacay/rules/LiengCards.h"
#include "network/model/DataGameConfig.h"
#include "table/logic/AbstractGameplay.h"
#include "table/logic/SeatedPlayers.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Lieng {

// The model of one visit to a Lieng table: the seated players, whose turn it
// is, the stake and the Lieng timings. Every server event of the table
// becomes the view events of Datagram, queued through the game-logic base.
//
// Payloads are checked before anything changes: a missing or unreadable
// message, an unknown card character or a card named twice, a hand that is
// not three cards, a seat outside the table or that nobody holds, or a
// message of another room is logged and dropped whole.
class LiengGameplay final : public Core::Model::AbstractGameplay<Models::LiengPlayerController>,
                            public Table::SeatedPlayers {
 public:
  using CardList = Core::Model::CardList;
  using RoomState = ::v2::game::message::protobuf::ingame::lieng::PB_Lieng_RoomState;

  static constexpr int kSeats = 5;
  static constexpr int kHandCards = 3;

  std::shared_ptr<const Core::Model::LiengConfig> gameConfig;

  // A watcher's record of the own user (seat -1).
  std::shared_ptr<Core::Model::DataPlayerController> MainPlayerWatch() const;
  std::shared_ptr<Core::Model::UserInfo> mUserInfo() const { return userInfo; }
  // The kind of a shown hand; none unless it is three distinct cards.
  static std::optional<Utils::LiengCards> CardsResolver(const CardList& cards);
  // The full turn length, 0 before the pushed timings arrived.
  float TurnSeconds() const;

  // --- IGameplay ------------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  // Lieng has no card plays to check or suggest.
  bool IsUncategoryCards(const CardList&) override { return false; }
  CardList GetSuggestCard(const CardList&, const CardList&, const CardList&) override { return {}; }
  bool IsMainTurn() const override { return MainHasTurn(); }
  // The turn comes from the server only: setting it does nothing.
  void SetIsMainTurn(bool) override {}
  bool IsMainPlayerInGame() const override { return MainSeated(); }
  void SetIsMainPlayerInGame(bool) override {}

 private:
  void OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDealCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRaise(const std::string& cmd, const Realtime::KvObject* payload);
  void OnCall(const std::string& cmd, const Realtime::KvObject* payload);
  void OnFold(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void RebuildRoomState(const std::string& cmd, const RoomState& message);
  // The three action messages share their fields.
  template <class T>
  void OnAction(const std::string& cmd, const Realtime::KvObject* payload, Utils::LiengAction action);
  bool SeatOnTable(std::int32_t seat) const { return seat >= 0 && seat < kSeats; }

  std::int32_t betAmount_ = 0;
};

// The entry of the Lieng module: a fresh one at each join of a Lieng room;
// entering the table scene makes the game logic, kept in `game`.
class LiengMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;
  // The Lieng module started last; null when the current module is none or another game's.
  static std::shared_ptr<LiengMain> Current();
};

}  // namespace Orvane::Lieng
