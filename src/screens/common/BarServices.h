#pragma once

#include <functional>

namespace Orvane::Screens {

// The advert and social-network calls of the bars and the hall's small
// dialogs. The advert controller and the social service install them at
// start-up; a call nobody installed does nothing (the desktop has no advert
// loaded, so its fallbacks are the advert controller's to show).
struct BarServices {
  // The interstitial rule: an interstitial for an old enough account with
  // little gold.
  std::function<void()> interstitialRule;
  std::function<void()> showInterstitial;
  std::function<void()> showBanner1;
  std::function<void()> hideBanner1;
  std::function<void()> showBanner2;
  std::function<void()> hideBanner2;
  std::function<void()> showRewardBasedVideo;
  // The social network's log-out.
  std::function<void()> socialLogout;

  static void Install(BarServices services);
  static const BarServices& Current();

  static void InterstitialRule();
  static void ShowInterstitial();
  static void ShowBanner1();
  static void HideBanner1();
  static void ShowBanner2();
  static void HideBanner2();
  static void ShowRewardBasedVideo();
  static void SocialLogout();
};

}  // namespace Orvane::Screens
