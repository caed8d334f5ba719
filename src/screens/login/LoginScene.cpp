/*
 * Signs the player in from a login form, by typed name and password or through the social network,
 * and builds that form in code. Awake finds the controls by name and wires the presses, Start
 * creates the presenter, and a sign-in press starts a request and then locks the whole form. A
 * success only takes the loading overlay down here; a failure is queued to the main thread, where
 * it hides the overlay, shows the message and unlocks the form early. Answers pass a weak token
 * first, so the view is not touched once the presenter is destroyed.
 */
#include "screens/login/LoginScene.h"

#include "core/shell/AppScenes.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/shell/OrvaneApp.h"
#include "core/dialogs/LoadingView.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "core/api/Facades.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

using API::Client::APILogin;

namespace {

void ShowLoading(bool show) {
  // Without a LoadingView instance the request simply runs with no overlay.
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(show);
}

// Gives null when the node is missing, which is logged, or when the node carries no T, which is
// not. Callers therefore test the result before using it.
template <class T>
T* Bound(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  if (node == nullptr) {
    Logger::LogError("The login screen has no {0}", {std::string(name)});
    return nullptr;
  }
  return node->GetComponent<T>();
}

}  // namespace

// ---- presenter ------------------------------------------------------------------------

void LoginPresenter::ViewStart() {
  // The social sign-in reports through this event and not to the caller of LoginFacebook; without
  // the subscription no login request would follow it.
  socialLogin_ = SocialService::Instance().onLoginComplete.Add(
      [this](SocialType type, bool status) { onLoginComplete(type, status); });
}

void LoginPresenter::ViewEnd() {
  // Reached from OnDisable and again from the destructor, so a second cancel has to be harmless.
  // The token belongs to the service's event and is cancelled only while that service exists.
  if (SocialService::HasInstance()) socialLogin_.Cancel();
}

void LoginPresenter::LoginWithUserName(const std::string& username, const std::string& password) {
  ShowLoading(true);
  // The callback holds a raw this, and alive_ dies with the presenter: an expired copy means this
  // must not be used. ViewEnd does not expire it, so an answer after OnDisable still gets through
  // while the presenter lives.
  std::weak_ptr<int> alive = alive_;
  APILogin::Login(username, password, [this, alive](bool status, const std::string& message) {
    if (!alive.expired()) LoginCallBack(status, message);
  });
}

void LoginPresenter::LoginFacebook() {
  ShowLoading(true);
  SocialService::SocialLogin(SocialType::Facebook);
}

void LoginPresenter::onLoginComplete(SocialType type, bool status) {
  if (!status) return;
  // The network's sign-in yields only an id and a token. They are sent on in a login request of
  // our own, whose answer joins the password path in LoginCallBack.
  ISocialNetwork* network = SocialService::GetSocialNetwork(type);
  if (network == nullptr) return;
  std::weak_ptr<int> alive = alive_;
  APILogin::LoginFacebook(network->FbId(), network->Token(), [this, alive](bool ok, const std::string& message) {
    if (!alive.expired()) LoginCallBack(ok, message);
  });
}

void LoginPresenter::LoginCallBack(bool status, const std::string& message) {
  if (status) {
    ShowLoading(false);
    return;
  }
  ShowDialogErrorInMainThread(message);
}

void LoginPresenter::ShowDialogErrorInMainThread(const std::string& message) {
  std::weak_ptr<int> alive = alive_;
  Utils::ThreadHandler::QueueOnMainThread([this, alive, message] {
    // Stands before the alive check because the overlay does not belong to this screen: it has to
    // come down even if the presenter died while this task was queued.
    ShowLoading(false);
    if (!alive.expired()) view_->ShowError(message);
  });
}

void LoginPresenter::ShowDialogRegisterCall() { HallDialogs::Open(HallDialog::Register); }

// ---- screen -----------------------------------------------------------------------------

void LoginScene::Awake() {
  Engine::Node& root = GetNode();
  btnLogin = Bound<Engine::Button>(root, "btnLogin");
  btnFacebook = Bound<Engine::Button>(root, "btnFacebook");
  btnRegister = Bound<Engine::Button>(root, "btnRegister");
  btnForgetPassword = Bound<Engine::Button>(root, "btnForgetPassword");
  txtUsername = Bound<Engine::InputField>(root, "txtUsername");
  txtPassword = Bound<Engine::InputField>(root, "txtPassword");
  groupScene = Bound<Engine::CanvasGroup>(root, "groupScene");

  // The presses are bound before the presenter exists, since Start makes it later; handlers that
  // need it test presenter_ for null.
  if (btnLogin) btnLogin->onClick.Add(this, [this] { onBtnLoginClick(); });
  if (btnFacebook) btnFacebook->onClick.Add(this, [this] { onBtnFacebookClick(); });
  if (btnRegister) btnRegister->onClick.Add(this, [this] { OnRegisterCallBack(); });
  if (btnForgetPassword) btnForgetPassword->onClick.Add(this, [this] { OnForgetPasswordClick(); });

  // A saved user name comes back only with its password.
  if (auto login = AppSession::Login()) {
    const std::string password = login->GetPassword();
    if (login->Username && !login->Username->empty() && !password.empty() && txtUsername && txtPassword) {
      txtUsername->SetText(*login->Username);
      txtPassword->SetText(password);
    }
  }
  AdsScript::ShowBanner1();
}

