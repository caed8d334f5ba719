/*
 * Plays Tien Len rounds against the referee on a fake table and checks the deal, refused moves,
 * bot chops, the final gold and the state sent to a joining seat. The referee reports through the
 * ITable interface, and FakeTable records the messages, the current turn and the round result. No
 * clock runs: scheduled work is executed at once, and tests move the game on by calling Move,
 * BotTurn or TurnTimedOut for the seat in turn. Fixed seeds, or a prepared deck set before
 * StartRound, make each deal repeatable.
 */
#include <gtest/gtest.h>

#include <map>

#include "domain/cards/CardTestSupport.h"
#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "testserver/tienlen/TienLenReferee.h"
#include "tools/testserver/RefereeTestSupport.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::tlmn;

// A table without a hall: what the referee sends and the turn it starts.
class FakeTable final : public ITable {
 public:
  // Seats 0 to 3 hold 1000, 2000, 3000 and 4000 gold. Seat 0 is the person and the others are
  // bots.
  explicit FakeTable(std::uint64_t seed) : seed_(seed) {
    for (int s = 0; s < 4; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), 1000 * (s + 1), s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  // Ignores the delay and runs the work inside the caller, so whatever the referee schedules
  // during a Move has already happened when Move returns.
  void Schedule(std::chrono::milliseconds, std::function<void(ITable&)> fn) override { fn(*this); }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(0); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  // Records the seat and drops the time limit; a turn runs out when a test calls TurnTimedOut.
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  // Clearing the turn is what ends the play loops, which run while a turn is set.
  void EndRound(const RoundResult& r) override {
    result = r;
    turn.reset();
  }

  struct Sent {
    // A value of -1 marks a message to the whole table, which is recorded once and not once per
    // seat.
    int seat;
    std::string cmd;
    KvObject params;
  };
  // Searches from the newest message back, whichever seat it went to. If the command was never
  // sent the result is a default message, so a test should also check a field that only a real one
  // would carry.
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
  std::optional<int> turn;
  std::optional<RoundResult> result;

 private:
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
};

TEST(TienLenRefereeTest, TheDealGoesToEachPlayerAndTheSameSeedDealsTheSameCards) {
  // Tables a and b share a seed and must deal alike; c differs, to show that the seed really is
  // used.
  FakeTable a(42), b(42), c(43);
  TienLenReferee ra, rb, rc;
  ra.StartRound(a);
  rb.StartRound(b);
  rc.StartRound(c);
  EXPECT_EQ(a.Count("2"), 1);
  // Each player gets a separate deal message, since the hands differ.
  EXPECT_EQ(a.Count("0d"), 4);
  EXPECT_EQ(a.turn, ra.Round()->Turn());
  for (int s = 0; s < 4; ++s) EXPECT_EQ(ra.Round()->Hand(s), rb.Round()->Hand(s));
  EXPECT_NE(ra.Round()->Hand(0), rc.Round()->Hand(0));
  EXPECT_EQ(a.Last<pb::PB_TLMN_DealCards>("0d").cards().size(), 13u);
}

TEST(TienLenRefereeTest, RefusedMovesChangeNothingAndSendNothing) {
  FakeTable table(9);
  TienLenReferee referee;
  referee.StartRound(table);
  const int leader = *table.turn;
  const int other = (leader + 1) % 4;
  // The refused moves below are measured against this count and the leader's turn.
  const std::size_t sent = table.sent.size();
  // The refusals in order: a card string the referee does not accept, no cards at all, a seat
  // playing its own card out of turn, and a pass by the seat that must lead.
  KvObject unknown;
  unknown.PutText("c", "\x01");
  EXPECT_FALSE(referee.Move(table, leader, "tc", unknown).accepted);
  EXPECT_FALSE(referee.Move(table, leader, "tc", KvObject()).accepted);
  KvObject theirs;
  theirs.PutText("c", TienLen::EncodeCards({referee.Round()->Hand(other).front()}));
  EXPECT_FALSE(referee.Move(table, other, "tc", theirs).accepted);
  EXPECT_FALSE(referee.Move(table, leader, "gu", KvObject()).accepted);  // the leader cannot pass
  EXPECT_EQ(table.sent.size(), sent);
  EXPECT_EQ(table.turn, leader);
  // A legal lead by the same seat shows that the refusals left the round playable.
  KvObject lowest;
  lowest.PutText("c", TienLen::EncodeCards({referee.Round()->Hand(leader).front()}));
  EXPECT_TRUE(referee.Move(table, leader, "tc", lowest).accepted);
  EXPECT_EQ(table.Last<pb::PB_TLMN_ThrowCards>("0t").throwposition(), leader);
  EXPECT_EQ(table.turn, (leader + 1) % 4);
}

TEST(TienLenRefereeTest, TheRefusalHookRefusesOneLegalPlayAndChangesNothing) {
  FakeTable table(9);
  TienLenReferee referee;
  referee.StartRound(table);
  const int leader = *table.turn;
  // A copy, so that the hand after the refused play can be compared with the hand before it.
  const TienLen::CardList hand = referee.Round()->Hand(leader);
  const std::size_t sent = table.sent.size();
  KvObject lowest;
  lowest.PutText("c", TienLen::EncodeCards({hand.front()}));
  // The hook clears itself after one play: the same card is refused first and accepted the second
  // time.
  referee.refuseNextPlay = true;
  const MoveVerdict refused = referee.Move(table, leader, "tc", lowest);
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.reason.empty());
  EXPECT_EQ(table.sent.size(), sent);
  EXPECT_EQ(referee.Round()->Hand(leader), hand);
  EXPECT_EQ(table.turn, leader);
  EXPECT_TRUE(referee.Move(table, leader, "tc", lowest).accepted) << "refused once only";
  EXPECT_EQ(referee.Round()->Hand(leader).size(), hand.size() - 1);
}

