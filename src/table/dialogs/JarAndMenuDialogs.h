/*
 * Declares the jackpot notice and the table menu, each as a data object plus its view. The jackpot
 * data is fixed at construction and the view reads it when shown; the menu has no data and just
 * forwards presses to the table services.
 */
#pragma once

#include <memory>
#include <string>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"

namespace Orvane::Engine {
class Button;
class Image;
class Node;
class SpriteAtlas;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// A jackpot burst at a table: the winner and the amount, for 3 s.
class DialogJarBurn final : public AbstractDialogData {
 public:
  DialogJarBurn(std::string name, int id, std::string gold, std::shared_ptr<const Engine::Sprite> bg)
      : name(std::move(name)), id(id), gold(std::move(gold)), bg(std::move(bg)) {}
  std::string name;
  int id = 0;        // not shown
  std::string gold;  // short gold text
  std::shared_ptr<const Engine::Sprite> bg;  // the winner's avatar, or none
  void ShowDialog() override;
};

class DialogJarBurnView final : public BaseDialog<DialogJarBurn, DialogJarBurnView> {
 public:
  // Counted from the moment the view is shown.
  static constexpr double kLifeSeconds = 3;
  // At 1 degree a step, a full turn takes 360 x 0.02 = 7.2 s.
  static constexpr double kLightStepSeconds = 0.02;
  explicit DialogJarBurnView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogJarBurn", 1, true}; }

  // A template digit that is spared when the row is cleared.
  Engine::Ref<Engine::Node> number;
  // The row that receives one image per character of the gold text.
  Engine::Ref<Engine::Node> gNumber;
  // The atlas with the digit and sign sprites; while it is null the amount stays invisible.
  const Engine::SpriteAtlas* PlusMoney = nullptr;
  Engine::Ref<Engine::Node> light;
  Engine::Ref<Engine::Text> name;
  // Set to empty text on show.
  Engine::Ref<Engine::Text> id;
  Engine::Ref<Engine::Image> avatar;

  void ShowDialog(std::shared_ptr<DialogJarBurn> shown, bool isSound) override;
  // A null bg means no picture, and the initial of username is shown in its place.
  void LoadAvata(const Engine::Sprite* bg, const std::string& username);
  // Gives the sprite name for one character; the parent prefix is not applied to plus and minus.
  static std::string TransferChar(const std::string& parent, char ch);

 protected:
  void BindFields() override;
  void Start() override;

 private:
  // Closes the view after kLifeSeconds.
  Engine::ScopedTimer close_;
  // Turns the light from Start onwards.
  Engine::ScopedTimer spin_;
};

// The small menu of the header bar's settings action.
class DialogMenu final : public AbstractDialogData {
 public:
  DialogMenu() = default;
  void ShowDialog() override;
};

class DialogMenuView final : public BaseDialog<DialogMenu, DialogMenuView> {
 public:
  static constexpr const char* kExitTitle = "Xác nhận thoát";
  static constexpr const char* kExitQuestion = "Bạn có chắc chắn muốn thoát trò chơi không?";
  explicit DialogMenuView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogMenu", 1, true}; }

  // Each may be null when the template lacks it; wiring and unwiring both check for that.
  Engine::Ref<Engine::Button> btnNotify, btnSetup, btnClose, areaOut;

  void OnNotifyCall();
  void OnSetupCall();
  void OnExitGames();
  void OnDestroyCall();

 protected:
  void BindFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Orvane::Service
