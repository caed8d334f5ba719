#pragma once

// The referee of the Mau Binh tables: deals thirteen cards a player from the
// round's seed, lets everyone arrange at once, takes each finished ("6a")
// and reopened ("6b") arrangement, arranges for bots and submits for players
// whose time runs out the way the client's clock does, scores the rows,
// instant wins and fouled hands with our rules library, and ends the round
// once the client's result show has had its time. The rules it follows are
// in README.md beside it.
//
//   client -> server: "6a" {"": thirteen cards, back row first} done;
//                     "6b" {} reopened
//   server -> client: "6f" PBRestartGame under "m" (the round's seats),
//   "6a" {"": own cards} the deal, "6c" / "6b" {"": seat byte} a seat done /
//   reopened, "6d" {"": PB_MauBinh_Result}, "6e" {} the end,
//   "60" {"": PB_MauBinh_RoomState} to a player who (re)joins mid-round.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "game/ingame/maubinh.pb.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

// What one seat's hand scores: the chi it wins (positive) or loses.
struct MauBinhScore {
  ::v2::game::message::protobuf::ingame::maubinh::PB_MauBinh_Result message;
  // Net chi by the index of the hands scored; sums to zero.
  std::vector<std::int64_t> chi;
};

class MauBinhReferee final : public ITableReferee {
 public:
  using CardList = Core::Model::CardList;
  using PB_MauBinh_Result = ::v2::game::message::protobuf::ingame::maubinh::PB_MauBinh_Result;
  using PB_MauBinh_RoomState = ::v2::game::message::protobuf::ingame::maubinh::PB_MauBinh_RoomState;
  static constexpr const char* kDone = "6a";
  static constexpr const char* kUndone = "6b";
  static constexpr int kHandCards = 13;
  // Chi a fouled hand pays each unfouled one; the extra chi of winning all
  // three rows against one seat.
  static constexpr int kFouledChi = 6;
  static constexpr int kSweepChi = 3;
  // Seconds of the client's result show: its first wait, then 4 s for every
  // phase with something to show.
  static constexpr int kShowFirstWait = 1;
  static constexpr int kShowPhase = 4;
  enum class Phase { None, Arranging, Showing };

  // `playLimit` is the arranging time the clients are configured with; the
  // referee waits `grace` more so the clients' own clocks submit first.
  explicit MauBinhReferee(std::chrono::milliseconds playLimit = std::chrono::seconds(60),
                          std::chrono::milliseconds grace = std::chrono::seconds(2))
      : playLimit_(playLimit), grace_(grace) {}

  std::vector<std::string> MoveCommands() const override { return {kDone, kUndone}; }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  // Nobody has a turn in Mau Binh: the arranging time is a phase timer.
  void TurnTimedOut(ITable&, int) override {}
  void BotTurn(ITable&, int) override {}

  // --- scoring (pure) ---
  // Instant-win chi by type; 0 for none.
  static int InstantChi(int toiTrangType);
  // Scores hands in data order (back, middle, front row), seat by seat.
  static MauBinhScore Score(const std::vector<int>& seats, const std::vector<CardList>& hands);
  // The bots' arrangement: the strongest back row of the hand, the
  // strongest middle row of the rest, the front row last (never fouled).
  static CardList BotArrangement(const CardList& hand);
  // Seconds the client's show of this settlement takes.
  static int ShowSeconds(const PB_MauBinh_Result& result);

  // --- test hooks and state the client can see ---
  // The deck (card indices) of the next deal instead of the seeded one.
  std::optional<std::vector<int>> nextDeck;
  Phase CurrentPhase() const { return phase_; }
  const std::vector<int>& Seats() const { return seats_; }
  const CardList& Dealt(int seat) const { return dealt_.at(Index(seat)); }
  // The arrangement the seat submitted last; empty when none.
  const CardList& Arrangement(int seat) const { return arranged_.at(Index(seat)); }
  bool Done(int seat) const { return done_.at(Index(seat)); }
  // Which seats the time ran out for in the last round.
  const std::vector<int>& TimedOut() const { return timedOut_; }
  const std::optional<MauBinhScore>& LastScore() const { return score_; }
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }
  int Rounds() const { return round_; }
  // The state of a round being arranged or shown, as the seat gets it on
  // (re)joining.
  PB_MauBinh_RoomState TableState(std::int32_t stake, int seat) const;

 private:
  std::size_t Index(int seat) const;
  bool Playing(int seat) const;
  void MarkDone(ITable& table, std::size_t index);
  void TimeOut(ITable& table);
  void BotsArrange(ITable& table);
  void Settle(ITable& table);
  void Finish(ITable& table);
  void Tick(ITable& table, int round);

  std::chrono::milliseconds playLimit_;
  std::chrono::milliseconds grace_;
  std::vector<RoundPlayer> players_;
  std::vector<int> seats_;
  std::vector<CardList> dealt_;
  std::vector<CardList> arranged_;
  std::vector<bool> done_;
  std::vector<int> timedOut_;
  std::optional<MauBinhScore> score_;
  std::optional<RoundResult> lastResult_;
  int secondsLeft_ = 0;
  int round_ = 0;  // bumps at each deal, so a stale phase timer does nothing
  Phase phase_ = Phase::None;
};

}  // namespace Orvane::TestServer
