/*
 * Builds the loading screen and carries the loader's progress from the shell to the label.
 * Creating the scene component makes the presenter, which has the shell start the application and
 * passes each report to onLoadingChange. The component is subscribed to that event from OnEnable
 * to OnDisable, and a report of exactly 1 also applies the options and starts the background
 * music. Awake must run before OnEnable, which dereferences the presenter.
 */
#include "core/shell/SplashScene.h"

#include <cmath>

#include "core/api/Facades.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/shell/OrvaneApp.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"

namespace Orvane::Core {

void SplashScreenPresenter::OnUIReady() {
  OrvaneApp& shell = OrvaneApp::Instance();
  // The callback holds a weak pointer, so the loader does not keep the presenter alive, and a
  // report that arrives after it has gone is dropped.
  std::weak_ptr<SplashScreenPresenter> self = weak_from_this();
  if (!shell.Setting()) {
    shell.StartApplication([self](float progress, const std::string& text) {
      if (auto presenter = self.lock()) presenter->OnLoadConfig(progress, text);
    });
  }
  if (const auto& sound = AppServices::Sound(); sound.ensureManager) sound.ensureManager();
}

void SplashScreenPresenter::OnLoadConfig(float progres, const std::string& message) {
  onLoadingChange.Invoke(progres, message);
}

void SplashScene::Build(Engine::SceneContext& context) {
  Engine::Node* canvas = context.Canvas();
  Engine::Node* label = canvas->AddChild("progressBar");
  label->SetSize({600, 60});
  label->SetAnchoredPosition({0, -120});
  auto* text = label->AddComponent<Engine::Text>("Đang tải 0 % ");
  text->SetFontSize(28);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  Engine::Node* spinner = canvas->AddChild("loading");
  spinner->SetSize({96, 96});
  spinner->AddComponent<Engine::Image>(context.GetEngine().Atlases().GetSprite("ui", "timer_ring"));
  // The component is added last: its creation starts the application.
  Engine::Node* root = canvas->AddChild("SplashScene");
  auto* splash = root->AddComponent<SplashScene>();
  // These are set only after AddComponent returns, so whatever runs during creation must accept
  // null in both.
  splash->progressBar = text;
  splash->loading = spinner;
}

std::string SplashScene::ProgressText(float progress) {
  return "Đang tải " + std::to_string(static_cast<int>(std::lround(progress * 100.0f))) + " % ";
}

void SplashScene::Awake() {
  presenter_ = std::make_shared<SplashScreenPresenter>();
  presenter_->OnUIReady();
}

void SplashScene::OnEnable() {
  loadingChange_ = presenter_->onLoadingChange.Subscribe(
      [this](float progress, const std::string& text) { OnLoadingChange(progress, text); });
}

void SplashScene::OnDisable() { loadingChange_.Reset(); }

void SplashScene::Update() {
  if (loading != nullptr) {
    const float dt = static_cast<float>(GetEngine().Time().deltaTime);
    loading->SetLocalRotation(loading->LocalRotation() - 250.0f * dt);
  }
}

void SplashScene::OnLoadingChange(float progress, const std::string&) {
  if (progressBar != nullptr) progressBar->SetText(ProgressText(progress));
  // The test is on the exact value, not on the rounded label: 0.996 already shows 100 but stops
  // here.
  if (progress != 1.0f) return;
  std::string version;
  auto option = API::Client::APIGeneric::GetOptionInfo(version);
  const AppGameOption defaults;
  // The fallback is a named local because o refers to it until the function ends.
  const AppGameOption& o = option ? *option : defaults;
  const auto& sound = AppServices::Sound();
  if (sound.applyOptions) sound.applyOptions(o.isEnableSoundBG, o.isEnableSoundEffect);
  AppServices::SetSleepTimeout(o.isAutoLockScreen ? AppServices::kNeverSleep : AppServices::kSystemSetting);
  if (sound.playBackground) sound.playBackground();
}

}  // namespace Orvane::Core
