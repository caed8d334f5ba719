/*
 * Three profile dialogs live here: the signed-in user's own profile, a short profile and a player
 * card. InstallProfileDialogs registers their layouts, sets the picture picker as the image
 * service's bridge and gives the hall its openers, which unpack the arguments and show a data
 * object. The views bind controls by the names their builders gave them, and then fill the labels
 * in ShowDialog. The own profile also listens for changes to the user's record and can replace the
 * avatar: the chosen texture is shown at once, encoded as PNG and uploaded, and the reference in
 * the reply is stored.
 */
#include "screens/profile/ProfileDialogs.h"

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/Schedule.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/device/BrowseImageService.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Utf8.h"
#include "network/http/HttpAPI.h"
#include "screens/account/AccountDialogs.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"
#include "screens/profile/DesktopPicturePicker.h"

namespace Orvane::Screens {

using API::Client::APIUser;
namespace Model = Core::Model;
namespace Convert = Util::Convert;

namespace {

constexpr const char* kName = "profile dialog";

// Shows the picture, or the name's initial where there is none.
void ShowAvatar(const Engine::Ref<Engine::Image>& image, const Engine::Ref<Engine::Text>& initial,
                const Engine::Sprite* picture, const std::string& name) {
  // Picture and initial exclude each other: one node is active while the other is not. Either
  // control may be missing and is then skipped.
  if (image) {
    image->GetNode().SetActive(picture != nullptr);
    if (picture != nullptr) image->SetSprite(picture);
  }
  if (initial) {
    initial->GetNode().SetActive(picture == nullptr);
    // A name is the user's text, never markup.
    initial->SetRichText(false);
    initial->SetText(picture == nullptr ? Initial(name) : "");
  }
}

// The sibling text "name" of the avatar image, for the initial.
Engine::Ref<Engine::Text> InitialBeside(const Engine::Ref<Engine::Image>& image) {
  // AvatarFrame makes "avatar" and "name" children of one frame, so the way from the picture to
  // its initial leads over the parent. A missing image, parent or text gives an empty reference,
  // which ShowAvatar accepts.
  Engine::Node* parent = image ? image->GetNode().Parent() : nullptr;
  Engine::Node* name = parent != nullptr ? parent->Find("name") : nullptr;
  return Engine::Ref<Engine::Text>(name != nullptr ? name->GetComponent<Engine::Text>() : nullptr);
}

}  // namespace

// An empty full name counts as none: fullName "" with userName "lan7" gives "lan7". With neither
// set the result is "".
std::string DisplayName(const Model::UserInfo& user) {
  if (user.fullName && !user.fullName->empty()) return *user.fullName;
  return user.userName.value_or("");
}

std::string Initial(const std::string& name) { return Utils::Utf8::UpperInitial(name); }

// ---- own profile ---------------------------------------------------------------------------

void DialogInfo::ShowDialog() { OpenView<DialogInfoView>(*this, true); }

void DialogInfoView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  // The pairs hold pointers to the members, so Bind writes into the view's own fields. Each name
  // must equal a node name given in BuildUserView.
  for (auto [field, name] : {std::pair{&lbUserName, "lbUserName"}, std::pair{&lbfbID, "lbfbID"},
                             std::pair{&lbUserId, "lbUserId"}, std::pair{&lbPhone, "lbPhone"},
                             std::pair{&lbGold, "lbGold"}, std::pair{&titleHeader, "titleHeader"}})
    DialogFields::Bind(root, *field, name, kName);
  for (auto [field, name] : {std::pair{&btnEditAvatar, "btnEditAvatar"}, std::pair{&btnAvatar, "btnAvatar"},
                             std::pair{&btnChangePassword, "btnChangePassword"},
                             std::pair{&btnTranferGold, "btnTranferGold"}, std::pair{&btnToUp, "btnToUp"},
                             std::pair{&btnClose, "btnClose"}})
    DialogFields::Bind(root, *field, name, kName);
  DialogFields::Bind(root, avatar, "avatar", kName);
  // Has to follow the binding of avatar, from which the initial's node is found.
  avatarName = InitialBeside(avatar);
  if (titleHeader) titleHeader->SetText(DialogInfo::kTitle);
  AdsScript::ShowBanner1();
}

