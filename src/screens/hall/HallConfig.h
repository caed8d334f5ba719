#pragma once

#include <filesystem>
#include <string>

namespace Orvane::Screens {

// The fixed identifiers of the hall's services: advert units, the social
// application, the developer server switch. Read from "HallConfig.json" in
// the assets folder; a missing or unreadable file (logged) leaves the
// defaults, which are the shipped values. Main thread.
struct HallConfig {
  struct Adverts {
    std::string appId = "ca-app-pub-0000000000000000~0000000000";
    std::string bannerCenter = "ca-app-pub-0000000000000000/1000000001";
    std::string bannerBottom = "ca-app-pub-0000000000000000/1000000002";
    std::string bannerTopRight = "ca-app-pub-0000000000000000/1000000003";
    std::string interstitial = "ca-app-pub-0000000000000000/1000000004";
    std::string interstitialSecond = "ca-app-pub-0000000000000000/1000000005";
    std::string rewardedVideo = "ca-app-pub-0000000000000000/1000000006";
    std::string testDevice = "";
    bool enableInterstitial = true;
  } adverts;
  struct Social {
    std::string appId = "000000000000000";
    std::string pageLink = "https://example.org/orvane";
    std::string requestTitle = "Orvane";
    // Where the desktop kit asks for a token, on the web server.
    std::string tokenPath = "/zq/social/token";
    // Where a social id's public picture is ("{host}/{id}/picture?...").
    std::string pictureHost = "https://graph.example.org";
  } social;
  // A user name that re-points the game connection to the second server
  // row (developer builds); empty: switched off.
  std::string developerSwitchCode = "/kv/dmnq";

  static const HallConfig& Current();
  static void Set(HallConfig config);
  // False (and the defaults kept) when the file cannot be read.
  static bool Load(const std::filesystem::path& file);
};

}  // namespace Orvane::Screens
