#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Orvane::Engine {
struct Sprite;
}

namespace Orvane::Core::Model {
class DataAnnouncements;
class DataPlayerController;
}  // namespace Orvane::Core::Model

namespace Orvane::Table {

// What the table asks of the screens: the header and footer bars at the
// table, the banner adverts, and the screens' dialogs (settings,
// announcements, a player's short profile). The screens stand apart from
// the table, so the composition root installs an implementation with
// AppTableServices::SetScreens; until then each call is logged. Main thread.
class ITableScreens {
 public:
  virtual ~ITableScreens() = default;

  virtual void ShowInGameplay(std::function<void()> onClickQuit) = 0;
  virtual void ShowFooterMenuInGame() = 0;
  virtual void ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) = 0;
  virtual void ShowBanner1() = 0;
  virtual void HideBanner1() = 0;
  virtual void ShowBanner2() = 0;
  virtual void HideBanner2() = 0;
  virtual void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player,
                                const Engine::Sprite* avatar, bool main) = 0;
  virtual void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> announcements) = 0;
  virtual void ShowSetup() = 0;
};

}  // namespace Orvane::Table
