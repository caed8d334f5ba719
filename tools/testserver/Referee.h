#pragma once

// The game a table plays, seen from the table host (TableHost). A referee
// deals, accepts or refuses moves, runs turns and ends each round with the
// gold changes; the host does the rest (seats, countdown, receipts, bots,
// leaves). Everything a referee does goes through the ITable it is given,
// and every call happens under the hall's lock on the test clock, so a
// referee needs no locking and never sleeps.
//
//   class MyReferee final : public ITableReferee {
//     std::vector<std::string> MoveCommands() const override { return {"tc", "tg"}; }
//     void StartRound(ITable& table) override {
//       auto deck = ShuffledDeck(table.Seed());
//       ... table.SendTo(seat, "0d", dealt) ...
//       table.StartTurn(first, std::chrono::seconds(20));
//     }
//     MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
//     void TurnTimedOut(ITable& table, int seat) override;   // the host's turn timer ran out
//     void BotTurn(ITable& table, int seat) override;        // a bot's turn, after its think time
//   };
//   hall.RegisterReferee(2, [] { return std::make_unique<MyReferee>(); });
//
// At the end of a round: table.EndRound(WinnerTakesStakes(table.Players(), winner,
// table.Stake(), table.FeePercent())). The host refuses a result whose
// changes and fee do not sum to zero or that takes more gold than a player
// holds (IsBalanced), and then ends the round without gold changes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/realtime/KvObject.h"

namespace Orvane::TestServer {

using Realtime::KvObject;

// A player taking part in the round, as it began.
struct RoundPlayer {
  int seat = 0;
  std::int32_t userId = 0;
  std::string userName;
  std::int64_t gold = 0;  // at the start of the round
  bool bot = false;
};

struct GoldChange {
  int seat = 0;
  std::int64_t amount = 0;  // signed
};

// The gold a round moves: the changes plus the house's fee sum to zero.
struct RoundResult {
  std::vector<GoldChange> changes;
  std::int64_t fee = 0;
};

struct MoveVerdict {
  bool accepted = true;
  std::string reason;  // shown to the player when refused

  static MoveVerdict Accept() { return {}; }
  static MoveVerdict Refuse(std::string why) { return {false, std::move(why)}; }
};

// The table a referee plays at; valid during the referee's call only.
class ITable {
 public:
  virtual ~ITable() = default;
  virtual std::int32_t RoomId() const = 0;
  virtual std::int32_t Stake() const = 0;
  virtual std::int32_t FeePercent() const = 0;
  // This round's seed: the hall's seed, the room and the round number.
  virtual std::uint64_t Seed() const = 0;
  // The players of the round, by seat.
  virtual const std::vector<RoundPlayer>& Players() const = 0;
  // Everyone sitting now, by seat, with the gold held now: the round's
  // players and those who sat down since (they play from the next round).
  virtual std::vector<RoundPlayer> Seated() const = 0;
  // To one player of the round (nothing for a bot), or to everyone at the
  // table, watchers too.
  virtual void SendTo(int seat, const std::string& cmd, const KvObject& params) = 0;
  virtual void SendToAll(const std::string& cmd, const KvObject& params) = 0;
  // Starts the seat's turn: TurnTimedOut after limit unless a move or the
  // next StartTurn comes first; for a bot, BotTurn after the bots' think
  // time (when that is shorter than the limit).
  virtual void StartTurn(int seat, std::chrono::milliseconds limit) = 0;
  // The seat whose turn runs; none between turns.
  virtual std::optional<int> TurnSeat() const = 0;
  // fn after delay on the hall's clock, unless the round has ended first:
  // for phases that are not one seat's turn (everyone arranging, betting).
  virtual void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) = 0;
  // How long a bot thinks; a referee that acts for bots outside their turns
  // waits this long.
  virtual std::chrono::milliseconds BotThink() const = 0;
  // Ends the round: gold and receipts, leaves, the next countdown.
  virtual void EndRound(const RoundResult& result) = 0;
  // The hall's jackpot bursts for a player of the round: up to amount of it
  // goes to that player at once, outside the round's result, and the table
  // hears "je" {"u": user name, "+": gold won, "j": the jar left} and a "$"
  // receipt. The gold paid: 0 (nothing sent) when the jar is empty.
  virtual std::int64_t BurstJar(int /*seat*/, std::int64_t /*amount*/) { return 0; }
};

