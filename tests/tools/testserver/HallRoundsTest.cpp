// Tables with a referee (HighCardReferee) through real clients: the start
// countdown, leaving during a round, a session that ends mid-round, and
// twenty seeded rounds whose gold plus fees add up.

#include <gtest/gtest.h>

#include <map>

#include "game/common.pb.h"
#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"
#include "HallTestSupport.h"

namespace Orvane::TestServer::Testing {
namespace {

namespace Zone = ::game::message::protobuf::zone;
namespace InGame = ::v2::game::message::protobuf::ingame::common;
using Receipts = ::game::message::protobuf::common::PBReceiptList;

class HallRoundsTest : public HallTest {
 protected:
  // Puts the referee on game 2, so only rooms of that game play rounds here. The 10 s are one
  // player's turn: two silent players use up 20 s. Call it before any login.
  void StartHighCard(std::vector<RoomSetup> rooms) {
    HallSettings settings = Settings(std::move(rooms));
    settings.referees[2] = [] { return std::make_unique<HighCardReferee>(10s); };
    Start(std::move(settings));
  }

  // Reads the seat from the entries this client was told of, not from the hall. The oldest entry
  // with the name wins, so a player who sat down twice is found at the first seat; -1 means no
  // entry was received.
  static int SeatOf(TestClient& client, const std::string& name) {
    for (const auto& params : Responses(client, "1")) {
      auto entered = Read<InGame::PBNewPlayer>(params);
      if (entered.position().username() == name) return entered.position().position();
    }
    return -1;
  }
};

TEST_F(HallRoundsTest, TheCountdownStartsWithTwoPlayersAndStopsWhenOneLeaves) {
  StartHighCard({Room(201, 2, 100)});
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  clock->Advance(10s);
  // That something was not sent can be checked only once everything sent has arrived, hence the
  // Sync before each count of zero.
  Sync(alice, "alice");
  EXPECT_EQ(Count(alice, "3n"), 0u);  // alone: no countdown

  Join(bob, 201);
  ASSERT_TRUE(WaitCmd(alice, "3n"));
  ASSERT_TRUE(WaitCmd(bob, "3n"));
  // One second of the 5 s countdown is left, so bob leaves while it still runs.
  clock->Advance(4s);
  Send(bob, "lr", {}, 201);  // no round yet: he goes at once
  // The first "lj" came with entering the lobby; the second puts him back there.
  ASSERT_TRUE(WaitCmd(bob, "lj", 2));
  ASSERT_TRUE(WaitCmd(alice, "3m"));
  // Well past the second that was left: a countdown still running would have started a round by
  // now.
  clock->Advance(10s);
  Sync(alice, "alice");
  EXPECT_EQ(Count(alice, "3a"), 0u);

  Join(bob, 201);
  ASSERT_TRUE(WaitCmd(alice, "3n", 2));
  // The new countdown takes its full 5 s and does not resume the old one: at 4999 ms nothing has
  // started, and one more millisecond starts the round.
  clock->Advance(4999ms);
  Sync(alice, "alice");
  EXPECT_EQ(Count(alice, "3a"), 0u);
  clock->Advance(1ms);
  for (TestClient* client : {&alice, &bob}) {
    ASSERT_TRUE(WaitCmd(*client, "3a"));
    ASSERT_TRUE(WaitCmd(*client, HighCardReferee::kDealt));
  }
  // Both sides default to -1, so two answers without a card would compare equal and fail too.
  EXPECT_NE(Responses(alice, "hd")[0].GetInt("c").ValueOr(-1), Responses(bob, "hd")[0].GetInt("c").ValueOr(-1));
  EXPECT_EQ(hall->Room(201)->phase, TableHost::Phase::Playing);
  EXPECT_TRUE(hall->Room(201)->setup.playing);
}

TEST_F(HallRoundsTest, LeavingMidRoundIsRegisteredCancelledAndDoneAtTheRoundsEnd) {
  StartHighCard({Room(201, 2, 100)});
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  Join(bob, 201);
  clock->Advance(5s);
  ASSERT_TRUE(WaitCmd(alice, "3a"));

  // During a round each "lr" flips the wish to leave: registered, cancelled, registered. After
  // three of them it stands, and the round's end carries it out.
  Send(alice, "lr", {}, 201);
  ASSERT_TRUE(WaitCmd(alice, "rlo"));
  Send(alice, "lr", {}, 201);
  ASSERT_TRUE(WaitCmd(alice, "rlc"));
  Send(alice, "lr", {}, 201);
  ASSERT_TRUE(WaitCmd(alice, "rlo", 2));
  EXPECT_EQ(hall->RoomOf(*hall->SessionOf("alice")), 201);  // still seated

  // Both turns run out: the round ends, and alice goes.
  clock->Advance(20s);
  ASSERT_TRUE(WaitCmd(alice, "$"));
  ASSERT_TRUE(WaitCmd(alice, "lj", 2));
  ASSERT_TRUE(WaitCmd(bob, "pe"));
  // The exit names only a seat, which is compared with the one bob was told when alice was shown
  // to him.
  EXPECT_EQ(Last<InGame::PBPlayerExit>(bob, "pe").position(), SeatOf(bob, "alice"));
  ASSERT_EQ(hall->Room(201)->seats.size(), 1u);
  EXPECT_EQ(hall->Room(201)->seats[0].userName, "bob");
  EXPECT_FALSE(hall->RoomOf(*hall->SessionOf("alice")).has_value());
  // bob alone: no next round.
  Sync(bob, "bob");
  // The one "3n" is from before the first round; a second would mean a countdown for bob alone.
  EXPECT_EQ(Count(bob, "3n"), 1u);
}

TEST_F(HallRoundsTest, ASessionThatEndsMidRoundKeepsItsSeatUntilTheRoundsEnd) {
  StartHighCard({Room(201, 2, 100)});
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  Join(bob, 201);
  clock->Advance(5s);
  ASSERT_TRUE(WaitCmd(bob, "3a"));
  // Taken before the first round settles, so no fee has been collected yet and the whole fee total
  // can be added on the other side below.
  const std::int64_t before = *hall->Gold("alice") + *hall->Gold("bob");
  alice->Disconnect();
  // The hall learns of the lost link on the server's thread, so the test waits for its state
  // before looking at the seats.
  ASSERT_TRUE(WaitHall([&] { return !hall->SessionOf("alice").has_value(); }));
  EXPECT_EQ(hall->Room(201)->seats.size(), 2u);
  clock->Advance(20s);  // her turn runs out like bob's
  ASSERT_TRUE(WaitCmd(bob, "$"));
  ASSERT_TRUE(WaitCmd(bob, "pe"));
  EXPECT_EQ(hall->Room(201)->seats.size(), 1u);
  EXPECT_EQ(*hall->Gold("alice") + *hall->Gold("bob") + hall->FeesCollected(), before);

  // A logout leaves the table too (at once: no round runs with bob alone).
  bob->Send(Realtime::LogoutRequest{});
  ASSERT_TRUE(WaitHall([&] { return !hall->SessionOf("bob").has_value(); }));
  EXPECT_TRUE(hall->Room(201)->seats.empty());
}

TEST_F(HallRoundsTest, LoggingOutMidRoundAndBackInSeatsThePlayerAnew) {
  StartHighCard({Room(201, 2, 100)});
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  Join(bob, 201);
  clock->Advance(5s);
  ASSERT_TRUE(WaitCmd(alice, "3a"));
  alice->Send(Realtime::LogoutRequest{});
  ASSERT_TRUE(WaitHall([&] { return !hall->SessionOf("alice").has_value(); }));
  // Sent by hand on the connection that is still open; LogIn would create a new client. The old
  // events stay in this client's list, which is why the counts below include those from before the
  // logout.
  alice->Send(Realtime::LoginRequest{"alice", "", "1w", KvObject().PutText("$", "1").PutText("7", "a1")});
  ASSERT_TRUE(WaitCmd(alice, "auth", 2));
  EnterLobby(alice, 2);
  Join(alice, 201);
  // Her old seat plays the round out; her new one waits for the next.
  auto seats = hall->Room(201)->seats;
  // Her old seat, bob's and her new one, in that order: one name holds two seats, so a seat cannot
  // be found by name alone.
  ASSERT_EQ(seats.size(), 3u);
  EXPECT_EQ(seats[2].userName, "alice");
  // Her leave concerns the new seat, which plays no round: it goes at once.
  Send(alice, "lr", {}, 201);
  // Third "lj": one for each of the two lobby entries and one for this leave.
  ASSERT_TRUE(WaitCmd(alice, "lj", 3));
  EXPECT_EQ(Count(alice, "rlo") + Count(alice, "rlc"), 0u);
  EXPECT_EQ(hall->Room(201)->seats.size(), 2u);
  clock->Advance(20s);
  // bob hears of two exits: the new seat's at once, the old seat's when the round ends.
  ASSERT_TRUE(WaitCmd(bob, "pe", 2));
  seats = hall->Room(201)->seats;
  ASSERT_EQ(seats.size(), 1u);
  EXPECT_EQ(seats[0].userName, "bob");
}

TEST_F(HallRoundsTest, TwentySeededRoundsOfHighCardConserveGoldPlusFees) {
  StartHighCard({Room(201, 2, 1000)});
  // Two players and a limit of three seats leave room for one bot, due one second after the delay
  // starts.
  hall->SetBotDelay(1s);
  hall->SetBotFillTo(3);
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  Join(bob, 201);
  // The bot sits during the first countdown, which it does not stop.
  clock->Advance(1s);
  ASSERT_EQ(hall->Room(201)->seats.size(), 3u);
  // Adds the fees to the gold at the seats. The bot's gold counts through its seat, so what it
  // wins or loses does not look like gold made or lost.
  auto totalGold = [&] {
    std::int64_t sum = hall->FeesCollected();
    const auto view = hall->Room(201);
    for (const auto& seat : view->seats) sum += seat.gold;
    return sum;
  };
  const std::int64_t start = totalGold();
  Sync(alice, "alice");
  const int aliceSeat = SeatOf(alice, "alice");
  ASSERT_EQ(aliceSeat, 0);

  // bob tries to show out of turn once: refused with code 8.
  bool refusalSeen = false;
  // Kept across the steps, so each turn message is handled once although the full list is read
  // again every second.
  std::size_t turnsAnswered = 0;
  // The step limit makes a table that stops playing fail the checks below instead of looping for
  // ever.
  for (int step = 0; step < 2000 && hall->Room(201)->rounds < 20; ++step) {
    clock->Advance(1s);
    Sync(alice, "alice");
    auto turns = Responses(alice, HighCardReferee::kTurn);
    for (; turnsAnswered < turns.size(); ++turnsAnswered) {
      // Only alice answers her turns. bob never shows on his own, so his turns run out on the
      // clock.
      if (turns[turnsAnswered].GetInt("p").ValueOr(-1) != aliceSeat) continue;
      if (!refusalSeen) {
        Send(bob, HighCardReferee::kShow, {}, 201);
        ASSERT_TRUE(WaitCmd(bob, "er"));
        EXPECT_EQ(Last<Zone::PB_Error>(bob, "er").errorcode(), static_cast<int>(HallError::MoveRefused));
        refusalSeen = true;
      }
      // Counted before sending, so that a card shown earlier cannot pass for the answer to this
      // request.
      const std::size_t shown = Count(alice, HighCardReferee::kShown);
      Send(alice, HighCardReferee::kShow, {}, 201);
      ASSERT_TRUE(WaitCmd(alice, HighCardReferee::kShown, shown + 1));
    }
  }
  // Let the twentieth round finish.
  for (int step = 0; step < 40 && hall->Room(201)->phase == TableHost::Phase::Playing; ++step) clock->Advance(1s);
  Sync(alice, "alice");
  ASSERT_GE(hall->Room(201)->rounds, 20);
  EXPECT_TRUE(refusalSeen);
  EXPECT_GT(hall->FeesCollected(), 0);
  EXPECT_EQ(totalGold(), start);

  // Round by round on alice's side: the winner shows the highest card, and
  // the receipts move gold from the others to the winner less 5 %.
  const auto commands = Commands(alice);
  const auto shownAll = Responses(alice, HighCardReferee::kShown);
  const auto results = Responses(alice, HighCardReferee::kResult);
  const auto receipts = Responses(alice, "$");
  ASSERT_GE(results.size(), 20u);
  // The shown cards form one list over all rounds, three per round: round 4 reads entries 12 to
  // 14. This relies on every seat showing exactly one card in each round.
  std::size_t shownAt = 0;
  for (std::size_t round = 0; round < results.size(); ++round) {
    int best = -1;
    for (int i = 0; i < 3; ++i) best = std::max(best, shownAll[shownAt++].GetInt("c").ValueOr(-1));
    // The defaults differ (-1 above, -2 here), so cards missing on both sides cannot count as a
    // match.
    EXPECT_EQ(results[round].GetInt("c").ValueOr(-2), best) << round;
    auto list = Read<Receipts>(receipts[round]);
    std::int64_t paid = 0;
    std::int64_t won = 0;
    // Sorts each amount by its sign into one of the two sums. With a stake of 1000 two losers pay
    // 1000 each; the winner gets 2000 less 100, which is 1900.
    for (const auto& receipt : list.receipts()) (receipt.goldamount() < 0 ? paid : won) += receipt.goldamount();
    EXPECT_EQ(paid, -2000) << round;
    EXPECT_EQ(won, 1900) << round;
  }
  auto last = Read<Receipts>(receipts.back());
  for (const auto& receipt : last.receipts()) {
    // 1001 is alice's user id in the test accounts.
    if (receipt.userid() == 1001) {
      EXPECT_EQ(receipt.gold(), *hall->Gold("alice"));
    }
  }
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "3a"), static_cast<long>(hall->Room(201)->rounds));
}

