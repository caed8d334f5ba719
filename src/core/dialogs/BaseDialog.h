#pragma once

#include <memory>

#include "core/dialogs/DialogView.h"
#include "core/singletons/SingletonPrefab.h"

namespace Orvane::Service {

template <class T>
class IDialogView {
 public:
  virtual ~IDialogView() = default;
  virtual void ShowDialog(std::shared_ptr<T> data, bool isSound) = 0;
};

// The base of every dialog view: T is the data class, R the view class.
// At most one view of a class is alive (made from R's template, under the
// scene's interface canvas); showing the class again refills it, and the
// earlier data's callback is then never answered.
//
//   class DialogSetupView final : public BaseDialog<DialogSetup, DialogSetupView> {
//    public:
//     explicit DialogSetupView(Engine::Node* node) : BaseDialog(node) {}
//     static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogSetup", 1, true}; }
//     void ShowDialog(std::shared_ptr<DialogSetup> data, bool isSound) override {
//       BaseDialog::ShowDialog(data, isSound);
//       ...  // the dialog's own content
//     }
//   };
template <class T, class R>
class BaseDialog : public SingletonPrefab<R, DialogView>, public IDialogView<T> {
 public:
  std::shared_ptr<T> data;

  void ShowDialog(std::shared_ptr<T> shown, bool isSound) override {
    data = shown;
    this->ShowData(std::move(shown), isSound);
  }

 protected:
  explicit BaseDialog(Engine::Node* node) : SingletonPrefab<R, DialogView>(node) {}

  // A press, before the data's callback runs.
  virtual void OnPressButton(DialogAnswer pressValue, T* pressedData) {
    (void)pressValue;
    (void)pressedData;
  }

 private:
  void PressButton(DialogAnswer answer) final { OnPressButton(answer, data.get()); }
};

}  // namespace Orvane::Service
