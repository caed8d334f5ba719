/*
 * Shows the free-gold dialog, runs its reward actions and builds its template. The opener
 * registered by InstallFreeCoinDialog wraps the record it is given in a DialogFreeCoin, and the
 * view's ShowDialog then decides which rows are visible and wires the reward buttons. Like and
 * share go first to the social network and then to the game's API, and the reward counts as taken
 * only once the API reports success. BuildFreeCoin and BindFields meet through node names alone,
 * so a renamed node must change in both.
 */
#include "screens/freecoin/FreeCoinDialog.h"

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/IAppSettings.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "network/model/MetaRecords.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"
#include "screens/social/SocialService.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
namespace Model = Core::Model;
using DialogFields::AdminMessage;
using DialogFields::Message;

namespace {

constexpr const char* kName = "free-coin dialog";

// Without a registered Facebook network the API calls below still go out, with an empty token.
std::string FacebookToken() {
  ISocialNetwork* network = SocialService::GetSocialNetwork(SocialType::Facebook);
  return network != nullptr ? network->Token() : std::string();
}

// Changes the colour only. The button still reacts to clicks until its handlers are removed, so
// callers pair this with RemoveAll. An unbound button or one without an Image is left as it is.
void Grey(Engine::Ref<Engine::Button>& button) {
  if (auto* image = button ? button->GetNode().GetComponent<Engine::Image>() : nullptr)
    image->SetColor(DialogFreeCoinView::kGrey);
}

}  // namespace

void DialogFreeCoin::ShowDialog() { OpenView<DialogFreeCoinView>(*this, true); }

void DialogFreeCoinView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  struct ButtonField {
    Engine::Ref<Engine::Button>* field;
    const char* name;
  };
  // Each entry pairs the address of a member with the node name it is bound to, so one loop can
  // fill them all. A name with no match leaves its field empty, which is why later code tests each
  // control before use.
  for (const ButtonField& b : {ButtonField{&btnClose, "btnClose"}, ButtonField{&btnLike, "btnLike"},
                               ButtonField{&btnShare, "btnShare"}, ButtonField{&btnRate, "btnRate"},
                               ButtonField{&btnWatch, "btnWatch"}, ButtonField{&btnGift, "btnGift"}})
    DialogFields::Bind(root, *b.field, b.name, kName);
  struct TextField {
    Engine::Ref<Engine::Text>* field;
    const char* name;
  };
  for (const TextField& t :
       {TextField{&titleHeader, "titleHeader"}, TextField{&titleLike, "titleLike"}, TextField{&goldLike, "goldLike"},
        TextField{&titleShare, "titleShare"}, TextField{&goldShare, "goldShare"}, TextField{&titleRate, "titleRate"},
        TextField{&goldRate, "goldRate"}, TextField{&titleWatch, "titleWatch"}, TextField{&goldWatch, "goldWatch"}})
    DialogFields::Bind(root, *t.field, t.name, kName);
  DialogFields::Bind(root, code, "code", kName);
  DialogFields::Bind(root, gGiftCode, "gGiftCode", kName);
  DialogFields::Bind(root, gRateApp, "gRateApp", kName);
  DialogFields::Bind(root, gWatchVideo, "gWatchVideo", kName);
  DialogFields::Bind(root, gLike, "gLike", kName);
  DialogFields::Bind(root, gShare, "gShare", kName);

  // Only close and gift are wired here, as they do not depend on the data. The reward buttons get
  // their handlers from ShowDialog through SetReward.
  if (btnClose) btnClose->onClick.Add(this, [this] { OnDestroyCall(); });
  if (btnGift) btnGift->onClick.Add(this, [this] { OnGiftCode(); });
  // The setting, its client details and the bundle id may each be absent; StoreLink then receives
  // an empty id.
  std::shared_ptr<Model::DataClientDetails> details;
  if (OrvaneMain::HasSetting())
    if (auto setting = OrvaneMain::Setting()) details = setting->ClientDetails();
  // A store link only from an id the store accepts; anything else is not
  // handed to the desktop.
  ANDROID_RATE_URL = Core::AppServices::StoreLink(details && details->bundleId ? *details->bundleId : std::string());
}