TEST_F(HallRoundsTest, ARefereeRegisteredLaterPlaysWithTheRoomsOwnBot) {
  auto withBot = Room(101, 1, 100);
  withBot.bots = 1;
  Start(Settings({withBot}));
  // Registered while the hall is already running, but before anyone sits in a room of game 1.
  hall->RegisterReferee(1, [] { return std::make_unique<HighCardReferee>(10s); });
  TestClient& alice = LogIn("alice", "a1");
  EnterLobby(alice, 1);
  Join(alice, 101);
  ASSERT_TRUE(WaitCmd(alice, "3n"));  // the bot counts
  clock->Advance(5s);
  ASSERT_TRUE(WaitCmd(alice, HighCardReferee::kDealt));
  clock->Advance(20s);
  ASSERT_TRUE(WaitCmd(alice, "$"));
  // One receipt for alice and one for the bot, which is settled like a player.
  EXPECT_EQ(Read<Receipts>(Responses(alice, "$")[0]).receipts_size(), 2);
  // A referee cannot take a hall request.
  hall->RegisterReferee(4, [] {
    // Claims "lr" as a move of its own and would accept it. The answer "rlo" below shows that the
    // hall still handles the request itself.
    struct Greedy final : ITableReferee {
      std::vector<std::string> MoveCommands() const override { return {"lr"}; }
      void StartRound(ITable&) override {}
      MoveVerdict Move(ITable&, int, const std::string&, const KvObject&) override { return MoveVerdict::Accept(); }
      void TurnTimedOut(ITable&, int) override {}
      void BotTurn(ITable&, int) override {}
    };
    return std::make_unique<Greedy>();
  });
  Send(alice, "lr", {}, 101);  // the second round runs by now: her leave is registered
  ASSERT_TRUE(WaitCmd(alice, "rlo"));
  // Either seat may be hers, as the test does not assume whether the bot or alice comes first in
  // the list.
  EXPECT_TRUE(hall->Room(101)->seats[0].leaving || hall->Room(101)->seats[1].leaving);
}

