#pragma once

// The referee of the Ba Cay tables: the banker contest, the betting phase
// (stakes, side bets between two players who are not the banker, the
// chicken pot), the deal of three cards from the round's seed, the reveals,
// and the finish with the settlement. It acts for bots, and for players who
// let a phase run out (the stake stays at one table stake; cards left face
// down are shown at the finish). The rules are in README.md beside it.
//
//   client -> server: "3b" {"$": stake}; "3k" {"i": seat, "$": amount} a side-bet
//     offer; "3l" {"i": offering seat, "a": accepted}; "3m" {} the pot;
//     "3c" {"c": card} reveal one; "3a" {} reveal all
//   server -> client: "3i" PBRestartGame, "3f" PB_Bacay_SelectChuong, "3d"
//     PB_Bacay_NewChuong, "3b" {"": seconds}, "3c" PB_Bacay_Bet, "3k"/"3l"
//     PB_Bacay_BienGioi, "3p" {"": seat}, "3e" PB_Bacay_DealCards (to each
//     player), "3j"/"3g" PB_Bacay_Reveal, "3h" PB_Bacay_Finish, "30"
//     PB_Bacay_RoomState (to a player who sits down or comes back)

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

class BaCayReferee final : public ITableReferee {
 public:
  using CardList = Core::Model::CardList;
  using Card = Core::Model::Card;

  static constexpr const char* kBet = "3b";
  static constexpr const char* kInvite = "3k";
  static constexpr const char* kReply = "3l";
  static constexpr const char* kChicken = "3m";
  static constexpr const char* kRevealOne = "3c";
  static constexpr const char* kRevealAll = "3a";
  static constexpr int kHandCards = 3;
  // A stake goes from one to kMaxBetStakes table stakes.
  static constexpr int kMaxBetStakes = 10;
  // What joining the chicken pot costs, in table stakes.
  static constexpr int kChickenStakes = 5;

  enum class Phase { None, Contest, Betting, Dealt, Ended };

  struct Timing {
    std::chrono::milliseconds contest{std::chrono::seconds(3)};
    std::chrono::milliseconds betting{std::chrono::seconds(10)};
    std::chrono::milliseconds dealToFinish{std::chrono::seconds(10)};
  };

  // One side bet between two players of the round.
  struct SideBet {
    int inviter = -1;
    int invitee = -1;
    std::int64_t amount = 0;
    bool accepted = false;
  };

  BaCayReferee() : BaCayReferee(Timing{}) {}
  explicit BaCayReferee(Timing timing) : timing_(timing) {}

  std::vector<std::string> MoveCommands() const override {
    return {kBet, kInvite, kReply, kChicken, kRevealOne, kRevealAll};
  }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable&, int) override {}
  void BotTurn(ITable&, int) override {}

  // --- the rules ---
  // Ace 1, two to nine at face value, ten and faces 0; the sum modulo 10, 0
  // counting as 10.
  static int Points(const CardList& hand);
  // Positive when a beats b: more points, else the higher best card (suit
  // first, diamonds, hearts, spades, clubs; then rank, ace high).
  static int Compare(const CardList& a, const CardList& b);
  // The order of single cards the tie-break and the contest use.
  static int CardStrength(const Card* card);

  // --- state the client can see ---
  Phase CurrentPhase() const { return phase_; }
  int Banker() const { return banker_; }
  const std::vector<int>& Seats() const { return seats_; }
  const CardList& Hand(int seat) const { return hands_.at(Index(seat)); }
  const CardList& Shown(int seat) const { return shown_.at(Index(seat)); }
  std::int64_t Bet(int seat) const { return bets_.at(Index(seat)); }
  bool InChicken(int seat) const { return chicken_.at(Index(seat)); }
  const std::vector<SideBet>& SideBets() const { return sideBets_; }
  const CardList& ContestCards() const { return contest_; }
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }

 private:
  int Index(int seat) const;
  bool IsPlayer(int seat) const { return Index(seat) >= 0; }
  // What a player has committed (stake, side bets standing or offered, pot).
  std::int64_t Exposure(int seat) const;
  std::int64_t Free(int seat) const;
  const SideBet* BetBetween(int a, int b) const;

  void StartContest(ITable& table);
  void StartBetting(ITable& table);
  void BotsBet(ITable& table, int round);
  void Deal(ITable& table);
  void Finish(ITable& table);
  RoundResult Settle(ITable& table) const;

  MoveVerdict PlaceBet(ITable& table, int seat, std::int64_t amount);
  MoveVerdict Offer(ITable& table, int inviter, int invitee, std::int64_t amount);
  MoveVerdict Answer(ITable& table, int invitee, int inviter, bool accepted);
  MoveVerdict JoinChicken(ITable& table, int seat);
  MoveVerdict Reveal(ITable& table, int seat, const CardList& cards, bool all);
  void SendSideBet(ITable& table, const char* cmd, const SideBet& bet);

  Timing timing_;
  std::vector<RoundPlayer> players_;
  std::vector<int> seats_;
  std::vector<CardList> hands_;
  std::vector<CardList> shown_;
  std::vector<std::int64_t> bets_;
  std::vector<bool> betPlaced_;
  std::vector<bool> chicken_;
  std::vector<SideBet> sideBets_;
  CardList contest_;  // by index, the contest's draws
  std::int64_t stake_ = 0;
  int banker_ = -1;
  // The seat that takes the bank next round (beat the banker with 10 points).
  int nextBanker_ = -1;
  int round_ = 0;
  Phase phase_ = Phase::None;
  std::optional<RoundResult> lastResult_;
};

}  // namespace Orvane::TestServer
