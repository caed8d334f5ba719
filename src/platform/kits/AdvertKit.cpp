/*
 * Two advert kits answer through the stored handlers, synchronously, from inside the call that
 * causes the event. The desktop kit turns each load into a failure event. In the fake, an
 * interstitial or video load only records the request, and the test then sets what is loaded and
 * raises the user's actions. Handlers can re-enter a kit, so state is changed before an event is
 * raised.
 */
#include "platform/kits/AdvertKit.h"

namespace Orvane::Platform::Kits {

namespace {
// An unset handler is skipped, since calling an empty std::function throws.
template <class F, class... Args>
void Raise(const F& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}
}  // namespace

// ---- desktop ------------------------------------------------------------------

void DesktopAdvertKit::CreateBanner(AdSlot slot, const std::string&, BannerSize, AdPosition, const AdRequestOptions&) {
  // Recorded before the failure is raised, so HasBanner is already true inside the handler.
  banners_.insert(slot);
  Raise(events_.bannerFailed, slot, kNoService);
}

void DesktopAdvertKit::LoadInterstitial(AdSlot slot, const std::string&, const AdRequestOptions&) {
  Raise(events_.interstitialFailed, slot, kNoService);
}

void DesktopAdvertKit::LoadRewardedVideo(const std::string&, const AdRequestOptions&) {
  Raise(events_.rewardedFailed, kNoService);
}

// ---- fake -----------------------------------------------------------------------

void FakeAdvertKit::Initialize(const std::string& id, bool) {
  appId = id;
  initialized = true;
  calls.push_back("Initialize");
}

void FakeAdvertKit::CreateBanner(AdSlot slot, const std::string& unitId, BannerSize size, AdPosition position,
                                 const AdRequestOptions& options) {
  // Creating a slot again overwrites its banner with a hidden one, so it needs ShowBanner once
  // more.
  banners[slot] = Banner{unitId, size, position, false};
  requests.push_back(options);
  calls.push_back("CreateBanner:" + std::to_string(slot));
  Raise(events_.bannerLoaded, slot);
}

void FakeAdvertKit::ShowBanner(AdSlot slot) {
  calls.push_back("ShowBanner:" + std::to_string(slot));
  if (auto it = banners.find(slot); it != banners.end()) it->second.shown = true;
}

void FakeAdvertKit::HideBanner(AdSlot slot) {
  calls.push_back("HideBanner:" + std::to_string(slot));
  if (auto it = banners.find(slot); it != banners.end()) it->second.shown = false;
}

void FakeAdvertKit::LoadInterstitial(AdSlot slot, const std::string&, const AdRequestOptions& options) {
  requests.push_back(options);
  calls.push_back("LoadInterstitial:" + std::to_string(slot));
}

void FakeAdvertKit::ShowInterstitial(AdSlot slot) {
  calls.push_back("ShowInterstitial:" + std::to_string(slot));
  // erase returns 0 when the slot was not loaded: the call stays logged but no event follows. A
  // loaded slot is used up before the handler runs.
  if (loadedInterstitials.erase(slot) == 0) return;
  Raise(events_.interstitialOpened, slot);
}

void FakeAdvertKit::LoadRewardedVideo(const std::string&, const AdRequestOptions& options) {
  requests.push_back(options);
  calls.push_back("LoadRewardedVideo");
}

void FakeAdvertKit::ShowRewardedVideo() {
  calls.push_back("ShowRewardedVideo");
  rewardedLoaded = false;
}

// Marking a slot that is already loaded raises the event again; unloading is silent.
void FakeAdvertKit::SetInterstitialLoaded(AdSlot slot, bool loaded) {
  if (loaded) {
    loadedInterstitials.insert(slot);
    Raise(events_.interstitialLoaded, slot);
  } else {
    loadedInterstitials.erase(slot);
  }
}

void FakeAdvertKit::EarnReward(double amount, const std::string& type) { Raise(events_.rewarded, amount, type); }
void FakeAdvertKit::CloseInterstitial(AdSlot slot) { Raise(events_.interstitialClosed, slot); }
void FakeAdvertKit::CloseRewardedVideo() { Raise(events_.rewardedClosed); }
void FakeAdvertKit::PressBanner(AdSlot slot) { Raise(events_.bannerOpened, slot); }

}  // namespace Orvane::Platform::Kits
