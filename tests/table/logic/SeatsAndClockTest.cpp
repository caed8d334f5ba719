/*
 * Checks seat ordering around the player's own seat, and a turn clock that is handed the current
 * time on each query instead of keeping its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/logic/SeatRotation.h"
#include "table/logic/TurnCountdown.h"

namespace Orvane::Table {
namespace {

TEST(SeatRotationTest, TheSeatsAfterMineComeFirstThenThoseBefore) {
  const std::vector<int> seats{0, 1, 2, 3};
  struct Case {
    int mine;
    std::vector<int> others;
  };
  // An index outside the list, such as -1 or 4 here, leaves out no seat.
  const Case cases[] = {{0, {1, 2, 3}}, {2, {3, 0, 1}}, {3, {0, 1, 2}}, {-1, {0, 1, 2, 3}}, {4, {0, 1, 2, 3}}};
  for (const Case& c : cases) EXPECT_EQ(AfterMySeatThenBefore(seats, c.mine), c.others) << c.mine;
  // The argument is an index: the entry with value 5 is dropped because it stands at 0.
  EXPECT_TRUE(AfterMySeatThenBefore(std::vector<int>{5}, 0).empty());
}

TEST(TurnCountdownTest, CountsDownInGameTimeAndShowsTheGamesFormat) {
  TurnCountdown clock([](int s) { return "0:" + std::string(s < 10 ? "0" : "") + std::to_string(s); });
  EXPECT_EQ(clock.Seat(0), -1);
  clock.Start(2, 20, 7, 100.0);  // seven seconds left of a twenty-second turn
  EXPECT_EQ(clock.Seat(100.0), 2);
  EXPECT_EQ(clock.SecondsLeft(100.0), 7);
  EXPECT_EQ(clock.Text(100.2), "0:07");
  // Half a second is left and counts as 1, so the time is rounded up.
  EXPECT_EQ(clock.SecondsLeft(106.5), 1);
  EXPECT_EQ(clock.Seat(107.0), -1);  // ran out
  EXPECT_EQ(clock.Text(107.0), "");
  clock.Start(1, 20, 0, 200.0);  // no remainder: the full turn
  EXPECT_EQ(clock.SecondsLeft(200.0), 20);
  clock.Stop();
  EXPECT_FALSE(clock.Running(200.0));
}

}  // namespace
}  // namespace Orvane::Table
