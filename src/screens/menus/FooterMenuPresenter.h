#pragma once

#include <cstdint>

namespace Orvane::Screens {

// The footer bar's dialog openers, each only when its data is there. No
// state; main thread.
class FooterMenuPresenter {
 public:
  // The top-up dialog with the top-up configuration (the gold is not used).
  void ShowRecharge(std::int64_t money);
  // The reward exchange on its first tab.
  void ShowStore(std::int64_t money);
  void ShowFreeCoin();
  // The interstitial rule, then the settings.
  void ShowSetting();
  // The interstitial rule, then the support dialog when the meta data is there.
  void ShowDialogSupport();
  // The table's chat, for a player of the current game only.
  void ShowDialogChat();
  void OnBtnGuideGame() {}
};

}  // namespace Orvane::Screens
