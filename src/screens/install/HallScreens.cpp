/*
 * Connects the hall's screens to the kits they run over and undoes that again. DesktopHallKits
 * makes a set of kits, InstallHallScreens hands them to their users and registers the scenes, and
 * ResetHallScreens clears the process-wide state between runs. The store kit has no service of its
 * own here, so it is kept in a local holder.
 */
#include "screens/install/HallScreens.h"

#include "core/app/AppConfig.h"
#include "core/shell/OrvaneApp.h"
#include "engine/Engine.h"
#include "foundation/threading/ThreadHandler.h"
#include "platform/kits/AdvertKit.h"
#include "platform/kits/SocialKit.h"
#include "platform/kits/StoreKit.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallConfig.h"
#include "screens/hall/HallDialogs.h"
#include "screens/lobby/LobbyScene.h"
#include "screens/login/LoginScene.h"
#include "screens/social/SocialService.h"
#include "screens/worldgame/WorldGameScene.h"

namespace Orvane::Screens {

namespace {
std::shared_ptr<Platform::Kits::IStoreKit>& StoreKit() {
  // Allocated once and not freed, so the holder outlives other static objects at process exit.
  static auto* kit = new std::shared_ptr<Platform::Kits::IStoreKit>;
  return *kit;
}
}  // namespace

std::string ConfiguredWebBase() {
  return Core::AppConfig::HttpUrl() + ":" + std::to_string(Core::AppConfig::HttPort());
}

HallKits DesktopHallKits(std::shared_ptr<Platform::Http::IHttpTransport> transport, const std::string& webBase) {
  HallKits kits;
  kits.adverts = std::make_shared<Platform::Kits::DesktopAdvertKit>();
  Platform::Kits::DesktopSocialKit::Options social;
  social.tokenUrl = webBase + HallConfig::Current().social.tokenPath;
  social.transport = std::move(transport);
  // The kit hands its answers to this function, which queues them for the main thread.
  social.post = [](std::function<void()> fn) { Utils::ThreadHandler::QueueOnMainThread(std::move(fn)); };
  kits.social = std::make_shared<Platform::Kits::DesktopSocialKit>(std::move(social));
  kits.store = std::make_shared<Platform::Kits::SandboxStoreKit>();
  return kits;
}

void InstallHallScreens(Engine::Engine& engine, HallKits kits) {
  AdsScript::SetKit(kits.adverts);
  SocialService::SetKit(kits.social);
  StoreKit() = kits.store;
  InstallLoginScene(engine.Templates());
  InstallWorldGameScene(engine.Templates());
  InstallLobbyScene(engine.Templates());
  // The social service starts with the application and not here, where only its kit is set.
  Core::OrvaneApp::Instance().onApplicationStarted.Add([] { SocialService::SocialStart(); });
}

void ResetHallScreens() {
  // The service is reset while its kit is still set; the kit is taken away afterwards.
  SocialService::ResetSingleton();
  SocialService::SetKit(nullptr);
  AdsScript::SetKit(nullptr);
  StoreKit() = nullptr;
  HallBars::Install(nullptr);
  HallDialogs::Clear();
  InterstitialRule::SetClock(nullptr);
}

std::shared_ptr<Platform::Kits::IStoreKit> HallStoreKit() { return StoreKit(); }

}  // namespace Orvane::Screens