void LoginScene::Start() {
  presenter_ = std::make_unique<LoginPresenter>(this);
  presenter_->ViewStart();
  HallBars::Current().ShowInLogin();
  Core::OrvaneApp::Instance().CheckVersionAndMainT();
}

void LoginScene::OnDisable() {
  AdsScript::HideBanner1();
  if (presenter_) presenter_->ViewEnd();
}

void LoginScene::LockInput() {
  // One flag on the group blocks the form. The timer lifts it after 3 seconds even when no answer
  // comes, so a lost request cannot lock the player out.
  if (groupScene) groupScene->interactable = false;
  unlock_ = Engine::ScopedTimer(Engine::Schedule::After(this, kInputLockSeconds, [this] { ActiveButtonScenes(); }));
}

void LoginScene::ActiveButtonScenes() {
  if (groupScene) groupScene->interactable = true;
}

// Reports false when the group was not found, although nothing is locked then.
bool LoginScene::InputOn() const { return groupScene && groupScene->interactable; }

void LoginScene::onBtnLoginClick() {
  if (!presenter_) return;
  // The fields' texts as they are: a blank is part of a name.
  presenter_->LoginWithUserName(txtUsername ? txtUsername->GetText() : "", txtPassword ? txtPassword->GetText() : "");
  // Follows the request at once, so a second press within the 3 seconds does not send the same
  // sign-in again.
  LockInput();
}

void LoginScene::onBtnFacebookClick() {
  if (!presenter_) return;
  presenter_->LoginFacebook();
  LockInput();
}

void LoginScene::OnForgetPasswordClick() { HallDialogs::Open(HallDialog::ForgetPassword); }

void LoginScene::OnRegisterCallBack() {
  if (presenter_) presenter_->ShowDialogRegisterCall();
}

void LoginScene::ShowError(const std::string& message) {
  // Takes the place of the 3-second unlock with one of no delay: an error arriving after 1 second
  // reopens the form then, not at 3.
  unlock_ = Engine::ScopedTimer(Engine::Schedule::After(this, 0, [this] { ActiveButtonScenes(); }));
  Core::AppServices::Dialogs().ShowMessage(kErrorTitle, message);
}

// ---- template -------------------------------------------------------------------------------

namespace {

void BuildLoginScreen(Engine::Node& root) {
  using Widgets::Button;
  root.StretchToParent();
  Widgets::Backdrop(root);
  Engine::Node* group = root.AddChild("groupScene");
  group->StretchToParent();
  // The fields and buttons are all built below this node, which is what lets LockInput reach them
  // through a single group.
  group->AddComponent<Engine::CanvasGroup>();
  Widgets::Label(*group, "Title", {0, 270}, {800, 90}, 64, Widgets::kGold, true)->SetText("ORVANE");
  Widgets::Panel(*group, "Form", {0, -20}, {620, 440});
  Engine::Node* form = group->Find("Form");
  Widgets::Label(*form, "Heading", {0, 178}, {560, 50}, 30, Widgets::kInk, true)->SetText("ĐĂNG NHẬP");
  Widgets::Input(*form, "txtUsername", "Tên đăng nhập", {0, 104}, {520, 64});
  Widgets::Input(*form, "txtPassword", "Mật khẩu", {0, 28}, {520, 64}, true);
  // The two button columns are 260 apart (-130 to 130) and each button is 250 wide, which leaves a
  // gap of 10; wider buttons would overlap.
  Button(*form, "btnLogin", "ĐĂNG NHẬP", "btn_green", {-130, -60}, {250, 66});
  Button(*form, "btnFacebook", "FACEBOOK", "btn_blue", {130, -60}, {250, 66});
  Button(*form, "btnRegister", "ĐĂNG KÝ", "btn_orange", {-130, -150}, {250, 60});
  Button(*form, "btnForgetPassword", "QUÊN MẬT KHẨU", "btn_grey", {130, -150}, {250, 60});
  // Added last, because Awake looks the controls up by name and they must already be in the tree.
  root.AddComponent<LoginScene>();
}

}  // namespace

void InstallLoginScene(Engine::TemplateRegistry& templates) {
  // The scene builder below asks for the template by this name when the scene is built, so both
  // must use kTemplate.
  templates.Register(LoginScene::kTemplate, BuildLoginScreen);
  Core::AppScenes::SetBuilder(EScene::LoginScene, [](Engine::SceneContext& context) {
    if (context.GetEngine().Templates().Instantiate(LoginScene::kTemplate, context.Canvas()) == nullptr)
      Logger::LogError("The login screen could not be built");
  });
}

}  // namespace Orvane::Screens
