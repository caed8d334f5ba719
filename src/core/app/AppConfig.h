#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Core {

// Where the client runs, for the platform letter.
enum class RuntimePlatform : std::int32_t { Editor, Android, IPhone, Desktop, Other };

// The per-distributor server table, the client version and the platform
// letters, read from "AppConfig.json" in the assets folder. The rows of the
// five row tables (and of socketTls) run in parallel; one row is selected.
// A missing or unreadable file gives the built-in values: one row for the
// local test server.
//
//   {"distributorLabels": ["1"], "selectedDistributeIndex": 0,
//    "httpUrls": ["http://127.0.0.1"], "httpPorts": [8080],
//    "socketUrls": ["127.0.0.1"], "socketPorts": [9933], "socketTls": [false],
//    "appVersionValues": [1, 0, 70, 2], "platformLabels": ["pc", "web", "a", "i", "others"],
//    "bundleId": "com.orvane.client", "lastBuild": 13, "developmentBuild": true}
class AppConfig {
 public:
  std::vector<std::string> distributorLabels{"1"};
  std::int32_t selectedDistributeIndex = 0;
  std::vector<std::string> httpUrls{"http://127.0.0.1"};
  std::vector<std::int32_t> httpPorts{8080};
  std::vector<std::string> socketUrls{"127.0.0.1"};
  std::vector<std::int32_t> socketPorts{9933};
  // TLS on the game connection of each row: on for real servers, off for
  // the local test server. A row without an entry uses TLS.
  std::vector<bool> socketTls{false};
  std::array<std::int32_t, 4> appVersionValues{1, 0, 70, 2};
  std::array<std::string, 5> platformLabels{"pc", "web", "a", "i", "others"};
  std::optional<std::string> bundleId;
  std::int32_t lastBuild = 13;
  bool developmentBuild = true;

  // The asset, loaded on first use from the foundation settings' assets
  // folder (or the file given to Load).
  static AppConfig& Instance();
  // Replaces the instance by the file's content; the defaults when it cannot
  // be read (logged). For start-up and tests.
  static AppConfig& Load(const std::filesystem::path& file);
  // Replaces the instance by the given values.
  static void Set(AppConfig config);
  // Parses the JSON form; none (with the reason) when it is not one.
  static std::optional<AppConfig> Parse(std::string_view json, std::string& error);

  // The entries of the selected row ("" or 0 outside the table).
  static std::string HttpUrl();
  static std::int32_t HttPort();
  static std::string SocketUrl();
  static std::int32_t SocketPort();
  static bool SocketTls();
  static std::string DistributorName();
  static void SetDistributeIndex(std::int32_t index);

  static std::string Platform();
  static std::string PlatformFor(RuntimePlatform platform);
  static std::array<std::int32_t, 4> AppVersionValues();
  static std::optional<std::string> BundleId();
  // "{0}{1}{2}{3}" of the version numbers: "10702" for 1.0.70.2.
  static std::string AppVersion();
  static bool IsValidDistributor() { return !HttpUrl().empty(); }
  static bool IsValidPlatform() {
    const std::string platform = Platform();
    return !platform.empty() && platform != "0";
  }

  // The platform this build runs on.
  static RuntimePlatform CurrentPlatform();

 private:
  static std::mutex& Mutex();
  static AppConfig*& Stored();
};

}  // namespace Orvane::Core
