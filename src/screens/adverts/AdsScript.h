#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/singletons/BehaviourSingleton.h"
#include "platform/kits/AdvertKit.h"

namespace Orvane::Screens {

// The advert controller: three banners at fixed places, two interstitials
// and one rewarded video, placed through the advertising kit. Found or made
// on first use (Api()), kept across scene loads; it creates its adverts when
// it starts, so a banner shown before that does nothing.
class AdsScript final : public BehaviourSingleton<AdsScript> {
 public:
  // The kit's slots.
  static constexpr Platform::Kits::AdSlot kBannerCenter = 0;
  static constexpr Platform::Kits::AdSlot kBannerBottom = 1;
  static constexpr Platform::Kits::AdSlot kBannerTopRight = 2;
  static constexpr Platform::Kits::AdSlot kInterstitial = 3;
  static constexpr Platform::Kits::AdSlot kInterstitialSecond = 4;

  static constexpr const char* kNotReady = "Interstitial is not ready yet";
  static constexpr const char* kComeBackLater =
      "Bạn vừa xem video nhận thưởng. Vui lòng quay lại sau it phut nữa!";

  explicit AdsScript(Engine::Node* node) : BehaviourSingleton(node) {}

  // The kit every controller uses from now on (default: the desktop kit).
  static void SetKit(std::shared_ptr<Platform::Kits::IAdvertKit> kit);
  static Platform::Kits::IAdvertKit& Kit();

  static void ShowBanner();
  static void ShowBanner1();
  static void ShowBanner2();
  static void HideBanner();
  static void HideBanner1();
  static void HideBanner2();
  static void ShowInterstitial();
  static void ShowRewardBasedVideo();

  bool Started() const { return started_; }

 protected:
  void Start() override;

 private:
  static void ShowOrHide(Platform::Kits::AdSlot slot, bool show);
  Platform::Kits::AdRequestOptions RequestOptions() const;
  void InstallEvents();
  void RequestInterstitial();

  bool started_ = false;
  Engine::ScopedTimer reload_;
};

// The shared rule some actions apply first: an account older than the
// free-gold configuration's minDayShowAds days whose gold is below its
// minGoldShowAds sees an interstitial. Without an own user, a gold figure
// or the configuration nothing is shown.
class InterstitialRule {
 public:
  using Clock = std::function<std::int64_t()>;  // now, ms since 1970 UTC

  // True when the interstitial was asked for.
  static bool Apply();
  static bool Applies(std::int64_t nowMs);
  // Null: the system clock.
  static void SetClock(Clock clock);

  InterstitialRule() = delete;
};

}  // namespace Orvane::Screens