// Runs whenever the view is enabled and adds the click handlers anew; OnDisable removes them, so
// that one click does not act twice after the view was off and on again.
void DialogInfoView::OnEnable() {
  BaseDialog::OnEnable();
  // BuildUserView leaves this button inactive; it becomes visible here.
  if (btnTranferGold) btnTranferGold->GetNode().SetActive(true);
  userInfo = APIUser::GetUserInformation();
  // Dropped before subscribing again, so a second enabling does not leave two listeners, and a
  // view without a user has none.
  userChanged_.Cancel();
  if (userInfo)
    userChanged_ = userInfo->onDataChanged.Add(this, [this](const Model::IDataModel&) {
      // The gold is read from the record the dialog was opened with, not from the changed model
      // passed in.
      if (lbGold && data && data->info) lbGold->SetText(Convert::FormatMoney(data->info->gold));
    });
  // A social-network account has no password here and keeps its network's
  // picture.
  const bool social = userInfo && userInfo->facebookId.value_or("0") != "0";
  // For a social account btnAvatar stays in place but gets no handler, so a click on the picture
  // does nothing.
  if (social) {
    if (btnChangePassword) btnChangePassword->GetNode().SetActive(false);
    if (btnEditAvatar) btnEditAvatar->GetNode().SetActive(false);
  } else {
    if (btnChangePassword) btnChangePassword->onClick.Add(this, [] { ShowChangePasswordDialog(); });
    // The labelled button and the invisible one over the picture lead to the same action.
    for (auto* button : {&btnEditAvatar, &btnAvatar})
      if (*button) (*button)->onClick.Add(this, [this] { ChangeAvatar(); });
  }
  if (btnTranferGold)
    btnTranferGold->onClick.Add(this, [this] {
      // The answer callback captures nothing of this view, which is destroyed right after the
      // question is shown. The video starts on a yes alone.
      Service::DialogService::Show(std::make_shared<Service::DialogConfirm>(
          kVideoTitle, kVideoQuestion, [](Service::DialogAnswer answer) {
            if (answer == true) AdsScript::ShowRewardBasedVideo();
          }));
      GetNode().Destroy();
    });
  if (btnClose) btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
  if (btnToUp)
    btnToUp->onClick.Add(this, [this] {
      // NOTE: before the configuration arrives there is nothing to buy.
      auto config = AppGlobal::Instance().topupConfig;
      // Returning before Destroy leaves the profile open when there is nothing to show in its
      // place.
      if (!config) return;
      HallDialogs::Open(HallDialog::TopUp, HallDialogArgs::Of(config));
      GetNode().Destroy();
    });
}

// Clears these six buttons of all handlers, not just of those added by this view.
void DialogInfoView::Unbind() {
  for (auto* button : {&btnEditAvatar, &btnAvatar, &btnChangePassword, &btnTranferGold, &btnToUp, &btnClose})
    if (*button) (*button)->onClick.RemoveAll();
}

void DialogInfoView::OnDisable() {
  BaseDialog::OnDisable();
  Unbind();
  AdsScript::HideBanner1();
}

// The listener captures this, so it is cancelled before the view goes. The banner is hidden here
// as well as in OnDisable, which covers a destroy in either state.
void DialogInfoView::OnDestroy() {
  userChanged_.Cancel();
  AdsScript::HideBanner1();
  BaseDialog::OnDestroy();
}

void DialogInfoView::ShowDialog(std::shared_ptr<DialogInfo> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  // Without a record the labels keep what the template gave them.
  if (!shown || !shown->info) return;
  const Model::UserInfo& info = *shown->info;
  if (lbUserName) lbUserName->SetText(DisplayName(info));
  // The heading uses DisplayName while this line shows the account name itself: fullName "Lan"
  // with userName "lan7" gives "Lan" above and "TK: lan7" here.
  if (lbfbID) lbfbID->SetText("TK: " + info.userName.value_or(""));
  if (lbUserId) lbUserId->SetText("ID: " + std::to_string(info.id));
  if (lbPhone) lbPhone->SetText("SDT: " + info.mobile.value_or(""));
  if (lbGold) lbGold->SetText(Convert::FormatMoney(info.gold));
  ShowPicture(shown->spAva);
}

// Used both for the picture the dialog opens with and for a newly chosen one. A null picture
// brings up the initial, taken from userName.
void DialogInfoView::ShowPicture(std::shared_ptr<const Engine::Sprite> picture) {
  // The image gets a plain pointer, so the view holds the shared sprite for as long as it is on
  // show.
  shown_ = std::move(picture);
  const std::string name = data && data->info ? data->info->userName.value_or("") : std::string();
  ShowAvatar(avatar, avatarName, shown_.get(), name);
}

