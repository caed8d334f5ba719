#pragma once

// The referee of the Sam tables: deals ten cards a player from the round's
// seed, runs the announcement phase, then the turns, accepting or refusing
// each play and pass by the rules of our rules library, acts for bots and
// for players whose time runs out, and ends the round with the results and
// the gold. The rules it follows are in README.md beside it.
//
//   client -> server: "2b" {"c": cards} a play; "2a" {} a pass;
//                     "2c" {} announce Sam; "2d" {} decline
//   server -> client: "2h" PBRestartGame, "2a" PB_Sam_DealCards (to each
//   player), "2b" PB_Sam_Announce, "2i" PB_Sam_Cancel, "2c" PB_Sam_FirstPlayer,
//   "2f" PB_Sam_ThrowCards, "2e" PB_Sam_GiveUp, "20" PB_Sam_RoomState, each
//   under "m".

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "game/ingame/sam.pb.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

class SamReferee final : public ITableReferee {
 public:
  using CardList = Core::Model::CardList;
  static constexpr const char* kPass = "2a";
  static constexpr const char* kPlay = "2b";
  static constexpr const char* kAnnounce = "2c";
  static constexpr const char* kDecline = "2d";
  static constexpr int kHandCards = 10;
  // Stakes a Sam moves per opponent, either way.
  static constexpr int kSamStakes = 20;
  // The jackpot: at tables of kJackpotTableStakes or more, a won Sam takes
  // kJackpotStakes stakes from the hall's jar (what it holds, when less).
  static constexpr int kJackpotTableStakes = 1000;
  static constexpr int kJackpotStakes = 50;
  // Result ranks the client shows: winner, loser; Sam won, lost to Sam;
  // Sam failed, stopped a Sam.
  enum Rank : int { kWin = 12, kLose = 20, kSamWon = 10, kLostToSam = 21, kSamFailed = 22, kStoppedSam = 11 };
  enum class Phase { None, Announcing, Playing, Ended };

  explicit SamReferee(std::chrono::milliseconds turnLimit = std::chrono::seconds(20),
                      std::chrono::milliseconds announceLimit = std::chrono::seconds(10))
      : turnLimit_(turnLimit), announceLimit_(announceLimit) {}

  std::vector<std::string> MoveCommands() const override { return {kPass, kPlay, kAnnounce, kDecline}; }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable& table, int seat) override;
  void BotTurn(ITable& table, int seat) override;

  // --- state the client can see ---
  Phase CurrentPhase() const { return phase_; }
  const CardList& Hand(int seat) const { return hands_.at(Index(seat)); }
  const CardList& Challenge() const { return challenge_; }
  std::optional<int> Turn() const { return phase_ == Phase::Playing ? std::optional<int>(turn_) : std::nullopt; }
  int SamSeat() const { return samSeat_; }
  const std::vector<int>& Seats() const { return seats_; }
  // The result ranks once the round is over, by seat order.
  const std::vector<int>& Ranks() const { return ranks_; }
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }
  struct JackpotWin {
    int seat = -1;
    std::int64_t gold = 0;
  };
  // The jackpot the last round paid, if it paid one.
  const std::optional<JackpotWin>& LastJackpot() const { return lastJackpot_; }

  // The deck (card indices) of the next deal instead of the seeded one;
  // used once.
  std::optional<std::vector<int>> nextDeck;
  // Refuses the next play a player sends, as one that does not beat the
  // table; used once.
  bool refuseNextPlay = false;

 private:
  int Index(int seat) const;
  bool Playing(int index) const { return !passed_[static_cast<std::size_t>(index)]; }
  MoveVerdict Play(ITable& table, int seat, const CardList& cards);
  MoveVerdict Pass(ITable& table, int seat);
  void Announce(ITable& table, int seat);
  void Decline(ITable& table, int seat);
  void EndAnnouncement(ITable& table);
  void StartTurn(ITable& table);
  void Finish(ITable& table, int winnerSeat, bool samStopped, ::v2::game::message::protobuf::ingame::sam::PB_Sam_Finish* out);
  // The bot's or the timed-out player's play: the suggestion, the lowest card when leading, or a pass.
  void ActFor(ITable& table, int seat, bool suggest);
  // Each bot announces when its ten cards make one combination, else declines.
  void BotsAnnounceOrDecline(ITable& table);

  std::chrono::milliseconds turnLimit_;
  std::chrono::milliseconds announceLimit_;
  std::vector<int> seats_;
  std::vector<CardList> hands_;
  std::vector<bool> passed_;
  std::vector<bool> declined_;
  std::vector<int> ranks_;
  std::vector<RoundPlayer> players_;
  CardList challenge_;
  int challengeSeat_ = -1;
  int turn_ = 0;
  int samSeat_ = -1;
  int round_ = 0;  // bumps at each deal, so a stale phase timer does nothing
  Phase phase_ = Phase::None;
  std::optional<RoundResult> lastResult_;
  std::optional<JackpotWin> lastJackpot_;
};

}  // namespace Orvane::TestServer
