/*
 * Keeps one process-wide set of hall settings and can replace it from a JSON file. Load reads each
 * known key into a fresh HallConfig and stores the result only after the whole file has parsed.
 * Unknown keys are ignored.
 */
#include "screens/hall/HallConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

namespace {
HallConfig& Stored() {
  static auto* config = new HallConfig;
  return *config;
}

// A key that is absent or of another type leaves `into` unchanged; a number where text is expected
// is skipped without a log entry.
void Take(const nlohmann::json& object, const char* key, std::string& into) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) into = it->get<std::string>();
}
void Take(const nlohmann::json& object, const char* key, bool& into) {
  auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) into = it->get<bool>();
}
// The empty object is static because a reference to it is returned. With a missing section, each
// Take on it simply finds nothing.
const nlohmann::json& Section(const nlohmann::json& json, const char* key) {
  static const nlohmann::json empty = nlohmann::json::object();
  auto it = json.find(key);
  return it != json.end() && it->is_object() ? *it : empty;
}
}  // namespace

const HallConfig& HallConfig::Current() { return Stored(); }
// Assigns into the same object, so references obtained earlier from Current() see the new values.
void HallConfig::Set(HallConfig config) { Stored() = std::move(config); }

bool HallConfig::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Logger::LogWarning("Hall settings not found at {0}: the built-in values stay", {file.string()});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text yields a discarded value, which fails
  // the is_object test below.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    Logger::LogWarning("Hall settings at {0} are not a JSON object: the built-in values stay", {file.string()});
    return false;
  }
  // Starts from the built-in values, not the stored ones, so a key left out of the file undoes an
  // earlier Set.
  HallConfig config;
  const auto& ads = Section(json, "adverts");
  Take(ads, "appId", config.adverts.appId);
  Take(ads, "bannerCenter", config.adverts.bannerCenter);
  Take(ads, "bannerBottom", config.adverts.bannerBottom);
  Take(ads, "bannerTopRight", config.adverts.bannerTopRight);
  Take(ads, "interstitial", config.adverts.interstitial);
  Take(ads, "interstitialSecond", config.adverts.interstitialSecond);
  Take(ads, "rewardedVideo", config.adverts.rewardedVideo);
  Take(ads, "testDevice", config.adverts.testDevice);
  Take(ads, "enableInterstitial", config.adverts.enableInterstitial);
  const auto& social = Section(json, "social");
  Take(social, "appId", config.social.appId);
  Take(social, "pageLink", config.social.pageLink);
  Take(social, "requestTitle", config.social.requestTitle);
  Take(social, "tokenPath", config.social.tokenPath);
  Take(social, "pictureHost", config.social.pictureHost);
  Take(json, "developerSwitchCode", config.developerSwitchCode);
  Set(std::move(config));
  return true;
}

}  // namespace Orvane::Screens
