/*
 * Declares two pairs of dialog data and view, for announcements and for a banner notice, plus the
 * function that registers them. The data object carries the content and its ShowDialog opens the
 * matching view; the view binds its controls by name and is then handed the data through its own
 * ShowDialog override. Each view keeps a closing_ flag that its close path and OnDisable share.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"
#include "network/model/ContentRecords.h"

namespace Orvane::Engine {
class Button;
class Sprite;
class TemplateRegistry;
class Text;
class VerticalLayoutGroup;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The server's announcements, one tab each.
class DialogAnnouncement final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "THÔNG BÁO";
  // In annoincements(std::move(annoincements)) the outer name is the member and the inner one the
  // parameter.
  explicit DialogAnnouncement(std::shared_ptr<Core::Model::DataAnnouncements> annoincements)
      : AbstractDialogData(kTitle, ""), annoincements(std::move(annoincements)) {}
  void ShowDialog() override;

  // May be null: the view then opens with no tabs.
  std::shared_ptr<Core::Model::DataAnnouncements> annoincements;
};

class DialogNotifyView final : public Service::BaseDialog<DialogAnnouncement, DialogNotifyView> {
 public:
  explicit DialogNotifyView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogNotify", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Node> parentTabs, parentTexts;
  // Plain pointers to sprites from the "ui" atlas, not owned here: unselected look first, selected
  // second.
  std::array<const Engine::Sprite*, 2> spActive{};
  std::vector<Engine::Ref<Engine::Button>> buttons;
  // Copied from the data in ShowDialog; a tab's index refers to this list, and entries may be
  // null.
  std::vector<std::shared_ptr<Core::Model::Announcement>> announcements;

  void ShowDialog(std::shared_ptr<DialogAnnouncement> shown, bool isSound) override;
  void OnClickShowTab(int index);

  // Whether a server's link may be opened: http or https only.
  static bool IsOpenableLink(const std::string& url);

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  Engine::Text* AddText(const std::string& name, const std::string& text);
  void Close();
  Engine::ScopedTimer relayout_;
  // True once Destroy has been asked for; OnDisable reads it to avoid asking twice.
  bool closing_ = false;
};

// One short notice beside the centred medium-rectangle advert.
class DialogBanner final : public Service::AbstractDialogData {
 public:
  // The base is initialised before Title, so text is still intact when it is passed to the base
  // and is moved from only afterwards.
  explicit DialogBanner(std::string text) : AbstractDialogData(text, ""), Title(std::move(text)) {}
  void ShowDialog() override;

  std::string Title;
};

class DialogBannerView final : public Service::BaseDialog<DialogBanner, DialogBannerView> {
 public:
  explicit DialogBannerView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogBannerView", 1, true}; }

  Engine::Ref<Engine::Button> btnClose;

  void ShowDialog(std::shared_ptr<DialogBanner> shown, bool isSound) override;

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool closing_ = false;
};

// The templates, the hall's announcement and banner openers, and the
// shell's announcement dialog.
void InstallNoticeDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
