#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "screens/hall/HallView.h"

namespace Orvane::Core::Model {
class UserInfo;
}

namespace Orvane::Engine {
class Object;
class Texture;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class IHeaderMenuView : public IView {
 public:
  virtual void ShowUserName(const std::string& name) = 0;
  virtual void ShowUserId(const std::string& id) = 0;
  virtual void ShowGold(const std::string& gold) = 0;
  // The avatar picture, or null for none (the initial letter shows).
  virtual void ShowAvatar(std::shared_ptr<Engine::Texture> picture) = 0;
};

class IHeaderMenuPresenter : public IPresenter {
 public:
  virtual void OnBackPressed() = 0;
  virtual void ShowDialogProfile(std::shared_ptr<const Engine::Sprite> avatar) = 0;
  virtual void ShowDialogCommon() = 0;
  virtual void ShowDialogRecharge() = 0;
  virtual void ShowDialogSettings() = 0;
  virtual void ShowDialogMessage() = 0;
  virtual void ShowDialogSupport() = 0;
  virtual void ShowLobbyType() = 0;
};

// The header bar's presenter: follows the own user into the view, decides
// what back means in each scene and opens the bar's dialogs, each only when
// its data is there. Main thread.
class HeaderMenuPresenter final : public IHeaderMenuPresenter {
 public:
  static constexpr const char* kExitTitle = "XÁC NHẬN THOÁT";
  static constexpr const char* kExitQuestion = "Bạn có chắc chắn muốn thoát không?";

  // `owner` owns the subscriptions (the bar's component).
  HeaderMenuPresenter(IHeaderMenuView* view, const Engine::Object* owner) : view(view), owner_(owner) {}

  IHeaderMenuView* view;
  std::shared_ptr<Core::Model::UserInfo> userInfo;
  std::function<void()> onHandleQuit;

  void ViewStart() override;
  void ViewEnd() override;

  void OnBackPressed() override;
  void ShowDialogProfile(std::shared_ptr<const Engine::Sprite> avatar) override;
  void ShowDialogCommon() override {}
  void ShowDialogRecharge() override;
  void ShowDialogSettings() override;
  void ShowDialogMessage() override {}
  void ShowDialogSupport() override;
  // Not supported by this bar: logged.
  void ShowLobbyType() override;

  void ShowDialogInbox();
  void ShowDialogChat();
  void ShowDialogRegisterCall();
  void ShowLeaderBoard();
  void onFreeCoin();
  void ShowDialogNotify();

  // The followed user's gold, 0 without one.
  std::int64_t GetGold() const;

 private:
  void OnDataUserChange();
  void LoadAvatar();

  const Engine::Object* owner_;
  Engine::ListenerToken userListener_;
};

}  // namespace Orvane::Screens
