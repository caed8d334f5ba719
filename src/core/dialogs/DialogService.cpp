/*
 * Queues message dialogs so that one is on screen at a time, and opens other dialogs straight
 * away. Show starts a routine that waits out the dialog's delay, drops a duplicate, appends the
 * rest to listDialog and, once no scene change is running, calls CheckAndShow. The shown dialog
 * stays at the front of listDialog until its view reports through NotifyReleased; Release then
 * removes it and starts the routine that opens the next.
 */
#include "core/dialogs/DialogService.h"

#include <algorithm>

namespace Orvane::Service {
namespace {

std::function<bool()>& SceneChangingQuery() {
  static std::function<bool()> query;
  return query;
}

}  // namespace

Engine::Routine OpenDialogRoutine(Engine::Ref<DialogService> service, std::shared_ptr<IDialogData> dialog) {
  if (const double delay = dialog->OpenDelaySeconds(); delay > 0) co_await Engine::Wait::Seconds(delay);
  // The service may be gone after a wait, so the reference is tested again before each use that
  // follows one.
  if (!service) co_return;
  if (!dialog->IsMessageDialog()) {
    dialog->ShowDialog();
    co_return;
  }
  // Tested after the delay, against the queue as it stands when this dialog would join it.
  if (service->ContainDialog(dialog)) co_return;
  service->listDialog.push_back(dialog);
  while (DialogService::IsChangingScene()) co_await Engine::Wait::EndOfFrame();
  if (service) service->CheckAndShow();
}

Engine::Routine ShowNextRoutine(Engine::Ref<DialogService> service) {
  // A frame later: a view is never made from inside another's destruction.
  co_await Engine::Wait::NextFrame();
  while (DialogService::IsChangingScene()) co_await Engine::Wait::EndOfFrame();
  if (service) service->CheckAndShow();
}

void DialogService::ShowDialog(std::shared_ptr<IDialogData> dialog) {
  if (!dialog) return;
  Engine::StartRoutine(this, OpenDialogRoutine(Engine::Ref<DialogService>(this), std::move(dialog)));
}

void DialogService::Show(std::shared_ptr<IDialogData> dialog) {
  if (!dialog) return;
  if (DialogService* service = Instance()) service->ShowDialog(std::move(dialog));
}

bool DialogService::ContainDialog(const std::shared_ptr<IDialogData>& dialog) const {
  if (!currentDialog || !dialog) return false;
  if (std::find(listDialog.begin(), listDialog.end(), dialog) != listDialog.end()) return true;
  if (currentDialog->EqualTo(*dialog)) return true;
  return std::any_of(listDialog.begin(), listDialog.end(),
                     [&](const std::shared_ptr<IDialogData>& d) { return d->EqualTo(*dialog); });
}

void DialogService::CheckAndShow() {
  // Several routines can arrive here close together; while a dialog is current the later ones do
  // nothing, and Release starts the next turn.
  if (currentDialog || listDialog.empty()) return;
  currentDialog = listDialog.front();
  std::shared_ptr<IDialogData> shown = currentDialog;  // ShowDialog may release it at once
  shown->ShowDialog();
}

void DialogService::SetSceneChangingQuery(std::function<bool()> query) {
  SceneChangingQuery() = std::move(query);
}

bool DialogService::IsChangingScene() {
  const auto& query = SceneChangingQuery();
  return query && query();
}

void DialogService::NotifyReleased(const std::shared_ptr<IDialogData>& data) {
  if (DialogService* service = Existing()) service->Release(data);
}

void DialogService::Release(const std::shared_ptr<IDialogData>& data) {
  // Views of dialogs outside the queue report here too. Their data does not match the current
  // dialog, so the queue stays as it is.
  if (!data || data != currentDialog) return;
  std::erase(listDialog, data);
  currentDialog.reset();
  if (!listDialog.empty()) Engine::StartRoutine(this, ShowNextRoutine(Engine::Ref<DialogService>(this)));
}

}  // namespace Orvane::Service
