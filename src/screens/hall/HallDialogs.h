#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Orvane::Engine {
struct Sprite;
}

namespace Orvane::Screens {

// Dialogs the hall's screens open but other libraries own.
enum class HallDialog {
  Register,
  ForgetPassword,
  CreateRoom,
  TopUp,
  Banner,
  Profile,
  ShortProfile,
  Inbox,
  LeaderBoard,
  FreeCoin,
  Announcement,
  JarHistories,
  Menu,
  GameplayChat,
  RewardExchange,
};

struct HallDialogArgs {
  std::int64_t gold = 0;
  std::string text;
  // What a dialog is opened with beyond these (a player, a record ...).
  std::any data;
  std::shared_ptr<const Engine::Sprite> avatar;

  // Arguments that carry only a record (and an avatar).
  static HallDialogArgs Of(std::any data, std::shared_ptr<const Engine::Sprite> avatar = nullptr) {
    HallDialogArgs args;
    args.data = std::move(data);
    args.avatar = std::move(avatar);
    return args;
  }
};

// The openers of those dialogs, registered by their owners at start-up.
class HallDialogs {
 public:
  using Opener = std::function<void(const HallDialogArgs& args)>;

  // An empty opener unregisters.
  static void SetOpener(HallDialog dialog, Opener opener);
  // False, logged as "The <name> dialog is not available yet", when no
  // opener is registered.
  static bool Open(HallDialog dialog, const HallDialogArgs& args = {});
  static bool Has(HallDialog dialog);
  static const char* NameOf(HallDialog dialog);
  static void Clear();

  HallDialogs() = delete;
};

}  // namespace Orvane::Screens
