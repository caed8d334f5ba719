/*
 * Tests the Sam referee: the deal, the phase in which seats announce or decline a Sam, play,
 * payment, the jackpot and the state sent to a returning player. StartRound opens the announcement
 * phase and schedules the bots' answers and the phase's end; the test table holds these until
 * RunScheduled, so a test can act before, instead of or after them. From then on the table's turn
 * says who acts, through Move, BotTurn or TurnTimedOut, until EndRound clears it. Command codes
 * depend on direction: "2c" from a player announces a Sam, while from the referee it names the
 * first player.
 */
#include <gtest/gtest.h>

#include <functional>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "domain/cards/CardTestSupport.h"
#include "testserver/sam/SamReferee.h"
#include "tools/testserver/RefereeTestSupport.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::sam;
using Core::Model::CardList;

// A table without a hall: what the referee sends, the turn it starts, and
// its scheduled phases, run when the test says.
class FakeTable final : public ITable {
 public:
  explicit FakeTable(std::uint64_t seed, std::int64_t gold = 100000) : seed_(seed) {
    for (int s = 0; s < 4; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), gold, s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override {
    // Kept with its delay until RunScheduled is called, so a test decides whether the bots and the
    // phase timer come before or after its own moves.
    scheduled.push_back({delay, std::move(fn)});
  }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(500); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const RoundResult& r) override {
    result = r;
    turn.reset();
  }
  // Runs the scheduled phases in order of their delay.
  void RunScheduled() {
    // A stable sort keeps callbacks with equal delays in the order they were scheduled. The bots'
    // answers are due before the end of the phase and so run first.
    std::stable_sort(scheduled.begin(), scheduled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The list is taken over and emptied before anything runs. A callback that schedules more work
    // adds it to the fresh list, where it waits for the next RunScheduled and does not disturb
    // this loop.
    auto due = std::move(scheduled);
    scheduled.clear();
    for (auto& [delay, fn] : due) fn(*this);
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  template <class T>
  T Last(const std::string& cmd) const {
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
    int n = 0;
    for (const auto& s : sent) n += s.cmd == cmd ? 1 : 0;
    return n;
  }

  std::vector<Sent> sent;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void(ITable&)>>> scheduled;
  // Empty while announcements are open and again after the round has ended, so it serves the tests
  // both as a phase check and as the condition of their loops.
  std::optional<int> turn;
  std::optional<RoundResult> result;

 private:
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
};

KvObject CardsParam(const CardList& cards) {
  std::string text;
  for (const auto* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  KvObject params;
  params.PutText("c", text);
  return params;
}

// Adds the fee to the seats' changes. A balanced result gives 0, because the winner's gain is
// already reduced by the fee: -6000 from the losers, +5700 for the winner and a fee of 300.
std::int64_t Sum(const RoundResult& r) {
  std::int64_t sum = r.fee;
  for (const auto& c : r.changes) sum += c.amount;
  return sum;
}

// A seat missing from the result has won and lost nothing, hence the 0.
std::int64_t ChangeOf(const RoundResult& r, int seat) {
  for (const auto& c : r.changes)
    if (c.seat == seat) return c.amount;
  return 0;
}

// Plays bots and time-outs alternately until the round ends.
void PlayOut(FakeTable& table, SamReferee& referee) {
  // Two bot turns are followed by one time-out: steps 0 and 1 are bot turns, step 2 a time-out,
  // and so on. The cap of 400 steps ends the loop if a round does not finish, and the callers then
  // miss the result.
  for (int step = 0; step < 400 && table.turn; ++step) {
    if (step % 3 == 2) {
      referee.TurnTimedOut(table, *table.turn);
    } else {
      referee.BotTurn(table, *table.turn);
    }
  }
}

TEST(SamRefereeTest, TheDealGivesTenCardsEachAndOpensTheAnnouncementPhase) {
  FakeTable a(42), b(42);
  SamReferee ra, rb;
  ra.StartRound(a);
  rb.StartRound(b);
  EXPECT_EQ(a.Count("2h"), 1);
  EXPECT_EQ(a.Count("2a"), 4);
  EXPECT_EQ(a.Last<pb::PB_Sam_DealCards>("2a").cards().size(), 10u);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(ra.Hand(s), rb.Hand(s));
  EXPECT_EQ(ra.CurrentPhase(), SamReferee::Phase::Announcing);
  // Nobody has the turn while seats may still announce, so even a card the seat really holds is
  // refused as a play.
  EXPECT_FALSE(a.turn.has_value());
  // A play during the phase is refused.
  EXPECT_FALSE(ra.Move(a, 0, "2b", CardsParam({ra.Hand(0).front()})).accepted);
  // The bots decline, then the phase times out and the lowest card leads.
  a.RunScheduled();
  // Three declines for three bots: the person said nothing and was passed over when the phase ran
  // out.
  EXPECT_EQ(a.Count("2i"), 3);
  EXPECT_EQ(a.Count("2c"), 1);
  EXPECT_EQ(a.turn, a.Last<pb::PB_Sam_FirstPlayer>("2c").firstposition());
  EXPECT_FALSE(ra.Move(a, 0, "2c", KvObject()).accepted);  // too late to announce
}

TEST(SamRefereeTest, WhenEveryoneDeclinesThePhaseEndsAtOnce) {
  FakeTable table(7);
  SamReferee referee;
  referee.StartRound(table);
  // The bots' seats are answered for by the test as well. The scheduled callbacks are not run, so
  // the fourth answer alone must end the phase.
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(referee.Move(table, s, "2d", KvObject()).accepted);
  EXPECT_EQ(table.Count("2c"), 1);
  EXPECT_EQ(referee.CurrentPhase(), SamReferee::Phase::Playing);
  EXPECT_FALSE(referee.Move(table, 0, "2d", KvObject()).accepted);
}

TEST(SamRefereeTest, RefusedMovesChangeNothing) {
  FakeTable table(9);
  SamReferee referee;
  referee.StartRound(table);
  table.RunScheduled();
  const int leader = *table.turn;
  const int other = (leader + 1) % 4;
  // Taken after the phase has ended; the four refused moves below must not add a single message.
  const std::size_t sent = table.sent.size();
  EXPECT_FALSE(referee.Move(table, leader, "2a", KvObject()).accepted);  // the leader cannot pass
  EXPECT_FALSE(referee.Move(table, other, "2b", CardsParam({referee.Hand(other).front()})).accepted);  // not the turn
  EXPECT_FALSE(referee.Move(table, leader, "2b", CardsParam({referee.Hand(other).front()})).accepted);  // not the hand
  KvObject bad;
  bad.PutText("c", "\x01");
  EXPECT_FALSE(referee.Move(table, leader, "2b", bad).accepted);
  EXPECT_EQ(table.sent.size(), sent);
  // The leader still has the turn, so a refused move does not cost it.
  EXPECT_EQ(table.turn, leader);
}

TEST(SamRefereeTest, AnAnnouncedSamThatWinsOrIsStoppedScoresTwentyStakesEitherWay) {
  int wins = 0, stops = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    FakeTable table(seed);
    SamReferee referee;
    referee.StartRound(table);
    ASSERT_TRUE(referee.Move(table, 0, "2c", KvObject()).accepted);
    EXPECT_EQ(table.Last<pb::PB_Sam_Announce>("2b").announceposition(), 0);
    EXPECT_EQ(table.turn, 0);
    // The timers from StartRound are still queued, though the announcement has already ended the
    // phase. Running them must neither restart the phase nor name a first player.
    table.RunScheduled();  // the stale phase timers do nothing now
    EXPECT_EQ(table.Count("2c"), 0);
    PlayOut(table, referee);
    ASSERT_TRUE(table.result.has_value()) << seed;
    EXPECT_EQ(Sum(*table.result), 0) << seed;
    const auto last = table.Last<pb::PB_Sam_ThrowCards>("2f");
    ASSERT_EQ(last.finish().hands_size(), 4);
    // An empty hand at the end means the announcer got rid of all its cards and won; otherwise
    // another seat's play stopped the Sam.
    const bool won = referee.Hand(0).empty();
    for (const auto& hand : last.finish().hands()) {
      // In both outcomes the announcer has one rank and the other three share another, whatever
      // cards they hold.
      const int expected = hand.position() == 0 ? (won ? SamReferee::kSamWon : SamReferee::kSamFailed)
                                                : (won ? SamReferee::kLostToSam : SamReferee::kStoppedSam);
      EXPECT_EQ(hand.rank(), expected) << seed;
    }
    // Twenty stakes of 100 are 2000 gold for each opponent.
    const std::int64_t sam = 20 * table.Stake();
    if (won) {
      ++wins;
      // The announcer collects 2000 from each of three seats, 6000, and pays 5 percent of it as
      // the fee: 5700 remain.
      EXPECT_EQ(ChangeOf(*table.result, 0), 3 * sam - 3 * sam * 5 / 100) << seed;
    } else {
      ++stops;
      // A stopped announcer bears the whole 6000 alone. The fee comes out of the receiver's gain,
      // so it does not show in this change.
      EXPECT_EQ(ChangeOf(*table.result, 0), -3 * sam) << seed;
      EXPECT_NE(last.throwposition(), 0);  // stopped by another's play
    }
  }
  EXPECT_GT(stops, 0);
}

TEST(SamRefereeTest, TwentySeededRoundsConserveGoldAndTheOneCardWarningIsSent) {
  int warnings = 0;
  for (std::uint64_t seed = 100; seed < 120; ++seed) {
    // Seeds divisible by 3, such as 102, give each seat 250 gold, enough for two cards at a stake
    // of 100.
    FakeTable table(seed, seed % 3 == 0 ? 250 : 100000);  // some players cannot pay in full
    SamReferee referee;
    referee.StartRound(table);
    table.RunScheduled();
    PlayOut(table, referee);
    ASSERT_TRUE(table.result.has_value()) << seed;
    std::string problem;
    EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << seed << ": " << problem;
    EXPECT_EQ(Sum(*table.result), 0) << seed;
    // All plays of the round are searched, not just the last, since the warning comes with a play
    // before the final one.
    for (const auto& s : table.sent) {
      if (s.cmd != "2f") continue;
      auto bytes = s.params.GetByteArray("m");
      pb::PB_Sam_ThrowCards play;
      play.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
      warnings += play.onecard() ? 1 : 0;
    }
    // The winner emptied the hand; each loser paid a stake per card left (or all they held).
    int winners = 0;
    for (int seat : referee.Seats()) winners += referee.Hand(seat).empty() ? 1 : 0;
    EXPECT_EQ(winners, 1) << seed;
    for (int seat : referee.Seats()) {
      // The worst loss is ten cards at 100 each, so a seat that started with 1000 or more pays in
      // full. Poorer seats are left out here and are covered by the balance checks above.
      if (!referee.Hand(seat).empty() && table.Players()[static_cast<std::size_t>(seat)].gold >= 1000) {
        EXPECT_EQ(ChangeOf(*table.result, seat), -100 * static_cast<std::int64_t>(referee.Hand(seat).size())) << seed;
      }
    }
  }
  EXPECT_GT(warnings, 0);
}

TEST(SamRefereeTest, AReturningPlayerIsToldThePhaseOrTheTurn) {
  FakeTable table(5);
  SamReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(referee.SendTableState(table, 0));
  auto state = table.Last<pb::PB_Sam_RoomState>("20");
  // Nothing has been run yet, so the full ten seconds for announcing remain. No turn countdown is
  // sent, and -1 says that nobody has announced a Sam.
  EXPECT_EQ(state.announcesamcountdownseconds(), 10);
  EXPECT_FALSE(state.has_countdown());
  EXPECT_EQ(state.onhandcards().size(), 10u);
  EXPECT_EQ(state.samuser(), -1);
  table.RunScheduled();
  ASSERT_TRUE(referee.SendTableState(table, 0));
  state = table.Last<pb::PB_Sam_RoomState>("20");
  // Once the phase is over the two countdowns change roles: the turn's is filled in and the one
  // for announcing has run out.
  EXPECT_EQ(state.countdown().position(), *table.turn);
  EXPECT_LE(state.announcesamcountdownseconds(), 0);
}

// --- the jackpot and refused plays --------------------------------------------------------------

using Core::Model::Card;

// Finds the card by its pointer, so it has to be one of the objects in Card::cards; for any other
// the result is the size of that list, which is no valid index.
int IndexOf(const Card* card) {
  return static_cast<int>(std::find(Card::cards.begin(), Card::cards.end(), card) - Card::cards.begin());
}

// A deck that deals `straight` to the seat at `holder` (seat order) and the
// other cards rank by rank, so no other hand makes ten ranks in a row.
std::vector<int> DeckWithStraightFor(std::size_t holder) {
  const CardList straight = Testing::Cards("3♠ 4♥ 5♦ 6♣ 7♠ 8♥ 9♦ 10♣ J♠ Q♥");
  std::vector<int> rest;
  for (int i = 0; i < 52; ++i)
    if (std::find(straight.begin(), straight.end(), Card::cards[static_cast<std::size_t>(i)]) == straight.end())
      rest.push_back(i);
  // Sorted by rank, the remaining 42 cards lie in groups of three or four. Ten neighbours then
  // span at most four ranks, far from the ten a straight of this length needs.
  std::stable_sort(rest.begin(), rest.end(), [](int a, int b) {
    return Card::cards[static_cast<std::size_t>(a)]->rank < Card::cards[static_cast<std::size_t>(b)]->rank;
  });
  std::vector<int> deck;
  std::size_t next = 0;
  // Each seat gets a block of kHandCards entries in seat order. For holder 1, entries 0 to 9 come
  // from the sorted rest, 10 to 19 are the straight, and the rest goes on from 20. The 12 cards
  // left over close the deck, making 52.
  for (std::size_t seat = 0; seat < 4; ++seat)
    for (std::size_t k = 0; k < SamReferee::kHandCards; ++k) deck.push_back(seat == holder ? IndexOf(straight[k]) : rest[next++]);
  while (next < rest.size()) deck.push_back(rest[next++]);
  return deck;
}

std::vector<RoundPlayer> OnePersonThreeBots() {
  std::vector<RoundPlayer> players;
  // A million each covers the largest loss in the cases below: 20 stakes at the 5000 table are
  // 100000 for a seat.
  for (int s = 0; s < 4; ++s) players.push_back({s, 100 + s, "p" + std::to_string(s), 1'000'000, s != 0});
  return players;
}

TEST(SamRefereeTest, AWonSamAtAJackpotTableBurstsTheJarBeforeTheResult) {
  struct Case {
    const char* what;
    std::int32_t stake;
    std::int64_t jar;
    std::size_t holder;  // the seat dealt the ten-card straight
    std::int64_t paid;
  };
  // The prize is 50 stakes, 50000 at a stake of 1000 and 250000 at 5000, but no more than the jar
  // holds: 20000 in the third case. At a stake of 500 nothing is paid although the jar is full.
  const Case cases[] = {
      {"a bot's Sam at a 1000 table", 1000, 1'000'000, 1, 50'000},
      {"the person's Sam at a 5000 table", 5000, 1'000'000, 0, 250'000},
      {"a jar holding less than the prize", 1000, 20'000, 2, 20'000},
      {"an empty jar", 1000, 0, 1, 0},
      {"a table below the jackpot stakes", 500, 1'000'000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::RefereeTable table(3, OnePersonThreeBots(), c.stake);
    table.jar = c.jar;
    SamReferee referee;
    // The stacked deck must be in place before StartRound, which deals from it.
    referee.nextDeck = DeckWithStraightFor(c.holder);
    referee.StartRound(table);
    const int holder = static_cast<int>(c.holder);
    if (holder == 0) {
      // The person announces and plays straight away, so the bots' scheduled answers are not
      // needed. All ten cards go down in one play, which ends the round.
      ASSERT_TRUE(referee.Move(table, 0, "2c", KvObject()).accepted);
      ASSERT_TRUE(referee.Move(table, 0, "2b", CardsParam(referee.Hand(0))).accepted);
    } else {
      table.RunScheduled();  // the bots' think time: the holder announces, its Sam leads
      EXPECT_EQ(table.Last<pb::PB_Sam_Announce>("2b").announceposition(), holder);
      ASSERT_EQ(table.turn, holder);
      referee.BotTurn(table, holder);  // the whole hand at once
    }
    ASSERT_TRUE(table.result.has_value());
    EXPECT_TRUE(referee.Hand(holder).empty());
    EXPECT_EQ(Sum(*table.result), 0) << "the jackpot is paid outside the round's result";
    // The jar goes down by exactly what was paid; where nothing was paid it must be untouched.
    EXPECT_EQ(table.jar, c.jar - c.paid);
    if (c.paid == 0) {
      EXPECT_EQ(table.Count("je"), 0);
      EXPECT_FALSE(referee.LastJackpot().has_value());
      continue;
    }
    ASSERT_TRUE(referee.LastJackpot().has_value());
    EXPECT_EQ(referee.LastJackpot()->seat, holder);
    EXPECT_EQ(referee.LastJackpot()->gold, c.paid);
    // The burst comes before the play that carries the result.
    auto burst = std::find_if(table.sent.begin(), table.sent.end(), [](const auto& m) { return m.cmd == "je"; });
    ASSERT_NE(burst, table.sent.end());
    EXPECT_EQ(burst->params.GetText("u").ValueOr(""), "p" + std::to_string(holder));
    // The search begins at the burst, not at the start, so a result found here was sent after it.
    // The Sam is a single play, which makes the first "2f" also the last.
    auto result = std::find_if(burst, table.sent.end(), [](const auto& m) { return m.cmd == "2f"; });
    ASSERT_NE(result, table.sent.end());
    EXPECT_TRUE(Testing::RefereeTable::Parse<pb::PB_Sam_ThrowCards>(*result).has_finish());
  }
}

TEST(SamRefereeTest, NoJackpotWithoutAWonSam) {
  int rounds = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Testing::RefereeTable table(seed, OnePersonThreeBots(), 1000);
    table.jar = 1'000'000;
    SamReferee referee;
    referee.StartRound(table);
    // Even seeds have the person announce, odd seeds decline, so the 20 rounds include Sams that
    // may fail and rounds in which the person did not call one.
    ASSERT_TRUE(referee.Move(table, 0, seed % 2 == 0 ? "2c" : "2d", KvObject()).accepted);
    table.RunScheduled();
    for (int step = 0; step < 400 && table.turn; ++step) referee.BotTurn(table, *table.turn);
    ASSERT_TRUE(table.result.has_value());
    // A negative seat means that nobody announced. It is tested first so that Hand is not asked
    // for a seat that does not exist.
    const bool samWon = referee.SamSeat() >= 0 && referee.Hand(referee.SamSeat()).empty();
    EXPECT_EQ(table.Count("je"), samWon ? 1 : 0) << seed;
    rounds += samWon ? 0 : 1;
  }
  // Makes sure the test lives up to its name: more than half of the 20 rounds must have passed
  // without a won Sam.
  EXPECT_GT(rounds, 10);
}

TEST(SamRefereeTest, ARefusedPlayChangesNothingAndTheSamePlayIsTakenNext) {
  Testing::RefereeTable table(11, OnePersonThreeBots());
  SamReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(referee.Move(table, 0, "2c", KvObject()).accepted);  // the announcer leads
  // A copy, not a reference, so that it still shows the hand as it was before the moves below.
  const CardList hand = referee.Hand(0);
  // Makes the referee refuse one play it would otherwise accept. The same card is sent twice, so
  // the switch alone explains the different answers.
  referee.refuseNextPlay = true;
  const MoveVerdict refused = referee.Move(table, 0, "2b", CardsParam({hand.front()}));
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.reason.empty());
  EXPECT_EQ(referee.Hand(0), hand);
  EXPECT_EQ(referee.Turn(), 0);
  // No play is on the table for others to beat, so the refused cards did not become the challenge.
  EXPECT_TRUE(referee.Challenge().empty());
  EXPECT_EQ(table.Count("2f"), 0);
  EXPECT_TRUE(referee.Move(table, 0, "2b", CardsParam({hand.front()})).accepted) << "refused once only";
  EXPECT_EQ(referee.Hand(0).size(), hand.size() - 1);
  EXPECT_EQ(table.Count("2f"), 1);
}

TEST(SamRefereeTest, AWatcherSeatedSinceTheDealLearnsItsSeatFromThePendingPlayers) {
  // Seats 0 and 1 play; seat 2 sat down after the deal and watches.
  Testing::RefereeTable table(5, {{0, 100, "p0", 100000, false}, {1, 101, "p1", 100000, true}});
  // Seat 2 is known to the table but was not among the players of the deal, so it has no hand and
  // no part in the result.
  table.sittingOut = {{2, 102, "late", 100000, false}};
  SamReferee referee;
  referee.StartRound(table);
  // Both passes share one round. The first asks during the announcements; the second runs the
  // scheduled callbacks beforehand, so play has begun.
  for (bool announcing : {true, false}) {
    SCOPED_TRACE(announcing ? "announcing" : "playing");
    if (!announcing) table.RunScheduled();
    ASSERT_TRUE(referee.SendTableState(table, 2));
    // Restricted to messages for seat 2, because the state is made for its receiver: the pending
    // list tells the watcher which seat is its own.
    const auto state = table.Last<pb::PB_Sam_RoomState>("20", 2);
    ASSERT_EQ(state.pendingpositions_size(), 1);
    EXPECT_EQ(state.pendingpositions(0).position(), 2);
    EXPECT_EQ(state.pendingpositions(0).username(), "late");
    EXPECT_EQ(state.players_size(), 2) << "the hand's players only";
    EXPECT_TRUE(state.onhandcards().empty()) << "a watcher holds no cards";
  }
}


}  // namespace
}  // namespace Orvane::TestServer
