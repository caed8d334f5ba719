#pragma once

#include <memory>
#include <string>

#include "core/dialogs/IDialogData.h"
#include "engine/Object.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Service {

class DialogView;

// The base of every dialog data class. A data class names its view and the
// popup-sound flag in its ShowDialog:
//
//   class DialogSetup final : public AbstractDialogData {
//    public:
//     void ShowDialog() override { OpenView<DialogSetupView>(*this, true); }
//   };
//   DialogService::Show(std::make_shared<DialogSetup>());
class AbstractDialogData : public IDialogData, public std::enable_shared_from_this<AbstractDialogData> {
 public:
  AbstractDialogData() = default;
  AbstractDialogData(std::string title, std::string content, DialogCallback callback = {})
      : title_(std::move(title)), content_(std::move(content)), callback_(std::move(callback)) {}

  bool IsMessageDialog() const override { return false; }
  const std::string& Title() const override { return title_; }
  void SetTitle(std::string title) override { title_ = std::move(title); }
  const std::string& Content() const override { return content_; }
  void SetContent(std::string content) override { content_ = std::move(content); }
  const DialogCallback& ButtonCallback() const override { return callback_; }
  void SetButtonCallback(DialogCallback callback) override { callback_ = std::move(callback); }
  std::string ButtonName(DialogAnswer button) const override {
    return buttonName_ ? buttonName_(button) : GetButtonName(button);
  }
  void SetButtonName(std::function<std::string(DialogAnswer)> buttonName) override {
    buttonName_ = std::move(buttonName);
  }
  const std::function<void()>& onDestroy() const override { return onDestroy_; }
  void SetOnDestroy(std::function<void()> onDestroy) override { onDestroy_ = std::move(onDestroy); }

  // Same concrete class, same title and content, same callback.
  bool EqualTo(const IDialogData& other) const override;
  bool IsShowing() const override;

  // "Đóng" for no value, "Đồng ý" for true, "Hủy bỏ" for false.
  virtual std::string GetButtonName(DialogAnswer button) const;

  // The view now showing this data (set by the view).
  void AttachView(const DialogView* view);

 protected:
  // Opens the single view of class View with `self`, made from its template
  // when none is alive.
  template <class View, class Data>
  static void OpenView(Data& self, bool isSound) {
    std::shared_ptr<Data> data = std::dynamic_pointer_cast<Data>(self.weak_from_this().lock());
    if (!data) {
      Logger::LogError("A dialog's data must be held by a std::shared_ptr to be shown");
      return;
    }
    if (View* view = View::Instance()) view->ShowDialog(std::move(data), isSound);
  }

 private:
  std::string title_;
  std::string content_;
  DialogCallback callback_;
  std::function<std::string(DialogAnswer)> buttonName_;
  std::function<void()> onDestroy_;
  Engine::ObjectId view_;
};

}  // namespace Orvane::Service
