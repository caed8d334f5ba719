#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"
#include "network/model/EconomyRecords.h"

namespace Orvane::Engine {
class Button;
class InputField;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The free-gold dialog, shown with the free-coin data the server pushed
// (its configuration and the user's details may each be absent).
class DialogFreeCoin final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "NHẬN VÀNG MIỄN PHÍ";
  explicit DialogFreeCoin(std::shared_ptr<Core::Model::DataFreeCoin> freeCoin)
      : AbstractDialogData(kTitle, ""), data(std::move(freeCoin)) {}
  void ShowDialog() override;

  std::shared_ptr<Core::Model::DataFreeCoin> data;
};

class DialogFreeCoinView final : public Service::BaseDialog<DialogFreeCoin, DialogFreeCoinView> {
 public:
  static constexpr const char* kNoGiftCode = "Bạn chưa nhập code";
  static constexpr const char* kRewardFormat = "Thưởng: {0} vàng";
  // A reward already taken (or not offered): the button's grey.
  static constexpr Engine::Color kGrey{0.45f, 0.45f, 0.45f, 1};

  explicit DialogFreeCoinView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogFreeCoin", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Button> btnLike, btnShare, btnRate, btnWatch, btnGift;
  Engine::Ref<Engine::Text> titleLike, goldLike, titleShare, goldShare, titleRate, goldRate, titleWatch, goldWatch;
  Engine::Ref<Engine::InputField> code;
  // The rows' groups: gift code, rate and video as configured; like and
  // share hidden with the rest when the configuration is absent.
  Engine::Ref<Engine::Node> gGiftCode, gRateApp, gWatchVideo, gLike, gShare;

  // The store page rated; none where the bundle id is not a store id.
  std::optional<std::string> ANDROID_RATE_URL;

  void ShowDialog(std::shared_ptr<DialogFreeCoin> shown, bool isSound) override;
  void OnGiftCode();
  void LikeFacebook(const std::shared_ptr<Core::Model::DataFreeCoin>& freeCoin);
  void ShareFacebook(const std::shared_ptr<Core::Model::DataFreeCoin>& freeCoin);
  void RateApp();
  void WatchVideo();
  // Closes the dialog and hides the bottom banner.
  void OnDestroyCall();
  // Calls `callback` after `delayTime` seconds while the dialog is open.
  void ExecuteFuntion(float delayTime, std::function<void()> callback);

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  // Whether the like (or share) reward can still be asked for.
  static bool Offered(const std::shared_ptr<Core::Model::DataFreeCoin>& freeCoin, bool Core::Model::FreeCoinUserDetails::*taken);
  void SetReward(Engine::Ref<Engine::Button>& button, bool offered, std::function<void()> action);

  std::vector<Engine::ScopedTimer> delayed_;
  bool closing_ = false;
};

// The template and the hall's free-coin opener (its argument's data holds
// the DataFreeCoin).
void InstallFreeCoinDialog(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
