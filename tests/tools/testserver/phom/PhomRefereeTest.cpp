/*
 * Drives the Phom referee through seeded rounds on a table that records its messages, the current
 * turn and the result. The table has no clock: scheduled work runs at once inside the call that
 * schedules it, so a move or time-out has had its full effect when it returns. The tests start a
 * round, read whose turn it is from the referee or the table, act for that seat, and compare
 * hands, melds and messages with the rules library. A round goes on while the table holds a turn,
 * which EndRound clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/phom.pb.h"
#include "games/phom/rules/PhomArrangement.h"
#include "testserver/phom/PhomReferee.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::phom;
using Core::Model::CardList;

// A table without a hall: what the referee sends and the turn it starts.
class FakeTable final : public ITable {
 public:
  explicit FakeTable(std::uint64_t seed, int players = 4) : seed_(seed) {
    // Each seat has a different amount of gold, 1000 for seat 0 up to 4000 for seat 3, so a
    // payment booked to the wrong seat can show up in the balance check.
    for (int s = 0; s < players; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), 1000 * (s + 1), s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  // The delay is ignored and the callback runs before Schedule returns, so the referee is
  // re-entered from within its own call.
  void Schedule(std::chrono::milliseconds, std::function<void(ITable&)> fn) override { fn(*this); }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(0); }
  // Messages to bots are recorded too, unlike messages a real client would get, so a per-seat
  // message is counted once for each seat.
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const RoundResult& r) override {
    result = r;
    // With the turn gone, the loops that play a round stop by themselves.
    turn.reset();
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  // Searches from the newest message back. If the command was never sent, a default message comes
  // back, so an empty field can also mean that there was no message at all.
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

// Packs the cards as one character each under the key the referee reads a move's cards from. An
// empty list gives an empty text, used below for moves that name no card.
KvObject Cards(const CardList& cards) {
  std::string text;
  for (const auto* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  KvObject params;
  params.PutText("c", text);
  return params;
}

// Plays a round to its end with every seat acting as a player whose time
// runs out; at most `bound` turns.
void PlayOut(PhomReferee& referee, FakeTable& table, int bound = 200) {
  // The bound keeps a referee that stops making progress from hanging the test; callers then find
  // no result and fail there.
  for (int i = 0; i < bound && table.turn && !table.result; ++i) referee.TurnTimedOut(table, *table.turn);
}

TEST(PhomRefereeTest, TheSeededDealGivesTenToTheFirstSeatAndNineToEveryOther) {
  // Two tables with one seed and two separate referees: equal hands show that the deal depends on
  // the seed alone.
  FakeTable a(42), b(42);
  PhomReferee ra, rb;
  ra.StartRound(a);
  rb.StartRound(b);
  ASSERT_TRUE(ra.Turn().has_value());
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(ra.Hand(s), rb.Hand(s));
    EXPECT_EQ(ra.Hand(s).size(), s == *ra.Turn() ? 10u : 9u);
  }
  // The first seat holds 10 cards and the other three 9 each, 37 in all, which leaves 15 in the
  // stock.
  EXPECT_EQ(ra.StockSize(), 52u - 37u);
  EXPECT_EQ(a.Count("1a"), 4);
  EXPECT_EQ(a.Last<pb::PB_Phom_DealCards>("1a").firstposition(), *ra.Turn());
}

TEST(PhomRefereeTest, MovesOutOfTurnOrPhaseOrWithForeignCardsAreRefused) {
  FakeTable t(7);
  PhomReferee r;
  r.StartRound(t);
  const int first = *r.Turn();
  // Play passes to the next higher seat and wraps after seat 3; the check after the accepted
  // discard below relies on that.
  const int other = (first + 1) % 4;
  struct Case {
    const char* name;
    int seat;
    std::string cmd;
    KvObject params;
  };
  // Each case breaks one rule and is otherwise as correct as it can be, so a refusal points to the
  // check under test. The card for another seat's discard, for instance, really is in that seat's
  // hand.
  const Case cases[] = {
      {"another seat discards", other, "1b", Cards({r.Hand(other)[0]})},
      {"a draw during the discard turn", first, "1a", {}},
      {"a card not in the hand", first, "1b", Cards({r.Hand(other)[0]})},
      {"two cards", first, "1b", Cards({r.Hand(first)[0], r.Hand(first)[1]})},
      {"a lay-down before the last discard", first, "1d", Cards({})},
      {"an unreadable text", first, "1b", [] {
         KvObject p;
         p.PutText("c", "~");
         return p;
       }()},
  };
  for (const Case& c : cases) {
    const auto before = t.sent.size();
    EXPECT_FALSE(r.Move(t, c.seat, c.cmd, c.params).accepted) << c.name;
    // A refusal must stay silent: a message sent for a refused move would show the other clients a
    // play that did not happen.
    EXPECT_EQ(t.sent.size(), before) << c.name;
  }
  // The first seat can still discard after all the refusals, so none of them used up its turn or
  // changed the phase.
  ASSERT_TRUE(r.Move(t, first, "1b", Cards({r.Hand(first)[0]})).accepted);
  EXPECT_EQ(*r.Turn(), other);
  EXPECT_EQ(r.CurrentPhase(), PhomReferee::Phase::Draw);
}

TEST(PhomRefereeTest, ATakeFollowsTheRulesLibrarysCheck) {
  // Over many seeds, every take the referee accepts is one the rules allow,
  // and every refused take is one they refuse.
  int accepted = 0, refused = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    FakeTable t(seed);
    PhomReferee r;
    r.StartRound(t);
    const int first = *r.Turn();
    ASSERT_TRUE(r.Move(t, first, "1b", Cards({r.Hand(first)[0]})).accepted);
    const int next = *r.Turn();
    const auto* discard = r.Discards(first).back();
    CardList withDiscard{discard};
    // Worked out before the move, because an accepted take changes the hand that the rule is
    // judged on.
    const bool allowed = Phom::Utils::PhomArrangement::CanTake(r.Hand(next), withDiscard);
    EXPECT_EQ(r.Move(t, next, "1c", Cards({discard})).accepted, allowed) << seed;
    (allowed ? accepted : refused)++;
  }
  // Without these two checks the test would also pass if each of the 30 seeds led to the same
  // answer.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

TEST(PhomRefereeTest, TwentySeededRoundsEndWithRanksMeldsAndBalancedGold) {
  int sends = 0;
  for (std::uint64_t seed = 100; seed < 120; ++seed) {
    // Twenty seeds at three table sizes make 60 rounds, played by time-outs alone.
    for (int players : {2, 3, 4}) {
      FakeTable t(seed, players);
      PhomReferee r;
      r.StartRound(t);
      PlayOut(r, t);
      ASSERT_TRUE(t.result.has_value()) << seed << "/" << players;
      std::string problem;
      EXPECT_TRUE(IsBalanced(*t.result, t.Players(), &problem)) << problem;
      EXPECT_EQ(r.CurrentPhase(), PhomReferee::Phase::Ended);
      ASSERT_EQ(r.Ranks().size(), static_cast<std::size_t>(players));
      // With three players that makes 12 discards and 3 lay-downs.
      EXPECT_EQ(t.Count("1e"), 4 * players) << "every seat discarded four times";
      EXPECT_EQ(t.Count("1i"), players) << "and laid down once";
      sends += t.Count("1j");
      for (int s = 0; s < players; ++s)
        for (const CardList& meld : r.Melds(s)) EXPECT_GE(meld.size(), 3u);
      // The winner has the fewest points among the seats with melds. The
      // last lay-down, or the lay-off after it, carries the final hands.
      auto finish = t.Last<pb::PB_Phom_Reveal>("1i").finish();
      if (finish.players_size() == 0) finish = t.Last<pb::PB_Phom_SendCard>("1j").finish();
      ASSERT_EQ(finish.players_size(), players);
      // Stays at -1 when no hand has rank 0, the winner's rank, which the assertion after the loop
      // catches.
      int winner = -1;
      for (const auto& hand : finish.players())
        if (hand.rank() == 0) winner = hand.position();
      ASSERT_GE(winner, 0);
      for (int s = 0; s < players; ++s) {
        // A seat without melds ranks behind those with melds however few points it has, so it is
        // left out of the comparison. Only when the winner has no melds either do points alone
        // decide, and then every seat is compared.
        if (!r.Melds(s).empty() || r.Melds(winner).empty()) {
          EXPECT_LE(r.Points(winner), r.Points(s)) << seed;
        }
      }
    }
  }
  EXPECT_GT(sends, 0) << "some rounds lay cards off";
}

// A lay-off: after its lay-down the seat may lay off each card that extends
// another seat's meld; the cards join that meld under its id, and a card
// that fits no meld, or a lay-off outside the turn, is refused.
TEST(PhomRefereeTest, LayOffsExtendOtherSeatsMeldsUnderTheirIds) {
  int checked = 0;
  // Not every seed leads to a lay-off, so up to 80 are tried, and no new round starts once five
  // lay-offs have been checked.
  for (std::uint64_t seed = 1; seed <= 80 && checked < 5; ++seed) {
    FakeTable t(seed, 4);
    PhomReferee r;
    r.StartRound(t);
    for (int i = 0; i < 200 && t.turn && !t.result; ++i) {
      const int seat = *t.turn;
      // Outside the lay-off phase the test first makes sure that a lay-off is refused, then lets
      // the time run out to move the round on.
      if (r.CurrentPhase() != PhomReferee::Phase::Send) {
        EXPECT_FALSE(r.Move(t, seat, "1e", Cards({})).accepted) << "no lay-off outside its turn";
        r.TurnTimedOut(t, seat);
        continue;
      }
      const CardList sendable = r.Sendable(seat);
      // The referee grants a lay-off turn only to a seat that has a card to lay off, so an empty
      // list here means the phase was entered wrongly.
      ASSERT_FALSE(sendable.empty());
      auto turn = t.Last<pb::PB_Phom_Reveal>("1i");
      EXPECT_TRUE(turn.sendcardturn());
      // A card of the hand that extends nothing is refused.
      for (const auto* c : r.Hand(seat))
        if (std::find(sendable.begin(), sendable.end(), c) == sendable.end() &&
            std::find(r.Taken(seat).begin(), r.Taken(seat).end(), c) == r.Taken(seat).end()) {
          EXPECT_FALSE(r.Move(t, seat, "1e", Cards({c})).accepted);
          break;
        }
      const auto* card = sendable.front();
      std::map<int, std::size_t> sizes;
      for (int s = 0; s < 4; ++s)
        for (const auto& m : r.Melds(s)) sizes[s] += m.size();
      // After this call the turn may stay with the seat or pass on, or the round may end, so the
      // loop reads turn and phase again on its next pass.
      ASSERT_TRUE(r.Move(t, seat, "1e", Cards({card})).accepted);
      auto sent = t.Last<pb::PB_Phom_SendCard>("1j");
      ASSERT_EQ(sent.sendcards_size(), 1);
      const int to = sent.sendcards(0).toplayer();
      ASSERT_NE(to, seat);
      const auto& ids = r.MeldIds(to);
      // Meld ids and melds are parallel lists: the position of the id named in the message is the
      // position of the meld that must now contain the card.
      const auto at = std::find(ids.begin(), ids.end(), sent.sendcards(0).tophom());
      ASSERT_NE(at, ids.end());
      const CardList& meld = r.Melds(to)[static_cast<std::size_t>(at - ids.begin())];
      EXPECT_NE(std::find(meld.begin(), meld.end(), card), meld.end());
      // The card has to leave the hand as well as join the meld, or it would exist twice.
      EXPECT_EQ(std::find(r.Hand(seat).begin(), r.Hand(seat).end(), card), r.Hand(seat).end());
      ++checked;
    }
    // Lay-offs change the points, so the gold is checked for these rounds too once they end.
    if (t.result) {
      std::string problem;
      EXPECT_TRUE(IsBalanced(*t.result, t.Players(), &problem)) << problem;
    }
  }
  EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace Orvane::TestServer
