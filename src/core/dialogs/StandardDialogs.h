#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"

namespace Orvane::Engine {
class InputField;
}

namespace Orvane::Service {

// ---------------------------------------------------------------------------
// A short message that closes by itself 2.5 s after its (last) show.

class DialogMessage final : public AbstractDialogData {
 public:
  DialogMessage(std::string title, std::string content, DialogCallback callback = {})
      : AbstractDialogData(std::move(title), std::move(content), std::move(callback)) {}
  void ShowDialog() override;
};

class DialogMessageView final : public BaseDialog<DialogMessage, DialogMessageView> {
 public:
  static constexpr double kCloseSeconds = 2.5;
  explicit DialogMessageView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogMessage", 1, true}; }

  // Restarts the close timer; closing by the timer gives no answer.
  void ShowDialog(std::shared_ptr<DialogMessage> shown, bool isSound) override;

 private:
  Engine::ScopedTimer closeTimer_;
};

// ---------------------------------------------------------------------------
// A message from the server or an administrator, under a fixed header.

class DialogMessageAdmin final : public AbstractDialogData {
 public:
  DialogMessageAdmin(std::string title, std::string content, DialogCallback callback = {})
      : AbstractDialogData(std::move(title), std::move(content), std::move(callback)) {}
  void ShowDialog() override;
};

class DialogMessageAdminView final : public BaseDialog<DialogMessageAdmin, DialogMessageAdminView> {
 public:
  static constexpr const char* kHeader = "Header";
  // The header text, enciphered with the string cipher.
  static constexpr const char* kHeaderCipherText = "YDiYMyqUYd/DwHKvQoylt7bYEHaS2cif0HxbmLUG9Po=";

  explicit DialogMessageAdminView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogMessageAdminView", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;

  // The deciphered header; "" (with a warning) when it does not decipher.
  static std::string HeaderText();

 protected:
  void BindFields() override;
};

// ---------------------------------------------------------------------------
// A yes/no question; callers act on a true answer.

class DialogConfirm final : public AbstractDialogData {
 public:
  DialogConfirm(std::string title, std::string content, DialogCallback callback)
      : AbstractDialogData(std::move(title), std::move(content), std::move(callback)) {}
  void ShowDialog() override;
};

class DialogConfirmView final : public BaseDialog<DialogConfirm, DialogConfirmView> {
 public:
  explicit DialogConfirmView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogConfirm", 1, true}; }
};

// ---------------------------------------------------------------------------
// A text input; the one message dialog (it waits in the service's queue).

class DialogInput final : public AbstractDialogData {
 public:
  DialogInput() = default;
  bool IsMessageDialog() const override { return true; }
  void ShowDialog() override;

  std::string startValue;
  std::function<void(DialogAnswer, const std::string&)> onDoneInput;
};

class DialogInputView final : public BaseDialog<DialogInput, DialogInputView> {
 public:
  static constexpr const char* kInputValue = "InputValue";
  explicit DialogInputView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogInput", 1, true}; }

  Engine::Ref<Engine::InputField> inputValue;

  void ShowDialog(std::shared_ptr<DialogInput> shown, bool isSound) override;

 protected:
  void BindFields() override;
  void OnPressButton(DialogAnswer pressValue, DialogInput* pressedData) override;
};

// ---------------------------------------------------------------------------
// A waiting notice, closed by DestroyUI.

class DialogWaiting final : public AbstractDialogData {
 public:
  DialogWaiting() = default;
  void ShowDialog() override;
  // Closes the waiting view as if no button had been pressed (its callback,
  // if any, gets no value). Nothing happens when none is open.
  static void DestroyUI();
};

class DialogWaitingView final : public BaseDialog<DialogWaiting, DialogWaitingView> {
 public:
  explicit DialogWaitingView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogWaiting", 1, true}; }
  void DestroyMe() { OnClickButton(nullptr); }
};

}  // namespace Orvane::Service