void DialogFreeCoinView::Start() {
  if (titleHeader) titleHeader->SetText(DialogFreeCoin::kTitle);
  AdsScript::ShowBanner1();
}

// Covers the dialog being disabled by something other than its close button: the banner goes and
// the node is destroyed as well, so a disabled dialog is not kept for reuse.
void DialogFreeCoinView::OnDisable() {
  BaseDialog::OnDisable();
  AdsScript::HideBanner1();
  if (!closing_) {
    closing_ = true;
    GetNode().Destroy();
  }
}

void DialogFreeCoinView::OnDestroyCall() {
  AdsScript::HideBanner1();
  // Set before Destroy, so that an OnDisable which follows from the destruction does not destroy
  // the node a second time.
  closing_ = true;
  GetNode().Destroy();
}

// `taken` selects the flag to test, so like and share use the same rule. Missing data or missing
// user details count as not offered, the same as a flag that is already true.
bool DialogFreeCoinView::Offered(const std::shared_ptr<Model::DataFreeCoin>& freeCoin,
                                 bool Model::FreeCoinUserDetails::*taken) {
  return freeCoin && freeCoin->freeCoinUserDetails && !(freeCoin->freeCoinUserDetails.get()->*taken);
}

void DialogFreeCoinView::SetReward(Engine::Ref<Engine::Button>& button, bool offered, std::function<void()> action) {
  if (!button) return;
  // Old handlers go first, so showing the dialog again does not make one click run the action
  // twice. A reward that is not offered ends up with no handler at all.
  button->onClick.RemoveAll();
  if (!offered) return Grey(button);
  if (auto* image = button->GetNode().GetComponent<Engine::Image>()) image->SetColor(Engine::Color::White());
  button->onClick.Add(this, std::move(action));
}

void DialogFreeCoinView::ShowDialog(std::shared_ptr<DialogFreeCoin> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  auto freeCoin = shown ? shown->data : nullptr;
  const auto config = freeCoin ? freeCoin->freeCoinConfig : nullptr;
  // Without the configuration there is no reward to offer: only the gift
  // code, which the server checks, stays.
  if (!config) Logger::LogWarning("The free-coin configuration has not arrived: its rewards are hidden");
  // The four reward rows are first switched together by the presence of the configuration; the
  // single settings further down can then only hide a row, so this loop must come before them.
  for (Engine::Ref<Engine::Node>* group : {&gLike, &gShare, &gRateApp, &gWatchVideo})
    if (*group) (*group)->SetActive(config != nullptr);
  if (gGiftCode) gGiftCode->SetActive(!config || !config->disableGiftCode);
  if (!config) return;
  if (config->disableRateApp && gRateApp) gRateApp->SetActive(false);
  // A negative amount switches the video row off. Zero does not: the row stays and its label reads
  // "Thưởng: 0 vàng".
  if (config->rewardVidGoldAmount < 0 && gWatchVideo) gWatchVideo->SetActive(false);

  // The handler holds its own share of the record, which therefore stays alive for as long as the
  // button keeps the handler.
  SetReward(btnLike, Offered(freeCoin, &Model::FreeCoinUserDetails::likefb), [this, freeCoin] { LikeFacebook(freeCoin); });
  SetReward(btnShare, Offered(freeCoin, &Model::FreeCoinUserDetails::sharefb),
            [this, freeCoin] { ShareFacebook(freeCoin); });
  const std::pair<Engine::Ref<Engine::Text>*, std::int32_t> rewards[] = {{&goldLike, config->fbLikeGoldAmount},
                                                                       {&goldShare, config->fbShareGoldAmount},
                                                                       {&goldRate, config->rateAppGoldAmount},
                                                                       {&goldWatch, config->rewardVidGoldAmount}};
  for (const auto& [label, gold] : rewards)
    if (*label) (*label)->SetText(Utils::StringFormat(kRewardFormat, {gold}));
  // Rating and watching have no taken flag here, so both are offered whenever their rows are
  // visible.
  SetReward(btnRate, true, [this] { RateApp(); });
  SetReward(btnWatch, true, [this] { WatchVideo(); });
}

