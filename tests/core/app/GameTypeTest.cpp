// The game-type table and the game utilities.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/GameUtil.h"
#include "domain/gametype/GameType.h"

namespace Orvane {
namespace {

// Results are compared by address, so a lookup has to hand back the shared table entry itself, not
// an equal copy; a miss gives nullptr.
TEST(GameTypeTest, LookupsByCodeByteShortNameAndName) {
  EXPECT_EQ(GameType::fromIntValue(11), &GameType::MB);
  EXPECT_EQ(GameType::fromIntValue(10), nullptr);
  EXPECT_EQ(GameType::fromIntValue(0), nullptr);
  EXPECT_EQ(GameType::fromByteValue(13), &GameType::BC);
  EXPECT_EQ(GameType::fromByteValue(0xFF), nullptr);  // -1 as a signed byte
  EXPECT_EQ(GameType::fromShortName("t"), &GameType::TLMN);  // TX shares it; the first wins
  EXPECT_EQ(GameType::fromShortName("tx"), nullptr);
  EXPECT_EQ(GameType::fromShortName(std::nullopt), nullptr);
  EXPECT_EQ(GameType::fromName("oe"), &GameType::OE);
  EXPECT_EQ(GameType::fromName("OE"), nullptr);
  EXPECT_EQ(GameType::All().size(), 12u);
  // Pins the table order as well as its size, so inserting an entry before index 5 fails here.
  EXPECT_EQ(GameType::All()[5], &GameType::COTUONG);
}

TEST(GameTypeTest, NamesAndChipNeedFollowTheSelectedGame) {
  struct Row {
    const GameType* game;
    const char* name;
    int chips;
  };
  // The null row expects the same name and chip count as TLMN, the fallback when no game is
  // selected.
  const Row rows[] = {{&GameType::SAM, "SÂM", 20},           {&GameType::LIENG, "LIÊNG", 10},
                      {&GameType::MB, "MẬU BINH", 20},       {&GameType::PHOM, "PHỎM", 5},
                      {&GameType::OE, "XÓC ĐĨA", 1},         {&GameType::BACAY, "BA CÂY", 5},
                      {&GameType::TLDL, "TIẾN LÊN ĐẾM LÁ", 20}, {&GameType::TLMN, "TIẾN LÊN MIỀN NAM", 6},
                      {nullptr, "TIẾN LÊN MIỀN NAM", 6}};
  for (const Row& row : rows) {
    AppGlobal::Instance().SelectedGame = row.game;
    EXPECT_EQ(Util::GetNameGame(), row.name);
    EXPECT_EQ(Util::GetChipNeed(), row.chips);
  }
  // SelectedGame lives in a singleton that outlasts this test, so it is cleared for later tests;
  // both timings below are read with no game selected.
  AppGlobal::Instance().SelectedGame = nullptr;
  EXPECT_EQ(AppGlobal::Instance().GetTurnSeconds(), 10);
  EXPECT_EQ(AppGlobal::Instance().GetFinishToRestartSeconds(), 10);
}

TEST(GameTypeTest, XocDiaChipSplit) {
  using Util::BetValue;
  // 370 / 10 is 37 units, split from the largest chip down: 20 + 10 + 5 + 1 + 1.
  EXPECT_EQ(Util::CalculatorTimesOE(370, 10),
            (std::vector<BetValue>{BetValue::X20, BetValue::X10, BetValue::X5, BetValue::X1, BetValue::X1}));
  // 25 / 10 leaves two whole units; the remaining 5 is dropped.
  EXPECT_EQ(Util::CalculatorTimesOE(25, 10), (std::vector<BetValue>{BetValue::X1, BetValue::X1}));
  // A zero unit yields an empty list rather than a division by zero.
  EXPECT_TRUE(Util::CalculatorTimesOE(100, 0).empty());
  EXPECT_TRUE(Util::CalculatorTimesOE(0, 10).empty());
}

TEST(GameTypeTest, ScalesStakesAndShuffle) {
  EXPECT_FLOAT_EQ(Util::GetScale(3).x, 0.65f);
  EXPECT_FLOAT_EQ(Util::GetScale(0).y, 0.0f);
  EXPECT_FLOAT_EQ(Util::GetScale(7).z, 0.0f);
  // Upper bounds are inclusive: 2000 still gives 1, while 2001 gives 2.
  const std::pair<std::int64_t, int> golds[] = {{2000, 1}, {2001, 2}, {10000, 2}, {10001, 3}, {20001, 4}, {100001, 5}};
  for (auto [gold, index] : golds) EXPECT_EQ(Util::Stakes::GetIndexStakeMoney(gold), index) << gold;
  EXPECT_EQ(Util::Stakes::GetIndexStakeMoneyOfStake(10), 10);
  EXPECT_EQ(Util::Stakes::GetIndexStakeMoneyOfStake(100), 1);
  // A stake with no match gives 0.
  EXPECT_EQ(Util::Stakes::GetIndexStakeMoneyOfStake(7), 0);
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> b = a;
  // Equal input and an equal seed must produce the same order.
  Util::ShuffleArray(a, 42);
  Util::ShuffleArray(b, 42);
  EXPECT_EQ(a, b);
  // Sorting after that comparison shows that the shuffle neither lost nor duplicated an element.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace Orvane
