/*
 * Builds a test's hall settings from the local scenario file, then narrows them to what the test
 * asks for.
 */
#include "support/e2e/E2eScenario.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "testserver/HallService.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {

TestServer::HallSettings LocalScenarioHall(std::initializer_list<const char*> keepPushes,
                                           std::optional<std::int64_t> gold) {
  TestServer::Scenario scenario;
  std::string error;
  EXPECT_TRUE(TestServer::LoadScenario(std::string(ORVANE_SOURCE_DIR) + "/tools/testserver/scenarios/local.json",
                                       scenario, error))
      << error;
  // A failed load does not stop the test here; whenever the scenario holds no hall, local play
  // stands in.
  TestServer::HallSettings hall = scenario.hall.value_or(TestServer::HallService::LocalPlay());
  if (gold)
    for (auto& account : hall.accounts) account.gold = *gold;
  // An empty list keeps no push, since none_of holds for an empty range.
  std::erase_if(hall.afterLogin, [&](const TestServer::HallPush& push) {
    return std::none_of(keepPushes.begin(), keepPushes.end(), [&](const char* cmd) { return push.cmd == cmd; });
  });
  return hall;
}

}  // namespace Orvane::Testing
