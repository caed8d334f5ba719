/*
 * Holds one process-wide set of callbacks and forwards the static calls to it, so a screen can ask
 * for a banner or a log-out without knowing who provides it. An empty member makes its call a
 * silent no-op.
 */
#include "screens/common/BarServices.h"

namespace Orvane::Screens {

namespace {
// Built on first use, so it exists however early Install runs.
BarServices& Installed() {
  static BarServices services;
  return services;
}

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}
}  // namespace

// Replaces the whole set rather than merging: a member left empty in the new set switches that
// call off.
void BarServices::Install(BarServices services) { Installed() = std::move(services); }
const BarServices& BarServices::Current() { return Installed(); }

// NOTE: each call copies the function first: the advert controller may
// install new services from inside one of them.
void BarServices::InterstitialRule() { Call(std::function<void()>(Installed().interstitialRule)); }
void BarServices::ShowInterstitial() { Call(std::function<void()>(Installed().showInterstitial)); }
void BarServices::ShowBanner1() { Call(std::function<void()>(Installed().showBanner1)); }
void BarServices::HideBanner1() { Call(std::function<void()>(Installed().hideBanner1)); }
void BarServices::ShowBanner2() { Call(std::function<void()>(Installed().showBanner2)); }
void BarServices::HideBanner2() { Call(std::function<void()>(Installed().hideBanner2)); }
void BarServices::ShowRewardBasedVideo() { Call(std::function<void()>(Installed().showRewardBasedVideo)); }
void BarServices::SocialLogout() { Call(std::function<void()>(Installed().socialLogout)); }

}  // namespace Orvane::Screens
