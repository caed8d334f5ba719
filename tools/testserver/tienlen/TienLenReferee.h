#pragma once

// The referee of the Tien Len tables (TLMN and TLDL): deals from the round's
// seed, runs the turns, accepts or refuses each play and pass by the rules
// of our rules library, passes for a player whose time runs out (or plays
// the lowest card when leading), plays for the bots and ends the round with
// the finishing order and the gold. The rules it follows are in README.md
// beside it.
//
//   client -> server: "tc" {"c": cards}  a play;  "gu" {}  a pass
//   server -> client: "2" PBRestartGame, "0d" PB_TLMN_DealCards (to each
//   player), "0t" PB_TLMN_ThrowCards, "0g" PB_TLMN_GiveUp, "0" PB_TLMN_RoomState
//   (to a player who arrives: the hand mid-round, the seats between hands),
//   each under "m".

#include <chrono>
#include <memory>
#include <optional>

#include "testserver/Referee.h"
#include "testserver/tienlen/TienLenRound.h"

namespace Orvane::TestServer {

class TienLenReferee final : public ITableReferee {
 public:
  static constexpr const char* kPlay = "tc";
  static constexpr const char* kPass = "gu";

  explicit TienLenReferee(std::chrono::milliseconds turnLimit = std::chrono::seconds(20)) : turnLimit_(turnLimit) {}

  std::vector<std::string> MoveCommands() const override { return {kPlay, kPass}; }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable& table, int seat) override;
  void BotTurn(ITable& table, int seat) override;

  // The round being played, or the last one; null before the first deal.
  const TienLen::TienLenRound* Round() const { return round_.get(); }
  // The gold result of the last round that ended.
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }
  // Refuses the next play a player sends, as one that does not beat the
  // table; used once.
  bool refuseNextPlay = false;
  // The deck (card indices) of the next deal instead of the seeded one; used once.
  std::optional<std::vector<int>> nextDeck;
  // The result of a round from its finishing order: the winner takes one
  // stake from each other player (at most what they hold), less the fee.
  static RoundResult ResultOf(const TienLen::TienLenRound& round, const std::vector<RoundPlayer>& players,
                              std::int64_t stake, std::int32_t feePercent);

 private:
  MoveVerdict Apply(ITable& table, const TienLen::TienLenRound::Outcome& outcome);
  // A bot that passed and holds four consecutive pairs cuts the play on the
  // table out of turn, halfway through the next player's think time.
  void OfferCutToBots(ITable& table);

  std::chrono::milliseconds turnLimit_;
  std::unique_ptr<TienLen::TienLenRound> round_;
  std::optional<RoundResult> lastResult_;
};

}  // namespace Orvane::TestServer
