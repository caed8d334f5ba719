#pragma once

// The referee of the Phom tables: deals from the round's seed, runs the
// turns (draw or take, discard, and after a seat's fourth discard its
// lay-down, then its lay-off onto other seats' melds), accepts or refuses each move with the rules library's checks,
// acts for a player whose time runs out and for the bots, and ends the round
// with the ranking by points and the gold. The rules it follows are in
// README.md beside it.
//
//   client -> server: "1a" {} draw; "1b" {"c"} discard; "1c" {"c"} take;
//                     "1d" {"c"} lay down; "1e" {"c"} lay off (empty: none)
//   server -> client: "1l" PBRestartGame, "1a" PB_Phom_DealCards (to each
//   player), "1d" PB_Phom_PickCard, "1e" PB_Phom_ThrowCard, "1g"
//   PB_Phom_TakeCard, "1i" PB_Phom_Reveal, "1j" PB_Phom_SendCard (the last
//   lay-down or lay-off carries the final hands), "10" PB_Phom_RoomState (to
//   a player who arrives mid-round).

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "domain/cards/Card.h"
#include "testserver/Referee.h"

namespace Orvane::TestServer {

class PhomReferee final : public ITableReferee {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  enum class Phase { Draw, Discard, Reveal, Send, Ended };

  static constexpr int kDiscardsEach = 4;

  explicit PhomReferee(std::chrono::milliseconds turnLimit = std::chrono::seconds(15)) : turnLimit_(turnLimit) {}

  std::vector<std::string> MoveCommands() const override { return {"1a", "1b", "1c", "1d", "1e"}; }
  bool SendTableState(ITable& table, int seat) override;
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable& table, int seat) override { ActFor(table, seat); }
  void BotTurn(ITable& table, int seat) override { ActFor(table, seat); }

  // --- the round, as the tests see it --------------------------------------------
  const CardList& Hand(int seat) const { return hands_.at(seat); }
  const CardList& Discards(int seat) const { return discards_.at(seat); }
  const CardList& Taken(int seat) const { return taken_.at(seat); }
  const std::vector<CardList>& Melds(int seat) const { return melds_.at(seat); }
  std::size_t StockSize() const { return stock_.size(); }
  std::optional<int> Turn() const { return turn_; }
  Phase CurrentPhase() const { return phase_; }
  const std::optional<RoundResult>& LastResult() const { return lastResult_; }
  // Final places by seat (0 first), once the round has ended.
  const std::map<int, int>& Ranks() const { return ranks_; }
  // Points of the cards in no laid-down meld.
  int Points(int seat) const;
  // The seat's cards that extend a meld another seat laid down.
  CardList Sendable(int seat) const;
  // The ids of the seat's melds, in the order of Melds(seat).
  const std::vector<int>& MeldIds(int seat) const { return meldIds_.at(seat); }

 private:
  MoveVerdict Draw(ITable& table, int seat);
  MoveVerdict Take(ITable& table, int seat, const CardList& cards);
  MoveVerdict Discard(ITable& table, int seat, const CardList& cards);
  MoveVerdict Reveal(ITable& table, int seat, const CardList& cards);
  MoveVerdict Send(ITable& table, int seat, const CardList& cards);
  // After a seat's lay-down or lay-off: the next seat's draw, or the end of
  // the round when every seat has laid down. `message` is the play message
  // still to be sent; its pick position or final hands are filled here.
  template <class M>
  void AfterLayDown(ITable& table, int seat, const std::string& cmd, M& message);
  // The meld of another seat the card extends: (seat, index), or none.
  std::optional<std::pair<int, std::size_t>> MeldExtendedBy(int seat, const Card* card) const;
  void ActFor(ITable& table, int seat);
  // Places by points once every seat has laid down; the gold result.
  void Score(ITable& table);
  int NextSeat(int seat) const;
  std::optional<int> LastDiscarder() const;

  std::chrono::milliseconds turnLimit_;
  std::vector<int> seats_;
  std::map<int, CardList> hands_, discards_, taken_;
  std::map<int, std::vector<CardList>> melds_;
  std::map<int, std::vector<int>> meldIds_;
  std::map<int, bool> revealed_;
  // Discards made, whether or not another seat took them since.
  std::map<int, int> discardCount_;
  std::map<int, int> ranks_;
  CardList stock_;
  std::optional<int> turn_;
  std::optional<int> lastDiscardSeat_;
  Phase phase_ = Phase::Ended;
  int nextMeldId_ = 1;
  std::optional<RoundResult> lastResult_;
};

}  // namespace Orvane::TestServer
