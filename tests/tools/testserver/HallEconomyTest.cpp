// What a login receives from the scenario, the economy requests, and the
// social login through the web port's token.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "game/common.pb.h"
#include "game/jar.pb.h"
#include "game/push.pb.h"
#include "game/zone.pb.h"
#include "HallTestSupport.h"
#include "testserver/HallScenario.h"
#include "testserver/MetaHttpServer.h"

namespace Orvane::TestServer::Testing {
namespace {

namespace Zone = ::game::message::protobuf::zone;
using Receipts = ::game::message::protobuf::common::PBReceiptList;

class HallEconomyTest : public HallTest {
 protected:
  // Adds a JSON scenario to settings that already hold one room, then starts the server with the
  // result. If parsing fails, the assertion prints the parser's message and leaves this helper
  // before Start.
  void StartFromScenario() {
    HallSettings settings = Settings({Room(201, 2, 100)});
    std::string error;
    ASSERT_TRUE(ParseHall(R"({
        "pushes": [
          {"cmd": "cfg", "message": {"commonConfig": {"startGameCountdownSeconds": 3}}},
          {"cmd": "p4", "message": {"marquees": "Tin mới"}},
          {"cmd": "p7", "message": {"rewards": [1000, 2000, 3000], "dayNumber": 1, "show": true}},
          {"cmd": "mm", "message": {"messages": [{"id": 4, "title": "Chào"}]}}
        ],
        "loginMessage": "Bảo trì lúc 2 giờ",
        "lobbyMessage": "Chào mừng đến sảnh",
        "giftCodes": [{"code": "ORVANE", "gold": 20000}],
        "freeCoin": {"like": 1000, "video": 500},
        "jarHistories": {"histories": [{"id": 1, "name": "alice", "win": 150000, "game": 2}]}
      })",
                          settings, error))
        << error;
    Start(std::move(settings));
  }

  // Gives the balance after the latest receipt, not the amount credited: a 20000 gift code on
  // 250000 reads 270000. The receipt list must hold at least one entry.
  std::int64_t LastGold(TestClient& client) { return Last<Receipts>(client, "$").receipts(0).gold(); }
};

TEST_F(HallEconomyTest, ALoginReceivesTheScenariosPushesInOrder) {
  StartFromScenario();
  TestClient& alice = LogIn("alice", "a1");
  // The login notice comes last, so once it is here the whole list can be compared without waiting
  // for the single pushes. They follow the auth answer in the order the scenario lists them.
  ASSERT_TRUE(WaitCmd(alice, "am"));
  EXPECT_EQ(Commands(alice), (std::vector<std::string>{"auth", "cfg", "p4", "p7", "mm", "am"}));
  EXPECT_EQ(Last<Zone::PB_Error>(alice, "am").errormessage(), "Bảo trì lúc 2 giờ");
  EXPECT_EQ(Last<::game::message::protobuf::push::PB_ConfigGame>(alice, "cfg", "").commonconfig().startgamecountdownseconds(), 3);
  auto gift = Last<::game::message::protobuf::push::PB_DailyGift>(alice, "p7");
  EXPECT_EQ(gift.rewards_size(), 3);
  EXPECT_EQ(gift.daynumber(), 1);
  auto auth = Last<Zone::PB_Auth_Response>(alice, "auth");
  EXPECT_EQ(auth.gold(), 250000);
  EXPECT_EQ(auth.userid(), 1001);

  // The lobby's announcement follows its room list.
  EnterLobby(alice, 2);
  // The count covers the whole session. The login's notice was the first "am", so the lobby's is
  // the second; waiting for just one would return at once.
  ASSERT_TRUE(WaitCmd(alice, "am", 2));
  auto tail = Commands(alice);
  EXPECT_EQ(std::vector<std::string>(tail.end() - 3, tail.end()), (std::vector<std::string>{"lj", "rs", "am"}));
  EXPECT_EQ(Last<Zone::PB_Error>(alice, "am").errormessage(), "Chào mừng đến sảnh");

  // A test pushes whatever it needs to a user by name.
  EXPECT_TRUE(hall->PushTo("alice", "je", KvObject().PutInt("j", 10).PutText("u", "bob").PutInt("+", 500)));
  // A user who is not logged in makes the push report false.
  EXPECT_FALSE(hall->PushTo("nobody", "je", KvObject()));
  ASSERT_TRUE(WaitCmd(alice, "je"));
  EXPECT_EQ(Responses(alice, "je")[0].GetText("u").ValueOr(""), "bob");
  Sync(alice, "alice");
}

