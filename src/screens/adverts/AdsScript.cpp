/*
 * Loads, shows and hides adverts through one replaceable kit that the whole process shares. Start
 * installs the event handlers, initialises the kit and requests the rewarded video, banners and
 * interstitials; the show and hide calls later act on what the kit holds. Events come back through
 * the handlers, which log them, report some to the server and schedule the next interstitial.
 * InterstitialRule stands apart: it decides from account age and gold whether an interstitial is
 * due, then asks AdsScript to show it.
 */
#include "screens/adverts/AdsScript.h"

#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "engine/Schedule.h"
#include "foundation/logging/Logger.h"
#include "core/api/Facades.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallConfig.h"

namespace Orvane::Screens {

namespace Kits = Platform::Kits;

namespace {

// Allocated once and never deleted, so the kit can still be reached while other statics are being
// destroyed at exit. It starts with the desktop kit and is therefore not null on first use.
std::shared_ptr<Kits::IAdvertKit>& InstalledKit() {
  static auto* kit = new std::shared_ptr<Kits::IAdvertKit>(std::make_shared<Kits::DesktopAdvertKit>());
  return *kit;
}

// Empty until SetClock is called, which makes Apply use the system clock.
InterstitialRule::Clock& RuleClock() {
  static auto* clock = new InterstitialRule::Clock;
  return *clock;
}

// Shared answer handler for both server reports: a failed call shows the player nothing.
void ShowServerMessage(bool status, const std::string& message) {
  if (status) Core::AppServices::Dialogs().ShowMessage("", message);
}

}  // namespace

// A null kit puts the desktop kit back, so Kit() can dereference without a test. Event handlers do
// not move to the new kit; install it before Start, which registers them.
void AdsScript::SetKit(std::shared_ptr<Kits::IAdvertKit> kit) {
  InstalledKit() = kit ? std::move(kit) : std::make_shared<Kits::DesktopAdvertKit>();
}

Kits::IAdvertKit& AdsScript::Kit() { return *InstalledKit(); }

// Built anew on each call, so a later request picks up a test device changed in the hall's
// settings.
Kits::AdRequestOptions AdsScript::RequestOptions() const {
  Kits::AdRequestOptions options;
  options.testDevices = {"EMULATOR"};
  if (!HallConfig::Current().adverts.testDevice.empty())
    options.testDevices.push_back(HallConfig::Current().adverts.testDevice);
  options.keywords = {"game"};
  options.gender = "male";
  options.birthYear = 1985;
  options.birthMonth = 1;
  options.birthDay = 1;
  options.childDirected = false;
  options.extras = {{"color_bg", "9B30FF"}};
  return options;
}

void AdsScript::InstallEvents() {
  Kits::AdvertEvents events;
  events.bannerLoaded = [](Kits::AdSlot) { Logger::Log("Banner Loaded Success"); };
  events.bannerFailed = [](Kits::AdSlot, const std::string& message) { Logger::Log("Banner Loaded failed " + message); };
  // Hides the centre and bottom banners; the top right one stays as it is.
  events.bannerOpened = [](Kits::AdSlot) {
    Kit().HideBanner(kBannerCenter);
    Kit().HideBanner(kBannerBottom);
    Logger::Log("Banner Opened success");
  };
  events.interstitialLoaded = [](Kits::AdSlot) { Logger::Log("HandleInterstitialLoaded event received"); };
  events.interstitialFailed = [](Kits::AdSlot, const std::string& message) {
    Logger::Log("HandleInterstitialFailedToLoad event received with message: " + message);
  };
  events.interstitialOpened = [](Kits::AdSlot slot) {
    Logger::Log("HandleInterstitialOpened event received");
    // Only the second interstitial is reported as a click; opening the first is just logged.
    if (slot == kInterstitialSecond) API::Client::APIGeneric::ClickedBanner(ShowServerMessage);
  };
  // The kit keeps these handlers and may outlive the component, so they hold a reference that is
  // tested on each use.
  Engine::Ref<AdsScript> self(this);
  events.interstitialClosed = [self](Kits::AdSlot) {
    Logger::Log("HandleInterstitialClosed event received");
    AdsScript* ads = self.Get();
    // The setting governs only this reload; the first interstitial is requested in Start whatever
    // it says.
    if (ads == nullptr || !HallConfig::Current().adverts.enableInterstitial) return;
    // One second later the first slot is loaded again, even if the second slot was the one closed.
    // Unscaled time keeps the delay independent of the game's time scale.
    ads->reload_ = Engine::ScopedTimer(
        Engine::Schedule::After(ads, 1.0, [self] {
          if (AdsScript* live = self.Get()) live->RequestInterstitial();
        }, Engine::TimeKind::Unscaled));
  };
  events.rewardedLoaded = [] { Logger::Log("HandleRewardedAdLoaded event received"); };
  events.rewardedFailed = [](const std::string& message) {
    Logger::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
  };
  // The amount and type are only logged; the report to the server carries neither.
  events.rewarded = [](double amount, const std::string& type) {
    Logger::Log("HandleRewardedAdRewarded event received for " + std::to_string(amount) + " " + type);
    API::Client::APIGeneric::WatchVideo(ShowServerMessage);
  };
  events.rewardedClosed = [] { Logger::Log("HandleRewardedAdClosed event received"); };
  Kit().SetEvents(std::move(events));
}

void AdsScript::RequestInterstitial() {
  Kit().LoadInterstitial(kInterstitial, HallConfig::Current().adverts.interstitial, RequestOptions());
}

// Handlers go in before Initialize and the loads, so an event that fires early is not lost.
void AdsScript::Start() {
  GetNode().DontDestroyOnLoad();
  const auto& ids = HallConfig::Current().adverts;
  InstallEvents();
  Kit().Initialize(ids.appId, true);
  const auto options = RequestOptions();
  Kit().LoadRewardedVideo(ids.rewardedVideo, options);
  Kit().CreateBanner(kBannerCenter, ids.bannerCenter, Kits::BannerSize::MediumRectangle, Kits::AdPosition::Center,
                     options);
  // Each banner is hidden as soon as it is created and appears only on a later show call.
  Kit().HideBanner(kBannerCenter);
  Kit().CreateBanner(kBannerBottom, ids.bannerBottom, Kits::BannerSize::Smart, Kits::AdPosition::Bottom, options);
  Kit().HideBanner(kBannerBottom);
  Kit().CreateBanner(kBannerTopRight, ids.bannerTopRight, Kits::BannerSize::Standard, Kits::AdPosition::TopRight,
                     options);
  Kit().HideBanner(kBannerTopRight);
  RequestInterstitial();
  Kit().LoadInterstitial(kInterstitialSecond, ids.interstitialSecond, options);
  // Set last, so ShowOrHide ignores calls until every slot has been requested.
  started_ = true;
}

// Does nothing without a component, before Start has finished, or when the kit has no banner in
// the slot.
void AdsScript::ShowOrHide(Kits::AdSlot slot, bool show) {
  AdsScript* ads = Api();
  if (ads == nullptr || !ads->started_ || !Kit().HasBanner(slot)) return;
  if (show) {
    Kit().ShowBanner(slot);
  } else {
    Kit().HideBanner(slot);
  }
}

void AdsScript::ShowBanner() { ShowOrHide(kBannerCenter, true); }
void AdsScript::ShowBanner1() { ShowOrHide(kBannerBottom, true); }
void AdsScript::ShowBanner2() { ShowOrHide(kBannerTopRight, true); }
void AdsScript::HideBanner() { ShowOrHide(kBannerCenter, false); }
void AdsScript::HideBanner1() { ShowOrHide(kBannerBottom, false); }
void AdsScript::HideBanner2() { ShowOrHide(kBannerTopRight, false); }

// When nothing is loaded this only logs; the player sees no message.
void AdsScript::ShowInterstitial() {
  if (Kit().IsInterstitialLoaded(kInterstitial)) {
    Kit().ShowInterstitial(kInterstitial);
  } else {
    Logger::Log(kNotReady);
  }
}

// Falls back in order: the rewarded video, then the second interstitial, then a message to come
// back later.
void AdsScript::ShowRewardBasedVideo() {
  if (Kit().IsRewardedVideoLoaded()) {
    Kit().ShowRewardedVideo();
  } else if (Kit().IsInterstitialLoaded(kInterstitialSecond)) {
    Kit().ShowInterstitial(kInterstitialSecond);
  } else {
    Logger::Log(kNotReady);
    Core::AppServices::Dialogs().ShowMessage("", kComeBackLater);
  }
}

// ---- the interstitial rule ---------------------------------------------------------

void InterstitialRule::SetClock(Clock clock) { RuleClock() = std::move(clock); }

// Missing user data, configuration or gold means no advert. Unknown gold must not count as 0,
// which would pass almost any limit.
bool InterstitialRule::Applies(std::int64_t nowMs) {
  const AppGlobal& global = AppGlobal::Instance();
  if (!global.mUserInfo || !global.freeCoin || !global.freeCoin->freeCoinConfig) return false;
  const std::optional<std::int64_t> gold = HallBars::Current().GetGold();
  if (!gold) return false;
  const auto& config = *global.freeCoin->freeCoinConfig;
  // Both times are UTC, so the age does not move with the time zone.
  const double ageDays = static_cast<double>(nowMs - global.mUserInfo->createdDate) / 86'400'000.0;
  // Both limits are strict. With 3 days and 10000 gold configured, an account 259,200,000 ms old
  // is exactly 3.0 days and does not qualify; at 4 days it does with 9999 gold but not with 10000.
  return ageDays > static_cast<double>(config.minDayShowAds) && *gold < config.minGoldShowAds;
}

// True means the rule applied and a show was attempted, not that an advert appeared, since
// ShowInterstitial may find nothing loaded.
bool InterstitialRule::Apply() {
  // A clock that is set must return milliseconds since the Unix epoch, the unit createdDate is
  // compared in.
  const std::int64_t now =
      RuleClock() ? RuleClock()()
                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  if (!Applies(now)) return false;
  AdsScript::ShowInterstitial();
  return true;
}

}  // namespace Orvane::Screens
