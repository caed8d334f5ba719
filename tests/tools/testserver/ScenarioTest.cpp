/*
 * Feeds JSON to the scenario reader, from a file through LoadScenario and as literal text through
 * ParseScenario, and checks the Scenario that comes out. A failed read must return false and put a
 * reason in the error string. Addresses are written as text in the JSON but held as signed packed
 * numbers, so what PackIpv4 yields turns up again in the parsed meta data and in the entry MetaFor
 * fills in.
 */
#include "testserver/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::TestServer {
namespace {

TEST(ScenarioTest, TheShippedLocalScenarioReads) {
  Scenario scenario;
  std::string error;
  // Stops the test on failure, since the checks below would otherwise look at a Scenario that was
  // not filled.
  ASSERT_TRUE(LoadScenario(ORVANE_LOCAL_SCENARIO, scenario, error)) << error;
  EXPECT_EQ(scenario.zone, "1w");
  EXPECT_EQ(scenario.host, "127.0.0.1");
  EXPECT_TRUE(scenario.meta.has_server());
  EXPECT_EQ(scenario.meta.mainternancemessage(), "");
  EXPECT_FALSE(scenario.meta.has_versionupdate());

  // Its hall: rooms for every game the chooser plays, and the pushes.
  ASSERT_TRUE(scenario.hall.has_value());
  const HallSettings& hall = *scenario.hall;
  // One room per game is enough; the number streamed after the check tells which game has none.
  for (std::int32_t game : {1, 2, 3, 4, 5, 8, 9, 11}) {
    EXPECT_TRUE(std::any_of(hall.rooms.begin(), hall.rooms.end(), [&](const RoomSetup& r) { return r.game == game; }))
        << game;
  }
  // The vectors are compared whole, so adding, dropping or reordering a push in the scenario file
  // means changing this list too.
  std::vector<std::string> pushes;
  for (const HallPush& push : hall.afterLogin) pushes.push_back(push.cmd);
  EXPECT_EQ(pushes, (std::vector<std::string>{"cfg", "p3", "p4", "p5", "p6", "p7", "ag", "mm"}));
  EXPECT_EQ(hall.config.commonconfig().startgamecountdownseconds(), 5);
  EXPECT_GT(hall.bots.delay.count(), 0);
  EXPECT_FALSE(hall.giftCodes.empty());
  EXPECT_FALSE(hall.jarHistories.Keys().empty());
  // The reward exchange sells every listed card for more than nothing.
  ASSERT_FALSE(hall.exchange.empty());
  for (const ExchangeCard& card : hall.exchange) EXPECT_GT(card.goldCost, 0);
}

TEST(ScenarioTest, AddressesPackFirstOctetMostSignificant) {
  struct Case {
    const char* text;
    std::int32_t packed;
  };
  const Case cases[] = {
      {"127.0.0.1", 2130706433},       // 127 * 2^24 + 1
      {"10.0.0.1", 167772161},         // 10 * 2^24 + 1
      {"192.168.1.10", -1062731510},   // 3232235786 - 2^32
      {"255.255.255.255", -1},
      {"0.0.0.0", 0},
  };
  for (const Case& c : cases) {
    std::int32_t packed = 12345;
    ASSERT_TRUE(PackIpv4(c.text, packed)) << c.text;
    EXPECT_EQ(packed, c.packed) << c.text;
  }
  std::int32_t unused = 0;
  // Only four octets of 0 to 255 pass: a host name is not looked up, and IPv6 is refused.
  for (const char* bad : {"", "localhost", "1.2.3", "256.1.1.1", "::1"}) EXPECT_FALSE(PackIpv4(bad, unused)) << bad;
}

TEST(ScenarioTest, MetaReadsWithTheMessagesFieldNames) {
  Scenario scenario;
  std::string error;
  // The key has to be spelled mainternanceMessage, as the message spells it; maintenanceMessage is
  // refused in the next test.
  ASSERT_TRUE(ParseScenario(R"({
      "realtimePort": 0, "idleTimeoutSeconds": 300,
      "meta": {
        "server": {"id": 2, "name": "Test", "ip": "192.168.1.10", "port": 9933},
        "mainternanceMessage": "Bảo trì",
        "versionUpdate": {"versionString": "1.0.71", "forceUpdate": true}
      }})",
                            scenario, error))
      << error;
  EXPECT_EQ(scenario.idleTimeoutSeconds, 300);
  EXPECT_EQ(scenario.sessionKeepSeconds, 10);  // unchanged default
  EXPECT_EQ(scenario.meta.server().ip(), -1062731510);
  EXPECT_EQ(scenario.meta.server().port(), 9933);
  EXPECT_EQ(scenario.meta.mainternancemessage(), "Bảo trì");
  EXPECT_TRUE(scenario.meta.versionupdate().forceupdate());
}

TEST(ScenarioTest, BrokenScenariosAreRefusedWithAReason) {
  struct Case {
    const char* text;
    // A fragment of the reason, so the wording around it may change without breaking the case.
    const char* why;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"realtimePort": 70000})", "0 to 65535"},
      {R"({"httpPort": "80"})", "whole number"},
      {R"({"zone": 1})", "must be a text"},
      {R"({"meta": []})", "must be an object"},
      {R"({"meta": {"server": {"ip": "not-an-ip"}}})", "not an IPv4 address"},
      {R"({"meta": {"maintenanceMessage": "typo"}})", "does not read as the meta data"},
      {R"({"hall": []})", "\"hall\" must be an object"},
      {R"({"hall": {"accounts": [{"password": "x"}]}})", "needs a userName"},
      {R"({"hall": {"accounts": {}}})", "must be a list"},
      {R"({"hall": {"rooms": [{"id": 1, "stake": "100"}]}})", "hall.rooms[0].stake has the wrong type"},
      {R"({"hall": {"rooms": [{"stake": 100}]}})", "a room needs an id"},
      {R"({"hall": {"games": [{"game": 2, "referee": "chess"}]}})", "no referee is called"},
      {R"({"hall": {"pushes": [{"cmd": "zz", "message": {}}]}})", "no push is called"},
      {R"({"hall": {"pushes": [{"cmd": "p7", "message": {"reward": 1}}]}})", "does not read"},
      {R"({"hall": {"bots": {"names": [1]}}})", "hall.bots.names has the wrong type"},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    // Set beforehand to show that a refused text leaves this value as it was, even when the zone
    // itself is the faulty entry.
    scenario.zone = "kept";
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, scenario, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(scenario.zone, "kept");
  }
  Scenario scenario;
  std::string error;
  // A file that cannot be opened gets its own reason, distinct from those for bad content.
  EXPECT_FALSE(LoadScenario("/nonexistent/scenario.json", scenario, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(ScenarioTest, MetaForFillsTheGameServerEntry) {
  Scenario bare;
  auto meta = MetaFor(bare, 4321);
  EXPECT_EQ(meta.server().ip(), 2130706433);
  EXPECT_EQ(meta.server().port(), 4321);
  EXPECT_EQ(meta.mainternancemessage(), "");

  Scenario fixed;
  fixed.meta.mutable_server()->set_ip(167772161);
  fixed.meta.mutable_server()->set_port(9933);
  meta = MetaFor(fixed, 4321);
  EXPECT_EQ(meta.server().ip(), 167772161);
  EXPECT_EQ(meta.server().port(), 9933);
}

}  // namespace
}  // namespace Orvane::TestServer
