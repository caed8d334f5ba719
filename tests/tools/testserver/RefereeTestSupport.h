#pragma once

// A table without a hall for referee tests: it keeps what the referee sends
// and the turn it starts, and runs its scheduled phases when the test says.
//
//   Testing::RefereeTable table(seed, {{0, 100, "p0", 5000, false}, {1, 101, "b1", 5000, true}});
//   referee.StartRound(table);
//   auto deal = table.Last<PB_Lieng_DealCards>("4a");

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/Referee.h"

namespace Orvane::Testing {

class RefereeTable final : public TestServer::ITable {
 public:
  using RoundPlayer = TestServer::RoundPlayer;
  using KvObject = Realtime::KvObject;

  RefereeTable(std::uint64_t seed, std::vector<RoundPlayer> players, std::int32_t stake = 100, std::int32_t fee = 5)
      : seed_(seed), stake_(stake), fee_(fee), players_(std::move(players)) {}

  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return stake_; }
  std::int32_t FeePercent() const override { return fee_; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override {
    std::vector<RoundPlayer> all = players_;
    all.insert(all.end(), sittingOut.begin(), sittingOut.end());
    return all;
  }
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override {
    scheduled.push_back({delay, std::move(fn)});
  }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(500); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const TestServer::RoundResult& r) override {
    result = r;
    turn.reset();
  }
  // The jackpot pays from `jar` and is recorded as "je" {"u", "+", "j"}.
  std::int64_t BurstJar(int seat, std::int64_t amount) override {
    const std::int64_t paid = std::clamp<std::int64_t>(amount, 0, jar);
    auto player = std::find_if(players_.begin(), players_.end(), [&](const RoundPlayer& p) { return p.seat == seat; });
    if (paid <= 0 || player == players_.end()) return 0;
    jar -= paid;
    KvObject burst;
    burst.PutText("u", player->userName).PutLong("+", paid).PutLong("j", jar);
    sent.push_back({-1, "je", std::move(burst)});
    return paid;
  }

  // The next round: a new seed, the gold the last result left, nothing sent.
  void NextRound(std::uint64_t seed) {
    seed_ = seed;
    if (result)
      for (const auto& change : result->changes)
        for (auto& p : players_)
          if (p.seat == change.seat) p.gold += change.amount;
    result.reset();
    sent.clear();
    turn.reset();
  }
  // Runs the scheduled phases in order of their delay.
  void RunScheduled() {
    std::stable_sort(scheduled.begin(), scheduled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto due = std::move(scheduled);
    scheduled.clear();
    for (auto& [delay, fn] : due) fn(*this);
  }

  struct Sent {
    int seat;  // -1: everyone
    std::string cmd;
    KvObject params;
  };
  // The last message sent under cmd (to seat, when given); an empty one when none.
  template <class T>
  T Last(const std::string& cmd, std::optional<int> seat = std::nullopt) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->cmd == cmd && (!seat || it->seat == *seat)) return Parse<T>(*it);
    return T();
  }
  template <class T>
  static T Parse(const Sent& s) {
    T message;
    if (auto bytes = s.params.GetByteArray("m")) message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
    return message;
  }
  int Count(const std::string& cmd) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.cmd == cmd; }));
  }

  std::vector<Sent> sent;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void(ITable&)>>> scheduled;
  std::optional<int> turn;
  std::optional<TestServer::RoundResult> result;
  std::int64_t jar = 0;
  // Seated now but not playing this round (they sat down after its start).
  std::vector<RoundPlayer> sittingOut;

 private:
  std::uint64_t seed_;
  std::int32_t stake_;
  std::int32_t fee_;
  std::vector<RoundPlayer> players_;
};

}  // namespace Orvane::Testing
