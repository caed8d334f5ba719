#pragma once

// The referee of the Xoc Dia tables: shakes four two-coloured coins from the
// round's seed, opens and closes the betting, takes the bets (checked
// against the gold each player holds), runs the banker's request, sale of a
// side or gathering of all, hands back what cannot be covered, reveals the
// coins and settles every bet. Bots bet a few chips, ask for the bank and
// decide as banker. The rules are in README.md beside it.
//
//   client -> server (value under ""): "5a" bet byte; "5b" reset; "5e", "5f",
//   "5g" the banker sells odd, sells even, gathers all; "5h" asks for the
//   bank; "5n" gives it up.
//   server -> client: "5k" PBRestartGame under "m"; "5a" shake; "5b" bets
//   open; "5c" [own bet byte] to the bettor, "5u" [action records] to the
//   others; "5e" own reset; "5g" bets closed; "5h"/"5i" a side sold; "5v"
//   all gathered; "5x" [seat blocks] handed back; "5j" result byte; "5l"
//   game end; "5q" new banker seat byte, "5t" no banker, "5r" request
//   registered, "5s" bank given up; "50" PB_OE_RoomState under "" to a
//   newcomer.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/dice/rules/XocDiaTypes.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

class XocDiaReferee final : public ITableReferee {
 public:
  using BetType = Xocdia::Utils::BetType;
  using ResultType = Xocdia::Utils::ResultType;
  using Ms = std::chrono::milliseconds;

  static constexpr const char* kBet = "5a";
  static constexpr const char* kReset = "5b";
  static constexpr const char* kSellOdd = "5e";
  static constexpr const char* kSellEven = "5f";
  static constexpr const char* kGatherAll = "5g";
  static constexpr const char* kRequestBank = "5h";
  static constexpr const char* kCancelBank = "5n";
  // A banker holds at least this many table stakes.
  static constexpr std::int64_t kBankerStakes = 500;
  static constexpr std::size_t kHistory = 20;
  static constexpr int kAreas = 6;

  // The phases as the room state numbers them.
  enum class Phase : int { None = 1, Shaking = 3, Betting = 4, BankerDeciding = 5, Result = 6, Ended = 7 };

  struct Timings {
    Ms shake{3000};
    Ms bet{10000};
    Ms master{5000};
    // From the bets' close (or the banker's choice) to the coins.
    Ms reveal{1000};
    // From the coins to the settlement.
    Ms result{3000};
  };

  // One chip bet, in the order bets arrived.
  struct Bet {
    int seat = 0;
    BetType type{};
    std::int32_t times = 0;
  };

  XocDiaReferee() = default;
  explicit XocDiaReferee(Timings timings) : timings_(timings) {}

  std::vector<std::string> MoveCommands() const override {
    return {kBet, kReset, kSellOdd, kSellEven, kGatherAll, kRequestBank, kCancelBank};
  }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  // Nobody has a turn at this table.
  void TurnTimedOut(ITable&, int) override {}
  void BotTurn(ITable&, int) override {}

  // Stakes a winning bet is paid per stake bet: odd and even 1, three of a
  // colour 3, four of a colour 12.
  static std::int64_t Payout(BetType type);
  // Whether a bet on the area wins with that many white coins.
  static bool Wins(BetType type, int whites);
  static ResultType ResultOf(int whites);

  // --- state the client can see ---
  Phase CurrentPhase() const { return phase_; }
  int Banker() const { return banker_; }
  int PendingBanker() const { return pending_; }
  // Gold on an area now (refunds taken off).
  std::int64_t AreaTotal(BetType type) const;
  // A seat's stakes per area, in the order the areas were first bet on.
  std::vector<std::pair<BetType, std::int32_t>> SeatBets(int seat) const;
  const std::vector<Bet>& Bets() const { return bets_; }
  const std::vector<ResultType>& History() const { return history_; }
  std::optional<ResultType> LastResult() const { return lastResult_; }
  const std::optional<RoundResult>& LastRound() const { return lastRound_; }
  // Sides the banker sold this round; sales over the whole run.
  int SalesSoFar() const { return sales_; }
  int Rounds() const { return rounds_; }
  // The stake and gold held at the start of the round by seat (round players).
  std::int64_t FreeGold(int seat) const;

 private:
  const RoundPlayer* Player(int seat) const;
  bool IsBot(int seat) const;
  void OpenBetting(ITable& table);
  void StopBetting(ITable& table);
  MoveVerdict PlaceBet(ITable& table, int seat, std::uint8_t value);
  void ResetBets(ITable& table, int seat);
  void Sell(ITable& table, bool odd);
  void GatherAll(ITable& table);
  // The house's balance without a banker; the banker's cover with one. Both
  // hand back what cannot be played and tell everyone ("5x").
  void Balance(ITable& table);
  void Cover(ITable& table);
  void Reveal(ITable& table);
  void Settle(ITable& table);
  void BotBets(ITable& table, int seat, int count, int round);
  void BotDecides(ITable& table);
  // Hands back `times` stakes of the latest bets of a seat or area matching
  // `pick`, recording them per seat for the "5x" push.
  template <class Pick>
  std::int64_t HandBack(std::int64_t stakes, Pick pick, std::vector<Bet>& returned);
  void SendBalance(ITable& table, const std::vector<Bet>& returned);
  // The banker's net gold for a number of white coins, with the bets as they stand.
  std::int64_t BankerNet(int whites, std::int32_t stake) const;
  std::int64_t PackedHistory() const;

  Timings timings_;
  Phase phase_ = Phase::None;
  std::vector<RoundPlayer> players_;
  std::vector<Bet> bets_;
  std::vector<ResultType> history_;
  std::optional<ResultType> lastResult_;
  std::optional<RoundResult> lastRound_;
  int banker_ = -1;
  int pending_ = -1;
  bool bankerLeaves_ = false;
  // The banker chose (a sale or gathering all) in this round.
  bool decided_ = false;
  SeededRandom random_{0};
  int sales_ = 0;
  int rounds_ = 0;
  std::uint64_t seed_ = 0;
  std::int32_t stake_ = 0;
};

}  // namespace Orvane::TestServer
