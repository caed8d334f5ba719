/*
 * Opens each standard dialog through its typed view and adds what the shared view lacks: a timed
 * close, a deciphered header and an input field. The BindFields overrides call the base first and
 * then look up their extra field. Input text travels from startValue into the field on show, and
 * from the field to onDoneInput on a press.
 */
#include "core/dialogs/StandardDialogs.h"

#include "engine/Node.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Text.h"
#include "foundation/crypto/Crypto.h"

namespace Orvane::Service {

void DialogMessage::ShowDialog() { OpenView<DialogMessageView>(*this, false); }

void DialogMessageView::ShowDialog(std::shared_ptr<DialogMessage> shown, bool isSound) {
  BaseDialog::ShowDialog(std::move(shown), isSound);
  // The timer destroys the node directly, without going through OnClickButton, so a message that
  // closes by itself does not run its button callback.
  closeTimer_ = Engine::Schedule::After(this, kCloseSeconds, [this] { GetNode().Destroy(); });
}

void DialogMessageAdmin::ShowDialog() { OpenView<DialogMessageAdminView>(*this, false); }

std::string DialogMessageAdminView::HeaderText() {
  // A failed decryption costs only the header: a warning is logged and the dialog still opens,
  // with an empty label.
  if (std::optional<std::string> header = Utils::Crypto::Decrypt(kHeaderCipherText)) return *header;
  Logger::LogWarning("The header of the administrator's messages does not decipher; it stays empty");
  return {};
}

void DialogMessageAdminView::BindFields() {
  BaseDialog::BindFields();
  if (!titleHeader) {
    if (Engine::Node* header = GetNode().FindDeep(kHeader)) titleHeader = header->GetComponent<Engine::Text>();
  }
  if (Engine::Text* header = titleHeader.Get()) header->SetText(HeaderText());
}

void DialogConfirm::ShowDialog() { OpenView<DialogConfirmView>(*this, false); }

void DialogInput::ShowDialog() { OpenView<DialogInputView>(*this, false); }

void DialogInputView::BindFields() {
  BaseDialog::BindFields();
  if (!inputValue) {
    if (Engine::Node* field = GetNode().FindDeep(kInputValue)) inputValue = field->GetComponent<Engine::InputField>();
  }
}

void DialogInputView::ShowDialog(std::shared_ptr<DialogInput> shown, bool isSound) {
  // Passed as a copy, not moved, because startValue is read from it below. An empty startValue
  // leaves the field's text as it is.
  BaseDialog::ShowDialog(shown, isSound);
  if (Engine::InputField* field = inputValue.Get(); field != nullptr && shown && !shown->startValue.empty()) {
    field->SetText(shown->startValue);
  }
}

void DialogInputView::OnPressButton(DialogAnswer pressValue, DialogInput* pressedData) {
  if (pressedData == nullptr || !pressedData->onDoneInput) return;
  const Engine::InputField* field = inputValue.Get();
  // The text is handed over whatever the answer, so onDoneInput must look at the answer to tell a
  // confirmation from a refusal. Without a bound field it receives an empty string.
  pressedData->onDoneInput(pressValue, field != nullptr ? field->GetText() : std::string());
}

void DialogWaiting::ShowDialog() { OpenView<DialogWaitingView>(*this, false); }

void DialogWaiting::DestroyUI() {
  // Does nothing when no waiting view exists, so it may be called without checking first.
  if (DialogWaitingView* view = DialogWaitingView::Existing()) view->DestroyMe();
}

}  // namespace Orvane::Service
