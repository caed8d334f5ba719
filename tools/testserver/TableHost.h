#pragma once

// One room's table: seats, ready flags, chat, bots, the start countdown and
// the rounds of its referee. The hall owns one per room and calls it under
// its lock; the host calls back through TableEnv.
//
// Wire (all under "m" unless said):
//   to the joiner: "1" PBNewPlayer for each seated player (or the referee's
//   own table state); to the others "1" for the newcomer; "pe" PBPlayerExit
//   when a seat empties; "ry"/"uy" PBUserReady/PBUserUnReady with every
//   ready seat; "pm" PBPublicMessage (emoticons are chat texts too).
//   With a referee and two players or more: "3n" (the countdown begins),
//   "3m" (it is cancelled: too few players), "3a" (the round starts), the
//   referee's own commands, then "$" PBReceiptList with each change.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testserver/HallTypes.h"
#include "testserver/Referee.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::TestServer {

class TableEnv {
 public:
  virtual ~TableEnv() = default;
  virtual void Send(SessionId session, const std::string& cmd, const KvObject& params,
                    std::optional<std::int32_t> roomId) = 0;
  virtual HallAccount* Account(const std::string& userName) = 0;
  // fn runs under the hall's lock, after delay on the hall's clock.
  virtual Realtime::TimerHandle After(Realtime::Milliseconds delay, std::function<void()> fn) = 0;
  // A room of that game changed: every lobby of it gets a fresh list.
  virtual void RoomChanged(std::int32_t game) = 0;
  // The player has left the table: back to the lobby ("lj", "rs").
  virtual void LeftTable(SessionId session) = 0;
  virtual void FeeCollected(std::int64_t fee) = 0;
  // Takes up to amount from the hall's jackpot; what it gave.
  virtual std::int64_t TakeFromJar(std::int64_t amount) = 0;
  virtual std::int64_t Jar() const = 0;
  virtual void Log(const std::string& line) = 0;
  virtual const HallSettings& Settings() const = 0;
  virtual std::int32_t NextBotId() = 0;
  virtual std::uint64_t Seed() const = 0;
};

class TableHost final : private ITable {
 public:
  enum class Phase { Waiting, Countdown, Playing };
  enum class LeaveAnswer { Left, Registered, Cancelled, NotSeated };

  struct Seat {
    int position = 0;
    SessionId session = 0;  // 0: a bot, or a player whose session ended
    std::string userName;
    std::int32_t userId = 0;
    std::string fullName;
    std::int64_t botGold = 0;
    bool bot = false;
    bool resident = false;  // a bot of the scenario: stays without players
    bool ready = false;
    bool leaving = false;  // goes at the round's end
    bool gone = false;     // its session ended
  };

  TableHost(TableEnv& env, RoomSetup setup, std::unique_ptr<ITableReferee> referee);
  ~TableHost() override;
  TableHost(const TableHost&) = delete;
  TableHost& operator=(const TableHost&) = delete;

  const RoomSetup& Setup() const { return setup_; }
  const std::vector<Seat>& Seats() const { return seats_; }
  Phase CurrentPhase() const { return phase_; }
  bool ShownPlaying() const { return phase_ == Phase::Playing || setup_.playing; }
  int Rounds() const { return rounds_; }
  bool Full() const { return static_cast<int>(seats_.size()) >= setup_.size; }
  bool HasPlayers() const;
  bool Seated(SessionId session) const { return Find(session) != nullptr; }
  std::int64_t GoldOf(const Seat& seat) const;

  // Seats the player (the hall has checked room, password and gold, and sent
  // "rj"); the seat number.
  int Sit(SessionId session, const HallAccount& account);
  LeaveAnswer RequestLeave(SessionId session);
  // The session ended: the seat empties now, or at the round's end.
  void SessionEnded(SessionId session);
  void Ready(SessionId session, bool ready);
  void Chat(SessionId session, const std::string& text);
  bool HandlesMove(const std::string& cmd) const;
  void Move(SessionId session, const std::string& cmd, const KvObject& params);
  // Settings changed (bot delay): bots may come now.
  void Poke() { ScheduleBot(); }

 private:
  // ITable
  std::int32_t RoomId() const override { return setup_.roomId; }
  std::int32_t Stake() const override { return setup_.stakes; }
  std::int32_t FeePercent() const override;
  std::uint64_t Seed() const override;
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override;
  void SendToAll(const std::string& cmd, const KvObject& params) override;
  void StartTurn(int seat, std::chrono::milliseconds limit) override;
  std::optional<int> TurnSeat() const override { return turnSeat_; }
  std::vector<RoundPlayer> Seated() const override;
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override;
  std::chrono::milliseconds BotThink() const override;
  void EndRound(const RoundResult& result) override;
  std::int64_t BurstJar(int seat, std::int64_t amount) override;

  Seat* Find(SessionId session);
  const Seat* Find(SessionId session) const;
  Seat* AtPosition(int position);
  bool InRound(int position) const;
  int FreePosition() const;
  int TakeSeat(TableHost::Seat seat);
  void Remove(int position);
  void RemoveBotsIfAlone();
  void SendAllBut(int position, const std::string& cmd, const KvObject& params);
  void SendSeatsTo(const Seat& seat);
  void MaybeStartCountdown();
  void MaybeCancelCountdown();
  void StartRoundNow();
  void ScheduleBot();
  void BotArrives();
  Realtime::Milliseconds CountdownLength() const;
  // A timer whose callback runs only while this table lives and the
  // slot's generation is unchanged.
  Realtime::TimerHandle Arm(Realtime::Milliseconds delay, std::uint64_t& generation, std::function<void()> fn);

  TableEnv& env_;
  RoomSetup setup_;
  std::unique_ptr<ITableReferee> referee_;
  std::vector<std::string> moveCommands_;
  std::vector<TableHost::Seat> seats_;
  Phase phase_ = Phase::Waiting;
  int rounds_ = 0;
  std::vector<RoundPlayer> players_;
  std::optional<int> turnSeat_;
  int botsSeated_ = 0;

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::uint64_t countdownGen_ = 0, botGen_ = 0, turnGen_ = 0, roundGen_ = 0;
  Realtime::TimerHandle countdownTimer_, botTimer_, turnTimer_, botTurnTimer_;
  std::vector<Realtime::TimerHandle> refereeTimers_;  // this round's Schedule calls
};

}  // namespace Orvane::TestServer