// The service calls back when a picture has been picked and loaded, which may be much later. Guard
// ties the callback to this view, as its body uses the view's members.
void DialogInfoView::ChangeAvatar() {
  Device::BrowseImageService::Instance().BrowseImageFromGallary(
      Engine::Schedule::Guard(this, [this](bool loaded, std::shared_ptr<Engine::Texture> texture) {
        // A cancelled choice or a failed load ends here, and the current avatar stays.
        if (!loaded || !texture) return;
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = "avatar";
        sprite->texture = texture;
        const float width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
        // The sprite covers the whole texture at its own size: a 256 by 128 texture gives the
        // rectangle {0, 0, 256, 128} and the size {256, 128}.
        sprite->textureRect = {0, 0, width, height};
        sprite->size = {width, height};
        sprite->pivot = {0.5f, 0.5f};
        ShowPicture(sprite);
        std::vector<std::uint8_t> png = GetNode().GetEngine().Graphics().EncodePng(*texture);
        std::optional<std::vector<std::uint8_t>> avatarBytes;
        // An encoder that returns no bytes leaves the optional empty, so the request is told that
        // there is no picture instead of being given an empty one.
        if (!png.empty()) avatarBytes = std::move(png);
        // The callback captures nothing, so it does not touch the view when the reply comes. What
        // message holds depends on status: the avatar reference on success, the text to show
        // otherwise.
        Core::Network::Http::HttpAPI::ChangeUseAvatar(this, avatarBytes, [](bool status, const std::string& message) {
          // Only a 2xx answer is a new avatar reference; an error page is
          // shown, never taken.
          if (status) {
            APIUser::UpdateAvatar(message);
            return;
          }
          Service::DialogService::Show(std::make_shared<Service::DialogMessage>(kUploadFailed, message));
        });
      }));
}

// ---- short profile -------------------------------------------------------------------------

void DialogShortProfile::ShowDialog() { OpenView<DialogShortProfileView>(*this, true); }

void DialogShortProfileView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&lbFullName, "lbFullName"}, std::pair{&lbUserName, "lbUserName"},
                             std::pair{&lbUserId, "lbUserId"}, std::pair{&lbSDT, "lbSDT"}, std::pair{&lbGold, "lbGold"},
                             std::pair{&lbTotalWin, "lbTotalWin"}, std::pair{&lbTotalLoss, "lbTotalLoss"}})
    DialogFields::Bind(root, *field, name, "short profile");
  DialogFields::Bind(root, avatar, "avatar", "short profile");
  DialogFields::Bind(root, btnClose, "btnClose", "short profile");
  // Must come after avatar is bound, as in DialogInfoView::BindFields.
  avatarName = InitialBeside(avatar);
}

void DialogShortProfileView::OnEnable() {
  BaseDialog::OnEnable();
  if (btnClose) {
    // Clearing first keeps a single close handler however often the view is enabled; this view
    // needs no removal in OnDisable for that.
    btnClose->onClick.RemoveAll();
    btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
  }
}

void DialogShortProfileView::ShowDialog(std::shared_ptr<DialogShortProfile> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (!shown || !shown->player) return;
  const Model::DataPlayerController& player = *shown->player;
  const std::string name = DisplayName(player);
  if (lbFullName) lbFullName->SetText(name);
  // main decides how much is told about the player. For fullName "Lan", userName "lan7" and id 42,
  // a main profile shows "TK: lan7" and "ID: 42"; otherwise the line reads "TK: Lan" and the id
  // label is left alone.
  if (shown->main) {
    if (lbUserName) lbUserName->SetText("TK: " + player.userName.value_or(""));
    if (lbUserId) lbUserId->SetText("ID: " + std::to_string(player.id));
  } else if (lbUserName) {
    lbUserName->SetText("TK: " + name);
  }
  if (lbSDT) lbSDT->SetText("SDT: " + player.mobile.value_or(""));
  if (lbGold) lbGold->SetText(Convert::FormatMoney(player.gold));
  // The initial comes from the display name here, whereas the own profile takes it from userName.
  ShowAvatar(avatar, avatarName, shown->avatar.get(), name);
}

// ---- player card ---------------------------------------------------------------------------

void DialogPlayerInfo::ShowDialog() { OpenView<DialogPlayerInfoView>(*this, true); }

