#pragma once

// A headless engine for the bars and the hall's dialogs: a loaded scene
// with its canvas, the core's and the screens' templates, a "ui" atlas of
// sprites without pixels, the engine preferences in the test's folder, a
// socket that records requests, and bar services and dialog openers that
// record what they were asked. Controls are pressed by name through
// injected input.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreensWiring.h"
#include "core/shell/AppScenes.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/flow/SceneHandler.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Sprite.h"
#include "foundation/engine/EngineMainThread.h"
#include "foundation/storage/EnginePreferences.h"
#include "network/socket/SocketHandler.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"
#include "screens/dialogs/HallDialogTemplates.h"
#include "screens/menus/MenuTemplates.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {

// What the bars asked of the advert and social services.
struct BarCalls {
  int interstitialRule = 0;
  int banner1Shown = 0;
  int banner1Hidden = 0;
  int rewardVideo = 0;
  int socialLogout = 0;
};

// Installs recording bar services; `calls` must outlive them.
inline void InstallRecordingBarServices(BarCalls& calls) {
  Screens::BarServices services;
  services.interstitialRule = [&calls] { ++calls.interstitialRule; };
  services.showBanner1 = [&calls] { ++calls.banner1Shown; };
  services.hideBanner1 = [&calls] { ++calls.banner1Hidden; };
  services.showRewardBasedVideo = [&calls] { ++calls.rewardVideo; };
  services.socialLogout = [&calls] { ++calls.socialLogout; };
  Screens::BarServices::Install(services);
}

// The "ui" sprites the templates use, without pixels.
inline void RegisterHeadlessUiAtlas(Engine::Engine& engine) {
  auto atlas = std::make_shared<Engine::SpriteAtlas>("ui");
  for (const char* name : {"toggle_on", "toggle_off", "btn_yellow", "btn_grey", "btn_green", "btn_red", "btn_blue",
                           "btn_orange", "btn_close", "panel", "panel_dark", "panel_header", "white", "circle",
                           "avatar_frame", "avatar_default", "input_field"}) {
    atlas->AddSprite(name, {64, 64});
  }
  engine.Atlases().Register(atlas);
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::ResetApplicationState();
    Utils::Threading::InstallEngineMainThread(engine);
    OrvaneMain::InstallSetting(settings);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    Core::Flow::SceneHandler::Instance();
    const std::filesystem::path folder = FreshFolder("screens_" + std::string(::testing::UnitTest::GetInstance()
                                                                                  ->current_test_info()
                                                                                  ->name()));
    preferences = std::make_unique<Engine::Preferences>(folder);
    Engine::Preferences::SetShared(preferences.get());
    Core::AppPlatform platform;
    platform.openUrl = [this](const std::string& url) {
      openedUrls.push_back(url);
      return true;
    };
    Core::AppServices::SetPlatform(platform);
    Service::RegisterCoreUiTemplates(engine.Templates());
    RegisterHeadlessUiAtlas(engine);
    App::InstallScreens(engine);
    InstallRecordingBarServices(calls);
    using Screens::HallDialog;
    for (HallDialog dialog : {HallDialog::Profile, HallDialog::TopUp, HallDialog::LeaderBoard, HallDialog::FreeCoin,
                              HallDialog::Announcement, HallDialog::Banner, HallDialog::JarHistories,
                              HallDialog::Menu}) {
      RecordOpener(dialog);
    }
    engine.Scenes().Register("TestScene", [](Engine::SceneContext&) {});
    ASSERT_TRUE(engine.Scenes().LoadScene("TestScene"));
  }

  void TearDown() override {
    App::ResetScreens();
    Screens::BarServices::Install({});
    Core::ResetApplicationState();
    Engine::Preferences::SetShared(nullptr);
    Utils::Threading::ResetEngineMainThread();
  }

  // Records the requests of the dialog's opener instead of opening anything.
  void RecordOpener(Screens::HallDialog dialog) {
    Screens::HallDialogs::SetOpener(dialog, [this, dialog](const Screens::HallDialogArgs& request) {
      opened[dialog].push_back(request);
    });
  }
  std::size_t OpenedCount(Screens::HallDialog dialog) const {
    auto it = opened.find(dialog);
    return it == opened.end() ? 0 : it->second.size();
  }

  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  void Advance(double seconds, double dt = 0.05) {
    const double until = engine.Time().time + seconds;
    while (engine.Time().time + 1e-9 < until) engine.Frame(dt);
  }

  // The first node of that name below `root` (the whole scene when null).
  Engine::Node* Named(const std::string& name, const Engine::Node* root = nullptr) const {
    return root != nullptr ? root->FindDeep(name) : engine.Find(name);
  }
  // A press and release on the middle of the named control, then one frame.
  void Press(const std::string& name, const Engine::Node* root = nullptr) {
    Engine::Node* node = Named(name, root);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(node->ActiveInHierarchy()) << name << " is hidden";
    const Engine::Vector2 at = node->LocalToWorld(node->LocalRect().Center());
    engine.GetInput().InjectClick(at);
    Step();
  }
  bool Shown(const std::string& name, const Engine::Node* root = nullptr) const {
    Engine::Node* node = Named(name, root);
    return node != nullptr && node->ActiveInHierarchy();
  }
  std::vector<std::string> SentCommands() const { return socket->Commands(); }

  Engine::Engine engine;
  std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::unique_ptr<Engine::Preferences> preferences;
  BarCalls calls;
  std::map<Screens::HallDialog, std::vector<Screens::HallDialogArgs>> opened;
  std::vector<std::string> openedUrls;
};

}  // namespace Orvane::Testing
