#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Engine {
struct Sprite;
}

namespace Orvane::Screens {

// What an opener gets: the dialog's data (its record, as the opener's owner
// documents it) and, for the profile dialogs, the avatar shown so far.
struct DialogRequest {
  std::any data;
  std::shared_ptr<const Engine::Sprite> avatar;
};

// Dialogs the bars open but other libraries own (the profile, top-up,
// inbox, leaderboard, free-gold, announcement, jackpot-history and banner
// dialogs, the table's menu and chat) are reached by name through this
// registry, so the bars need not link them. The composition root registers
// each library's openers at start-up; a name nobody registered logs
// "The <name> dialog is not available yet" and opens nothing. Main thread.
class DialogOpeners {
 public:
  using Opener = std::function<void(const DialogRequest&)>;

  // The names the bars use.
  static constexpr const char* kProfile = "DialogInfo";
  static constexpr const char* kShortProfile = "DialogShortProfile";
  static constexpr const char* kTopup = "DialogNapVang";
  static constexpr const char* kMenu = "DialogMenu";
  static constexpr const char* kInbox = "DialogInbox";
  static constexpr const char* kGameplayChat = "DialogGameplayChat";
  static constexpr const char* kRegister = "DialogRegister";
  static constexpr const char* kLeaderBoard = "DialogLeaderBoard";
  static constexpr const char* kFreeCoin = "DialogFreeCoin";
  static constexpr const char* kAnnouncement = "DialogAnnouncement";
  static constexpr const char* kJarHistories = "DialogJarHistories";
  static constexpr const char* kBanner = "DialogBanner";
  static constexpr const char* kRewardExchange = "DialogDoiThuong";

  // Registers (or replaces) the opener of a name; an empty opener removes it.
  static void Register(std::string name, Opener opener);
  static bool Has(std::string_view name);
  // Opens the named dialog; false (logged) when no opener is registered.
  static bool Open(std::string_view name, const DialogRequest& request = {});
  // Forgets every opener (tests, the end of the run).
  static void Clear();

  DialogOpeners() = delete;
};

}  // namespace Orvane::Screens
