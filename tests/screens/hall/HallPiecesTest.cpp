/*
 * Checks the small pieces the hall shares through static access: its settings, the gold lookup,
 * the table of dialog openers and the opening of the page link. The tests here build no client;
 * they call the static functions directly and read back what changed. Because settings, openers
 * and the app singleton outlive a single test, the fixture puts them back both before and after
 * each one. A new test that touches another static service needs a matching reset there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallConfig.h"
#include "screens/hall/HallDialogs.h"
#include "screens/install/HallScreens.h"
#include "screens/social/SocialService.h"
#include "engine/Engine.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::HallConfig;

class HallPiecesTest : public ::testing::Test {
 protected:
  // Resetting here as well as in TearDown keeps a test independent of whatever ran earlier in the
  // same process, including tests of other fixtures.
  void SetUp() override {
    Screens::ResetHallScreens();
    HallConfig::Set(HallConfig{});
    AppGlobal::ResetSingleton();
  }
  void TearDown() override {
    Screens::ResetHallScreens();
    HallConfig::Set(HallConfig{});
    AppGlobal::ResetSingleton();
    Core::AppServices::Reset();
  }
  // The stream is a temporary, so it is closed and flushed at the end of its statement, before the
  // path is handed to a loader.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = FreshFolder("hall") / name;
    std::ofstream(path) << text;
    return path;
  }
};

// Both failed loads come first on purpose: a missing file and unparsable text must return false
// and leave the defaults, which the token path then shows.
TEST_F(HallPiecesTest, SettingsFileOverridesWhatItNamesAndABadFileKeepsTheShippedValues) {
  EXPECT_EQ(HallConfig::Current().developerSwitchCode, "/kv/dmnq");
  EXPECT_FALSE(HallConfig::Load(FreshFolder("hall") / "missing.json"));
  EXPECT_FALSE(HallConfig::Load(Write("bad.json", "{ not json")));
  EXPECT_EQ(HallConfig::Current().social.tokenPath, "/zq/social/token");

  // The load succeeds although one value has the wrong type: the number 7 is skipped on its own,
  // while the two valid entries beside it take effect.
  ASSERT_TRUE(HallConfig::Load(Write("good.json", R"({"social": {"appId": "123"}, "adverts": {"enableInterstitial": false},
                                                     "developerSwitchCode": 7})")));
  EXPECT_EQ(HallConfig::Current().social.appId, "123");
  EXPECT_FALSE(HallConfig::Current().adverts.enableInterstitial);
  EXPECT_EQ(HallConfig::Current().developerSwitchCode, "/kv/dmnq") << "a value of the wrong type is ignored";
  EXPECT_EQ(HallConfig::Current().social.tokenPath, "/zq/social/token");
}

// Keeps two copies of the same values in step: changing a default in HallConfig means changing the
// JSON asset too, and the reverse.
TEST_F(HallPiecesTest, TheShippedSettingsFileHoldsTheBuiltInValues) {
  ASSERT_TRUE(HallConfig::Load(std::filesystem::path(ORVANE_SOURCE_DIR) / "assets" / "HallConfig.json"));
  const HallConfig builtIn;
  EXPECT_EQ(HallConfig::Current().developerSwitchCode, builtIn.developerSwitchCode);
  EXPECT_EQ(HallConfig::Current().adverts.appId, builtIn.adverts.appId);
  EXPECT_EQ(HallConfig::Current().social.appId, builtIn.social.appId);
  EXPECT_EQ(HallConfig::Current().social.pageLink, builtIn.social.pageLink);
}

TEST_F(HallPiecesTest, WithoutBarsTheGoldIsTheOwnUsersAndNoneWithoutOne) {
  EXPECT_FALSE(Screens::HallBars::Current().GetGold().has_value());
  AppGlobal::Instance().mUserInfo = std::make_shared<Core::Model::UserInfo>();
  // 5,000,000,000 is beyond the 32-bit range, so a narrowing anywhere on the way to GetGold would
  // change the result.
  AppGlobal::Instance().mUserInfo->gold = std::int64_t{5'000'000'000};
  EXPECT_EQ(Screens::HallBars::Current().GetGold(), std::int64_t{5'000'000'000});
}

TEST_F(HallPiecesTest, AnOpenerRegisteredLaterIsUsedAndAMissingOneOnlyLogs) {
  EXPECT_FALSE(Screens::HallDialogs::Open(Screens::HallDialog::TopUp));
  int opened = 0;
  // Adding the gold instead of counting calls proves two things at once: a total of 3 means one
  // call, made with the caller's arguments.
  Screens::HallDialogs::SetOpener(Screens::HallDialog::TopUp, [&](const Screens::HallDialogArgs& args) {
    opened += static_cast<int>(args.gold);
  });
  Screens::HallDialogArgs args;
  args.gold = 3;
  EXPECT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::TopUp, args));
  EXPECT_EQ(opened, 3);
}

TEST_F(HallPiecesTest, ThePageLinkOpensOnlyWhenItIsAWebAddress) {
  Engine::Engine engine;
  std::vector<std::string> opened;
  Core::AppPlatform platform;
  platform.openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  // The platform's openUrl is replaced by a recorder, so no browser starts and a refused link
  // shows up as a missing entry.
  Core::AppServices::SetPlatform(platform);
  Screens::SocialService::SetKit(std::make_shared<Platform::Kits::FakeSocialKit>());
  HallConfig config;
  config.social.pageLink = "https://example.org/page";
  HallConfig::Set(config);
  Screens::SocialService::LikeFaceBook(nullptr);
  config.social.pageLink = "file:///etc/passwd";
  HallConfig::Set(config);
  Screens::SocialService::LikeFaceBook(nullptr);
  config.social.pageLink = "https://example.org/a b;rm -rf";
  HallConfig::Set(config);
  Screens::SocialService::LikeFaceBook(nullptr);
  // Three calls leave one entry: the file address fails on its scheme, and the last link is
  // refused although it starts with https, because of the characters after the host.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/page"});
}

}  // namespace
}  // namespace Orvane::Testing
