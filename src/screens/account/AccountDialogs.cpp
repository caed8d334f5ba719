/*
 * Builds and runs the three account dialogs: registration, forgotten password and change of
 * password. Each takes the same path: DialogService is given a data object, its ShowDialog opens
 * the matching view, BindFields finds the controls by node name and hooks up the buttons, and a
 * click handler checks the input before it acts. InstallAccountDialogs supplies the node trees, so
 * the names it gives the controls must equal those looked up in BindFields. It has to run before
 * one of these dialogs is opened.
 */
#include "screens/account/AccountDialogs.h"

#include <optional>

#include "core/api/Facades.h"
#include "core/app/AppConfig.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "foundation/util/Util.h"
#include "network/model/MetaRecords.h"
#include "screens/hall/HallConfig.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
using API::Client::APILogin;

namespace {

// Does nothing when there is no loading view at the moment.
void ShowLoading(bool show) {
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(show);
}

void Message(const std::string& title, const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>(title, text));
}

// A field that is already set is kept. Otherwise the first node found under that name must carry a
// T; if the node or the component is missing, the error is logged and the field stays empty, which
// is why the code below tests each button before using it.
template <class T>
void BindByName(Engine::Node& root, Engine::Ref<T>& field, const char* name) {
  if (field) return;
  if (Engine::Node* node = root.FindDeep(name)) field = node->GetComponent<T>();
  if (!field) Logger::LogError("The dialog {0} has no {1}", {root.Name(), std::string(name)});
}

// A field that was not bound reads as empty text, so the handlers treat it like an input left
// blank.
std::string TextOf(const Engine::Ref<Engine::InputField>& field) { return field ? field->GetText() : std::string(); }

// A dialog with a form: the standard frame without its own buttons (the
// title comes from the data).
Engine::Node* FormPanel(Engine::Node& root, Engine::Vector2 size) {
  return Service::BuildDialogFrame(root, {.panelSize = size, .content = false}).panel;
}

}  // namespace

// ---- register ---------------------------------------------------------------------------

void DialogRegister::ShowDialog() { OpenView<DialogRegisterView>(*this, true); }

// Controls are bound first and the click handlers added after, since a handler can only be
// attached to a button that has been found.
void DialogRegisterView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  BindByName(root, usernameInput, "usernameInput");
  BindByName(root, passwordInput, "passwordInput");
  BindByName(root, numberPhoneInput, "numberPhoneInput");
  BindByName(root, btnResgister, "btnResgister");
  BindByName(root, btnClose, "btnClose");
  codeSwitch = HallConfig::Current().developerSwitchCode;
  if (btnResgister) btnResgister->onClick.Add(this, [this] { OnClickResgister(); });
  if (btnClose) btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
}

// The switch code is tested before the form checks, so it works with the password and phone left
// blank. After that come the checks, and only a form that passes them all reaches the server.
void DialogRegisterView::OnClickResgister() {
  const std::string username = TextOf(usernameInput);
  const std::string password = TextOf(passwordInput);
  const std::string phone = TextOf(numberPhoneInput);

  // An empty code turns the switch off; without the first test a blank user name would match a
  // blank code.
  if (!codeSwitch.empty() && username == codeSwitch) {
    // The row has to be selected before the address is read, because SocketUrl and SocketPort take
    // no row argument.
    Core::AppConfig::SetDistributeIndex(1);
    const std::string host = Core::AppConfig::SocketUrl();
    const int port = Core::AppConfig::SocketPort();
    // A port of 0 or 65536 is refused, as is an empty host, and the index then goes back to 0.
    if (host.empty() || port < 1 || port > 65535) {
      Logger::LogWarning("Developer switch: there is no second server row; the game connection is unchanged");
      Core::AppConfig::SetDistributeIndex(0);
    } else {
      Logger::LogWarning("Developer switch: the game connection now goes to server row 1 ({0}:{1})",
                         {host, std::to_string(port)});
      if (OrvaneMain::HasSetting()) OrvaneMain::Setting()->ChangeRealtimeServer(host, port);
    }
    GetNode().Destroy();
    return;
  }
  // Blank fields are tested first; otherwise a blank name and a blank password would be reported
  // as being equal.
  if (username.empty() || password.empty() || phone.empty()) return Message("", kMissing);
  if (username == password) return Message("", kSameAsName);
  if (Util::CheckEZPassword(password)) return Message("", kWeakPassword);

  ShowLoading(true);
  // The callback captures nothing of the view, so it can run after the dialog has been closed.
  APILogin::QuickRegister(username, password, phone, [](bool status, const std::string& message) {
    if (status) {
      ShowLoading(false);
      return;
    }
    // The message is captured by value because the queued work can run after this callback has
    // returned, when the reference may no longer be valid.
    Utils::ThreadHandler::QueueOnMainThread([message] {
      // The next start must not sign in with the refused account.
      if (auto login = AppSession::Login()) login->Clear();
      ShowLoading(false);
      Message(kRefusedTitle, message);
    });
  });
}