// Fixed labels are bound by name, but the buttons are gathered from the children of
// "buttonInteractions". A button added to that group in the builder is therefore wired without a
// change here, and a missing group just means no buttons.
void DialogPlayerInfoView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&lbUserName, "lbUserName"}, std::pair{&lbUserId, "lbUserId"},
                             std::pair{&lbGold, "lbGold"}, std::pair{&lbTotalWin, "lbTotalWin"},
                             std::pair{&lbTotalLoss, "lbTotalLoss"}})
    DialogFields::Bind(root, *field, name, "player card");
  DialogFields::Bind(root, avatar, "avatar", "player card");
  if (Engine::Node* group = root.FindDeep("buttonInteractions"))
    for (const auto& child : group->Children())
      if (auto* button = child->GetComponent<Engine::Button>()) {
        buttonInteractions.emplace_back(button);
        // Every button of the group does the same: it passes a null answer to the OnClickButton of
        // the base.
        button->onClick.Add(this, [this] { OnClickButton(nullptr); });
      }
}

// Fills the card from the player's record. The name is the plain userName, without the fallback
// order of DisplayName, and name and id carry no "TK:" or "ID:" prefix.
void DialogPlayerInfoView::ShowDialog(std::shared_ptr<DialogPlayerInfo> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (!shown || !shown->player) return;
  const Model::DataPlayerController& player = *shown->player;
  if (lbUserName) lbUserName->SetText(player.userName.value_or(""));
  if (lbUserId) lbUserId->SetText(std::to_string(player.id));
  if (lbGold) lbGold->SetText(Convert::FormatMoney(player.gold));
  if (lbTotalWin) lbTotalWin->SetText(std::to_string(player.numberWinGames));
  if (lbTotalLoss) lbTotalLoss->SetText(std::to_string(player.numberLossGames));
}

// ---- templates -----------------------------------------------------------------------------

namespace {

// An avatar frame: the picture and, beside it, the initial.
void AvatarFrame(Engine::Node& panel, Engine::Vector2 at, float side) {
  // The measures follow from side: 200 gives a picture of 188, which leaves a border of 6 all
  // round, and an initial in font size 100.
  Engine::Node* frame = Widgets::Place(panel, "avatarFrame", at, {side, side});
  frame->AddComponent<Engine::Image>(panel.GetEngine().Atlases().GetSprite("ui", "btn_blue"))
      ->SetType(Engine::ImageType::Sliced);
  Engine::Node* picture = Widgets::Place(*frame, "avatar", {0, 0}, {side - 12, side - 12});
  // Starts without a sprite; ShowAvatar sets one later or switches the node off.
  picture->AddComponent<Engine::Image>(nullptr);
  // The name "name" and the place beside "avatar" are what InitialBeside searches for.
  Widgets::Label(*frame, "name", {0, 0}, {side, side}, static_cast<int>(side / 2), Engine::Color::White(), true);
}

// Lays out the own profile. The names are the contract with DialogInfoView::BindFields, so
// renaming a node here means renaming it there.
void BuildUserView(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {900, 560}, .content = false});
  Engine::Node& panel = *frame.panel;
  // The frame's title node takes the name under which the view looks for it.
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {410, 240}, {70, 60});
  AvatarFrame(panel, {-290, 60}, 200);
  Widgets::Button(panel, "btnEditAvatar", "ĐỔI ẢNH", "btn_blue", {-290, -90}, {200, 56});
  // Same position and size as the avatar frame and fully transparent, so the picture itself can be
  // clicked. The image is made invisible through its alpha rather than removed, so the button
  // keeps its graphic.
  Widgets::Button(panel, "btnAvatar", "", "white", {-290, 60}, {200, 200})
      ->GetComponent<Engine::Image>()
      ->SetColor({0, 0, 0, 0});
  const Engine::Color ink = Widgets::kInk;
  Widgets::Label(panel, "lbUserName", {110, 150}, {500, 44}, 30, ink, true);
  Widgets::Label(panel, "lbfbID", {110, 95}, {500, 36}, 22, ink);
  Widgets::Label(panel, "lbUserId", {110, 55}, {500, 36}, 22, ink);
  Widgets::Label(panel, "lbPhone", {110, 15}, {500, 36}, 22, ink);
  Widgets::Label(panel, "lbGold", {110, -35}, {500, 44}, 28, Engine::Color{0.75f, 0.5f, 0.05f, 1}, true);
  Widgets::Button(panel, "btnChangePassword", "ĐỔI MẬT KHẨU", "btn_orange", {-40, -190}, {240, 60});
  Widgets::Button(panel, "btnToUp", "NẠP VÀNG", "btn_green", {220, -190}, {220, 60});
  // Inactive in the template; DialogInfoView::OnEnable switches it on.
  Widgets::Button(panel, "btnTranferGold", "VIDEO", "btn_yellow", {-290, -190}, {200, 60})->SetActive(false);
  root.AddComponent<DialogInfoView>();
}

