#pragma once

#include <memory>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"

namespace Orvane::Core::Model {
class DataDailyGift;
}

namespace Orvane::Engine {
class Button;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The series of daily rewards the server pushed, the days reached marked.
class DialogDailyGift final : public AbstractDialogData {
 public:
  explicit DialogDailyGift(std::shared_ptr<Core::Model::DataDailyGift> gift) : gift(std::move(gift)) {}
  std::shared_ptr<Core::Model::DataDailyGift> gift;
  void ShowDialog() override;
};

class DialogDailyGiftView final : public BaseDialog<DialogDailyGift, DialogDailyGiftView> {
 public:
  static constexpr const char* kDayFormat = "Ngày {0}";
  // The template of one day's cell, made under "dayParent".
  static constexpr const char* kDayCellTemplate = "Dialog/DailyGiftDay";

  explicit DialogDailyGiftView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogDailyGiftView", 1, true}; }

  Engine::Ref<Engine::Button> summit;
  Engine::Ref<Engine::Text> message;
  Engine::Ref<Engine::Node> dayParent;
  const Engine::Sprite* activeDay = nullptr;

  void ShowDialog(std::shared_ptr<DialogDailyGift> shown, bool isSound) override;

 protected:
  void BindFields() override;
  void Start() override;
};

// Installs the daily-gift dialog as the one the application shell opens
// when the server pushes a gift.
void InstallDailyGiftDialog();

}  // namespace Orvane::Service
