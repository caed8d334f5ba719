/*
 * Plays rounds of BaCayReferee with no hall and no real waiting. FakeTable takes the hall's place:
 * it records each message, queues the phases the referee schedules and keeps the round's result. A
 * test calls StartRound, uses RunUntil to step through Contest, Betting, Dealt and Ended, makes
 * moves in between and then reads what was sent. A referee used for several rounds keeps its
 * banker, while gold changes only when a test calls ApplyResult.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/bacay.pb.h"
#include "testserver/bacay/BaCayReferee.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::bacay;
using Core::Model::Card;
using Core::Model::CardList;
using Phase = BaCayReferee::Phase;

// A table without a hall: what the referee sends and its scheduled phases,
// run when the test says. Seat 0 is a person, the others bots.
class FakeTable final : public ITable {
 public:
  // A player's seat equals its index in players_, which ApplyResult relies on when it looks
  // players up by seat.
  FakeTable(int seats, std::int64_t gold) {
    for (int s = 0; s < seats; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), gold, s != 0});
  }
  std::int32_t RoomId() const override { return 3; }
  std::int32_t Stake() const override { return 1000; }
  std::int32_t FeePercent() const override { return 5; }
  // Read from a public field, so a test can pick another seed before each StartRound.
  std::uint64_t Seed() const override { return seed; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  // The delay is never waited for; RunNext uses it only to choose what runs first.
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override {
    scheduled.push_back({delay, std::move(fn)});
  }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(500); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  // Turns are stubbed out: these rounds move on through scheduled phases, with no seat on turn.
  void StartTurn(int, std::chrono::milliseconds) override {}
  std::optional<int> TurnSeat() const override { return std::nullopt; }
  // Only stores the result, so the players still hold the gold they played with when IsBalanced
  // compares the two.
  void EndRound(const RoundResult& r) override { result = r; }
  // Runs the earliest scheduled phase; false when none waits.
  bool RunNext() {
    if (scheduled.empty()) return false;
    // Compares the bare delays, not points in time: an entry of 500 ms queued late still runs
    // before one of 3000 ms queued earlier. Equal delays run in the order they were queued, as
    // min_element returns the first.
    auto it = std::min_element(scheduled.begin(), scheduled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto fn = std::move(it->second);
    // Moved out and erased before the call, because the phase may call Schedule again, and a
    // push_back into the vector could invalidate the iterator.
    scheduled.erase(it);
    fn(*this);
    return true;
  }
  // Runs phases until the referee is in `phase` (at most a bound).
  bool RunUntil(const BaCayReferee& referee, Phase phase) {
    // Runs nothing when the phase is already reached. The bound and the empty-queue check keep a
    // referee that never gets there from hanging the test; the caller then sees false.
    for (int i = 0; i < 20 && referee.CurrentPhase() != phase; ++i)
      if (!RunNext()) break;
    return referee.CurrentPhase() == phase;
  }
  // Needs a finished round, as result is dereferenced unchecked. Call it once per round and after
  // the balance check, since it changes the holdings that check reads.
  void ApplyResult() {
    for (const GoldChange& c : result->changes) players_[static_cast<std::size_t>(c.seat)].gold += c.amount;
  }

  struct Sent {
    // The receiving seat, or -1 for a message to the whole table.
    int seat;
    std::string cmd;
    KvObject params;
  };
  template <class T>
  T Last(const std::string& cmd) const {
    // Searches from the back for the newest message, whoever received it. When none was sent the
    // caller gets an empty message, so a test should check a field that an empty one would not
    // satisfy, such as hands_size.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->cmd == cmd) {
        auto bytes = it->params.GetByteArray("m");
        T message;
        message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
        return message;
      }
    return T();
  }
  int Count(const std::string& cmd) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.cmd == cmd; }));
  }

  std::uint64_t seed = 1;
  std::vector<Sent> sent;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void(ITable&)>>> scheduled;
  std::optional<RoundResult> result;
  std::vector<RoundPlayer> players_;
};

KvObject Amount(std::int32_t gold) {
  KvObject p;
  p.PutInt("$", gold);
  return p;
}
// The seat is the player being asked; the one asking is the seat passed to Move.
KvObject Offer(int seat, std::int32_t gold) {
  KvObject p;
  p.PutByte("i", static_cast<std::uint8_t>(seat));
  p.PutInt("$", gold);
  return p;
}
// Here the seat is the one who made the offer, not the one replying: others[1] answers others[0]
// with Reply(others[0], true).
KvObject Reply(int seat, bool accept) {
  KvObject p;
  p.PutByte("i", static_cast<std::uint8_t>(seat));
  p.PutBool("a", accept);
  return p;
}
KvObject OneCard(const Card* card) {
  KvObject p;
  p.PutText("c", std::string(1, Utils::CharCardEncryptor::cardChar(card)));
  return p;
}

TEST(BaCayRefereeRules, PointsAndComparison) {
  // The last digit of the total counts, and a total ending in 0 is worth 10, the best score: 7 + 8
  // + 9 = 24 gives 4, while K, Q and 10 give 10.
  EXPECT_EQ(BaCayReferee::Points({&Card::SPADES_K, &Card::HEARTS_Q, &Card::DIAMONDS_10}), 10);
  EXPECT_EQ(BaCayReferee::Points({&Card::SPADES_7, &Card::HEARTS_8, &Card::DIAMONDS_9}), 4);
  // More points win; equal points go to the best card, diamonds first.
  EXPECT_GT(BaCayReferee::Compare({&Card::SPADES_5, &Card::CLUBS_4, &Card::CLUBS_K}, {&Card::HEARTS_A, &Card::HEARTS_7, &Card::SPADES_10}), 0);
  // Both hands have 9 points, so the best card decides: suit comes before rank, and the two of
  // diamonds beats the ace of hearts.
  EXPECT_GT(BaCayReferee::Compare({&Card::DIAMONDS_2, &Card::CLUBS_3, &Card::CLUBS_4}, {&Card::HEARTS_A, &Card::HEARTS_4, &Card::SPADES_4}), 0);
  // Again 9 points each, now with a heart as best card on both sides; within a suit the ace ranks
  // above the king.
  EXPECT_GT(BaCayReferee::Compare({&Card::HEARTS_A, &Card::CLUBS_2, &Card::CLUBS_6}, {&Card::HEARTS_K, &Card::HEARTS_4, &Card::SPADES_5}), 0);
}

TEST(BaCayReferee, AFirstRoundHoldsTheContestThenBetsDealsRevealsAndSettles) {
  FakeTable table(4, 200000);
  BaCayReferee referee;
  referee.StartRound(table);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Contest);
  auto contest = table.Last<pb::PB_Bacay_SelectChuong>("3f");
  ASSERT_EQ(contest.hands_size(), 4);
  // The winner is fixed when the contest starts, so the message already names the banker while the
  // phase is still Contest.
  EXPECT_EQ(contest.chuongposition(), referee.Banker());
  ASSERT_TRUE(table.RunUntil(referee, Phase::Betting));
  ASSERT_EQ(table.Count("3b"), 1);
  EXPECT_EQ(table.sent.back().cmd == "3b" ? table.sent.back().params.GetByte("").ValueOr(0) : 10, 10);

  const int me = 0;
  // Who is banker depends on the draw, so both outcomes are covered: another seat may stake once,
  // the banker not at all.
  if (referee.Banker() != me) {
    EXPECT_TRUE(referee.Move(table, me, "3b", Amount(4000)).accepted);
    EXPECT_FALSE(referee.Move(table, me, "3b", Amount(6000)).accepted);  // once
    // Still 4000, as the refused second stake changed nothing.
    EXPECT_EQ(table.Last<pb::PB_Bacay_Bet>("3c").amount(), 4000);
  } else {
    EXPECT_FALSE(referee.Move(table, me, "3b", Amount(4000)).accepted);  // the banker places no stake
  }
  EXPECT_TRUE(referee.Move(table, me, "3m", {}).accepted);
  EXPECT_FALSE(referee.Move(table, me, "3m", {}).accepted);
  // As a move "3c" shows a card, although the same code sent by the referee announces a bet; a
  // shown card goes out as "3j".
  EXPECT_FALSE(referee.Move(table, me, "3c", OneCard(&Card::SPADES_A)).accepted);  // nothing dealt yet

  ASSERT_TRUE(table.RunUntil(referee, Phase::Dealt));
  // One deal message per seat.
  EXPECT_EQ(table.Count("3e"), 4);
  const CardList hand = referee.Hand(me);
  ASSERT_EQ(hand.size(), 3u);
  EXPECT_TRUE(referee.Move(table, me, "3c", OneCard(hand[1])).accepted);
  EXPECT_FALSE(referee.Move(table, me, "3c", OneCard(hand[1])).accepted);  // already shown
  EXPECT_EQ(table.Last<pb::PB_Bacay_Reveal>("3j").cards().size(), 1u);
  ASSERT_TRUE(table.RunUntil(referee, Phase::Ended));
  auto finish = table.Last<pb::PB_Bacay_Finish>("3h");
  ASSERT_EQ(finish.hands_size(), 4);
  EXPECT_EQ(finish.hands(0).remaincards().size(), 2u);  // the card already shown is not repeated
  ASSERT_TRUE(table.result);
  EXPECT_TRUE(IsBalanced(*table.result, table.Players()));
}

TEST(BaCayReferee, SideBetsNeedTwoPlayersWhoAreNotTheBankerAndAnAnswer) {
  FakeTable table(4, 200000);
  BaCayReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(table.RunUntil(referee, Phase::Betting));
  const int banker = referee.Banker();
  std::vector<int> others;
  // Leaves three seats that may bet against each other. Some or all are bots, but Move accepts
  // moves made on their behalf here.
  for (int s = 0; s < 4; ++s)
    if (s != banker) others.push_back(s);
  EXPECT_FALSE(referee.Move(table, others[0], "3k", Offer(banker, 5000)).accepted);
  EXPECT_FALSE(referee.Move(table, others[0], "3k", Offer(others[0], 5000)).accepted);
  EXPECT_TRUE(referee.Move(table, others[0], "3k", Offer(others[1], 5000)).accepted);
  // A pair counts once in either direction: the offer from others[0] to others[1] blocks the
  // reverse one.
  EXPECT_FALSE(referee.Move(table, others[1], "3k", Offer(others[0], 5000)).accepted);  // one between two seats
  EXPECT_FALSE(referee.Move(table, others[2], "3l", Reply(others[0], true)).accepted);  // not asked
  EXPECT_TRUE(referee.Move(table, others[1], "3l", Reply(others[0], true)).accepted);
  auto answer = table.Last<pb::PB_Bacay_BienGioi>("3l");
  EXPECT_EQ(answer.inviter(), others[0]);
  EXPECT_TRUE(answer.accepted());
  // The limit is per pair, not per player, so others[0] may have a second side bet with someone
  // else.
  EXPECT_TRUE(referee.Move(table, others[0], "3k", Offer(others[2], 5000)).accepted);
  ASSERT_TRUE(table.RunUntil(referee, Phase::Ended));
  // The accepted side bet moved its amount between the two; the unanswered
  // offer to others[2] lapsed at the deal (unless a bot answered it).
  const auto& bets = referee.SideBets();
  EXPECT_TRUE(std::all_of(bets.begin(), bets.end(), [](const auto& b) { return b.accepted; }));
  EXPECT_TRUE(IsBalanced(*table.result, table.Players()));
}

TEST(BaCayReferee, ARoomStateTellsAReturningPlayerItsCardsAndThePhase) {
  FakeTable table(3, 200000);
  BaCayReferee referee;
  // Works before StartRound too: state 1 with the room's data and no round running.
  ASSERT_TRUE(referee.SendTableState(table, 0));
  EXPECT_EQ(table.Last<pb::PB_Bacay_RoomState>("30").state(), 1);
  EXPECT_EQ(table.Last<pb::PB_Bacay_RoomState>("30").roomdata().roomstakes(), 1000);
  referee.StartRound(table);
  ASSERT_TRUE(table.RunUntil(referee, Phase::Betting));
  ASSERT_TRUE(table.RunUntil(referee, Phase::Dealt));
  referee.SendTableState(table, 0);
  auto state = table.Last<pb::PB_Bacay_RoomState>("30");
  // State 3 is the dealt phase: its countdown is 10, while the betting countdown reads -1 because
  // that phase is over.
  EXPECT_EQ(state.state(), 3);
  EXPECT_EQ(state.dealcardtofinishcountdown(), 10);
  EXPECT_EQ(state.betcountdown(), -1);
  ASSERT_EQ(state.players_size(), 3);
  EXPECT_EQ(state.players(0).onhandcards().size(), 3u);
  EXPECT_TRUE(state.players(1).onhandcards().empty());  // nobody sees another's cards
  EXPECT_EQ(state.chuongposition(), referee.Banker());
}

TEST(BaCayReferee, GoldIsConservedOverManySeededRounds) {
  for (int seats : {2, 4, 7}) {
    FakeTable table(seats, 30000);
    // One referee for all 60 rounds, so the bank carries over and a contest is certain only in the
    // first.
    BaCayReferee referee;
    std::int64_t start = 0;
    for (const auto& p : table.Players()) start += p.gold;
    std::int64_t fees = 0;
    int contests = 0, sideBets = 0, pots = 0, bankerChanges = 0;
    for (int round = 0; round < 60; ++round) {
      // Differs for each round and table size: with 4 seats, round 0 uses 4 and round 1 uses 7923.
      table.seed = static_cast<std::uint64_t>(round * 7919 + seats);
      // All three are emptied: old messages would be counted again, leftover phases would run in
      // the new round, and an old result would hide a round that never settled.
      table.sent.clear();
      table.scheduled.clear();
      table.result.reset();
      referee.StartRound(table);
      contests += table.Count("3f");
      bankerChanges += table.Count("3d");
      ASSERT_TRUE(table.RunUntil(referee, Phase::Betting)) << round;
      // The person offers a side bet to seat 1 when neither is the banker.
      if (seats > 2 && referee.Banker() != 0 && referee.Banker() != 1)
        referee.Move(table, 0, "3k", Offer(1, 5000));
      ASSERT_TRUE(table.RunUntil(referee, Phase::Ended)) << round;
      ASSERT_TRUE(table.result) << round;
      std::string problem;
      ASSERT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << round << ": " << problem;
      sideBets += table.Count("3l");
      pots += table.Count("3p");
      fees += table.result->fee;
      // Gold carries into the next round, so later rounds are played with uneven holdings.
      table.ApplyResult();
    }
    std::int64_t end = 0;
    for (const auto& p : table.Players()) end += p.gold;
    // The fee is the only gold that leaves the table: with 4 seats, the final holdings and all
    // fees must add up to 120000.
    EXPECT_EQ(end + fees, start) << seats;
    EXPECT_GE(contests, 1) << seats;
    // At a table of two, one seat is the banker, which leaves no pair for a side bet.
    if (seats > 2) {
      EXPECT_GT(sideBets, 0) << seats;
      EXPECT_GT(pots, 0) << seats;
    }
    // A ten that beats the banker takes the bank: it happens in 60 rounds at a full table.
    if (seats == 7) {
      EXPECT_GT(bankerChanges, 0);
    }
  }
}

}  // namespace
}  // namespace Orvane::TestServer