// The frame is asked for without a title, so the full name in the larger font serves as the
// heading.
void BuildShortProfile(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {720, 400}, .title = false, .content = false});
  Engine::Node& panel = *frame.panel;
  Widgets::Button(panel, "btnClose", "X", "btn_red", {320, 160}, {64, 56});
  AvatarFrame(panel, {-220, 20}, 180);
  const Engine::Color ink = Widgets::kInk;
  Widgets::Label(panel, "lbFullName", {110, 120}, {420, 44}, 28, ink, true);
  Widgets::Label(panel, "lbUserName", {110, 70}, {420, 36}, 22, ink);
  Widgets::Label(panel, "lbUserId", {110, 30}, {420, 36}, 22, ink);
  Widgets::Label(panel, "lbSDT", {110, -10}, {420, 36}, 22, ink);
  Widgets::Label(panel, "lbGold", {110, -60}, {420, 44}, 26, Engine::Color{0.75f, 0.5f, 0.05f, 1}, true);
  Widgets::Label(panel, "lbTotalWin", {-220, -120}, {180, 30}, 18, ink);
  Widgets::Label(panel, "lbTotalLoss", {-220, -150}, {180, 30}, 18, ink);
  root.AddComponent<DialogShortProfileView>();
}

// No "btnClose" here: the card is left through the button in the group below.
void BuildPlayerProfile(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {720, 420}, .title = false, .content = false});
  Engine::Node& panel = *frame.panel;
  AvatarFrame(panel, {-220, 40}, 180);
  const Engine::Color ink = Widgets::kInk;
  Widgets::Label(panel, "lbUserName", {110, 120}, {420, 44}, 28, ink, true);
  Widgets::Label(panel, "lbUserId", {110, 70}, {420, 36}, 22, ink);
  Widgets::Label(panel, "lbGold", {110, 20}, {420, 44}, 26, ink, true);
  Widgets::Label(panel, "lbTotalWin", {110, -30}, {420, 36}, 22, ink);
  Widgets::Label(panel, "lbTotalLoss", {110, -70}, {420, 36}, 22, ink);
  // DialogPlayerInfoView::BindFields searches for this group by name and wires the buttons
  // directly under it; one nested deeper would not be found.
  Engine::Node* buttons = Widgets::Place(panel, "buttonInteractions", {0, -150}, {600, 70});
  Widgets::Button(*buttons, "btnOk", "ĐÓNG", "btn_red", {0, 0}, {200, 60});
  root.AddComponent<DialogPlayerInfoView>();
}

}  // namespace

// Call it once the template registry exists and before a profile is opened. It also registers the
// path dialog that the picture picker falls back on.
void InstallProfileDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(std::string(DialogInfoView::Prefab().Name), BuildUserView);
  templates.Register(std::string(DialogShortProfileView::Prefab().Name), BuildShortProfile);
  templates.Register(std::string(DialogPlayerInfoView::Prefab().Name), BuildPlayerProfile);
  InstallPicturePicker(templates);
  // This closes the circle of an avatar change: ChangeAvatar asks the service, the picker set here
  // finds a path, and GetImage hands that path back to the same service. An empty path goes the
  // same way, so the service also learns of a cancelled choice.
  Device::BrowseImageService::Instance().SetBridge(std::make_unique<DesktopPicturePicker>(
      [](const std::string& path) { Device::BrowseImageService::Instance().GetImage(path); }));
  HallDialogs::SetOpener(HallDialog::Profile, [](const HallDialogArgs& args) {
    std::shared_ptr<Model::UserInfo> user;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so wrong
    // data ends in the warning below just as a missing user does.
    if (const auto* held = std::any_cast<std::shared_ptr<Model::UserInfo>>(&args.data)) user = *held;
    if (!user) return Logger::LogWarning("The profile opens only for a signed-in user");
    Service::DialogService::Show(std::make_shared<DialogInfo>(std::move(user), args.avatar));
  });
  HallDialogs::SetOpener(HallDialog::ShortProfile, [](const HallDialogArgs& args) {
    using Seat = std::pair<std::shared_ptr<Model::DataPlayerController>, bool>;
    // The stored type must be exactly this pair of player and flag; the flag becomes main in
    // DialogShortProfile. Another type, or a pair with a null player, is logged and opens nothing.
    const auto* seat = std::any_cast<Seat>(&args.data);
    if (seat == nullptr || !seat->first) return Logger::LogWarning("A short profile needs its player");
    Service::DialogService::Show(std::make_shared<DialogShortProfile>(seat->first, args.avatar, seat->second));
  });
}

}  // namespace Orvane::Screens