// ---- forgotten password --------------------------------------------------------------------

void DialogForgetPassword::ShowDialog() { OpenView<DialogForgetPasswordView>(*this, true); }

void DialogForgetPasswordView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  BindByName(root, inputTK, "inputTK");
  BindByName(root, btnSummit, "btnSummit");
  BindByName(root, btnCancel, "btnCancel");
  if (btnSummit) btnSummit->onClick.Add(this, [this] { OnForgetPassword(); });
  if (btnCancel) btnCancel->onClick.Add(this, [this] { GetNode().Destroy(); });
}

// Sends no request to the server itself. It joins the command and the account name with a space,
// so a command ABC and the account lan88 give the text "ABC lan88", and passes the resulting link
// to the device.
void DialogForgetPasswordView::OnForgetPassword() {
  const std::string account = TextOf(inputTK);
  if (account.empty()) return Message("", kMissing);
  auto meta = AppGlobal::Metadata();
  const auto sms = meta ? meta->smsInfo : nullptr;
  // Each level of the recipe can be absent, and the tests run from the outside in so that none is
  // read through a null.
  if (!sms || !sms->shortCode || !sms->command) {
    Logger::LogWarning("The meta data carries no SMS recipe for a forgotten password; nothing is sent");
    return Message("", kUnavailable);
  }
  // No link means no SMS can be offered here; the player gets the same message as for a missing
  // recipe.
  const std::optional<std::string> link = Core::AppServices::SmsLink(*sms->shortCode, *sms->command + " " + account);
  if (!link) return Message("", kUnavailable);
  Core::AppServices::OpenUrl(*link);
}

// ---- change password -------------------------------------------------------------------------

void DialogChangePassword::ShowDialog() { OpenView<DialogChangePasswordView>(*this, true); }

void DialogChangePasswordView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  BindByName(root, inputOldPassword, "inputOldPassword");
  BindByName(root, inputNewPassword, "inputNewPassword");
  BindByName(root, btnSummit, "btnSummit");
  BindByName(root, btnClose, "btnClose");
  BindByName(root, areaOut, "areaOut");
  if (btnSummit) btnSummit->onClick.Add(this, [this] { OnChangePassword(); });
  if (btnClose) btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
  // A press outside the panel closes the dialog just as the close button does.
  if (areaOut) areaOut->onClick.Add(this, [this] { GetNode().Destroy(); });
}

void DialogChangePasswordView::OnChangePassword() {
  const std::string oldPassword = TextOf(inputOldPassword);
  const std::string newPassword = TextOf(inputNewPassword);
  if (oldPassword.empty() || newPassword.empty()) return Message("", kMissing);
  // The dialog can be closed while the request is under way. The callback therefore holds a
  // reference it can test, not the view's this pointer.
  Engine::Ref<Engine::Node> self(&GetNode());
  APIGeneric::ChangePassword(oldPassword, newPassword, [self](bool status, const std::string&) {
    // A refusal leaves the dialog open with its input, so the player can try again.
    if (!status) return;
    if (Engine::Node* node = self.Get()) node->Destroy();
    // Shown even when the dialog was closed before the answer came, because the password has been
    // changed all the same.
    Message("", kChanged);
  });
}

