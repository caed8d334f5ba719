#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ingame/maubinh.pb.h"
#include "games/maubinh/logic/MBDatagram.h"
#include "network/model/UserInfo.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::MB {

// The model of one visit to a Mau Binh table: the seated players and the
// stake. Every server event becomes a view event of Datagram, queued
// through the game-logic base. The server runs and scores the game; nothing
// here decides an outcome.
//
// Payloads are checked before anything changes: a message of another room,
// an unreadable or missing payload, a seat outside the table, an unknown
// card character or a dealt hand that is not thirteen cards is logged and
// dropped whole. A revealed hand that is not thirteen distinct cards is left
// out of its settlement (logged); the rest of the settlement stands.
class MBGameplay final : public Core::Model::AbstractGameplay<Models::MBPlayerController> {
 public:
  using DataPlayerController = Core::Model::DataPlayerController;
  using PlayerPtr = std::shared_ptr<DataPlayerController>;
  using PlayerList = std::vector<PlayerPtr>;
  using CardList = Core::Model::CardList;
  using PB_MauBinh_Result = ::v2::game::message::protobuf::ingame::maubinh::PB_MauBinh_Result;

  static constexpr int kSeats = 4;
  static constexpr int kHandCards = 13;

  std::shared_ptr<Core::Model::UserInfo> userInfo;
  // Kept for the turn query; Mau Binh never sets it (everyone arranges at once).
  PlayerPtr CurrentPlayer;
  PlayerList ListPlayerInGame;

  // --- seat queries -----------------------------------------------------------------
  PlayerPtr MainPlayer() const { return userInfo ? GetPlayer(userInfo->id) : nullptr; }
  // The own user as an unseated watcher (seat -1).
  PlayerPtr MainPlayerWatch() const;
  PlayerPtr GetPlayer(std::int32_t id) const;
  PlayerPtr GetPlayerWithPosition(std::int32_t position) const;
  PlayerList GetPlayerNotMain() const;
  bool IsMainPlayer(std::int32_t id) const { return userInfo && userInfo->id == id; }
  bool IsPlayerInGame(std::int32_t id) const { return GetPlayer(id) != nullptr; }
  // Sorts ListPlayerInGame by seat (stable) and returns it.
  const PlayerList& listPlayerInGame();
  // The same sort, then the own index in it, or -1.
  int GetIndexMainPlayer();
  std::shared_ptr<Core::Model::UserInfo> mUserInfo() const { return userInfo; }
  // From a deal (or the room state of a game being played) to the end or
  // the next restart: the seats may change meanwhile, the game on the table
  // does not.
  bool GameInPlay() const { return gameInPlay_; }

  // The settlement of a message; revealed hands that are not thirteen
  // distinct cards, or whose seat is outside the table, are left out (logged).
  static Models::MBResult ConvertResult(const PB_MauBinh_Result& message, const std::string& cmd);

  // --- IGameplay --------------------------------------------------------------------
  void EnterGameplay() override;
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;
  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  bool IsMainTurn() const override;
  // Not supported: nobody has a turn in Mau Binh.
  void SetIsMainTurn(bool value) override;
  bool IsMainPlayerInGame() const override { return userInfo && IsPlayerInGame(userInfo->id); }
  void SetIsMainPlayerInGame(bool) override {}
  // Not supported in Mau Binh.
  bool IsUncategoryCards(const CardList& cards) override;
  CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) override;

 private:
  void OnNewPlayer(const std::string& cmd, const Realtime::KvObject* payload);
  void OnPlayerExit(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRoomState(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDealCards(const std::string& cmd, const Realtime::KvObject* payload);
  void OnUndone(const std::string& cmd, const Realtime::KvObject* payload);
  void OnDone(const std::string& cmd, const Realtime::KvObject* payload);
  void OnResult(const std::string& cmd, const Realtime::KvObject* payload);
  void OnEnd(const std::string& cmd, const Realtime::KvObject* payload);
  void OnRestart(const std::string& cmd, const Realtime::KvObject* payload);
  void OnSort(const std::string& cmd, const Realtime::KvObject* payload, bool isDone);
  // Every seat on the table and none twice; logged otherwise.
  bool SeatsValid(const PlayerList& players, const std::string& cmd) const;

  std::int32_t betAmount_ = 0;
  bool gameInPlay_ = false;
};

}  // namespace Orvane::MB
