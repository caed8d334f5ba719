#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Orvane::Engine {
class Text;
class Node;
class SceneContext;
}  // namespace Orvane::Engine

namespace Orvane::Core {

// The splash's presenter: it starts the application and passes the
// loader's progress on.
class SplashScreenPresenter : public std::enable_shared_from_this<SplashScreenPresenter> {
 public:
  // Starts the shell (the first call only) and makes sure the sound
  // manager exists. Make the presenter with std::make_shared: the loader
  // reports to it only while it lives.
  void OnUIReady();
  void OnLoadConfig(float progres, const std::string& message);

  Engine::Event<float, const std::string&> onLoadingChange;
};

// The splash scene's component: the progress label "Đang tải N % " and a
// spinner; when the fifth step is reported it applies the saved sound and
// screen options and starts the background music.
class SplashScene final : public Engine::Component {
 public:
  explicit SplashScene(Engine::Node* node) : Component(node) {}

  // The engine scene "SplashScene": a label and a spinner on the canvas.
  static void Build(Engine::SceneContext& context);

  // Set by the scene's builder.
  Engine::Text* progressBar = nullptr;
  Engine::Node* loading = nullptr;

  SplashScreenPresenter& Presenter() { return *presenter_; }
  // "Đang tải 40 % " for 0.4.
  static std::string ProgressText(float progress);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLoadingChange(float progress, const std::string& loadingText);

  std::shared_ptr<SplashScreenPresenter> presenter_;
  Engine::Subscription loadingChange_;
};

}  // namespace Orvane::Core
