#pragma once

#include <memory>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"
#include "engine/Tween.h"

namespace Orvane::Engine {
class Image;
class Node;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The ring of Sam's announcement phase. Shown at once (not queued behind
// message dialogs); no title, content or buttons.
class DialogAnnounceSam final : public AbstractDialogData {
 public:
  DialogAnnounceSam(float time, float remainingTime) : time(time), remainingTime(remainingTime) {}
  // The phase's full length in seconds.
  float time = 0;
  // Seconds left; 0 or less means the full length.
  float remainingTime = 0;
  void ShowDialog() override;
  // Stops the ring and closes the view; nothing when none is open.
  static void DestroyUI();
};

// The ring empties over the seconds left (plus half a second) and turns
// from green to yellow below 0.7 and to red below 0.35 of its fill; when it
// is empty the dialog closes itself. A resumed phase runs the full ring over
// the remaining seconds.
class DialogAnnounceSamView final : public BaseDialog<DialogAnnounceSam, DialogAnnounceSamView> {
 public:
  static constexpr float kTailSeconds = 0.5f;
  static constexpr float kYellowBelow = 0.7f;
  static constexpr float kRedBelow = 0.35f;
  explicit DialogAnnounceSamView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Prefabs/Dialog/DialogAnnounceSam", 1, true}; }

  Engine::Ref<Engine::Node> bg_circle;
  Engine::Ref<Engine::Image> circle;
  // The seconds the running countdown lasts; -1 when stopped.
  float timeCountDown = -1;

  void ShowDialog(std::shared_ptr<DialogAnnounceSam> shown, bool isSound) override;
  void Show(bool isWillShow, float time, float remainingTime);
  void StartTimer(float time, float remainingTime);
  void StopTimer();
  void DestroyMe();
  bool Running() const { return timeCountDown >= 0; }

 protected:
  void BindFields() override;

 private:
  Engine::Tween fill_;
  Engine::TimerHandle watcher_;
};

}  // namespace Orvane::Service
