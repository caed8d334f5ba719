/*
 * Supplies seeded random numbers and decks, gold settlement with its balance check, and a one-card
 * game built on them. A round deals one card per player from the table's seed, then goes back and
 * forth between NextTurn, which announces and starts a turn, and Show, which reveals the card and
 * advances turn_. Once turn_ passes the last player, NextTurn settles the stakes and ends the
 * round. StartRound must run first, because it fills cards_ and resets turn_.
 */
#include "testserver/Referee.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

namespace Orvane::TestServer {

// --- helpers -----------------------------------------------------------------

SeededRandom::SeededRandom(std::uint64_t seed) : state_(seed) {}

std::uint32_t SeededRandom::Below(std::uint32_t bound) {
  if (bound <= 1) return 0;
  // splitmix64, then rejection so every value is equally likely.
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // The largest multiple of bound not above max. For bound 52, max % bound is 15, so the top 16
  // values are drawn again; keeping them would favour the low remainders.
  const std::uint64_t limit = max - max % bound;
  for (;;) {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    if (z < limit) return static_cast<std::uint32_t>(z % bound);
  }
}

std::vector<int> ShuffledDeck(std::uint64_t seed, int size) {
  std::vector<int> deck(static_cast<std::size_t>(std::max(size, 0)));
  std::iota(deck.begin(), deck.end(), 0);
  SeededShuffle(deck, seed);
  return deck;
}

RoundResult WinnerTakesStakes(const std::vector<RoundPlayer>& players, int winnerSeat, std::int64_t stake,
                              std::int32_t feePercent) {
  RoundResult result;
  std::int64_t pot = 0;
  for (const RoundPlayer& player : players) {
    if (player.seat == winnerSeat) continue;
    // A player short of gold pays what they hold, and a negative stake or balance counts as zero.
    const std::int64_t paid = std::clamp<std::int64_t>(stake, 0, std::max<std::int64_t>(player.gold, 0));
    if (paid == 0) continue;
    result.changes.push_back({player.seat, -paid});
    pot += paid;
  }
  // Multiplying before dividing keeps the fraction, and the rounding favours the winner. Losers
  // paying 100 and 30 at 5 percent make a pot of 130, a fee of 6 and a gain of 124.
  result.fee = pot * std::clamp(feePercent, 0, 100) / 100;
  if (pot > 0) result.changes.push_back({winnerSeat, pot - result.fee});
  return result;
}

bool IsBalanced(const RoundResult& result, const std::vector<RoundPlayer>& players, std::string* problem) {
  auto fail = [problem](const char* text) {
    if (problem) *problem = text;
    return false;
  };
  if (result.fee < 0) return fail("a negative fee");
  std::int64_t sum = result.fee;
  std::set<int> seen;
  for (const GoldChange& change : result.changes) {
    auto player = std::find_if(players.begin(), players.end(),
                               [&](const RoundPlayer& p) { return p.seat == change.seat; });
    if (player == players.end()) return fail("a change for a seat outside the round");
    // Without this, two changes could each pass the gold check below yet together overdraw the
    // player.
    if (!seen.insert(change.seat).second) return fail("two changes for one seat");
    if (player->gold + change.amount < 0) return fail("a change that takes more gold than the player holds");
    sum += change.amount;
  }
  if (sum != 0) return fail("changes and fee do not sum to zero");
  return true;
}

// --- HighCardReferee ---------------------------------------------------------

void HighCardReferee::StartRound(ITable& table) {
  const auto& players = table.Players();
  const std::vector<int> deck = ShuffledDeck(table.Seed());
  cards_.assign(players.size(), -1);
  for (std::size_t i = 0; i < players.size() && i < deck.size(); ++i) {
    cards_[i] = deck[i];
    table.SendTo(players[i].seat, kDealt, KvObject().PutInt("c", deck[i]));
  }
  turn_ = 0;
  NextTurn(table);
}

void HighCardReferee::NextTurn(ITable& table) {
  const auto& players = table.Players();
  if (turn_ >= players.size()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < cards_.size(); ++i) best = cards_[i] > cards_[best] ? i : best;
    table.SendToAll(kResult, KvObject().PutInt("p", players[best].seat).PutInt("c", cards_[best]));
    table.EndRound(WinnerTakesStakes(players, players[best].seat, table.Stake(), table.FeePercent()));
    return;
  }
  const int seat = players[turn_].seat;
  table.SendToAll(kTurn, KvObject().PutInt("p", seat).PutInt("s", static_cast<std::int32_t>(turnLimit_.count() / 1000)));
  table.StartTurn(seat, turnLimit_);
}

MoveVerdict HighCardReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject&) {
  if (cmd != kShow) return MoveVerdict::Refuse("unknown move");
  // Between turns TurnSeat is empty, which equals no seat, so the move is refused then too.
  if (table.TurnSeat() != seat) return MoveVerdict::Refuse("Chưa đến lượt của bạn");
  Show(table, seat);
  return MoveVerdict::Accept();
}

void HighCardReferee::Show(ITable& table, int seat) {
  const auto& players = table.Players();
  // A call for a seat whose turn has passed does nothing, so no card is shown twice and cards_ is
  // not read past its end.
  if (turn_ >= players.size() || players[turn_].seat != seat) return;
  table.SendToAll(kShown, KvObject().PutInt("p", seat).PutInt("c", cards_[turn_]));
  ++turn_;
  NextTurn(table);
}

}  // namespace Orvane::TestServer
