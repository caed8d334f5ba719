/*
 * Checks when adverts may appear and what replaces them if none is loaded. A fake kit records the
 * calls AdsScript makes, and recording dialogs catch the messages. InterstitialRule judges the
 * user and limits held in AppGlobal, which Account fills in. Tests that need a running script call
 * Start first, and time passes only through engine frames. Because the state is global, it is
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "engine/Engine.h"
#include "screens/adverts/AdsScript.h"
#include "screens/install/HallScreens.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::AdsScript;
using Screens::InterstitialRule;

// Times are in milliseconds: 24 * 60 * 60 * 1000 = 86,400,000 for a day. A fixed present keeps the
// ages exact.
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kNow = 1'800'000'000'000;

class AdsScriptTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so kit and dialogs exist when handed over; TearDown likewise
  // runs before they are destroyed.
  void SetUp() override {
    Screens::ResetHallScreens();
    AppGlobal::ResetSingleton();
    AdsScript::SetKit(kit);
    Core::AppServices::SetDialogs(dialogs);
  }
  void TearDown() override {
    Screens::ResetHallScreens();
    AppGlobal::ResetSingleton();
    Core::AppServices::Reset();
  }
  // An own user created `ageDays` ago with `gold`, and the free-gold limits.
  void Account(double ageDays, std::int64_t gold, int minDays = 3, int minGold = 10000) {
    auto& global = AppGlobal::Instance();
    global.mUserInfo = std::make_shared<Core::Model::UserInfo>();
    // An age of 3.0 days puts the creation 259,200,000 ms before kNow.
    global.mUserInfo->createdDate = kNow - static_cast<std::int64_t>(ageDays * static_cast<double>(kDay));
    global.mUserInfo->gold = gold;
    auto config = std::make_shared<Core::Model::FreeCoiinConfig>();
    config->minDayShowAds = minDays;
    config->minGoldShowAds = minGold;
    global.freeCoin = std::make_shared<Core::Model::DataFreeCoin>();
    global.freeCoin->freeCoinConfig = config;
  }
  void Start() {
    ASSERT_NE(AdsScript::Api(), nullptr);
    // The script counts as started only after a frame has run.
    engine.Frame(0.02);
    ASSERT_TRUE(AdsScript::Api()->Started());
  }

  Engine::Engine engine;
  std::shared_ptr<Platform::Kits::FakeAdvertKit> kit = std::make_shared<Platform::Kits::FakeAdvertKit>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
};

// Both limits are strict: the age must be above 3 days and the gold below 10000. One second past
// the third day is enough, while exactly 10000 gold is too much.
TEST_F(AdsScriptTest, InterstitialRuleNeedsAnOldEnoughAccountWithLittleGold) {
  const struct {
    const char* what;
    double ageDays;
    std::int64_t gold;
    bool shows;
  } cases[] = {
      {"exactly the minimum age", 3.0, 500, false},
      {"a moment older", 3.0 + 1.0 / 86400.0, 500, true},
      {"gold equal to the limit", 10.0, 10000, false},
      {"gold just below", 10.0, 9999, true},
      {"young account", 1.0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Account(c.ageDays, c.gold);
    EXPECT_EQ(InterstitialRule::Applies(kNow), c.shows);
  }
}

TEST_F(AdsScriptTest, InterstitialRuleIsSafeWithoutUserOrConfiguration) {
  EXPECT_FALSE(InterstitialRule::Applies(kNow)) << "no user";
  // This account would pass the rule, so each refusal below comes from the missing data alone.
  Account(30, 0);
  AppGlobal::Instance().freeCoin->freeCoinConfig = nullptr;
  EXPECT_FALSE(InterstitialRule::Applies(kNow)) << "no configuration";
  AppGlobal::Instance().freeCoin = nullptr;
  EXPECT_FALSE(InterstitialRule::Applies(kNow)) << "no free-gold data";
}

TEST_F(AdsScriptTest, TheRuleShowsTheFirstInterstitialOnlyWhenItIsLoaded) {
  Start();
  Account(30, 0);
  // Account dates users from kNow, so Apply must read the same time.
  InterstitialRule::SetClock([] { return kNow; });
  EXPECT_TRUE(InterstitialRule::Apply());
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "ShowInterstitial:3"), 0) << "not loaded: only a log line";
  kit->SetInterstitialLoaded(AdsScript::kInterstitial, true);
  // Apply is true in both calls: it reports that the rule holds, not that an advert was shown.
  EXPECT_TRUE(InterstitialRule::Apply());
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "ShowInterstitial:3"), 1);
}

TEST_F(AdsScriptTest, BannersExistOnlyOnceStartedAndAPressHidesTheCentreAndBottomOnes) {
  AdsScript::ShowBanner1();
  EXPECT_TRUE(kit->banners.empty()) << "before the start there is no banner";
  Start();
  ASSERT_EQ(kit->banners.size(), 3u);
  for (const auto& [slot, banner] : kit->banners) EXPECT_FALSE(banner.shown) << "nothing shows at start";
  EXPECT_EQ(kit->requests.front().extras.at("color_bg"), "9B30FF");
  AdsScript::ShowBanner();
  AdsScript::ShowBanner1();
  AdsScript::ShowBanner2();
  // The pressed banner itself stays visible; only the other two are hidden.
  kit->PressBanner(AdsScript::kBannerTopRight);
  EXPECT_FALSE(kit->banners[AdsScript::kBannerCenter].shown);
  EXPECT_FALSE(kit->banners[AdsScript::kBannerBottom].shown);
  EXPECT_TRUE(kit->banners[AdsScript::kBannerTopRight].shown);
}

TEST_F(AdsScriptTest, VideoOfferFallsBackToTheSecondInterstitialThenToAMessage) {
  Start();
  kit->rewardedLoaded = true;
  kit->SetInterstitialLoaded(AdsScript::kInterstitialSecond, true);
  // The first call uses up the video, the second the spare interstitial, and the third finds
  // nothing left and shows the message.
  AdsScript::ShowRewardBasedVideo();
  AdsScript::ShowRewardBasedVideo();
  AdsScript::ShowRewardBasedVideo();
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "ShowRewardedVideo"), 1);
  EXPECT_EQ(std::count(kit->calls.begin(), kit->calls.end(), "ShowInterstitial:4"), 1);
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Last("message")->content, AdsScript::kComeBackLater);
}

TEST_F(AdsScriptTest, TheDesktopKitNeverHasAnAdvertSoTheFallbacksRun) {
  AdsScript::SetKit(nullptr);  // the desktop kit
  Start();
  AdsScript::ShowInterstitial();
  AdsScript::ShowRewardBasedVideo();
  // The single message belongs to the video offer; a missing interstitial alone shows none.
  EXPECT_EQ(dialogs->Count("message"), 1);
}

TEST_F(AdsScriptTest, AClosedInterstitialIsLoadedAgainAfterOneSecond) {
  Start();
  const auto loads = [&] { return std::count(kit->calls.begin(), kit->calls.end(), "LoadInterstitial:3"); };
  EXPECT_EQ(loads(), 1);
  kit->CloseInterstitial(AdsScript::kInterstitial);
  // 40 frames of 0.02 s make 0.8 s, still short of the second; 15 more reach 1.1 s, and the reload
  // must have happened.
  for (int i = 0; i < 40; ++i) engine.Frame(0.02);
  EXPECT_EQ(loads(), 1);
  for (int i = 0; i < 15; ++i) engine.Frame(0.02);
  EXPECT_EQ(loads(), 2);
}

}  // namespace
}  // namespace Orvane::Testing
