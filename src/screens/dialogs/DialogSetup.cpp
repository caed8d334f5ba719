/*
 * Lets the player switch sound effects and vibration and quit the game. ShowDialog loads the
 * options, applies them to the sound manager and draws the switches; a click then flips the local
 * flag, redraws, writes the flag into the options and hands them to APIGeneric. The view is for
 * one use: disabling it also destroys it.
 */
#include "screens/dialogs/DialogSetup.h"

#include <string>

#include "core/app/AppSession.h"
#include "core/sound/SoundManager.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "foundation/logging/Logger.h"
#include "core/api/Facades.h"
#include "screens/common/BarServices.h"

namespace Orvane::Service {

using API::Client::APIGeneric;

void DialogSetup::ShowDialog() { OpenView<DialogSetupView>(*this, true); }

void DialogSetupView::BindFields() {
  BaseDialog::BindFields();
  auto button = [this](const char* n) -> Engine::Button* {
    Engine::Node* node = GetNode().FindDeep(n);
    return node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
  };
  if (!btnClose) btnClose = button("btnClose");
  if (!btnSound) btnSound = button("btnSound");
  if (!btnVibrate) btnVibrate = button("btnVibrate");
  if (!quitGame) quitGame = button("quitGame");
  // Index 0 is the "on" picture and 1 the "off" one; ShowSwitch relies on this order.
  if (switches[0] == nullptr) switches[0] = GetEngine().Atlases().GetSprite("ui", "toggle_on");
  if (switches[1] == nullptr) switches[1] = GetEngine().Atlases().GetSprite("ui", "toggle_off");
}

void DialogSetupView::Start() {
  // Bound here and not in OnEnable, so OnDisable leaves this button out when it removes handlers.
  if (quitGame) {
    quitGame->onClick.Add(this, [this] { GetEngine().InjectQuit(); });
  }
  Screens::BarServices::ShowBanner1();
}

void DialogSetupView::OnEnable() {
  BaseDialog::OnEnable();
  // Paired with the RemoveAll calls in OnDisable: binding without that removal would run a handler
  // twice per click after a second enable, and a switch flipped twice ends where it began.
  if (btnClose) btnClose->onClick.Add(this, [this] { OnCloseClick(); });
  if (btnSound) btnSound->onClick.Add(this, [this] { OnSoundClick(); });
  if (btnVibrate) btnVibrate->onClick.Add(this, [this] { OnVibrateClick(); });
}

void DialogSetupView::OnDisable() {
  BaseDialog::OnDisable();
  for (Engine::Button* b : {btnClose.Get(), btnSound.Get(), btnVibrate.Get()}) {
    if (b != nullptr) b->onClick.RemoveAll();
  }
  Screens::BarServices::HideBanner1();
  // Destroying the node can itself disable the view, so the check keeps a destruction under way
  // from being started again.
  if (!IsDestroying()) GetNode().Destroy();
}

void DialogSetupView::ShowDialog(std::shared_ptr<DialogSetup> shown, bool sound) {
  BaseDialog::ShowDialog(std::move(shown), sound);
  std::string version;
  option = APIGeneric::GetOptionInfo(version);
  if (!option) {
    // NOTE: before the cache load there are no saved options; the switches
    // then show (and edit) the defaults, which the load replaces.
    Logger::LogWarning("The settings open before the saved options are loaded; the defaults are shown");
    option = std::make_shared<AppGameOption>();
  }
  isSound = option->isEnableSoundEffect;
  isVibrate = option->isEnableVibrate;
  // The saved music setting is applied too, although this view has no switch for it.
  Core::SoundManager::SetMusicOn(option->isEnableSoundBG);
  Core::SoundManager::SetSfxOn(isSound);
  ShowSwitch(btnSound.Get(), isSound);
  ShowSwitch(btnVibrate.Get(), isVibrate);
}

void DialogSetupView::ShowSwitch(Engine::Button* button, bool on) {
  if (button == nullptr) return;
  // A button without an image keeps its look, but its click still changes the option.
  if (auto* image = button->GetNode().GetComponent<Engine::Image>()) image->SetSprite(switches[on ? 0 : 1]);
}

void DialogSetupView::OnSoundClick() {
  // No options exist until ShowDialog has run, so an earlier click is ignored.
  if (!option) return;
  isSound = !isSound;
  ShowSwitch(btnSound.Get(), isSound);
  // The flag goes into the options before they are handed over; in the other order the call would
  // be given the old value.
  option->isEnableSoundEffect = isSound;
  APIGeneric::ChangeOptionInfo(option);
  Core::SoundManager::SetSfxOn(isSound);
}

void DialogSetupView::OnVibrateClick() {
  if (!option) return;
  isVibrate = !isVibrate;
  ShowSwitch(btnVibrate.Get(), isVibrate);
  option->isEnableVibrate = isVibrate;
  // Vibration is only stored: unlike sound, nothing is told to change at once.
  APIGeneric::ChangeOptionInfo(option);
}

void DialogSetupView::OnCloseClick() {
  GetNode().Destroy();
  Screens::BarServices::HideBanner1();
}

}  // namespace Orvane::Service