class ITableReferee {
 public:
  virtual ~ITableReferee() = default;
  // The game's own request codes that the host hands to Move.
  virtual std::vector<std::string> MoveCommands() const = 0;
  virtual int MinPlayers() const { return 2; }
  // What a player who sits down (or watches) is told about the table; by
  // default the host sends "1" for every seated player.
  virtual bool SendTableState(ITable& /*table*/, int /*seat*/) { return false; }
  virtual void StartRound(ITable& table) = 0;
  // A move from a player of the round. A refusal changes nothing; the host
  // answers it with "er".
  virtual MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) = 0;
  virtual void TurnTimedOut(ITable& table, int seat) = 0;
  virtual void BotTurn(ITable& table, int seat) = 0;
};

using RefereeFactory = std::function<std::unique_ptr<ITableReferee>()>;

// --- helpers -----------------------------------------------------------------

// A uniform whole number in [0, bound) from a seeded generator; the same
// seed gives the same sequence on every platform (no standard distribution,
// whose output differs between libraries).
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed);
  std::uint32_t Below(std::uint32_t bound);

 private:
  std::uint64_t state_;
};

// Shuffles in place: for i from 0 to size − 2, swap i with a j in [i, size).
template <class T>
void SeededShuffle(std::vector<T>& items, std::uint64_t seed) {
  SeededRandom random(seed);
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    std::size_t j = i + random.Below(static_cast<std::uint32_t>(items.size() - i));
    std::swap(items[i], items[j]);
  }
}

// The cards 0 .. size − 1 in a seeded order.
std::vector<int> ShuffledDeck(std::uint64_t seed, int size = 52);

// Every other player pays the stake (at most what they hold) to the winner,
// who gives feePercent of the winnings to the house.
RoundResult WinnerTakesStakes(const std::vector<RoundPlayer>& players, int winnerSeat, std::int64_t stake,
                              std::int32_t feePercent);

// Changes and fee sum to zero, the fee is not negative, every change names a
// player of the round once, and nobody ends below zero.
bool IsBalanced(const RoundResult& result, const std::vector<RoundPlayer>& players, std::string* problem = nullptr);

// --- HighCardReferee ---------------------------------------------------------

// The example game: each player gets one card; in seat order each shows it
// ("hc", no parameters; the turn timer or a bot shows it otherwise); the
// highest card takes the stakes. Cards are 0 .. 51, higher beats lower.
//
//   server → client: "hd" {"c": card} to its holder; "ht" {"p": seat,
//   "s": seconds} a turn; "hv" {"p": seat, "c": card} a card shown;
//   "hr" {"p": winner, "c": card} the round's end.
class HighCardReferee final : public ITableReferee {
 public:
  static constexpr const char* kShow = "hc";
  static constexpr const char* kDealt = "hd";
  static constexpr const char* kTurn = "ht";
  static constexpr const char* kShown = "hv";
  static constexpr const char* kResult = "hr";

  explicit HighCardReferee(std::chrono::milliseconds turnLimit = std::chrono::seconds(10)) : turnLimit_(turnLimit) {}

  std::vector<std::string> MoveCommands() const override { return {kShow}; }
  void StartRound(ITable& table) override;
  MoveVerdict Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) override;
  void TurnTimedOut(ITable& table, int seat) override { Show(table, seat); }
  void BotTurn(ITable& table, int seat) override { Show(table, seat); }

 private:
  void Show(ITable& table, int seat);
  void NextTurn(ITable& table);

  std::chrono::milliseconds turnLimit_;
  std::vector<int> cards_;  // by index into Players()
  std::size_t turn_ = 0;
};

}  // namespace Orvane::TestServer
