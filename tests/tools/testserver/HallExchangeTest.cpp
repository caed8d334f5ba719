/*
 * Drives the hall's card exchange and gold transfers through logged-in clients and checks each
 * answer against the balances the hall itself holds. Requests travel over the socket, while
 * deliveries fall due only when a test moves the manual clock. The hall has to be started before
 * the first login, which needs the server's port. The sum of gold taken after login is the
 * baseline the later checks compare with.
 */
#include <algorithm>
#include <random>

#include "game/common.pb.h"
#include "game/lucky.pb.h"
#include "HallTestSupport.h"

namespace Orvane::TestServer::Testing {
namespace {

namespace Lucky = ::game::message::protobuf::lucky;
using Receipts = ::game::message::protobuf::common::PBReceiptList;

class HallExchangeTest : public HallTest {
 protected:
  // Each price pairs a card's value with its cost in gold: a 10000 card costs 12000. An exchange
  // stays undelivered until the clock has moved 5 s.
  void StartWithPrices() {
    HallSettings settings = Settings({Room(201, 2, 100)});
    settings.exchange = {{10000, 12000}, {50000, 55000}};
    settings.exchangeDelivery = 5s;
    Start(std::move(settings));
  }
};

TEST_F(HallExchangeTest, ALoginGetsThePriceListAndItsOwnHistory) {
  StartWithPrices();
  TestClient& alice = LogIn("alice", "a1");
  ASSERT_TRUE(WaitCmd(alice, "lrh"));
  auto prices = Last<Lucky::PB_LR_Config>(alice, "lr1");
  ASSERT_EQ(prices.cards_size(), 2);
  EXPECT_EQ(prices.cards(1).cardvalue(), 50000);
  EXPECT_EQ(prices.cards(1).goldcost(), 55000);
  EXPECT_EQ(Last<Lucky::PB_LR_Histories>(alice, "lrh").histories_size(), 0);

  // The clock never moves in this test, so this exchange stays at status 1 and can have no card
  // code yet.
  Send(alice, "co", KvObject().PutByte("t", 1).PutInt("v", 10000));
  ASSERT_TRUE(WaitCmd(alice, "co"));
  // A second client with its own event list: the history read below can only be what this login
  // was sent.
  TestClient& again = LogIn("alice", "a1");
  ASSERT_TRUE(WaitCmd(again, "lrh"));
  auto history = Last<Lucky::PB_LR_Histories>(again, "lrh");
  ASSERT_EQ(history.histories_size(), 1);
  EXPECT_EQ(history.histories(0).status(), 1);
  EXPECT_FALSE(history.histories(0).has_cardcode()) << "no card before its delivery";
  TestClient& bob = LogIn("bob", "b1");
  ASSERT_TRUE(WaitCmd(bob, "lrh"));
  EXPECT_EQ(Last<Lucky::PB_LR_Histories>(bob, "lrh").histories_size(), 0) << "only one's own exchanges";
}

// Seeded runs of exchanges (good and bad), cancellations, deliveries and
// top-ups with the delivered cards: every balance the hall reports is the
// one it holds, and the hall's gold never changes.
TEST_F(HallExchangeTest, SeededRunsMoveGoldButNeverMakeOrLoseIt) {
  StartWithPrices();
  TestClient& alice = LogIn("alice", "a1");
  ASSERT_TRUE(WaitCmd(alice, "lrh"));
  const std::int64_t total = hall->TotalGold();
  // The fixed seed repeats the same requests on every run, so a failing step can be reproduced.
  std::mt19937 random(11);
  std::vector<std::string> codes;
  std::vector<Lucky::PB_LR_History> delivered;
  std::size_t topUps = 0, barriers = 0;
  for (int step = 0; step < 80; ++step) {
    SCOPED_TRACE(step);
    const int action = static_cast<int>(random() % 4);
    if (action == 0) {
      // One in four a carrier or a value the hall does not have.
      const std::uint8_t telcos[] = {1, 2, 3, 1, 2, 3, 0, 4};
      // Two entries of eight are bad in each array and the draws are separate, so about 9 requests
      // in 16 have both a good carrier and a good value.
      const std::int32_t values[] = {10000, 50000, 10000, 50000, 10000, 50000, 20000, 0};
      const std::uint8_t telco = telcos[random() % 8];
      Send(alice, "co", KvObject().PutByte("t", telco).PutInt("v", values[random() % 8]));
    } else if (action == 1 && !codes.empty()) {
      // The list keeps every code seen, so this may also aim at an exchange already cancelled or
      // delivered.
      Send(alice, "lrc", KvObject().PutText("c", codes[random() % codes.size()]));
    } else if (action == 2) {
      // Shorter than the 5 s delivery: a fresh exchange needs two of these steps (3 s, then 6 s).
      clock->Advance(3s);
    } else if (action == 3 && topUps < delivered.size()) {
      // The delivered list is rebuilt in the same order at each step, so this index moves on to a
      // card not yet used.
      const auto& card = delivered[topUps++];
      std::string code = card.cardcode(), serial = card.cardserial();
      std::erase(code, '-');
      std::erase(serial, '-');
      Send(alice, "+c",
           KvObject().PutByte("t", static_cast<std::uint8_t>(card.cardtype())).PutText("c", code).PutText("s", serial));
    }
    // The hall answers one session in order: once this answer is in,
    // everything before it is too.
    Send(alice, "mn", KvObject().PutInt("m", step));
    // WaitCmd counts all answers since login, so the expected number grows by one per step: step 7
    // waits for the eighth.
    ASSERT_TRUE(WaitCmd(alice, "mn", ++barriers));
    codes.clear();
    delivered.clear();
    for (const auto& params : Responses(alice, "co")) {
      auto record = Read<Lucky::PB_LR_History>(params);
      // One exchange can be answered more than once as its status changes; its code is kept once.
      if (std::find(codes.begin(), codes.end(), record.code()) == codes.end()) codes.push_back(record.code());
      if (record.status() == 2) delivered.push_back(record);
    }
    if (Count(alice, "$") > 0) {
      EXPECT_EQ(Last<Receipts>(alice, "$").receipts(0).gold(), *hall->Gold("alice"));
    }
    EXPECT_EQ(hall->TotalGold(), total);
  }
  EXPECT_GT(delivered.size(), 0u) << "the run delivered cards";
  EXPECT_GT(topUps, 0u) << "and topped some up";
  // Had no gold moved, the equal totals above would prove nothing.
  EXPECT_NE(*hall->Gold("alice"), 250000);
}

TEST_F(HallExchangeTest, TransfersCheckTheReceiverAndTheGoldAndKeepTheFee) {
  HallSettings settings = Settings({Room(201, 2, 100)});
  settings.config.mutable_commonconfig()->set_transferfeepercent(2);
  Start(std::move(settings));
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  const std::int64_t total = hall->TotalGold();
  struct Step {
    const char* what;
    std::int32_t gold;
    const char* to;
    bool done;
  };
  // The refusals come first, while alice still holds 250000. The fourth fails only through its
  // fee: 248000 plus 4960 is 252960.
  const Step steps[] = {
      {"no such account", 200000, "nobody", false},
      {"to oneself", 200000, "alice", false},
      {"below the minimum", 199999, "bob", false},
      {"more than the gold with its fee", 248000, "bob", false},
      {"sent, with 2 % on top", 200000, "bob", true},
  };
  std::size_t answers = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Send(alice, "tg", KvObject().PutInt("$", step.gold).PutText("n", step.to).PutText("m", "test"));
    ASSERT_TRUE(WaitCmd(alice, "tg", ++answers));
    const KvObject reply = Responses(alice, "tg").back();
    // A sent transfer names the receiver in "n" and has no "e"; a refused one has "e" and does not
    // name them.
    EXPECT_EQ(reply.GetText("n").ValueOr("") == step.to, step.done);
    EXPECT_EQ(reply.GetByteArray("e").HasValue(), !step.done);
  }
  EXPECT_EQ(*hall->Gold("alice"), 250000 - 204000);
  EXPECT_EQ(*hall->Gold("bob"), 80000 + 200000);
  ASSERT_TRUE(WaitCmd(bob, "$")) << "the receiver hears of it";
  EXPECT_EQ(Last<Receipts>(bob, "$").receipts(0).gold(), 280000);
  EXPECT_EQ(hall->FeesCollected(), 4000);
  // alice lost 204000 and bob gained 200000, so the total holds only because it counts the 4000
  // fee.
  EXPECT_EQ(hall->TotalGold(), total);
}

}  // namespace
}  // namespace Orvane::TestServer::Testing