// This dialog gets no opener in the hall's registry below, so callers reach it through this
// function.
void ShowChangePasswordDialog() { Service::DialogService::Show(std::make_shared<DialogChangePassword>()); }

// ---- templates -------------------------------------------------------------------------------

void InstallAccountDialogs(Engine::TemplateRegistry& templates) {
  using Widgets::Button;
  using Widgets::Input;
  templates.Register(std::string(DialogRegisterView::Prefab().Name), [](Engine::Node& root) {
    Engine::Node* panel = FormPanel(root, {660, 500});
    // The inputs stand 80 apart and are 62 high, which leaves a gap of 18 between them.
    Input(*panel, "usernameInput", "Tên đăng nhập", {0, 120}, {520, 62});
    // The trailing true is passed for the password inputs only, here and in the change-password
    // form.
    Input(*panel, "passwordInput", "Mật khẩu", {0, 40}, {520, 62}, true);
    Input(*panel, "numberPhoneInput", "Số điện thoại", {0, -40}, {520, 62});
    Button(*panel, "btnResgister", "ĐĂNG KÝ", "btn_green", {-130, -170}, {230, 64});
    Button(*panel, "btnClose", "ĐÓNG", "btn_red", {130, -170}, {230, 64});
    // The view is added last, after the controls it looks up by name; added earlier, it could bind
    // before they exist.
    root.AddComponent<DialogRegisterView>();
  });
  templates.Register(std::string(DialogForgetPasswordView::Prefab().Name), [](Engine::Node& root) {
    Engine::Node* panel = FormPanel(root, {660, 380});
    Widgets::Label(*panel, "Hint", {0, 70}, {580, 50}, 24, Widgets::kInk)->SetText("Nhập tên tài khoản để lấy lại mật khẩu qua SMS");
    Input(*panel, "inputTK", "Tên tài khoản", {0, 0}, {520, 62});
    Button(*panel, "btnSummit", "GỬI", "btn_green", {-130, -120}, {230, 64});
    Button(*panel, "btnCancel", "HỦY", "btn_red", {130, -120}, {230, 64});
    root.AddComponent<DialogForgetPasswordView>();
  });
  templates.Register(std::string(DialogChangePasswordView::Prefab().Name), [](Engine::Node& root) {
    Engine::Node* panel = FormPanel(root, {660, 420});
    // Without an OutArea node no areaOut is made; BindByName then logs the gap and the dialog
    // still closes by its button.
    if (Engine::Node* out = root.Find("OutArea")) {
      Engine::Node* area = out->AddChild("areaOut");
      area->StretchToParent();
      // Clear, but it takes the presses beside the panel.
      area->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "white"))->SetColor({0, 0, 0, 0});
      area->AddComponent<Engine::Button>();
    }
    Input(*panel, "inputOldPassword", "Mật khẩu cũ", {0, 70}, {520, 62}, true);
    Input(*panel, "inputNewPassword", "Mật khẩu mới", {0, -10}, {520, 62}, true);
    Button(*panel, "btnSummit", "ĐỒNG Ý", "btn_green", {-130, -140}, {230, 64});
    Button(*panel, "btnClose", "ĐÓNG", "btn_red", {130, -140}, {230, 64});
    root.AddComponent<DialogChangePasswordView>();
  });

  // The hall's arguments are ignored, and every opening makes a new data object.
  HallDialogs::SetOpener(HallDialog::Register, [](const HallDialogArgs&) {
    Service::DialogService::Show(std::make_shared<DialogRegister>());
  });
  HallDialogs::SetOpener(HallDialog::ForgetPassword, [](const HallDialogArgs&) {
    Service::DialogService::Show(std::make_shared<DialogForgetPassword>());
  });
}

}  // namespace Orvane::Screens
