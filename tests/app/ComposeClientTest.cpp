#include <gtest/gtest.h>

#include "app/DesktopClient.h"
#include "core/app/AppConfig.h"
#include "core/app/AppServices.h"
#include "core/flow/EScene.h"
#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

// The composition root puts every module into one engine, without a window.
namespace Orvane::Testing {
namespace {

TEST(ComposeClientTest, EveryModuleIsInstalledIntoTheEngine) {
  Engine::Engine engine;
  App::ComposeClient(engine, ORVANE_SOURCE_DIR "/assets");

  EXPECT_TRUE(engine.Scenes().Has(EngineSceneName(EScene::SplashScene)));    // the shell
  EXPECT_TRUE(engine.Scenes().Has(EngineSceneName(EScene::GameplayScene)));  // the shared table
  EXPECT_FALSE(Core::AppConfig::SocketUrl().empty());                        // the server table
  const Core::AppPlatform& platform = Core::AppServices::Platform();          // the desktop's services
  ASSERT_TRUE(platform.reachability);
  EXPECT_EQ(platform.reachability(), Utils::ENetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(platform.deviceModel);
  EXPECT_EQ(platform.deviceModel(), "Linux desktop");

  Core::ResetApplicationState();
  Core::AppScenes::Clear();
}

}  // namespace
}  // namespace Orvane::Testing
