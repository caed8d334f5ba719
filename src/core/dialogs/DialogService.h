#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/dialogs/IDialogData.h"
#include "core/singletons/Singleton.h"

namespace Orvane::Service {

// Opens dialogs from their data objects, for the whole run:
//
//   DialogService::Show(std::make_shared<DialogMessage>("THÔNG BÁO", text));
//
// A dialog that is not a message dialog opens at once (after its own open
// delay). Message dialogs wait in a queue and are shown one at a time: the
// next one opens when the view of the current one closes (or is refilled
// by other data). A message dialog equal to the current or a queued one is
// dropped.
class DialogService final : public Singleton<DialogService> {
 public:
  explicit DialogService(Engine::Node* node) : Singleton(node) {}

  // The admitted message dialogs in arrival order (the current one first).
  std::vector<std::shared_ptr<IDialogData>> listDialog;
  // The message dialog on screen, or null.
  std::shared_ptr<IDialogData> currentDialog;

  // Returns at once; an absent dialog is ignored.
  void ShowDialog(std::shared_ptr<IDialogData> dialog);
  static void Show(std::shared_ptr<IDialogData> dialog);

  bool ContainDialog(const std::shared_ptr<IDialogData>& dialog) const;
  void CheckAndShow();
  bool IsShowing(const IDialogData* dialog) const { return dialog != nullptr && currentDialog.get() == dialog; }

  // Whether the application is changing scenes now; queued message dialogs
  // wait until it is done. Unset: never.
  static void SetSceneChangingQuery(std::function<bool()> query);
  static bool IsChangingScene();

  // A view no longer shows `data` (closed, or refilled by other data).
  static void NotifyReleased(const std::shared_ptr<IDialogData>& data);

 protected:
  void Init() override {}

 private:
  void Release(const std::shared_ptr<IDialogData>& data);
  friend Engine::Routine OpenDialogRoutine(Engine::Ref<DialogService> service, std::shared_ptr<IDialogData> dialog);
  friend Engine::Routine ShowNextRoutine(Engine::Ref<DialogService> service);
};

}  // namespace Orvane::Service