// A referee with one timed phase for everyone: the round ends after 3 s; a
// timer meant for later dies with the round.
struct PhaseReferee final : ITableReferee {
  std::vector<std::string> MoveCommands() const override { return {}; }
  void StartRound(ITable& table) override {
    // Both timers start with the round. The first ends it at 3 s, so the second, due at 4 s, must
    // be dropped and never count.
    table.Schedule(3s, [](ITable& t) { t.EndRound({}); });
    table.Schedule(4s, [this](ITable&) { ++late; });
  }
  MoveVerdict Move(ITable&, int, const std::string&, const KvObject&) override { return MoveVerdict::Accept(); }
  void TurnTimedOut(ITable&, int) override {}
  void BotTurn(ITable&, int) override {}
  // Sends the state to the given seat only. Returning true tells the hall that this stands in for
  // its own seat list. The newcomer is already counted among the seated: the second to join reads
  // 2.
  bool SendTableState(ITable& table, int seat) override {
    seen.push_back(table.Seated().size());
    table.SendTo(seat, "zs", KvObject().PutInt("n", static_cast<std::int32_t>(table.Seated().size())));
    return true;
  }
  int late = 0;
  std::vector<std::size_t> seen;
};

TEST_F(HallRoundsTest, ScheduledPhasesEndWithTheirRoundAndNewcomersGetTheRefereesState) {
  HallSettings settings = Settings({Room(201, 2, 100)});
  // The hall owns the referee; this shared slot lets the test reach it. The factory fills it when
  // the hall asks for a referee, so it is null until then, and the pointer is good only while the
  // hall keeps that referee.
  auto referee = std::make_shared<PhaseReferee*>(nullptr);
  settings.referees[2] = [referee] {
    auto made = std::make_unique<PhaseReferee>();
    *referee = made.get();
    return made;
  };
  Start(std::move(settings));
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  Join(alice, 201);
  Join(bob, 201);
  ASSERT_TRUE(WaitCmd(bob, "zs"));
  EXPECT_EQ(Responses(bob, "zs")[0].GetInt("n").ValueOr(0), 2);
  EXPECT_EQ(Count(bob, "1"), 0u);  // the referee's state replaces the seat list
  ASSERT_TRUE(WaitCmd(alice, "1"));  // others still hear of the newcomer
  // The countdown ends at 5 s and the round at 8 s. At 9 s the dropped timer would have been due,
  // while the next round could not start before 13 s, so one round and no late call are expected.
  clock->Advance(5s);
  EXPECT_EQ(hall->Room(201)->phase, TableHost::Phase::Playing);
  clock->Advance(3s);
  EXPECT_NE(hall->Room(201)->phase, TableHost::Phase::Playing);
  clock->Advance(1s);
  ASSERT_NE(*referee, nullptr);
  EXPECT_EQ((*referee)->late, 0);
  EXPECT_EQ(hall->Room(201)->rounds, 1);
}

