#pragma once

#include <functional>
#include <memory>

#include "core/app/AppServices.h"

namespace Orvane::Engine {
class Engine;
}

namespace Orvane::Core {

// The shell's dialogs over the dialog framework (DialogService and the
// standard dialogs). The daily-gift and announcement dialogs belong to the
// screens, which set them here.
class CoreUiDialogs final : public IAppDialogs {
 public:
  using GiftDialog = std::function<void(std::shared_ptr<Model::DataDailyGift>)>;
  using AnnouncementDialog = std::function<void(std::shared_ptr<Model::DataAnnouncements>)>;

  DialogTicket ShowMessage(const std::string& title, const std::string& content) override;
  DialogTicket ShowMessageAdmin(const std::string& title, const std::string& content,
                                ButtonCallback callback) override;
  DialogTicket ShowConfirm(const std::string& title, const std::string& content, ButtonCallback callback) override;
  void ShowDailyGift(std::shared_ptr<Model::DataDailyGift> gift) override;
  void ShowAnnouncement(std::shared_ptr<Model::DataAnnouncements> announcements) override;
  bool IsShowing(const DialogTicket& ticket) const override;

  static void SetDailyGiftDialog(GiftDialog dialog);
  static void SetAnnouncementDialog(AnnouncementDialog dialog);
};

// Wires the interface framework to the application: its templates, the
// shell's dialogs, the scene-change wait of the message queue, the loading
// overlay's time-out (the logout request) and reachability, and the sound
// manager's saved options. Once, after the engine exists.
void InstallCoreUi(Engine::Engine& engine);

}  // namespace Orvane::Core