TEST_F(HallEconomyTest, GiftCodesAndFreeCoinCreditOnceWhereTheyShould) {
  StartFromScenario();
  TestClient& alice = LogIn("alice", "a1");
  struct Step {
    const char* name;
    const char* cmd;
    KvObject params;
    std::int64_t gold;  // the new balance; 0: refused
    HallError code;
  };
  // The steps share one account and build on each other: 250000 + 20000 = 270000, then + 1000 for
  // the like, then + 500 for either video. A code and a like pay once, a video pays again, and a
  // share, which has no amount in the scenario, is refused with the same error as a reward already
  // taken.
  const std::vector<Step> steps = {
      {"gift code", "gc", KvObject().PutText("", "ORVANE"), 270000, {}},
      {"the same code again", "gc", KvObject().PutText("", "ORVANE"), 0, HallError::RewardTaken},
      {"an unknown code", "gc", KvObject().PutText("", "NOPE"), 0, HallError::BadGiftCode},
      {"like", "fcl", KvObject(), 271000, {}},
      {"like again", "fcl", KvObject(), 0, HallError::RewardTaken},
      {"share without a reward", "fcs", KvObject(), 0, HallError::RewardTaken},
      {"video", "frwdV", KvObject(), 271500, {}},
      {"video again", "frwdV", KvObject(), 272000, {}},
  };
  ASSERT_TRUE(WaitCmd(alice, "am"));  // the login's notice
  std::size_t receipts = 0;
  std::size_t errors = 0;
  // Starts at one because the login's notice has already been waited for and counts in the total.
  std::size_t notices = 1;
  for (const Step& step : steps) {
    Send(alice, step.cmd, step.params);
    // A refused step raises just the error count. Should it send a receipt all the same, the
    // receipt count would no longer match at the next successful step.
    if (step.gold == 0) {
      ASSERT_TRUE(WaitCmd(alice, "er", ++errors)) << step.name;
      EXPECT_EQ(Last<Zone::PB_Error>(alice, "er").errorcode(), static_cast<int>(step.code)) << step.name;
      continue;
    }
    ASSERT_TRUE(WaitCmd(alice, "am", ++notices)) << step.name;
    // The receipt is compared without waiting, which relies on the server sending it before the
    // notice that was just awaited.
    ASSERT_EQ(Count(alice, "$"), ++receipts) << step.name;
    EXPECT_EQ(LastGold(alice), step.gold) << step.name;
    EXPECT_FALSE(Last<Zone::PB_Error>(alice, "am").errormessage().empty()) << step.name;
  }
  // The hall's own balance has to agree with the last receipt, and the unchanged count shows that
  // the final step brought no second one.
  EXPECT_EQ(*hall->Gold("alice"), 272000);
  EXPECT_EQ(Count(alice, "$"), receipts);

  Send(alice, "jh");
  ASSERT_TRUE(WaitCmd(alice, "jh"));
  auto histories = Last<::game::message::protobuf::jar::PB_Jar_Histories>(alice, "jh", "");
  ASSERT_EQ(histories.histories_size(), 1);
  EXPECT_EQ(histories.histories(0).win(), 150000);

  Send(alice, "mn", KvObject().PutInt("m", 4));
  ASSERT_TRUE(WaitCmd(alice, "mn"));
  EXPECT_EQ(Responses(alice, "mn")[0].GetInt("i").ValueOr(0), 4);
  // The wrong old password is answered with an error and changes nothing, so the second request
  // can still give "a1" as the old one.
  Send(alice, "pp", KvObject().PutText("o", "wrong").PutText("n", "new1"));
  ASSERT_TRUE(WaitCmd(alice, "er", ++errors));
  EXPECT_EQ(Last<Zone::PB_Error>(alice, "er").errorcode(), static_cast<int>(HallError::WrongOldPassword));
  Send(alice, "pp", KvObject().PutText("o", "a1").PutText("n", "new1"));
  ASSERT_TRUE(WaitCmd(alice, "pp"));
}

TEST_F(HallEconomyTest, TheWebPortsSocialTokenLogsInAndAMadeUpOneDoesNot) {
  Start(Settings({}));
  MetaHttpServer web({});
  // The web server does not make tokens itself but asks the hall, which can then recognise them at
  // login. The callback reaches the hall through the fixture, which outlives this local server.
  web.SetSocialTokenSource([this] {
    SocialToken issued = hall->IssueSocialToken();
    return std::make_pair(issued.id, issued.token);
  });
  std::string error;
  // Port 0 lets the system choose a free one; web.Port() then tells the client which it was.
  ASSERT_TRUE(web.Start("127.0.0.1", 0, &error)) << error;
  httplib::Client http("127.0.0.1", web.Port());
  auto answer = http.Get(MetaHttpServer::kSocialTokenPath);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // With exceptions switched off, a malformed answer gives a discarded value, which is no object
  // and fails the next assertion instead of throwing.
  auto body = nlohmann::json::parse(answer->body, nullptr, false);
  ASSERT_TRUE(body.is_object());
  const std::string id = body.value("id", "");
  const std::string token = body.value("token", "");
  ASSERT_FALSE(token.empty());
  // The id is later compared with a numeric field, so it must consist of digits. The separate
  // check for empty is needed because all_of is true for an empty range.
  ASSERT_TRUE(!id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }));

  auto socialLogin = [&](const std::string& user, const std::string& secret) -> TestClient& {
    // The list owns the clients through unique_ptr, so the returned reference stays valid when
    // later logins make the vector grow.
    clients.push_back(std::make_unique<TestClient>(clock));
    TestClient& client = *clients.back();
    client->Connect(Realtime::Testing::LocalConfig(server->Port()));
    EXPECT_TRUE(client.WaitForEvent(Realtime::EventType::Connection));
    client->Send(Realtime::LoginRequest{user, "", "1w", KvObject().PutText("$", "2").PutText("6", secret)});
    // Waits for either answer, so a refused login ends the wait as quickly as an accepted one and
    // the caller checks which of the two came.
    EXPECT_TRUE(client.WaitFor([&] { return Count(client, "auth") + Count(client, "er") > 0; }));
    return client;
  };
  TestClient& good = socialLogin(id, token);
  ASSERT_EQ(Count(good, "auth"), 1u);
  EXPECT_EQ(std::to_string(Last<Zone::PB_Auth_Response>(good, "auth").fbid()), id);
  TestClient& forged = socialLogin(id, "made-up");
  EXPECT_EQ(Count(forged, "auth"), 0u);
  EXPECT_EQ(Last<Zone::PB_Error>(forged, "er").errorcode(), 1);
  TestClient& otherId = socialLogin("123", token);  // a token names its id
  EXPECT_EQ(Count(otherId, "auth"), 0u);

  // Without a source the route is not there.
  web.SetSocialTokenSource({});
  auto none = http.Get(MetaHttpServer::kSocialTokenPath);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);
  web.Stop();
}

}  // namespace
}  // namespace Orvane::TestServer::Testing
