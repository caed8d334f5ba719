#pragma once

// The referee of the Lieng tables: every player antes the stake and gets
// three cards from the round's seed; in seat order each raises, calls or
// folds until every player still in has matched the highest bet (or has
// nothing more to bet), then the best hand by our rules library takes the
// whole pot. A player whose time runs out folds; bots call or fold by the
// strength of their hand and raise with strong ones. The rules are in
// README.md beside it.
//
//   client -> server: "4a" {"b": gold} raise by gold over the highest bet;
//                     "4b" {} call; "4c" {} fold
//   server -> client: "4z" PBRestartGame, "4a" PB_Lieng_DealCards (to each
//   player), "4b" PB_Lieng_Raise, "4c" PB_Lieng_Call, "4d" PB_Lieng_Fold
//   (the last one of a hand carries the showdown), "40" PB_Lieng_RoomState,
//   each under "m".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "game/ingame/lieng.pb.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

class LiengReferee final : public ITableReferee {
 public:
  using CardList = Core::Model::CardList;
  static constexpr const char* kRaise = "4a";
  static constexpr const char* kCall = "4b";
  static constexpr const char* kFold = "4c";
  static constexpr int kHandCards = 3;
  // Raises a hand allows in all; bets stay bounded and hands end.
  static constexpr int kMaxRaises = 4;
  enum class Phase { None, Betting, Ended };
  enum Action : int { kActRaise = 1, kActCall = 2, kActCallAllIn = 3, kActFold = 4, kActNone = 5 };

  explicit LiengReferee(std::chrono::milliseconds turnLimit = std::chrono::seconds(12)) : turnLimit_(turnLimit) {}

  std::vector<std::string> MoveCommands() const override { return {kRaise, kCall, kFold}; }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable& table, int seat) override;
  void BotTurn(ITable& table, int seat) override;

  // --- state the client can see ---
  Phase CurrentPhase() const { return phase_; }
  const std::vector<int>& Seats() const { return seats_; }
  const CardList& Hand(int seat) const { return hands_.at(Index(seat)); }
  std::int64_t Bet(int seat) const { return bets_.at(Index(seat)); }
  bool Folded(int seat) const { return folded_.at(Index(seat)); }
  int LastAction(int seat) const { return actions_.at(Index(seat)); }
  std::int64_t HighestBet() const { return highest_; }
  std::int64_t Pot() const;
  std::optional<int> Turn() const { return phase_ == Phase::Betting ? std::optional<int>(turn_) : std::nullopt; }
  // Whether the seat to act may raise now.
  bool RaiseAllowed(int seat) const;
  // The winner of the last showdown; -1 before.
  int Winner() const { return winner_; }
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }

 private:
  int Index(int seat) const;
  std::size_t At(int seat) const { return static_cast<std::size_t>(Index(seat)); }
  // Still in and with gold left to bet.
  bool CanAct(std::size_t i) const;
  // What the seat does next: the next seat that still has to act, or none when the betting is over.
  std::optional<int> NextToAct(int seat) const;
  MoveVerdict Raise(ITable& table, int seat, std::int64_t gold);
  MoveVerdict Call(ITable& table, int seat);
  MoveVerdict Fold(ITable& table, int seat);
  // Sends the action (with the next turn or the showdown) and moves on.
  template <class Message>
  void Announce(ITable& table, int seat, const char* cmd);
  // Decides the pot, fills the shown hands and keeps the result.
  void Showdown(ITable& table, ::v2::game::message::protobuf::ingame::lieng::PB_Lieng_Finish* out);
  // A bot's choice by the strength of its hand.
  void ActForBot(ITable& table, int seat);

  std::chrono::milliseconds turnLimit_;
  std::vector<int> seats_;
  std::vector<RoundPlayer> players_;
  std::vector<CardList> hands_;
  std::vector<std::int64_t> bets_;
  std::vector<bool> folded_;
  std::vector<bool> acted_;
  std::vector<int> actions_;
  std::int64_t highest_ = 0;
  int raises_ = 0;
  int turn_ = -1;
  int winner_ = -1;
  int round_ = 0;
  Phase phase_ = Phase::None;
  std::optional<RoundResult> lastResult_;
};

}  // namespace Orvane::TestServer