void DialogFreeCoinView::LikeFacebook(const std::shared_ptr<Model::DataFreeCoin>& freeCoin) {
  // Checked again at the click, because the flag may have been set since the button was wired.
  if (!Offered(freeCoin, &Model::FreeCoinUserDetails::likefb)) return;
  // Both answers below may arrive after the dialog has closed. They hold this reference instead of
  // a bare `this` and test Get() before touching the view.
  Engine::Ref<DialogFreeCoinView> self(this);
  SocialService::LikeFaceBook([self](bool liked) {
    if (!liked) return;
    APIGeneric::LikeFacebook(FacebookToken(), [self](bool status, const std::string& message) {
      if (!status) return;
      // Marks the record AppGlobal holds when the answer arrives, which need not be the one this
      // dialog was opened with. The inner name hides the parameter on purpose of that lookup.
      if (auto freeCoin = AppGlobal::Instance().freeCoin; freeCoin && freeCoin->freeCoinUserDetails)
        freeCoin->freeCoinUserDetails->likefb = true;
      if (DialogFreeCoinView* view = self.Get()) {
        // Removing the handler is what stops a second request from this button; the grey only
        // shows it.
        view->btnLike ? view->btnLike->onClick.RemoveAll() : void();
        Grey(view->btnLike);
      }
      Message(message);
    });
  });
}

// Follows the same steps as LikeFacebook, with the `sharefb` flag and the share button. A missing
// configuration, caption or link is passed on as empty text and does not stop the share.
void DialogFreeCoinView::ShareFacebook(const std::shared_ptr<Model::DataFreeCoin>& freeCoin) {
  if (!Offered(freeCoin, &Model::FreeCoinUserDetails::sharefb)) return;
  const auto& config = freeCoin->freeCoinConfig;
  Engine::Ref<DialogFreeCoinView> self(this);
  SocialService::ShareFaceBook(
      config ? config->fbShareCaption.value_or("") : "", config ? config->fbShareLink.value_or("") : "",
      [self](bool shared) {
        // A cancelled or failed share is not reported.
        if (!shared) return;
        APIGeneric::ShareFacebook(FacebookToken(), [self](bool status, const std::string& message) {
          if (!status) return;
          if (auto freeCoin = AppGlobal::Instance().freeCoin; freeCoin && freeCoin->freeCoinUserDetails)
            freeCoin->freeCoinUserDetails->sharefb = true;
          if (DialogFreeCoinView* view = self.Get()) {
            view->btnShare ? view->btnShare->onClick.RemoveAll() : void();
            Grey(view->btnShare);
          }
          Message(message);
        });
      });
}

void DialogFreeCoinView::RateApp() {
  if (ANDROID_RATE_URL) Core::AppServices::OpenUrl(*ANDROID_RATE_URL);
  // Sent whether or not there was a store page to open, and its result is ignored, so the button
  // stays active.
  APIGeneric::RateApp(FacebookToken(), [](bool, const std::string&) {});
}

void DialogFreeCoinView::WatchVideo() { AdsScript::ShowRewardBasedVideo(); }

void DialogFreeCoinView::ExecuteFuntion(float delayTime, std::function<void()> callback) {
  // The timer is kept in `delayed_`, which ties it to the view's lifetime. Entries are not removed
  // after they fire; they stay until the view goes.
  delayed_.emplace_back(Engine::Schedule::After(this, delayTime, [callback = std::move(callback)] {
    if (callback) callback();
  }));
}

