#pragma once

// The server side of Tai Xiu: rounds run one after the other for as long as
// the hall lives, joined or not. Each round has a betting phase and a result
// phase; three seeded dice decide it (Tai above 10). Dice bots bet during
// every betting phase. README.md beside this file has the rules.
//
//   requests (payloads under ""):  "j" join, "l" leave, "t"/"x" bet (one
//   64-bit value: round << 32 | amount), "o" own history, "s" trend.
//   events to joined sessions: "j" full state, "b" own bet accepted, "u"
//   running state, "f" dice and own settlement, "n" new round; "o" and "s"
//   to the asker.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ingame/taixiu.pb.h"
#include "testserver/Referee.h"
#include "testserver/ZoneGame.h"

namespace Orvane::TestServer {

struct TaiXiuSettings {
  Realtime::Milliseconds betting{30000};
  Realtime::Milliseconds result{15000};
  std::int32_t bots = 4;
  std::int64_t botGold = 10'000'000;
  // Of each winner's matched stake.
  std::int32_t feePercent = 2;
  std::int32_t firstRound = 1;
  // Round moments in the history: this origin plus the hall clock.
  std::int64_t epochMillis = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
};

class TaiXiuHouse final : public IZoneGame {
 public:
  static constexpr std::int64_t kMinBet = 20;
  static constexpr const char* kBettingClosed = "Đã hết thời gian đặt cược!";
  static constexpr const char* kTooSmall = "Tiền cược tối thiểu là 20 vàng!";
  static constexpr const char* kTooMuch = "Số tiền cược lớn hơn số tiền hiện có của bạn!";
  static constexpr std::size_t kTrendLength = 100;
  static constexpr std::size_t kLogLength = 30;

  enum class Phase { Betting, Result };
  enum class Side { Tai, Xiu };

  // One bettor's stakes in the round.
  struct Stakes {
    std::int64_t tai = 0, xiu = 0;
  };
  // One round's settlement of one bettor.
  struct Settlement {
    std::int64_t winTai = -1, winXiu = -1, returnTai = -1, returnXiu = -1;
    std::int64_t credited = 0;  // gold handed back and won
  };
  struct RoundRecord {
    std::int32_t id = 0;
    std::array<int, 3> dice{};
    std::int64_t totalTai = 0, totalXiu = 0, fee = 0;
  };

  explicit TaiXiuHouse(TaiXiuSettings settings = {}) : settings_(settings) {}

  std::string Name() const override { return "taixiu"; }
  std::vector<std::string> Commands() const override { return {"j", "l", "t", "x", "o", "s"}; }
  void Start(IZoneEnv& env) override;
  void OnRequest(SessionId session, const std::string& cmd, const KvObject& params) override;
  void SessionEnded(SessionId session) override { joined_.erase(session); }
  std::int64_t GoldHeld() const override;

  // --- inspection (under the hall's lock) ------------------------------------
  std::int32_t RoundId() const { return round_; }
  Phase CurrentPhase() const { return phase_; }
  std::int64_t TotalTai() const { return totalTai_; }
  std::int64_t TotalXiu() const { return totalXiu_; }
  Stakes StakesOf(const std::string& userName) const;
  // Finished rounds, oldest first.
  const std::vector<RoundRecord>& Rounds() const { return rounds_; }
  bool Joined(SessionId session) const { return joined_.count(session) > 0; }
  const std::deque<std::int32_t>& Trend() const { return trend_; }

  // The settlement of stakes on a round whose totals are these: the larger
  // side is matched down to the smaller one, each of its bettors in
  // proportion (the rounding remainder to the first in `order`); winners get
  // their whole stake back and the matched part less the fee; losers get the
  // unmatched part back. Pure; the referee test checks it directly.
  static std::map<std::string, Settlement> Settle(const std::map<std::string, Stakes>& stakes,
                                                 const std::vector<std::string>& order, Side winner,
                                                 std::int32_t feePercent, std::int64_t* fee);

 private:
  void NewRound();
  void EndBetting();
  void Bet(SessionId session, Side side, const KvObject& params);
  // Debits and records; false when the bettor cannot pay.
  bool Place(const std::string& userName, Side side, std::int64_t amount);
  void BotBet(std::size_t bot);
  ::v2::game::message::protobuf::ingame::taixiu::PB_TX_State State(const std::string& userName, bool full) const;
  void SendState(SessionId session, const std::string& cmd, bool full);
  void SendToJoined(const std::string& cmd, bool full, std::optional<SessionId> except = std::nullopt);
  std::int32_t RemainSeconds() const;
  std::int32_t UserCount(Side side) const;
  std::string UserOf(SessionId session);
  std::int64_t* GoldOf(const std::string& userName);

  TaiXiuSettings settings_;
  IZoneEnv* env_ = nullptr;
  std::optional<SeededRandom> random_;
  Phase phase_ = Phase::Betting;
  std::int32_t round_ = 0;
  Realtime::Milliseconds phaseEnd_{0};
  std::int64_t totalTai_ = 0, totalXiu_ = 0;
  std::map<std::string, Stakes> stakes_;
  std::vector<std::string> order_;  // bettors in order of their first bet
  std::array<int, 3> dice_{1, 1, 1};
  std::map<SessionId, std::string> joined_;
  std::vector<std::string> botNames_;
  std::map<std::string, std::int64_t> botGold_;
  std::deque<std::int32_t> trend_;   // sums, oldest first
  std::deque<bool> outcomes_;        // the last 18, oldest first; true Xiu
  std::map<std::string, std::deque<::v2::game::message::protobuf::ingame::taixiu::PB_TX_Log>> logs_;
  std::vector<RoundRecord> rounds_;
  std::int32_t balanceSequence_ = 0;
  Realtime::TimerHandle phaseTimer_;
  std::vector<Realtime::TimerHandle> botTimers_;
};

}  // namespace Orvane::TestServer
