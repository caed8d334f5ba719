#pragma once

#include <array>
#include <memory>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"

namespace Orvane {
class AppGameOption;
}

namespace Orvane::Engine {
class Button;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The settings: the sound-effect and vibration switches over the saved game
// options, a quit button and a close button.
class DialogSetup final : public AbstractDialogData {
 public:
  DialogSetup() = default;
  void ShowDialog() override;
};

class DialogSetupView final : public BaseDialog<DialogSetup, DialogSetupView> {
 public:
  explicit DialogSetupView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogSetup", 1, true}; }

  Engine::Ref<Engine::Button> btnClose, btnSound, btnVibrate, quitGame;
  // The switch pictures: 0 on, 1 off.
  std::array<const Engine::Sprite*, 2> switches{};
  bool isSound = false;
  bool isVibrate = false;
  std::shared_ptr<AppGameOption> option;

  void ShowDialog(std::shared_ptr<DialogSetup> shown, bool isSound) override;
  void OnSoundClick();
  void OnVibrateClick();
  void OnCloseClick();

 protected:
  void BindFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSwitch(Engine::Button* button, bool on);
};

}  // namespace Orvane::Service
