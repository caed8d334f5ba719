#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "screens/hall/HallView.h"

namespace Orvane {
class GameType;
}
namespace Orvane::Engine {
class Button;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class IWorldGameView : public IView {};

// Selects a game on the server; its answer (the flow) opens that game's
// lobby. The two games without a table only announce themselves.
class WorldGamePresenter final : public IPresenter {
 public:
  static constexpr const char* kComingSoon = "Comming Soon!";
  explicit WorldGamePresenter(IWorldGameView* view) : view_(view) {}

  void ViewStart() override {}
  void ViewEnd() override {}
  void PlayGame(const GameType& gameType);
  void JoinRoomCallBack(bool status, const std::string& message);
  void ShowDialogErrorInMainThread(const std::string& message);

 private:
  IWorldGameView* view_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The game chooser: one button per game, found by name under its node.
class WorldGameScene final : public Engine::Component, public IWorldGameView {
 public:
  static constexpr const char* kTemplate = "Prefabs/Scenes/WorldGameScene";
  static constexpr const char* kErrorTitle = "Thông báo";

  struct Entry {
    const char* field;
    const char* code;
    const char* caption;
  };
  // The buttons and the game code each sends.
  static constexpr std::array<Entry, 10> kGames{{
      {"btnPhom", "phom", "PHỎM"},
      {"btnTlmn", "tlmn", "TIẾN LÊN MN"},
      {"btnTldl", "tldl", "TIẾN LÊN ĐL"},
      {"btnBaCay", "bacay", "BA CÂY"},
      {"btnSam", "sam", "SÂM"},
      {"btnLieng", "lieng", "LIÊNG"},
      {"btnMb", "mb", "MẬU BINH"},
      {"btnOE", "oe", "XÓC ĐĨA"},
      {"btnbaucua", "bc", "BẦU CUA"},
      {"btnpoker", "pk", "POKER"},
  }};

  explicit WorldGameScene(Engine::Node* node) : Component(node) {}

  void OnBtnPlayGame(const std::string& code);
  void ShowError(const std::string& message) override;
  // Not offered by this screen.
  void ShowConfirm(const std::string&, ConfirmAnswer) override;

  WorldGamePresenter* Presenter() const { return presenter_.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  std::array<Engine::Ref<Engine::Button>, 10> buttons_;
  std::array<Engine::ListenerToken, 10> handlers_;
  std::unique_ptr<WorldGamePresenter> presenter_;
};

void InstallWorldGameScene(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