TEST_F(HallRoundsTest, TheSameSeedDealsTheSameCards) {
  // Plays the start of one round in a hall of its own. The seed is set before anyone joins, so it
  // is in force for the deal and replaces the one from Settings.
  auto dealt = [&](std::uint64_t seed) {
    StartHighCard({Room(201, 2, 100)});
    hall->SetSeed(seed);
    TestClient& alice = LogIn("alice", "a1");
    TestClient& bob = LogIn("bob", "b1");
    EnterLobby(alice, 2);
    EnterLobby(bob, 2);
    Join(alice, 201);
    Join(bob, 201);
    clock->Advance(5s);
    // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which a lambda that
    // returns cards cannot do.
    EXPECT_TRUE(WaitCmd(alice, HighCardReferee::kDealt));
    EXPECT_TRUE(WaitCmd(bob, HighCardReferee::kDealt));
    auto cards = std::make_pair(Responses(alice, "hd")[0].GetInt("c").ValueOr(-1),
                                Responses(bob, "hd")[0].GetInt("c").ValueOr(-1));
    // Ends the clients, hall and server so that the next call can start new ones. The clock is
    // kept and simply runs on, since the waits are relative.
    TearDown();
    return cards;
  };
  const auto first = dealt(42);
  EXPECT_EQ(dealt(42), first);
  bool anyDiffers = false;
  // Another seed may deal the same two cards by chance, so up to five are tried and one difference
  // is enough.
  for (std::uint64_t seed = 1; seed <= 5 && !anyDiffers; ++seed) anyDiffers = dealt(seed) != first;
  EXPECT_TRUE(anyDiffers);
}

}  // namespace
}  // namespace Orvane::TestServer::Testing
