#include "app/DesktopClient.h"

#include <malloc.h>

#include <memory>
#include <string>
#include <utility>

#include "app/ScreensWiring.h"
#include "core/app/AppConfig.h"
#include "core/app/AppServices.h"
#include "core/app/WebBridge.h"
#include "core/shell/AppScenes.h"
#include "core/shell/AppSetting.h"
#include "core/shell/CoreUiBridge.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/Preferences.h"
#include "engine/sdl/ArtCache.h"
#include "engine/sdl/DesktopServices.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/MixerAudioBackend.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TextRenderer.h"
#include "foundation/engine/EngineMainThread.h"
#include "foundation/logging/Logger.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "games/lieng_bacay/views/BaCayModule.h"
#include "games/maubinh/views/MBModule.h"
#include "games/tienlen_sam/views/SamModule.h"
#include "games/lieng_bacay/views/LiengModule.h"
#include "games/phom/views/PhomModule.h"
#include "games/dice/views/TaiXiuModule.h"
#include "games/dice/views/XocDiaModule.h"
#include "platform/http/CurlTransport.h"
#include "screens/account/AccountDialogs.h"
#include "screens/hall/HallConfig.h"
#include "screens/inbox/InboxDialogs.h"
#include "screens/leaderboard/LeaderBoardDialogs.h"
#include "screens/freecoin/FreeCoinDialog.h"
#include "screens/notices/NoticeDialogs.h"
#include "screens/profile/ProfileDialogs.h"
#include "screens/exchange/ExchangeDialogs.h"
#include "screens/topup/TopUpDialog.h"
#include "screens/install/HallScreens.h"
#include "table/view/GameplayTable.h"

