/*
 * Pairs the data of three profile dialogs with the views that draw them. A data object holds
 * shared pointers to a user or player and, in two cases, a picture; its ShowDialog takes no
 * arguments, while the matching view's ShowDialog receives the data object itself. The BaseDialog
 * template ties each view to its data type, and Prefab names the template for it.
 * InstallProfileDialogs registers those templates, so it belongs before the first dialog is shown.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Event.h"
#include "network/model/UserInfo.h"

namespace Orvane::Engine {
// Names alone are enough here, because these types appear only inside Ref, shared_ptr and
// references; code that calls into them has to include their full headers.
class Button;
class Image;
class TemplateRegistry;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The name a user goes by: the full name when there is one, else the
// login name.
std::string DisplayName(const Core::Model::UserInfo& user);
// The avatar's stand-in: the first character of the upper-cased name.
std::string Initial(const std::string& name);

// ---------------------------------------------------------------------------
// The own profile.

class DialogInfo final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "THÔNG TIN TÀI KHOẢN";
  DialogInfo(std::shared_ptr<Core::Model::UserInfo> info, std::shared_ptr<const Engine::Sprite> spAva)
      : AbstractDialogData(kTitle, ""), info(std::move(info)), spAva(std::move(spAva)) {}
  void ShowDialog() override;

  std::shared_ptr<Core::Model::UserInfo> info;
  std::shared_ptr<const Engine::Sprite> spAva;
};

class DialogInfoView final : public Service::BaseDialog<DialogInfo, DialogInfoView> {
 public:
  static constexpr const char* kUploadFailed = "Thay đổi thông tin không thành công.";
  static constexpr const char* kVideoTitle = "THÔNG BÁO";
  static constexpr const char* kVideoQuestion = "Xem Video để nhận chip miễn phí";

  explicit DialogInfoView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogUserView", 1, true}; }

  Engine::Ref<Engine::Text> lbUserName, lbfbID, lbUserId, lbPhone, lbGold, titleHeader, avatarName;
  Engine::Ref<Engine::Image> avatar;
  Engine::Ref<Engine::Button> btnEditAvatar, btnAvatar, btnChangePassword, btnTranferGold, btnToUp, btnClose;
  // The view's own share: the user object stays alive while this field points to it, even after
  // the DialogInfo is dropped.
  std::shared_ptr<Core::Model::UserInfo> userInfo;

  void ShowDialog(std::shared_ptr<DialogInfo> shown, bool isSound) override;
  void ChangeAvatar();

 protected:
  void BindFields() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Taken by value, so the call keeps its own share of the sprite even if the argument came from
  // shown_ and that field is replaced meanwhile.
  void ShowPicture(std::shared_ptr<const Engine::Sprite> picture);
  void Unbind();
  Engine::ListenerToken userChanged_;
  std::shared_ptr<const Engine::Sprite> shown_;  // keeps the picture drawn
};

// ---------------------------------------------------------------------------
// A seated player's card.

class DialogShortProfile final : public Service::AbstractDialogData {
 public:
  DialogShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player,
                     std::shared_ptr<const Engine::Sprite> avatar, bool main)
      : AbstractDialogData("", ""), player(std::move(player)), avatar(std::move(avatar)), main(main) {}
  void ShowDialog() override;

  std::shared_ptr<Core::Model::DataPlayerController> player;
  std::shared_ptr<const Engine::Sprite> avatar;
  // The constructor demands this flag, so the false written here never decides the value of a
  // newly built card.
  bool main = false;
};

// Unlike DialogInfoView, it declares no OnDisable or OnDestroy and holds no listener token, so it
// adds no teardown of its own to that of the base.
class DialogShortProfileView final : public Service::BaseDialog<DialogShortProfile, DialogShortProfileView> {
 public:
  explicit DialogShortProfileView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogGamePlayProfile", 1, true}; }

  Engine::Ref<Engine::Text> lbFullName, lbUserName, lbUserId, lbSDT, lbGold, lbTotalWin, lbTotalLoss, avatarName;
  Engine::Ref<Engine::Image> avatar;
  Engine::Ref<Engine::Button> btnClose;

  void ShowDialog(std::shared_ptr<DialogShortProfile> shown, bool isSound) override;

 protected:
  void BindFields() override;
  void OnEnable() override;
};

// ---------------------------------------------------------------------------
// The fuller player card (defined, opened by nothing in the hall).

class DialogPlayerInfo final : public Service::AbstractDialogData {
 public:
  // Explicit, because with a single argument a player pointer could otherwise turn into a dialog
  // unnoticed.
  explicit DialogPlayerInfo(std::shared_ptr<Core::Model::DataPlayerController> player)
      : AbstractDialogData("", ""), player(std::move(player)) {}
  void ShowDialog() override;

  std::shared_ptr<Core::Model::DataPlayerController> player;
};

class DialogPlayerInfoView final : public Service::BaseDialog<DialogPlayerInfo, DialogPlayerInfoView> {
 public:
  explicit DialogPlayerInfoView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogPlayerProfile", 1, true}; }

  Engine::Ref<Engine::Text> lbUserName, lbUserId, lbGold, lbTotalWin, lbTotalLoss;
  Engine::Ref<Engine::Image> avatar;
  // Starts empty and has no fixed size, so code must loop over what is there instead of counting
  // on a certain number of buttons.
  std::vector<Engine::Ref<Engine::Button>> buttonInteractions;

  void ShowDialog(std::shared_ptr<DialogPlayerInfo> shown, bool isSound) override;

 protected:
  void BindFields() override;
};

// The templates, the desktop picture picker, and the hall's profile and
// short-profile openers.
void InstallProfileDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
