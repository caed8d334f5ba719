#pragma once

#include <string>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Button;
class InputField;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// ---------------------------------------------------------------------------
// Quick registration: user name, password and phone number. The developer
// switch code typed as the user name re-points the game connection instead.

class DialogRegister final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "ĐĂNG KÝ";
  DialogRegister() : AbstractDialogData(kTitle, "") {}
  void ShowDialog() override;
};

class DialogRegisterView final : public Service::BaseDialog<DialogRegister, DialogRegisterView> {
 public:
  static constexpr const char* kMissing = "Bạn cần nhập đủ thông tin!";
  static constexpr const char* kSameAsName = "Tài khoản và mật khẩu không được trùng nhau!";
  static constexpr const char* kWeakPassword = "Mật khẩu của bạn đơn giản quá! Vui lòng chọn mật khẩu khác!";
  static constexpr const char* kRefusedTitle = "Thông báo";

  explicit DialogRegisterView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogRegister", 1, true}; }

  Engine::Ref<Engine::InputField> usernameInput;
  Engine::Ref<Engine::InputField> passwordInput;
  Engine::Ref<Engine::InputField> numberPhoneInput;
  Engine::Ref<Engine::Button> btnResgister;
  Engine::Ref<Engine::Button> btnClose;
  // From the hall's settings when the view is made.
  std::string codeSwitch;

  void OnClickResgister();

 protected:
  void BindFields() override;
};

// ---------------------------------------------------------------------------
// Forgotten password: hands an SMS with the account name to the device.

class DialogForgetPassword final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "QUÊN MẬT KHẨU";
  DialogForgetPassword() : AbstractDialogData(kTitle, "") {}
  void ShowDialog() override;
};

class DialogForgetPasswordView final : public Service::BaseDialog<DialogForgetPassword, DialogForgetPasswordView> {
 public:
  static constexpr const char* kMissing = "Bạn cần nhập tên tài khoản!";
  // The meta data carried no usable SMS recipe.
  static constexpr const char* kUnavailable = "Chức năng lấy lại mật khẩu hiện chưa sẵn sàng, vui lòng thử lại sau!";

  explicit DialogForgetPasswordView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogForgetPassword", 1, true}; }

  Engine::Ref<Engine::InputField> inputTK;
  Engine::Ref<Engine::Button> btnSummit;
  Engine::Ref<Engine::Button> btnCancel;

  void OnForgetPassword();

 protected:
  void BindFields() override;
};

// ---------------------------------------------------------------------------
// Change of password, opened from the own profile.

class DialogChangePassword final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "ĐỔI MẬT KHẨU";
  DialogChangePassword() : AbstractDialogData(kTitle, "") {}
  void ShowDialog() override;
};

class DialogChangePasswordView final : public Service::BaseDialog<DialogChangePassword, DialogChangePasswordView> {
 public:
  static constexpr const char* kMissing = "Bạn cần nhập đủ 2 thông tin cần thiết!";
  static constexpr const char* kChanged = "Đổi password thành công!";

  explicit DialogChangePasswordView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogChangePassword", 1, true}; }

  Engine::Ref<Engine::InputField> inputOldPassword;
  Engine::Ref<Engine::InputField> inputNewPassword;
  Engine::Ref<Engine::Button> btnSummit;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Button> areaOut;

  void OnChangePassword();

 protected:
  void BindFields() override;
};

// The change-password dialog (the own profile's opener).
void ShowChangePasswordDialog();

// Registers the three templates and the register and forgotten-password
// openers of the hall's dialog registry.
void InstallAccountDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