namespace Orvane::App {

namespace {

void InstallDesktopServices() {
  Core::AppPlatform platform;
  // A desktop is on a local network; losing it shows up as a failed
  // connection, which the loading overlay's time-out handles.
  platform.reachability = [] { return Utils::ENetworkReachability::ReachableViaLocalAreaNetwork; };
  platform.openUrl = [](const std::string& url) { return Engine::Sdl::UrlOpener().Open(url); };
  platform.sleepTimeout = [] {
    return Engine::Sdl::ScreenSaver::Allowed() ? Core::AppServices::kSystemSetting : Core::AppServices::kNeverSleep;
  };
  platform.setSleepTimeout = [](int timeout) {
    Engine::Sdl::ScreenSaver::SetAllowed(timeout != Core::AppServices::kNeverSleep);
  };
  platform.deviceModel = [] { return std::string("Linux desktop"); };
  platform.copyText = [](const std::string& text) { return Engine::Sdl::Clipboard::SetText(text); };
  Core::AppServices::SetPlatform(platform);
}

// The dialogs the hall's screens open, each library registering its
// templates and its openers in the hall's dialog registry.
void InstallAccountAndEconomyDialogs(Engine::Engine& engine) {
  Screens::InstallAccountDialogs(engine.Templates());
  Screens::InstallInboxDialogs(engine.Templates());
  Screens::InstallTopUpDialog(engine.Templates());
  Screens::InstallFreeCoinDialog(engine.Templates());
  Screens::InstallExchangeDialogs(engine.Templates());
  Screens::InstallProfileDialogs(engine.Templates());
  Screens::InstallNoticeDialogs(engine.Templates());
  Screens::InstallLeaderBoardDialogs(engine.Templates());
}

}  // namespace

void ComposeClient(Engine::Engine& engine, const std::filesystem::path& assets, ClientParts parts) {
  Core::AppSetting::assetsPath = assets;
  if (parts.readAppConfig) Core::AppConfig::Load(assets / "AppConfig.json");
  if (parts.platform) {
    Core::AppServices::SetPlatform(*parts.platform);
  } else {
    InstallDesktopServices();
  }
  Core::InstallCoreUi(engine);
  Core::InstallWeb();
  InstallScreens(engine);
  Table::InstallGameplayScene(engine.Templates());
  Screens::HallConfig::Load(assets / "HallConfig.json");
  Screens::HallKits kits = Screens::DesktopHallKits(Platform::Http::SharedCurlTransport(), Screens::ConfiguredWebBase());
  if (parts.kits.adverts) kits.adverts = parts.kits.adverts;
  if (parts.kits.social) kits.social = parts.kits.social;
  if (parts.kits.store) kits.store = parts.kits.store;
  Screens::InstallHallScreens(engine, std::move(kits));
  InstallAccountAndEconomyDialogs(engine);
  TLDL::RegisterTienLen();
  Sam::RegisterSam();
  BaCay::RegisterBaCay();
  Lieng::RegisterLieng();
  Phom::RegisterPhom();
  TaiXiu::RegisterTaiXiu(engine);
  Xocdia::RegisterXocDia();
  MB::RegisterMauBinh();
  Core::AppScenes::RegisterAll(engine);
}

constexpr std::size_t TextCacheBytes = 512u * 1024u;
// Threads painting the art on a first start: enough to stay well inside the
// start-up time, few enough that few painted atlases exist at once.
constexpr int ArtPainters = 3;

int RunDesktopClient(const std::filesystem::path& assets,
                     const std::function<void(Engine::Engine&)>& beforeRun) {
  // Start-up frees large pictures (painted pieces, file buffers); a fixed
  // threshold keeps such blocks mapped on their own so that freeing them
  // gives the memory back, instead of glibc raising the threshold and
  // keeping them in the heap.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  // The painters, the sounds, the network and HTTP threads each took an
  // arena of their own, kept (and part resident) after their work is done.
  mallopt(M_ARENA_MAX, 2);
  Engine::Sdl::SdlRuntime sdl;
  if (!sdl.Ok()) return 1;
  Engine::Engine engine;
  Utils::Threading::InstallEngineMainThread(engine);
  Engine::Preferences preferences(Engine::PersistentDataPath());
  Engine::Preferences::SetShared(&preferences);

  // The window's renderer keeps every text it draws as a texture; the text
  // renderer's own cache of pixels only spares re-rasterising a label that
  // was rebuilt, so it stays small instead of holding a second copy.
  auto text =
      std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans(), TextCacheBytes);
  {
    // Opened from the cache, or painted and written there atlas by atlas.
    // The pages stay in the file until the window's renderer uploads them,
    // which then keeps the only copy.
    Engine::Sdl::ArtSet art =
        Engine::Sdl::ArtCache::OpenOrPaint(text->Files(), Engine::Sdl::ArtCache::DefaultDirectory(), ArtPainters);
    Engine::Sdl::RegisterAtlases(engine.Atlases(), std::move(art), Engine::Sdl::PixelRetention::ReleaseAfterUpload);
  }
  engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(text));
  engine.SetGraphicsDevice(std::make_shared<Engine::Sdl::SdlGraphicsDevice>());
  // Each sound is synthesised the first time it is played: a run keeps
  // only the sounds it has played.
  engine.SetAudioBackend(Engine::Sdl::MakeAudioBackend());

  ComposeClient(engine, assets);

  Engine::Sdl::SdlWindow window(engine, text);
  Engine::Sdl::SdlWindow::InstallTerminationHandler();
  engine.Scenes().LoadScene("SplashScene");
  if (beforeRun) beforeRun(engine);
  const int result = window.Run();
  // Every thread of the run stops here, while everything it may touch still
  // exists: the socket goes (its client says goodbye and joins its network
  // thread), the cache finishes writing, the shared HTTP transport and its
  // time-outs join theirs. Nothing of them runs while statics are destroyed.
  Core::ResetApplicationState();
  Platform::Http::CloseSharedHttp();
  Utils::Threading::ResetEngineMainThread();
  Engine::Preferences::SetShared(nullptr);
  return result;
}

}  // namespace Orvane::App
