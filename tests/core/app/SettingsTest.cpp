// Endpoints, the server table and the plain settings.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/app/AppConfig.h"
#include "core/app/DefaultSetting.h"
#include "core/app/ServerMode.h"
#include "network/model/MetaRecords.h"

namespace Orvane::Core {
namespace {

// Each row pairs a mode with the base and path it must give. The rows pin down one difference:
// ServerMode and EngineServerMode put a slash of their own between base and path, so "/x" comes
// out as "//x", while the two web modes join them directly.
TEST(SettingsTest, EndpointsBuildTheirAddresses) {
  struct Row {
    // Held through the interface, so that one table can cover all four classes.
    std::shared_ptr<IServerMode> mode;
    std::string base;
    std::string path;
  };
  const Row rows[] = {
      {std::make_shared<ServerMode>(""), "https://127.0.0.1:443", "https://127.0.0.1:443//x"},
      {std::make_shared<ServerMode>("", 9933), "https://:9933", "https://:9933//x"},
      {std::make_shared<WebServerMode>("web.local"), "http://web.local:80", "http://web.local:80/x"},
      {std::make_shared<EngineServerMode>("", 9933), "127.0.0.1:9933", "127.0.0.1:9933//x"},
      {std::make_shared<EngineWebServerMode>("https://d.example", 80), "https://d.example:80",
       "https://d.example:80/x"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.mode->GetBaseUrl(), row.base);
    EXPECT_EQ(row.mode->GetPath("/x"), row.path);
  }
  EXPECT_EQ(EngineWebServerMode("http://h", 80).GetPath("/zq/meta"), "http://h:80/zq/meta");
}

TEST(SettingsTest, AppConfigReadsItsRowsAndFallsBackOnBadInput) {
  std::string error;
  auto config = AppConfig::Parse(R"({"distributorLabels":["1","2"],"selectedDistributeIndex":1,
      "httpUrls":["http://a","https://b"],"httpPorts":[80,443],"socketUrls":["a","b"],
      "socketPorts":[1,2],"socketTls":[false,true],"bundleId":"x.y"})", error);
  ASSERT_TRUE(config.has_value()) << error;
  AppConfig::Set(*config);
  EXPECT_EQ(AppConfig::HttpUrl(), "https://b");
  EXPECT_EQ(AppConfig::SocketPort(), 2);
  EXPECT_TRUE(AppConfig::SocketTls());
  EXPECT_EQ(AppConfig::DistributorName(), "2");
  AppConfig::SetDistributeIndex(5);  // outside the table
  EXPECT_EQ(AppConfig::HttpUrl(), "");
  EXPECT_EQ(AppConfig::SocketPort(), 0);
  EXPECT_TRUE(AppConfig::SocketTls());  // a row without an entry uses TLS

  // Parse answers bad input with an empty result: a root that is no object, text where a list
  // belongs, and a version list of only two numbers.
  EXPECT_FALSE(AppConfig::Parse("[1]", error).has_value());
  EXPECT_FALSE(AppConfig::Parse(R"({"httpPorts":"80"})", error).has_value());
  EXPECT_FALSE(AppConfig::Parse(R"({"appVersionValues":[1,2]})", error).has_value());

  // Back to the built-in values. The checks below need them, and later tests in the same process
  // would otherwise find index 5 still selected.
  AppConfig::Set(AppConfig());
  EXPECT_EQ(AppConfig::AppVersion(), "10702");
  // The four parts are joined without separators: 1, 0, 70 and 2 give "10702".
  EXPECT_EQ(Model::Version(1, 0, 70, 2).ToString(), "10702");
  EXPECT_FALSE(AppConfig::SocketTls());  // the built-in row is the local test server
  EXPECT_EQ(AppConfig::PlatformFor(RuntimePlatform::Editor), "a");
  EXPECT_EQ(AppConfig::PlatformFor(RuntimePlatform::Android), "a");
  EXPECT_EQ(AppConfig::PlatformFor(RuntimePlatform::IPhone), "i");
  EXPECT_EQ(AppConfig::PlatformFor(RuntimePlatform::Desktop), "pc");
  EXPECT_EQ(AppConfig::PlatformFor(RuntimePlatform::Other), "others");
}

// The path starts at the source folder, so the result does not depend on where the test is run
// from.
TEST(SettingsTest, TheShippedAppConfigHasALocalDefaultRow) {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/assets/AppConfig.json");
  ASSERT_TRUE(in) << "assets/AppConfig.json";
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto config = AppConfig::Parse(text.str(), error);
  ASSERT_TRUE(config.has_value()) << error;
  ASSERT_GE(config->socketUrls.size(), 2u);
  EXPECT_EQ(config->selectedDistributeIndex, 0);
  EXPECT_EQ(config->socketUrls[0], "127.0.0.1");
  EXPECT_FALSE(config->socketTls[0]);
}

TEST(SettingsTest, PlainSettingsGiveAFreshIdentityAtEveryRead) {
  DefaultSetting plain;
  EXPECT_NE(plain.UniqueDeviceIdentification(), plain.UniqueDeviceIdentification());
  EXPECT_NE(plain.ClientDetails(), plain.ClientDetails());
  EXPECT_TRUE(plain.SocketTls().enabled);
  // The port is changed through an object but read below through the class as well, so it outlives
  // this object.
  plain.ChangeRealtimeServer("", 7);
  EXPECT_EQ(plain.ServerModeSocket()->Domain(), "");  // kept as given
  EXPECT_EQ(plain.ServerModeSocket()->Port(), 7);
  EXPECT_EQ(DefaultSetting::socketPort(), 7);
}

}  // namespace
}  // namespace Orvane::Core
