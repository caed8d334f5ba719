#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "games/dice/logic/XocDiaDatagram.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Xocdia {

// The model of one visit to a Xoc Dia table: the seated players, the table
// stake and the banker's seat. The server runs the round; every push
// becomes one view event of Datagram, queued through the game-logic base.
//
// Payloads are checked before anything changes: a push without its payload,
// a message of another room, or a player on a seat beyond the table's nine
// is logged and dropped whole. Bet types and results outside their
// enumerations pass through as numbers (the views skip what they cannot
// show).
class XocDiaGameplay final : public Core::Model::AbstractGameplay<Core::Model::DataPlayerController> {
 public:
  using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;
  using PlayerList = std::vector<PlayerPtr>;
  using CardList = Core::Model::CardList;

  static constexpr int kSeats = 9;

  std::shared_ptr<Core::Model::UserInfo> userInfo;
  // Never set at this table: nobody has a turn.
  PlayerPtr CurrentPlayer;
  PlayerList ListPlayerInGame;

  // --- queries ------------------------------------------------------------------
  PlayerPtr MainPlayer() const;
  PlayerPtr GetPlayer(std::int32_t id) const;
  // The first player on that seat, or null.
  PlayerPtr GetPlayerWithPosition(std::int32_t position) const;
  PlayerList GetPlayerNotMain() const;
  bool IsPlayerInGame(std::int32_t id) const;
  bool IsMainPlayer(std::int32_t id) const;
  std::shared_ptr<Core::Model::UserInfo> mUserInfo() const { return userInfo; }
  // Sorts ListPlayerInGame by seat (stable), keeps and returns it.
  const PlayerList& listPlayerInGame();
  // The own index in the sorted list; -1 when the own user holds no seat.
  int GetIndexMainPlayer();
  // The own player's gold; 0 when the own user holds no seat.
  std::int64_t GoldMainPlayer() const;
  // The banker's seat; -1 when the table has none.
  std::int32_t TheBankPosition() const { return thebankPos_; }

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  bool IsMainTurn() const override;
  // Not supported: nobody has a turn at this table.
  void SetIsMainTurn(bool value) override;
  bool IsMainPlayerInGame() const override { return userInfo && IsPlayerInGame(userInfo->id); }
  void SetIsMainPlayerInGame(bool) override {}
  bool IsUncategoryCards(const CardList&) override { return true; }
  CardList GetSuggestCard(const CardList&, const CardList&, const CardList&) override { return {}; }

 private:
  using Handler = void (XocDiaGameplay::*)(const std::string&, const Realtime::KvObject*);

  void OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void OnSitDown(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void OnBet(const std::string& cmd, const Realtime::KvObject* payload);
  void OnUpdate(const std::string& cmd, const Realtime::KvObject* payload);
  void OnBalance(const std::string& cmd, const Realtime::KvObject* payload);
  void OnResult(const std::string& cmd, const Realtime::KvObject* payload);
  void OnNoBanker(const std::string& cmd, const Realtime::KvObject* payload);
  void OnNewBanker(const std::string& cmd, const Realtime::KvObject* payload);
  void OnError(const std::string& cmd, const Realtime::KvObject* payload);
  // A player who sits down: appended unless the seat is held already.
  void Seat(const std::string& cmd, PlayerPtr player);
  template <class Event>
  void Plain(const std::string& cmd, const Realtime::KvObject*) {
    DispathToClient(cmd, std::make_shared<Event>());
  }
  void SellOdd(const std::string& cmd, const Realtime::KvObject*);
  void SellEven(const std::string& cmd, const Realtime::KvObject*);

  std::int32_t betAmount_ = 0;
  // No banker until a room state or "5q" names one.
  std::int32_t thebankPos_ = -1;
};

}  // namespace Orvane::Xocdia