TEST(TienLenRefereeTest, TwentySeededRoundsEndWithGoldConservedAndThePlacesInOrder) {
  std::int64_t fees = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    FakeTable table(seed);
    TienLenReferee referee;
    referee.StartRound(table);
    // The cap of 400 steps keeps a round that never ends from hanging the test; the missing result
    // then fails the assertion after the loop.
    for (int step = 0; step < 400 && table.turn; ++step) {
      // Every other move runs out of time, the rest are the bot's.
      if (step % 2 == 0) {
        referee.BotTurn(table, *table.turn);
      } else {
        referee.TurnTimedOut(table, *table.turn);
      }
    }
    ASSERT_TRUE(table.result.has_value()) << seed;
    std::string problem;
    EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << seed << ": " << problem;
    // The final throw also carries the finish data, with the hands of the four seats.
    const auto last = table.Last<pb::PB_TLMN_ThrowCards>("0t");
    ASSERT_TRUE(last.has_finish()) << seed;
    EXPECT_EQ(last.finish().hands_size(), 4);
    const int winner = referee.Round()->Ranks().front();
    // Starts from the fee, because the changes alone add up to minus the fee: the losers pay what
    // the winners receive plus what the table takes.
    std::int64_t sum = table.result->fee;
    for (const auto& change : table.result->changes) {
      sum += change.amount;
      if (change.seat == winner) {
        EXPECT_GT(change.amount, 0) << seed;
      }
    }
    EXPECT_EQ(sum, 0) << seed;
    fees += table.result->fee;
  }
  // Guards against a run in which the balance holds merely because no fee was ever charged.
  EXPECT_GT(fees, 0);
}

// --- chops and the table between hands ------------------------------------------------------

using TLDL::Utils::CardsOutSet;
using TLDL::Utils::CardsOutType;