void DialogFreeCoinView::OnGiftCode() {
  // Scheduled before the text is checked, so pressing the button with an empty field also brings
  // up the interstitial one second later.
  ExecuteFuntion(1.0f, [] { AdsScript::ShowInterstitial(); });
  const std::string text = code ? code->GetText() : std::string();
  if (text.empty()) return Message(kNoGiftCode);
  // The answer needs only the input field, so the lambda captures that reference and not the view.
  // The message is shown even if the field has gone by then.
  Engine::Ref<Engine::InputField> field = code;
  APIGeneric::GetGiftCode(text, [field](bool status, const std::string& message) {
    // A refused code stays in the field, where the player can correct it; only an accepted one is
    // cleared.
    if (!status) return Message(message);
    AdminMessage(message);
    if (auto* input = field.Get()) input->SetText("");
  });
}

// ---- template ------------------------------------------------------------------------------

namespace {

// One reward row: its group, title, reward label and button.
void RewardRow(Engine::Node& panel, const char* group, const char* title, const char* caption, const char* gold,
               const char* button, const char* buttonCaption, const char* sprite, float y) {
  // Rows are 80 high and their centres 90 apart (180, 90, 0, -90), which leaves a gap of 10
  // between neighbours.
  Engine::Node* row = Widgets::Place(panel, group, {0, y}, {900, 80});
  Widgets::Panel(*row, "back", {0, 0}, {900, 76}, "panel_dark");
  Widgets::Label(*row, title, {-250, 12}, {380, 36}, 24, Engine::Color::White(), true)->SetText(caption);
  Widgets::Label(*row, gold, {-250, -20}, {380, 30}, 20, Widgets::kGold);
  Widgets::Button(*row, button, buttonCaption, sprite, {300, 0}, {220, 60});
}

void BuildFreeCoin(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1000, 640}, .content = false});
  Engine::Node& panel = *frame.panel;
  // The frame creates the title under its own name; BindFields looks for "titleHeader".
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {460, 280}, {70, 60});
  RewardRow(panel, "gLike", "titleLike", "Thích trang Facebook", "goldLike", "btnLike", "THÍCH", "btn_blue", 180);
  RewardRow(panel, "gShare", "titleShare", "Chia sẻ lên Facebook", "goldShare", "btnShare", "CHIA SẺ", "btn_blue", 90);
  RewardRow(panel, "gRateApp", "titleRate", "Đánh giá ứng dụng", "goldRate", "btnRate", "ĐÁNH GIÁ", "btn_orange", 0);
  RewardRow(panel, "gWatchVideo", "titleWatch", "Xem video", "goldWatch", "btnWatch", "XEM", "btn_yellow", -90);
  Engine::Node* gift = Widgets::Place(panel, "gGiftCode", {0, -200}, {900, 80});
  Widgets::Input(*gift, "code", "Nhập giftcode", {-130, 0}, {560, 60});
  Widgets::Button(*gift, "btnGift", "NHẬN", "btn_green", {300, 0}, {220, 60});
  // Added last, when all the nodes that BindFields searches for are in place.
  root.AddComponent<DialogFreeCoinView>();
}

}  // namespace

void InstallFreeCoinDialog(Engine::TemplateRegistry& templates) {
  templates.Register(std::string(DialogFreeCoinView::Prefab().Name), BuildFreeCoin);
  HallDialogs::SetOpener(HallDialog::FreeCoin, [](const HallDialogArgs& args) {
    std::shared_ptr<Model::DataFreeCoin> freeCoin;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing. The dialog then opens without data and offers only the gift code.
    if (const auto* held = std::any_cast<std::shared_ptr<Model::DataFreeCoin>>(&args.data)) freeCoin = *held;
    Service::DialogService::Show(std::make_shared<DialogFreeCoin>(std::move(freeCoin)));
  });
}

}  // namespace Orvane::Screens
