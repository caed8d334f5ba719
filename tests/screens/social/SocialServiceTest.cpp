/*
 * Checks the social login, logout, sharing and purchase log against a fake kit, and then the
 * desktop kit's reading of a login answer. A fixture test sets the answers on the fake, calls the
 * static functions of SocialService, and reads what came out: the events gathered in two vectors,
 * the messages counted by the recording dialogs and the calls kept by the kit. SocialStart comes
 * first in each of them, and a login has no effect until the kit's start has completed. The two
 * desktop kit tests use neither the service nor the fixture.
 */
#include <gtest/gtest.h>

#include "core/app/AppServices.h"
#include "engine/Engine.h"
#include "platform/kits/SocialKit.h"
#include "screens/install/HallScreens.h"
#include "screens/social/SocialService.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

namespace Kits = Platform::Kits;
using Screens::SocialService;
using Screens::SocialType;

class SocialServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test left before this one's kit, dialogs and handlers go in; the
    // other way round it could take them out again.
    Screens::ResetHallScreens();
    SocialService::SetKit(kit);
    Core::AppServices::SetDialogs(dialogs);
    SocialService::Instance().onLoginComplete.Add([this](SocialType, bool ok) { logins.push_back(ok); });
    SocialService::Instance().onLogout.Add([this](SocialType type) { logouts.push_back(type); });
  }
  void TearDown() override {
    Screens::ResetHallScreens();
    Core::AppServices::Reset();
  }
  Screens::ISocialNetwork& Facebook() { return *SocialService::GetSocialNetwork(SocialType::Facebook); }

  Engine::Engine engine;
  std::shared_ptr<Kits::FakeSocialKit> kit = std::make_shared<Kits::FakeSocialKit>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  std::vector<bool> logins;
  std::vector<SocialType> logouts;
};

TEST_F(SocialServiceTest, ATokenFoundAtStartSignsInWithoutAPressAndLeavesTheFlagClear) {
  kit->token = Kits::AccessToken{"42", "saved-token"};
  SocialService::SocialStart();
  EXPECT_EQ(logins, std::vector<bool>{true});
  EXPECT_EQ(Facebook().FbId(), "42");
  EXPECT_EQ(Facebook().Token(), "saved-token");
  // IsLoggedIn stays false here and is true after a login made by SocialLogin, so it tells the two
  // kinds of sign-in apart.
  EXPECT_FALSE(Facebook().IsLoggedIn());

  // Logging out asks the kit to forget the token it started with, and
  // nothing of the session stays behind.
  SocialService::SocialLogout();
  EXPECT_EQ(logouts, (std::vector<SocialType>{SocialType::Facebook, SocialType::GooglePlus}));
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "LogOut"), 1);
  EXPECT_FALSE(kit->CurrentAccessToken().has_value());
  EXPECT_EQ(Facebook().FbId(), "");
  EXPECT_EQ(Facebook().Token(), "");
}

TEST_F(SocialServiceTest, LoginBeforeTheKitHasStartedDoesNothing) {
  // Holds the kit's start open until CompleteInit, so the first login request falls in between.
  kit->completeInitAtOnce = false;
  SocialService::SocialStart();
  SocialService::SocialLogin(SocialType::Facebook);
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "LogIn"), 0);
  EXPECT_TRUE(logins.empty());
  kit->CompleteInit();
  SocialService::SocialLogin(SocialType::Facebook);
  EXPECT_EQ(kit->permissions, (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(SocialServiceTest, LoginAnswersOfTheKit) {
  SocialService::SocialStart();
  // Only a finished login raises an event and only a missing connection shows a message; a
  // cancelled or refused one stays silent. The successful row comes last, because the checks after
  // the loop read the state it leaves.
  const struct {
    const char* what;
    Kits::SocialResult answer;
    std::vector<bool> events;
    int dialogs;
  } cases[] = {
      {"cancelled", {Kits::SocialOutcome::Cancelled, ""}, {}, 0},
      {"refused", {Kits::SocialOutcome::Error, "denied"}, {}, 0},
      {"unreachable", {Kits::SocialOutcome::Unavailable, "no network"}, {}, 1},
      {"signed in", {Kits::SocialOutcome::Done, ""}, {true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logins.clear();
    const int shown = dialogs->Count("message");
    kit->loginAnswer = c.answer;
    // A token is on offer in each row, so the failing rows show that the outcome decides and not
    // the token.
    kit->loginToken = Kits::AccessToken{"7", "t"};
    SocialService::SocialLogin(SocialType::Facebook);
    EXPECT_EQ(logins, c.events);
    EXPECT_EQ(dialogs->Count("message") - shown, c.dialogs);
  }
  EXPECT_TRUE(Facebook().IsLoggedIn());
  EXPECT_EQ(Facebook().FbId(), "7");
}

TEST_F(SocialServiceTest, ShareAnswersAndPurchaseLog) {
  SocialService::SocialStart();
  const struct {
    Kits::SocialResult answer;
    bool shared;
  } cases[] = {{{Kits::SocialOutcome::Cancelled, ""}, false},
               {{Kits::SocialOutcome::Error, "boom"}, false},
               {{Kits::SocialOutcome::Done, ""}, true}};
  for (const auto& c : cases) {
    kit->shareAnswer = c.answer;
    // Starts empty to tell a callback that never ran from one that answered false. The check
    // follows at once, so the answer has to arrive before ShareFaceBook returns.
    std::optional<bool> got;
    SocialService::ShareFaceBook("title", "https://example.org", [&](bool ok) { got = ok; });
    EXPECT_EQ(got, c.shared);
  }
  SocialService::LogPurchase("50000", "alice");
  ASSERT_EQ(kit->purchases.size(), 1u);
  EXPECT_FLOAT_EQ(kit->purchases[0].amount, 50000.0f);
  EXPECT_EQ(kit->purchases[0].currency, "VND");
  EXPECT_EQ(kit->purchases[0].parameters.at("fb_content_id"), "alice");
  SocialService::LogPurchase("fifty", "alice");
  EXPECT_EQ(kit->purchases.size(), 1u) << "an unreadable price logs nothing";
}

TEST(DesktopSocialKitTest, OnlyAWellFormedTokenAnswerIsTaken) {
  // The id must be a string of digits and the token a string that is not empty: 12a is refused,
  // and so is 123 given as a number. Valid JSON of another shape, such as [], is refused as well.
  const struct {
    const char* body;
    bool taken;
  } cases[] = {
      {R"({"id":"100200300","token":"abc"})", true},
      {R"({"id":"","token":"abc"})", false},
      {R"({"id":"12a","token":"abc"})", false},
      {R"({"id":"123","token":""})", false},
      {R"({"id":123,"token":"abc"})", false},
      {"not json", false},
      {"[]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Kits::DesktopSocialKit::ReadTokenAnswer(c.body).has_value(), c.taken);
  }
}

TEST(DesktopSocialKitTest, WithoutATransportTheLoginIsUnavailable) {
  Kits::DesktopSocialKit kit({});
  std::optional<Kits::SocialResult> result;
  // The answer has to come within the call, as nothing runs between it and the checks.
  kit.LogInWithReadPermissions({"email"}, [&](const Kits::SocialResult& r) { result = r; });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->outcome, Kits::SocialOutcome::Unavailable);
  EXPECT_FALSE(kit.IsLoggedIn());
}

}  // namespace
}  // namespace Orvane::Testing