// Seat 0 gets `first`, seat 1 `second`; the rest of the deck follows in order.
std::vector<int> DeckDealing(const TienLen::CardList& first, const TienLen::CardList& second) {
  std::vector<int> deck;
  for (const auto* c : first) deck.push_back(c->deckIndex());
  for (const auto* c : second) deck.push_back(c->deckIndex());
  // Appends the cards not yet used, so the deck is complete with 52.
  for (int k = 0; k < 52; ++k)
    if (std::find(deck.begin(), deck.end(), k) == deck.end()) deck.push_back(k);
  return deck;
}

KvObject Play(const TienLen::CardList& cards) {
  KvObject params;
  params.PutText("c", TienLen::EncodeCards(cards));
  return params;
}

TEST(TienLenRefereeTest, ABotChopsATwoInTurnWithTheFourOfAKindOrTheFourPairsItHolds) {
  // The person holds 2♥, the highest single card, so no single card of the bot can beat it.
  const TienLen::CardList person = Testing::Cards("3♠ 2♥ 8♦ 9♦ 10♦ J♦ Q♦ K♦ A♦ 8♥ 9♥ 10♥ J♥");
  struct Case {
    const char* what;
    TienLen::CardList bot;
    CardsOutType chop;
  };
  // The first bot also holds the other three twos, all lower than 2♥, so the four sevens are its
  // answer. The second holds pairs of 4, 5, 6 and 7 and no two at all.
  const Case cases[] = {
      {"four of a kind", Testing::Cards("7♠ 7♣ 7♦ 7♥ 4♠ 5♣ 9♠ J♣ Q♥ K♥ 2♠ 2♣ 2♦"), CardsOutType::QUADRO},
      {"four consecutive pairs", Testing::Cards("4♠ 4♣ 5♠ 5♣ 6♠ 6♣ 7♠ 7♣ 9♠ J♣ Q♥ K♥ A♥"),
       CardsOutType::FOUR_STRAIGHT_COUPLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTable table(5);
    TienLenReferee referee;
    // Has to be set before StartRound, which deals from it.
    referee.nextDeck = DeckDealing(person, c.bot);
    referee.StartRound(table);
    // The 2♥ has to be the lead of the trick, so the case stops here if another seat begins.
    ASSERT_EQ(table.turn, 0);
    ASSERT_TRUE(referee.Move(table, 0, "tc", Play(Testing::Cards("2♥"))).accepted);
    ASSERT_EQ(table.turn, 1);
    referee.BotTurn(table, 1);
    const auto chop = table.Last<pb::PB_TLMN_ThrowCards>("0t");
    EXPECT_EQ(chop.throwposition(), 1);
    const auto cards = TienLen::DecodeCards(chop.throwcards());
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(CardsOutSet::Classify(*cards), c.chop);
  }
}

TEST(TienLenRefereeTest, ABotThatPassedCutsATwoOutOfTurnWithFourConsecutivePairs) {
  const TienLen::CardList person = Testing::Cards("3♠ 2♥ 8♦ 9♦ 10♦ J♦ Q♦ K♦ A♦ 8♥ 9♥ 10♥ J♥");
  // The four pairs from 4 to 7 take 8 of the 13 cards.
  const TienLen::CardList bot = Testing::Cards("4♠ 4♣ 5♠ 5♣ 6♠ 6♣ 7♠ 7♣ 2♠ 2♣ 2♦ Q♥ K♥");
  FakeTable table(5);
  TienLenReferee referee;
  referee.nextDeck = DeckDealing(person, bot);
  referee.StartRound(table);
  ASSERT_TRUE(referee.Move(table, 0, "tc", Play(Testing::Cards("3♠"))).accepted);
  // Seat 1 lets its time run out (a pass); the other bots play on to seat 0.
  for (int guard = 0; guard < 10 && table.turn != 0; ++guard) {
    if (*table.turn == 1) {
      referee.TurnTimedOut(table, 1);
    } else {
      referee.BotTurn(table, *table.turn);
    }
  }
  ASSERT_EQ(table.turn, 0);
  // Without this pass the later throw could be an ordinary play in turn and would prove nothing
  // about cutting.
  ASSERT_TRUE(referee.Round()->Passed(1));
  ASSERT_TRUE(referee.Move(table, 0, "tc", Play(Testing::Cards("2♥"))).accepted);
  // The cut comes at once (this table runs scheduled work at once): seat 1,
  // out of turn, the four pairs; the turn goes on after it.
  const auto cut = table.Last<pb::PB_TLMN_ThrowCards>("0t");
  EXPECT_EQ(cut.throwposition(), 1);
  const auto cards = TienLen::DecodeCards(cut.throwcards());
  ASSERT_TRUE(cards.has_value());
  EXPECT_EQ(CardsOutSet::Classify(*cards), CardsOutType::FOUR_STRAIGHT_COUPLE);
  EXPECT_EQ(referee.Round()->ChallengeSeat(), 1);
  // 13 cards less the 8 of the cut leave 5, which also shows that seat 1 played nothing before it.
  EXPECT_EQ(referee.Round()->Hand(1).size(), 5u);
  EXPECT_EQ(table.turn, referee.Round()->Turn());
}

TEST(TienLenRefereeTest, BetweenHandsANewcomerIsToldTheSeatsAndTheStake) {
  FakeTable table(5);
  TienLenReferee referee;
  // Runs the same checks before the first deal and after a finished round, as a newcomer should
  // see the same waiting table both times. A failed ASSERT leaves the lambda, not the whole test.
  auto waiting = [&] {
    // Drops the messages of the round played in between, so the count covers this request alone.
    table.sent.clear();
    EXPECT_TRUE(referee.SendTableState(table, 2));
    ASSERT_EQ(table.Count("0"), 1);
    EXPECT_EQ(table.sent.back().seat, 2);
    const auto state = table.Last<pb::PB_TLMN_RoomState>("0");
    EXPECT_EQ(state.state(), 1) << "waiting for the next deal";
    EXPECT_EQ(state.roomdata().roomstakes(), table.Stake());
    ASSERT_EQ(state.positions_size(), 4);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(state.positions(s).username(), "p" + std::to_string(s));
    EXPECT_EQ(state.players_size(), 0) << "no hand to show";
  };
  waiting();  // before the first deal
  referee.StartRound(table);
  // Seat 0 is played as a bot here too; the test needs a finished round, not particular moves.
  for (int step = 0; step < 400 && table.turn; ++step) referee.BotTurn(table, *table.turn);
  ASSERT_TRUE(table.result.has_value());
  waiting();  // after the round's end
}

TEST(TienLenRefereeTest, AWatcherSeatedSinceTheDealLearnsItsSeatFromThePendingPlayers) {
  // Seat 2 is missing from the hand's players and is listed as sitting out, so position and seat
  // number do not coincide for seat 3.
  Testing::RefereeTable table(5, {{0, 100, "p0", 5000, false}, {1, 101, "p1", 5000, true}, {3, 103, "p3", 5000, true}});
  table.sittingOut = {{2, 102, "late", 5000, false}};
  TienLenReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(referee.SendTableState(table, 2));
  // Takes the state sent to seat 2 in particular, because seat 0 is sent its own version further
  // down.
  const auto state = table.Last<pb::PB_TLMN_RoomState>("0", 2);
  EXPECT_EQ(state.state(), 3);
  ASSERT_EQ(state.pendingpositions_size(), 1);
  EXPECT_EQ(state.pendingpositions(0).position(), 2);
  EXPECT_EQ(state.pendingpositions(0).username(), "late");
  EXPECT_EQ(state.players_size(), 3) << "the hand's players only";
  EXPECT_TRUE(state.onhandcards().empty()) << "a watcher holds no cards";
  // A player of the hand is no pending player.
  ASSERT_TRUE(referee.SendTableState(table, 0));
  // Still one entry: seat 0 sees the waiting seat 2 but is not listed itself.
  EXPECT_EQ(table.Last<pb::PB_TLMN_RoomState>("0", 0).pendingpositions_size(), 1);
}


}  // namespace
}  // namespace Orvane::TestServer
