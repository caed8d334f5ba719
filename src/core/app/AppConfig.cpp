/*
 * Loads the server table, version and platform labels from JSON and answers lookups on the
 * selected row. Instance returns the stored object or has Load build one: Load reads the file,
 * Parse turns it into a config, and Set stores it. A file that cannot be opened or parsed leaves
 * the built-in values in place. One mutex guards the stored pointer, while the fields behind it
 * are read and written without a lock. The static getters go through Instance, so the first of
 * them to run may trigger the load.
 */
#include "core/app/AppConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Core {

namespace {

// Tests for a negative index before the cast to size_t, which would turn -1 into a huge number.
// With one row, index 0 gives that row and index 1 gives the fallback.
template <class T>
T At(const std::vector<T>& rows, std::int32_t index, T fallback) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return fallback;
  return rows[static_cast<std::size_t>(index)];
}

// An absent key counts as success and leaves out untouched, so the caller's default survives. Only
// a value that will not convert to T fails, and error then names the key.
template <class T>
bool Read(const nlohmann::json& json, const char* key, T& out, std::string& error) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  try {
    out = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    error = std::string("\"") + key + "\" has the wrong type";
    return false;
  }
}

}  // namespace

// Allocated once and not freed, so it can still be locked while other statics are being destroyed
// at exit.
std::mutex& AppConfig::Mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Returns the pointer by reference so that Set can replace it; callers hold Mutex() while they use
// it.
AppConfig*& AppConfig::Stored() {
  static AppConfig* stored = nullptr;
  return stored;
}

AppConfig& AppConfig::Instance() {
  {
    // The inner block releases the lock before Load runs: Set and Load take the same non-recursive
    // mutex, and holding it here would deadlock.
    std::lock_guard lock(Mutex());
    if (Stored() != nullptr) return *Stored();
  }
  std::filesystem::path file = std::filesystem::path(Utils::FoundationSettings::Current()->PathAssets()) / "AppConfig.json";
  return Load(file);
}

AppConfig& AppConfig::Load(const std::filesystem::path& file) {
  AppConfig config;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Logger::LogWarning("AppConfig {0} not found: built-in servers", {file.string()});
  } else {
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto parsed = Parse(text.str(), error)) {
      config = std::move(*parsed);
    } else {
      Logger::LogError("AppConfig {0} unreadable ({1}): built-in servers", {file.string(), error});
    }
  }
  Set(std::move(config));
  // Set has released the mutex by now, so it is taken again to read the pointer.
  std::lock_guard lock(Mutex());
  return *Stored();
}

// Each call adds an instance instead of overwriting the old one. A reference taken earlier stays
// valid but keeps showing the old values, so fetch Instance() again after a swap.
void AppConfig::Set(AppConfig config) {
  std::lock_guard lock(Mutex());
  // Kept for the run: readers may hold the reference.
  static std::vector<std::unique_ptr<AppConfig>> all;
  all.push_back(std::make_unique<AppConfig>(std::move(config)));
  Stored() = all.back().get();
}

std::optional<AppConfig> AppConfig::Parse(std::string_view text, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches together with arrays and plain values.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  AppConfig config;
  std::vector<std::int32_t> version;
  std::vector<std::string> platforms;
  std::string bundle;
  // The && chain stops at the first key of the wrong type, so error describes that one. Version
  // and platforms go to temporary vectors because their lengths must be checked before they fill
  // fixed arrays.
  bool ok = Read(json, "distributorLabels", config.distributorLabels, error) &&
            Read(json, "selectedDistributeIndex", config.selectedDistributeIndex, error) &&
            Read(json, "httpUrls", config.httpUrls, error) && Read(json, "httpPorts", config.httpPorts, error) &&
            Read(json, "socketUrls", config.socketUrls, error) &&
            Read(json, "socketPorts", config.socketPorts, error) && Read(json, "socketTls", config.socketTls, error) &&
            Read(json, "appVersionValues", version, error) && Read(json, "platformLabels", platforms, error) &&
            Read(json, "lastBuild", config.lastBuild, error) &&
            Read(json, "developmentBuild", config.developmentBuild, error);
  if (!ok) return std::nullopt;
  // Tested separately so that an absent key leaves bundleId empty, while a present "" is stored as
  // a value.
  if (json.contains("bundleId")) {
    if (!Read(json, "bundleId", bundle, error)) return std::nullopt;
    config.bundleId = bundle;
  }
  if (json.contains("appVersionValues")) {
    // Must come before the copy: a fifth number would be written past the end of the four-element
    // array.
    if (version.size() != 4) {
      error = "\"appVersionValues\" needs four numbers";
      return std::nullopt;
    }
    std::copy(version.begin(), version.end(), config.appVersionValues.begin());
  }
  if (json.contains("platformLabels")) {
    if (platforms.size() != 5) {
      error = "\"platformLabels\" needs five texts";
      return std::nullopt;
    }
    std::copy(platforms.begin(), platforms.end(), config.platformLabels.begin());
  }
  return config;
}

std::string AppConfig::HttpUrl() {
  const AppConfig& c = Instance();
  return At<std::string>(c.httpUrls, c.selectedDistributeIndex, "");
}
std::int32_t AppConfig::HttPort() {
  const AppConfig& c = Instance();
  return At<std::int32_t>(c.httpPorts, c.selectedDistributeIndex, 0);
}
std::string AppConfig::SocketUrl() {
  const AppConfig& c = Instance();
  return At<std::string>(c.socketUrls, c.selectedDistributeIndex, "");
}
std::int32_t AppConfig::SocketPort() {
  const AppConfig& c = Instance();
  return At<std::int32_t>(c.socketPorts, c.selectedDistributeIndex, 0);
}
bool AppConfig::SocketTls() {
  const AppConfig& c = Instance();
  const auto index = c.selectedDistributeIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= c.socketTls.size()) return true;
  return c.socketTls[static_cast<std::size_t>(index)];
}
std::string AppConfig::DistributorName() {
  const AppConfig& c = Instance();
  return At<std::string>(c.distributorLabels, c.selectedDistributeIndex, "");
}
// Changes the live instance in place and does not check the range; an index outside the table
// makes the getters return their fallbacks. A later Set brings its own index.
void AppConfig::SetDistributeIndex(std::int32_t index) { Instance().selectedDistributeIndex = index; }

// The numbers are positions in platformLabels, so the order of that list in the JSON matters. With
// the built-in labels, Editor and Android give "a", IPhone "i" and Desktop "pc".
std::string AppConfig::PlatformFor(RuntimePlatform platform) {
  const AppConfig& c = Instance();
  switch (platform) {
    case RuntimePlatform::Editor:
    case RuntimePlatform::Android:
      return c.platformLabels[2];
    case RuntimePlatform::IPhone:
      return c.platformLabels[3];
    case RuntimePlatform::Desktop:
      return c.platformLabels[0];
    case RuntimePlatform::Other:
      break;
  }
  return c.platformLabels[4];
}

std::string AppConfig::Platform() { return PlatformFor(CurrentPlatform()); }
RuntimePlatform AppConfig::CurrentPlatform() { return RuntimePlatform::Desktop; }
std::array<std::int32_t, 4> AppConfig::AppVersionValues() { return Instance().appVersionValues; }
std::optional<std::string> AppConfig::BundleId() { return Instance().bundleId; }

std::string AppConfig::AppVersion() {
  const auto v = AppVersionValues();
  return std::to_string(v[0]) + std::to_string(v[1]) + std::to_string(v[2]) + std::to_string(v[3]);
}

}  // namespace Orvane::Core
