/*
 * Plays Mau Binh rounds against the test server's referee on a table with its own clock, and
 * checks scoring, arranging, time-outs and gold. The scoring tests call Score directly, with hands
 * of known outcome or shuffled decks, and compare its protobuf lines with each seat's chi. The
 * round tests start the referee, send it moves and move the clock with Advance, which runs the
 * timers the referee scheduled; messages and the round's result collect in the table for the
 * checks. Time passes only in Advance, so the effects of a timed phase can be checked only after
 * the clock has moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "domain/cards/CardTestSupport.h"
#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/maubinh.pb.h"
#include "games/maubinh/rules/MBUtil.h"
#include "testserver/maubinh/MauBinhReferee.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::maubinh;
using Core::Model::Card;
using Core::Model::CardList;
using Testing::Cards;
using namespace std::chrono_literals;

// A table without a hall, on its own clock: what the referee sends and its
// timed phases, run as the test moves the clock. The round's end drops the
// timers still pending, as the host does.
class ClockedTable final : public ITable {
 public:
  // Seat 0 is a person; the others are bots unless `bots` is false.
  explicit ClockedTable(std::uint64_t seed, int players = 4, std::int64_t gold = 100000, bool bots = true) : seed_(seed) {
    // The seat number is also the index into players_; SendTo and the gold test below look players
    // up that way, so seats must stay numbered from 0 without gaps.
    for (int s = 0; s < players; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), gold, bots && s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override {
    // The due time is stored as a point on the table's clock, not as a delay, so timers set at
    // different moments compare directly. The running number keeps timers due at the same moment
    // in the order they were scheduled.
    timers_.push_back({now_ + delay, next_++, std::move(fn)});
  }
  std::chrono::milliseconds BotThink() const override { return 500ms; }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override {
    // What goes to a bot is dropped here, so a count of a per-seat message counts persons only: a
    // deal to one person and three bots is recorded once.
    if (!players_[static_cast<std::size_t>(seat)].bot) sent.push_back({seat, cmd, params});
  }
  // Seat -1 marks a message to the whole table.
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int, std::chrono::milliseconds) override {}
  std::optional<int> TurnSeat() const override { return std::nullopt; }
  void EndRound(const RoundResult& r) override {
    result = r;
    ++ended;
    // This can run from inside a timer's own callback. Advance has already moved that callback out
    // of the list, so clearing the list does not destroy the function being run.
    timers_.clear();
  }
  void SetSeed(std::uint64_t seed) { seed_ = seed; }
  std::vector<RoundPlayer>& MutablePlayers() { return players_; }

  // Runs every timer due up to and including the new time, earliest first. A timer due exactly at
  // the end of the step still runs, which the tests use when they advance by just the bots' 500ms
  // or the full 12s.
  void Advance(std::chrono::milliseconds by) {
    const auto until = now_ + by;
    while (true) {
      // The earliest timer is looked up afresh on each pass, because the callback just run may
      // have added timers or cleared them all, which invalidates iterators.
      auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
      });
      if (it == timers_.end() || it->at > until) break;
      // The clock stands at the timer's due time while its callback runs, so follow-up timers
      // count from there. In a step of 20s, a timer at 12s that schedules another 5s later gets it
      // run at 17s, within the same step.
      now_ = it->at;
      // Moved out and erased before the call: the callback may push to timers_ or clear it, and
      // either would leave the iterator dangling.
      auto fn = std::move(it->fn);
      timers_.erase(it);
      fn(*this);
    }
    now_ = until;
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  // Gives the newest message with this command, parsed as T. The default seat -2 matches any
  // addressee; -1 could not serve for that, since it already marks messages to all. The result is
  // empty when nothing matches or the bytes do not parse, so callers assert on it before reading
  // fields.
  template <class T>
  std::optional<T> Last(const std::string& cmd, int seat = -2) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->cmd == cmd && (seat == -2 || it->seat == seat)) {
        auto bytes = it->params.GetByteArray("");
        T message;
        if (!bytes || !message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) return std::nullopt;
        return message;
      }
    return std::nullopt;
  }
  // Lists the seats named in the messages with this command, in sending order. A message without
  // the seat byte shows up as 255, which no expected list contains, so it fails the comparison
  // instead of vanishing.
  std::vector<int> SeatsOf(const std::string& cmd) const {
    std::vector<int> out;
    for (const auto& s : sent)
      if (s.cmd == cmd) out.push_back(s.params.GetByte("").ValueOr(255));
    return out;
  }
  int Count(const std::string& cmd) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.cmd == cmd; }));
  }

  std::vector<Sent> sent;
  std::optional<RoundResult> result;
  // Counts the calls of EndRound, so a round that ended twice is noticed even though result keeps
  // just the last one.
  int ended = 0;

 private:
  struct Timer {
    std::chrono::milliseconds at;
    int order;
    std::function<void(ITable&)> fn;
  };
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
  std::vector<Timer> timers_;
  std::chrono::milliseconds now_{0};
  int next_ = 0;
};

// Builds a move's parameters with one character per card, in list order. The order matters: it
// says which cards form the back, middle and front rows.
KvObject CardsParam(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  KvObject params;
  params.PutText("", text);
  return params;
}

// The 64-bit start value makes accumulate add in 64 bits; with a plain 0 the running total would
// be an int.
std::int64_t Sum(const std::vector<std::int64_t>& v) { return std::accumulate(v.begin(), v.end(), std::int64_t{0}); }

// --- scoring -----------------------------------------------------------------------------------------

TEST(MauBinhScoring, RowsFoulsSweepsAndInstantWinsAsTheRulesLibraryJudges) {
  // Hands in data order: back row, middle row, front row.
  const char* strong = "A♠ A♥ A♦ K♠ K♥ Q♠ Q♥ J♠ J♥ 9♣ 7♠ 7♥ 2♣";       // full house, two pair, pair
  const char* weak = "10♠ 10♥ 8♦ 6♣ 4♠ 9♠ 9♥ 5♦ 3♣ 2♠ K♣ Q♦ 3♦";       // pair, pair, high card
  // The back row 2 3 5 7 9 is a mere high card, while the middle row 10 J Q K A is a straight.
  // Rows must not get stronger from back to middle, so the hand is fouled.
  const char* fouled = "2♦ 3♠ 5♥ 7♦ 9♦ A♣ K♦ Q♣ J♦ 10♣ 8♠ 8♥ 8♣";     // high card behind a straight
  const char* fouled2 = "2♥ 3♣ 5♠ 7♣ 9♥ A♦ K♠ Q♦ J♣ 10♦ 8♦ 4♥ 4♣";
  const char* sixPairs = "2♠ 2♥ 4♠ 4♥ 6♠ 6♥ 8♠ 8♥ 10♠ 10♥ Q♠ Q♥ K♦";  // six pairs: an instant win
  struct Case {
    const char* name;
    std::vector<const char*> hands;
    std::vector<std::int64_t> chi;
    int rowLines, sweeps, fouledLines, instantLines;
  };
  // The expected chi include the aces, settled between each pair. Strong holds three aces and the
  // fouled hand one, so strong gets 6 + 2 = 8. In the last case six pairs take 6 from each of two
  // seats, 12 in all, and no aces are counted against them; strong still beats weak by 9, ending
  // at 3 and -15.
  const Case cases[] = {
      // Every row to the strong hand: 3 rows + 3 for the sweep, + 3 for its aces.
      {"a sweep", {strong, weak}, {9, -9}, 3, 1, 0, 0},
      {"a fouled hand pays six", {strong, fouled}, {8, -8}, 0, 0, 2, 0},
      {"both fouled, an ace each: nothing", {fouled, fouled2}, {0, 0}, 0, 0, 2, 0},
      {"an instant win takes six from everyone", {sixPairs, strong, weak}, {12, -6 + 9, -6 - 9}, 3, 1, 0, 3},
  };
  // Seats are numbered by position in the case, so score.chi and the expected list share one
  // order. The chi are compared last, after the line counts that show which part of the scoring
  // went astray.
  for (const Case& c : cases) {
    std::vector<int> seats;
    std::vector<CardList> hands;
    for (std::size_t i = 0; i < c.hands.size(); ++i) {
      seats.push_back(static_cast<int>(i));
      hands.push_back(Cards(c.hands[i]));
    }
    const MauBinhScore score = MauBinhReferee::Score(seats, hands);
    EXPECT_EQ(Sum(score.chi), 0) << c.name;
    EXPECT_EQ(score.message.players_size(), static_cast<int>(hands.size())) << c.name;
    // A row won by one seat over another is one line, in the message field of its row. Three rows
    // won by the same hand therefore count 3 over the three fields together.
    EXPECT_EQ(score.message.chi1_size() + score.message.chi2_size() + score.message.chi3_size(), c.rowLines) << c.name;
    EXPECT_EQ(score.message.sapho_size(), c.sweeps) << c.name;
    // A fouled or instant-win settlement has a line for each seat it touches, paying or receiving,
    // not one for each pair. That is why one fouled hand against one opponent gives 2 lines.
    EXPECT_EQ(score.message.binhlung_size(), c.fouledLines) << c.name;
    EXPECT_EQ(score.message.maubinh_size(), c.instantLines) << c.name;
    EXPECT_EQ(score.chi, c.chi) << c.name;
  }
}

TEST(MauBinhScoring, TheLinesAddUpToEachSeatsChiAsTheClientTalliesThem) {
  // The client floats, phase by phase, exactly these sums; their total must be the seat's chi.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    std::vector<int> deck = ShuffledDeck(seed);
    std::vector<int> seats = {0, 1, 2, 3};
    std::vector<CardList> hands(4);
    for (std::size_t i = 0; i < 4; ++i) {
      // The deck lists indexes into Card::cards, and seat i takes the block of 13 from i * 13:
      // seat 2 gets entries 26 to 38.
      for (std::size_t k = 0; k < 13; ++k) hands[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * 13 + k])]);
      // Even seeds are scored with arranged hands, which are not fouled, and odd seeds with the
      // deal as it fell, which often is. Both kinds of lines thus enter the tally.
      if (seed % 2 == 0) hands[i] = MauBinhReferee::BotArrangement(hands[i]);
    }
    const MauBinhScore score = MauBinhReferee::Score(seats, hands);
    std::map<int, std::int64_t> tally;
    const auto& m = score.message;
    // These lines, like the ace lines below, name one seat and carry a signed amount, so they are
    // added as they are.
    for (const auto& l : m.maubinh()) tally[l.position()] += l.chicount();
    for (const auto& l : m.binhlung()) tally[l.position()] += l.chicount();
    // These lines name a winner and a loser with one amount, which has to be booked twice, once
    // with each sign. A sweep is booked like a row, on top of the three rows it rewards.
    for (const auto* rows : {&m.chi1(), &m.chi2(), &m.chi3(), &m.sapho()})
      for (const auto& l : *rows) {
        tally[l.winnerposition()] += l.chicount();
        tally[l.loserposition()] -= l.chicount();
      }
    for (const auto& l : m.chiat()) tally[l.position()] += l.chicount();
    EXPECT_FALSE(m.has_saplang());
    for (int s = 0; s < 4; ++s) ASSERT_EQ(tally[s], score.chi[static_cast<std::size_t>(s)]) << "seed " << seed;
    ASSERT_EQ(Sum(score.chi), 0) << "seed " << seed;
  }
}

TEST(MauBinhScoring, TheBotsArrangementIsNeverFouledAndKeepsTheCards) {
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    std::vector<int> deck = ShuffledDeck(seed);
    CardList hand;
    for (std::size_t k = 0; k < 13; ++k) hand.push_back(Card::cards[static_cast<std::size_t>(deck[k])]);
    const CardList arranged = MauBinhReferee::BotArrangement(hand);
    // Compares card pointers: each card has a single object in Card::cards, so a card lost,
    // doubled or swapped for another fails here.
    ASSERT_TRUE(std::is_permutation(arranged.begin(), arranged.end(), hand.begin(), hand.end()));
    // Comparing with an optional that holds false also fails on an empty result, so a hand the
    // library cannot judge does not pass as a good one.
    ASSERT_EQ(MB::Utils::MBUtil::IsBinhLung(arranged), std::optional<bool>(false)) << "seed " << seed;
  }
}

// --- the round ----------------------------------------------------------------------------------------

TEST(MauBinhRound, DealsArrangesForBotsSettlesAndEndsAfterTheShow) {
  // Seat 0 is the person and seats 1 to 3 are bots. The referee gets 10s for arranging and 2s of
  // grace on top.
  ClockedTable table(7);
  MauBinhReferee referee(10s, 2s);
  referee.StartRound(table);
  EXPECT_EQ(table.Count("6f"), 1);
  ASSERT_EQ(table.Count("6a"), 1) << "only the person gets the deal";
  const CardList mine = referee.Dealt(0);
  // The deal is the second message recorded, after the one to all. Its text must spell the hand in
  // the referee's own order, since the tests treat that order as the arrangement of a player who
  // never moves a card.
  EXPECT_EQ(table.sent[1].params.GetText("").ValueOr(""), [&] {
    std::string t;
    for (const Card* c : mine) t += Utils::CharCardEncryptor::cardChar(c);
    return t;
  }());
  table.Advance(500ms);
  EXPECT_EQ(table.SeatsOf("6c"), (std::vector<int>{1, 2, 3})) << "the bots finish after their think time";
  EXPECT_EQ(referee.CurrentPhase(), MauBinhReferee::Phase::Arranging);

  // A wrong hand is refused; the own arrangement is taken and settles the round.
  CardList wrong = mine;
  // Thirteen cards, but one belongs to seat 1, so the count alone does not give the hand away. The
  // next move tries the reverse, own cards but just 12 of them.
  wrong[0] = referee.Dealt(1)[0];
  EXPECT_FALSE(referee.Move(table, 0, "6a", CardsParam(wrong)).accepted);
  EXPECT_FALSE(referee.Move(table, 0, "6a", CardsParam({mine.begin(), mine.begin() + 12})).accepted);
  const CardList arranged = MauBinhReferee::BotArrangement(mine);
  // The bots are done already, so this move is the last one awaited and the round settles at once,
  // without the clock moving.
  ASSERT_TRUE(referee.Move(table, 0, "6a", CardsParam(arranged)).accepted);
  EXPECT_EQ(referee.CurrentPhase(), MauBinhReferee::Phase::Showing);
  auto result = table.Last<pb::PB_MauBinh_Result>("6d");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->players_size(), 4);
  EXPECT_TRUE(referee.TimedOut().empty());
  // A late word of the client's clock changes nothing.
  EXPECT_TRUE(referee.Move(table, 0, "6a", CardsParam(mine)).accepted);
  // The late move above is answered as accepted, yet the settled arrangement stays as it was.
  EXPECT_EQ(referee.Arrangement(0), arranged);

  // The length of the show follows from the result itself, so the test asks the referee for it
  // instead of fixing a number. The round must still be open at that moment and closed 2s later.
  const int show = MauBinhReferee::ShowSeconds(*result);
  table.Advance(std::chrono::seconds(show));
  EXPECT_EQ(table.ended, 0) << "the show is still running";
  table.Advance(2s);
  EXPECT_EQ(table.Count("6e"), 1);
  ASSERT_EQ(table.ended, 1);
  std::int64_t sum = 0;
  for (const auto& c : table.result->changes) {
    sum += c.amount;
    // With 100000 gold at a stake of 100 a seat could pay 1000 chi, so no payment is cut short and
    // the gold is exactly chi times stake: 9 chi are 900 gold.
    EXPECT_EQ(c.amount, referee.LastScore()->chi[static_cast<std::size_t>(c.seat)] * table.Stake());
  }
  EXPECT_EQ(sum, 0);
  // No fee is taken here although the table's fee percentage is 5.
  EXPECT_EQ(table.result->fee, 0);
}

TEST(MauBinhRound, TheTimeOutSubmitsWhatTheClientsClockWould) {
  // Two persons and no bots, so nobody finishes unless the test moves for them, and both seats can
  // run out of time.
  ClockedTable table(3, 2, 100000, false);
  MauBinhReferee referee(10s, 2s);
  referee.StartRound(table);
  table.Advance(1s);
  // Reopened after a first arrangement: the last one sent stands.
  auto arrangement = MauBinhReferee::BotArrangement(referee.Dealt(0));
  ASSERT_TRUE(referee.Move(table, 0, "6a", CardsParam(arrangement)).accepted);
  // Reopening takes back the finished state but not the cards sent: at the time-out seat 0 counts
  // as late, and its earlier arrangement is still the one used.
  ASSERT_TRUE(referee.Move(table, 0, "6b", {}).accepted);
  EXPECT_EQ(table.SeatsOf("6b"), std::vector<int>{0});
  // The clock now stands at 11s, past the 10s for arranging but within the grace that ends at 12s.
  // The next step takes it to 13s.
  table.Advance(10s);
  EXPECT_EQ(referee.CurrentPhase(), MauBinhReferee::Phase::Arranging) << "the grace lets the client's clock come first";
  table.Advance(2s);
  EXPECT_EQ(referee.CurrentPhase(), MauBinhReferee::Phase::Showing);
  EXPECT_EQ(referee.TimedOut(), (std::vector<int>{0, 1}));
  EXPECT_EQ(referee.Arrangement(0), arrangement);
  EXPECT_EQ(referee.Arrangement(1), referee.Dealt(1));

  // Never touched: the deal itself.
  ClockedTable other(4);
  MauBinhReferee second(10s, 2s);
  second.StartRound(other);
  // Lands exactly on 10s + 2s, where the timer is already due. The bots answered long before, so
  // seat 0 alone is listed as timed out.
  other.Advance(12s);
  EXPECT_EQ(second.TimedOut(), std::vector<int>{0});
  EXPECT_EQ(second.Arrangement(0), second.Dealt(0));
}

TEST(MauBinhRound, ARejoiningPlayerGetsTheTableStateWithTheClockOrTheResult) {
  ClockedTable table(9);
  MauBinhReferee referee(10s, 2s);
  // Asked before any round has started, the referee must still answer, with the waiting state.
  ASSERT_TRUE(referee.SendTableState(table, 0));
  auto waiting = table.Last<pb::PB_MauBinh_RoomState>("60");
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->state(), 1) << "between rounds: the seats and the stake";
  EXPECT_EQ(waiting->roomdata().roomstakes(), 100);
  EXPECT_EQ(waiting->positions_size(), 4);
  referee.StartRound(table);
  table.Advance(3s);
  ASSERT_TRUE(referee.SendTableState(table, 0));
  auto state = table.Last<pb::PB_MauBinh_RoomState>("60");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->state(), 3);
  // Three of the ten seconds are gone. The countdown leaves out the grace, so the player sees 7
  // and not 9.
  EXPECT_EQ(state->countdown(), 7);
  EXPECT_EQ(state->positions_size(), 4);
  EXPECT_EQ(state->onhandcards().size(), 13u);
  EXPECT_EQ(state->roomdata().roomstakes(), 100);
  // At 13s the arranging is over by time-out and the show is running, so the state now carries the
  // result in place of a countdown.
  table.Advance(10s);
  ASSERT_TRUE(referee.SendTableState(table, 0));
  state = table.Last<pb::PB_MauBinh_RoomState>("60");
  EXPECT_EQ(state->state(), 4);
  EXPECT_EQ(state->result().players_size(), 4);
}

TEST(MauBinhRound, GoldIsConservedOverManyRoundsAndNobodyGoesBelowZero) {
  // 3000 gold covers 30 chi at this stake, little enough for seats to run low over 150 rounds,
  // which puts the limit at zero under strain.
  ClockedTable table(1, 4, 3000);
  MauBinhReferee referee(10s, 2s);
  std::int64_t total = 0;
  for (const auto& p : table.Players()) total += p.gold;
  bool sawFoul = false, sawInstant = false, sawShort = false;
  for (int round = 0; round < 150; ++round) {
    // Without a new seed each round would be dealt the same cards. The referee and the table are
    // kept, so the test also covers starting a round on a referee that has just ended one.
    table.SetSeed(1000 + static_cast<std::uint64_t>(round));
    referee.StartRound(table);
    table.Advance(20s);  // the person times out: the deal order goes in, often fouled
    table.Advance(60s);
    ASSERT_EQ(table.ended, round + 1);
    const auto& score = *referee.LastScore();
    sawFoul = sawFoul || score.message.binhlung_size() > 0;
    sawInstant = sawInstant || score.message.maubinh_size() > 0;
    std::int64_t sum = 0;
    for (const auto& c : table.result->changes) {
      sum += c.amount;
      auto& p = table.MutablePlayers()[static_cast<std::size_t>(c.seat)];
      if (c.amount != score.chi[static_cast<std::size_t>(c.seat)] * table.Stake()) sawShort = true;
      // The table merely stores the result, so the test pays the changes out itself; the next
      // round then starts from the new balances.
      p.gold += c.amount;
      ASSERT_GE(p.gold, 0);
    }
    ASSERT_EQ(sum, 0) << "round " << round;
    std::int64_t now = 0;
    for (const auto& p : table.Players()) now += p.gold;
    // The changes cancel out within a round and no fee leaves the table, so the four balances must
    // add up to the starting 12000 after each round.
    ASSERT_EQ(now, total);
  }
  EXPECT_TRUE(sawFoul);
  (void)sawInstant;
  (void)sawShort;
}

TEST(MauBinhRound, AStackedDeckDealsWhatTheTestAsks) {
  ClockedTable table(5, 2);
  MauBinhReferee referee(10s, 2s);
  const CardList sixPairs = Cards("2♠ 2♥ 4♠ 4♥ 6♠ 6♥ 8♠ 8♥ 10♠ 10♥ Q♠ Q♥ K♦");
  const CardList plain = Cards("A♠ A♥ A♦ K♠ K♥ J♠ J♥ 9♣ 9♦ 7♠ 7♥ 3♣ 5♦");
  CardList both = sixPairs;
  both.insert(both.end(), plain.begin(), plain.end());
  std::vector<int> deck;
  // Turns each card back into its index in Card::cards, the form the referee takes a deck in. The
  // first 13 entries become seat 0's hand and the next 13 seat 1's.
  for (const Card* c : both) deck.push_back(static_cast<int>(std::find(Card::cards.begin(), Card::cards.end(), c) - Card::cards.begin()));
  // Adds the 26 cards not yet used, so the deck holds each of the 52 once.
  for (int i = 0; i < 52; ++i)
    if (std::find(deck.begin(), deck.end(), i) == deck.end()) deck.push_back(i);
  // Has to be set before StartRound, which deals from it in place of a shuffled deck.
  referee.nextDeck = deck;
  referee.StartRound(table);
  EXPECT_EQ(referee.Dealt(0), sixPairs);
  // Long enough for the bot to answer at 500ms and for seat 0 to time out at 12s. The deal goes in
  // as it lies, and six pairs win in any order.
  table.Advance(20s);
  const auto& score = *referee.LastScore();
  // One line for each of the two seats; with a single opponent the instant win is worth 6.
  ASSERT_EQ(score.message.maubinh_size(), 2);
  EXPECT_EQ(score.chi[0], 6);
}

}  // namespace
}  // namespace Orvane::TestServer
