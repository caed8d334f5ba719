#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Schedule.h"
#include "screens/hall/HallView.h"
#include "screens/social/SocialService.h"

namespace Orvane::Engine {
class Button;
class CanvasGroup;
class InputField;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class ILoginView : public IView {};

class ILoginPresenter : public IPresenter {
 public:
  virtual void LoginWithUserName(const std::string& username, const std::string& password) = 0;
  virtual void LoginFacebook() = 0;
  virtual void ShowDialogRegisterCall() = 0;
  virtual void ShowDialogForgot() = 0;
};

// Signs in with a user name and password or the social network, and opens
// the register and forgotten-password dialogs. The sign-in itself and the
// move to the game chooser belong to the login facade and the flow.
class LoginPresenter final : public ILoginPresenter {
 public:
  explicit LoginPresenter(ILoginView* view) : view_(view) {}
  ~LoginPresenter() override { ViewEnd(); }

  // Listens to the social network's sign-in from now until ViewEnd.
  void ViewStart() override;
  void ViewEnd() override;
  void LoginWithUserName(const std::string& username, const std::string& password) override;
  void LoginFacebook() override;
  void LoginCallBack(bool status, const std::string& message);
  void onLoginComplete(SocialType type, bool status);
  void ShowDialogErrorInMainThread(const std::string& message);
  void ShowDialogRegisterCall() override;
  void ShowDialogForgot() override {}

 private:
  ILoginView* view_;
  Engine::ListenerToken socialLogin_;
  // Answers that arrive after the presenter is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The login screen. Its controls are found by name under the node that
// carries it (the scene template builds them).
class LoginScene final : public Engine::Component, public ILoginView {
 public:
  static constexpr const char* kTemplate = "Prefabs/Scenes/LoginScene";
  static constexpr const char* kErrorTitle = "Thông báo";
  static constexpr double kInputLockSeconds = 3;

  explicit LoginScene(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Button> btnLogin;
  Engine::Ref<Engine::Button> btnFacebook;
  Engine::Ref<Engine::Button> btnRegister;
  Engine::Ref<Engine::Button> btnForgetPassword;
  Engine::Ref<Engine::InputField> txtUsername;
  Engine::Ref<Engine::InputField> txtPassword;
  Engine::Ref<Engine::CanvasGroup> groupScene;

  void onBtnLoginClick();
  void onBtnFacebookClick();
  void OnForgetPasswordClick();
  void OnRegisterCallBack();
  void ActiveButtonScenes();
  bool InputOn() const;

  void ShowError(const std::string& message) override;
  void ShowConfirm(const std::string&, ConfirmAnswer) override {}

  LoginPresenter* Presenter() const { return presenter_.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void LockInput();

  std::unique_ptr<LoginPresenter> presenter_;
  Engine::ScopedTimer unlock_;
};

// The login screen's template and its scene's builder (the flow's
// "LoginScene"). Call before Core::AppScenes::RegisterAll.
void InstallLoginScene(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
