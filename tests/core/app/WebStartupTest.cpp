// Start-up through the real web layer: the meta request to the configured
// web server of the test server.

#include <gtest/gtest.h>

#include "core/api/Facades.h"
#include "core/app/AppConfig.h"
#include "core/app/AppGlobal.h"
#include "core/app/WebBridge.h"
#include "support/CoreTestSupport.h"
#include "testserver/MetaHttpServer.h"

namespace Orvane::Testing {
namespace {

TEST(WebStartupTest, TheMetaAnswerGivesTheGamePortAndTheLoginGoesThere) {
  AppHarness app;
  TestServer::MetaHttpServer web(app.meta);
  std::string error;
  ASSERT_TRUE(web.Start("127.0.0.1", 0, &error)) << error;
  Core::AppConfig& config = Core::AppConfig::Instance();
  config.httpPorts = {web.Port()};
  config.socketPorts = {1};  // only the meta data's port reaches the game server
  Core::InstallWeb();

  app.Start();
  ASSERT_TRUE(app.RunUntil([&] { return app.progress.size() == 5; }, 20000));
  ASSERT_EQ(web.Queries().size(), 1u);
  EXPECT_EQ(web.Queries()[0].platform, "pc");
  EXPECT_EQ(web.Queries()[0].version, "10702");
  EXPECT_EQ(web.Queries()[0].bundleId, "com.orvane.test");
  ASSERT_NE(AppGlobal::Metadata(), nullptr);
  ASSERT_NE(AppGlobal::Metadata()->server, nullptr);
  EXPECT_EQ(AppGlobal::Metadata()->server->ip, "127.0.0.1");

  API::Client::APILogin::Login("bob", "bob123", {});
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene; }));
  web.Stop();
}

}  // namespace
}  // namespace Orvane::Testing
