#pragma once

// The advertising kit the client places its adverts through: banners at
// fixed places, interstitials and one rewarded video. Advert objects are
// named by slots the caller chooses. Every event arrives through the
// handlers set with SetEvents, on the thread that drives the kit (the
// caller's main thread: the kits below raise them from inside their calls).

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Platform::Kits {

using AdSlot = int;

enum class BannerSize { MediumRectangle, Smart, Standard };
enum class AdPosition { Center, Bottom, TopRight };

// What every advert request carries.
struct AdRequestOptions {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::string gender;
  int birthYear = 0, birthMonth = 0, birthDay = 0;
  bool childDirected = false;
  std::map<std::string, std::string> extras;
};

struct AdvertEvents {
  std::function<void(AdSlot)> bannerLoaded;
  std::function<void(AdSlot, const std::string& message)> bannerFailed;
  std::function<void(AdSlot)> bannerOpened;
  std::function<void(AdSlot)> interstitialLoaded;
  std::function<void(AdSlot, const std::string& message)> interstitialFailed;
  std::function<void(AdSlot)> interstitialOpened;
  std::function<void(AdSlot)> interstitialClosed;
  std::function<void()> rewardedLoaded;
  std::function<void(const std::string& message)> rewardedFailed;
  std::function<void(double amount, const std::string& type)> rewarded;
  std::function<void()> rewardedClosed;
};

class IAdvertKit {
 public:
  virtual ~IAdvertKit() = default;
  virtual void SetEvents(AdvertEvents events) = 0;
  // pauseWhileShown: the application stands still while an advert is up.
  virtual void Initialize(const std::string& appId, bool pauseWhileShown) = 0;

  // A banner is loaded hidden; Show/Hide act only on a created banner.
  virtual void CreateBanner(AdSlot slot, const std::string& unitId, BannerSize size, AdPosition position,
                            const AdRequestOptions& options) = 0;
  virtual bool HasBanner(AdSlot slot) const = 0;
  virtual void ShowBanner(AdSlot slot) = 0;
  virtual void HideBanner(AdSlot slot) = 0;

  // Loading again replaces the slot's old interstitial.
  virtual void LoadInterstitial(AdSlot slot, const std::string& unitId, const AdRequestOptions& options) = 0;
  virtual bool IsInterstitialLoaded(AdSlot slot) const = 0;
  virtual void ShowInterstitial(AdSlot slot) = 0;

  virtual void LoadRewardedVideo(const std::string& unitId, const AdRequestOptions& options) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;
};

// A desktop has no advertising service: banners are made but never filled,
// and no interstitial or video is ever loaded (each load reports its
// failure), so the callers' fallbacks run.
class DesktopAdvertKit final : public IAdvertKit {
 public:
  static constexpr const char* kNoService = "No advertising service on this desktop";

  void SetEvents(AdvertEvents events) override { events_ = std::move(events); }
  void Initialize(const std::string&, bool) override {}
  void CreateBanner(AdSlot slot, const std::string&, BannerSize, AdPosition, const AdRequestOptions&) override;
  bool HasBanner(AdSlot slot) const override { return banners_.count(slot) != 0; }
  void ShowBanner(AdSlot) override {}
  void HideBanner(AdSlot) override {}
  void LoadInterstitial(AdSlot slot, const std::string&, const AdRequestOptions&) override;
  bool IsInterstitialLoaded(AdSlot) const override { return false; }
  void ShowInterstitial(AdSlot) override {}
  void LoadRewardedVideo(const std::string&, const AdRequestOptions&) override;
  bool IsRewardedVideoLoaded() const override { return false; }
  void ShowRewardedVideo() override {}

 private:
  AdvertEvents events_;
  std::set<AdSlot> banners_;
};

// A kit for tests: what it was asked is recorded, what is loaded is set by
// the test, and the test raises the user's actions (a reward, a close, a
// banner press). A shown interstitial or video opens at once and is used up.
class FakeAdvertKit final : public IAdvertKit {
 public:
  struct Banner {
    std::string unitId;
    BannerSize size = BannerSize::Standard;
    AdPosition position = AdPosition::Bottom;
    bool shown = false;
  };

  void SetEvents(AdvertEvents events) override { events_ = std::move(events); }
  void Initialize(const std::string& appId, bool pauseWhileShown) override;
  void CreateBanner(AdSlot slot, const std::string& unitId, BannerSize size, AdPosition position,
                    const AdRequestOptions& options) override;
  bool HasBanner(AdSlot slot) const override { return banners.count(slot) != 0; }
  void ShowBanner(AdSlot slot) override;
  void HideBanner(AdSlot slot) override;
  void LoadInterstitial(AdSlot slot, const std::string& unitId, const AdRequestOptions& options) override;
  bool IsInterstitialLoaded(AdSlot slot) const override { return loadedInterstitials.count(slot) != 0; }
  void ShowInterstitial(AdSlot slot) override;
  void LoadRewardedVideo(const std::string& unitId, const AdRequestOptions& options) override;
  bool IsRewardedVideoLoaded() const override { return rewardedLoaded; }
  void ShowRewardedVideo() override;

  // The test's side.
  void SetInterstitialLoaded(AdSlot slot, bool loaded);
  void EarnReward(double amount, const std::string& type);
  void CloseInterstitial(AdSlot slot);
  void CloseRewardedVideo();
  void PressBanner(AdSlot slot);

  std::string appId;
  bool initialized = false;
  std::map<AdSlot, Banner> banners;
  std::set<AdSlot> loadedInterstitials;
  bool rewardedLoaded = false;
  // Every call by name, in order ("CreateBanner:1", "ShowInterstitial:3" ...).
  std::vector<std::string> calls;
  std::vector<AdRequestOptions> requests;

 private:
  AdvertEvents events_;
};

}  // namespace Orvane::Platform::Kits
