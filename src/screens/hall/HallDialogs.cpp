/*
 * Maps each dialog kind to the function that opens it, so screens can open dialogs without knowing
 * the code behind them. SetOpener fills the map and Open looks the kind up and calls it. The map
 * has no lock, so calls from several threads would need one outside.
 */
#include "screens/hall/HallDialogs.h"

#include <map>

#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

namespace {
std::map<HallDialog, HallDialogs::Opener>& Openers() {
  static auto* openers = new std::map<HallDialog, HallDialogs::Opener>;
  return *openers;
}
}  // namespace

const char* HallDialogs::NameOf(HallDialog dialog) {
  switch (dialog) {
    case HallDialog::Register: return "register";
    case HallDialog::ForgetPassword: return "forgotten-password";
    case HallDialog::CreateRoom: return "create-room";
    case HallDialog::TopUp: return "top-up";
    case HallDialog::Banner: return "banner";
    case HallDialog::Profile: return "profile";
    case HallDialog::ShortProfile: return "short profile";
    case HallDialog::Inbox: return "inbox";
    case HallDialog::LeaderBoard: return "leaderboard";
    case HallDialog::FreeCoin: return "free-coin";
    case HallDialog::Announcement: return "announcement";
    case HallDialog::JarHistories: return "jackpot history";
    case HallDialog::Menu: return "table menu";
    case HallDialog::GameplayChat: return "table chat";
    case HallDialog::RewardExchange: return "reward-exchange";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "unknown";
}

void HallDialogs::SetOpener(HallDialog dialog, Opener opener) {
  if (opener) {
    // A second registration for the same dialog replaces the first.
    Openers()[dialog] = std::move(opener);
  } else {
    Openers().erase(dialog);
  }
}

bool HallDialogs::Has(HallDialog dialog) { return Openers().count(dialog) != 0; }

bool HallDialogs::Open(HallDialog dialog, const HallDialogArgs& args) {
  auto it = Openers().find(dialog);
  if (it == Openers().end()) {
    Logger::LogWarning(std::string("The ") + NameOf(dialog) + " dialog is not available yet");
    return false;
  }
  // Calling the copy also keeps the running function alive if it replaces or removes its own
  // entry.
  Opener opener = it->second;  // the opener may register others
  opener(args);
  return true;
}

void HallDialogs::Clear() { Openers().clear(); }

}  // namespace Orvane::Screens
