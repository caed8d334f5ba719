/*
 * Drives the header bar on screen: it finds the bar's objects by name, turns button presses into
 * presenter calls and writes what the presenter sends back into labels and the avatar picture.
 * Awake fills the references, OnEnable and OnDisable add and remove the press handlers, and Start
 * makes the presenter, so code that can run before Start checks the presenter for null. The layout
 * methods switch groups of objects on, and a missing object or component is passed over. Sprites,
 * listener tokens and the quit callback are held by the bar itself.
 */
#include "screens/menus/HeaderMenuView.h"

#include "core/app/AppGlobal.h"
#include "core/app/GameUtil.h"
#include "core/events/DataHandlers.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Utf8.h"
#include "core/api/Facades.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"

namespace Orvane::Screens {

namespace {
// Searches the whole subtree under root. A missing node and a node without a T both give an empty
// Ref, so callers need one null test for either case.
template <class T>
Engine::Ref<T> ComponentOf(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  return node != nullptr ? Engine::Ref<T>(node->GetComponent<T>()) : Engine::Ref<T>();
}

// The initial letter is a sibling of the picture: both hang under the same parent, and the
// letter's node must be called "name". Null when the picture, its parent, that node or its Text is
// missing.
Engine::Text* InitialOf(Engine::Image* avatar) {
  if (avatar == nullptr || avatar->GetNode().Parent() == nullptr) return nullptr;
  Engine::Node* node = avatar->GetNode().Parent()->Find("name");
  return node != nullptr ? node->GetComponent<Engine::Text>() : nullptr;
}
}  // namespace

// --- lifetime ----------------------------------------------------------------------

void HeaderMenuView::Awake() { BindFields(); }

// Fills only references that are still empty, so one that was set earlier is kept. The names must
// match those given to the nodes in BuildHeader; a mismatch raises no error here and leaves the
// reference empty.
void HeaderMenuView::BindFields() {
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&btnBack, "btnBack"}, std::pair{&btnUserInfo, "btnUserInfo"},
                             std::pair{&btnTopup, "btnTopup"}, std::pair{&btnInbox, "btnInbox"},
                             std::pair{&btnSound, "btnSound"}, std::pair{&btnSupport, "btnSupport"},
                             std::pair{&btnJar, "btnJar"}, std::pair{&UserInfo, "UserInfo"},
                             std::pair{&roomInfo, "roomInfo"}}) {
    if (!*field) *field = root.FindDeep(name);
  }
  if (!imgAvatar) imgAvatar = ComponentOf<Engine::Image>(root, "imgAvatar");
  // Text references need a loop of their own, because the elements of one braced list must share a
  // type and these point to Ref<Text>, not Ref<Node>.
  for (auto [field, name] : {std::pair{&lbUserName, "lbUserName"}, std::pair{&lbUserId, "lbUserId"},
                             std::pair{&lbGold, "lbGold"}, std::pair{&lbNameGame, "lbNameGame"},
                             std::pair{&lblGameType, "lblGameType"}, std::pair{&lblBetAmount, "lblBetAmount"}}) {
    if (!*field) *field = ComponentOf<Engine::Text>(root, name);
  }
}

void HeaderMenuView::Start() {
  presenter = std::make_unique<HeaderMenuPresenter>(this, this);
  presenter->ViewStart();
  // The presenter gets a copy of the callback as it stands now, so ShowInGameplay has to store its
  // callback before Start runs for back presses to reach it.
  presenter->onHandleQuit = onGameplayQuitCallback;
  auto inbox = Core::InboxHandler::Self();
  if (inbox) {
    // The listener reacts to later inbox changes only, so the direct call after it sets the badge
    // for the state that already holds.
    inboxListener_ = inbox->onDataChanged.Add(this, [this](const Core::Model::IDataModel&) { ShowInboxBadge(); });
    ShowInboxBadge();
  }
}

void HeaderMenuView::OnEnable() {
  // NOTE: every handler is added here and removed in OnDisable, so a bar
  // switched off and on again still runs each press once.
  Bind(btnBack, [this] { OnBackClickCallBack(nullptr); });
  Bind(btnUserInfo, [this] { OnClickProfileCallBack(nullptr); });
  Bind(btnTopup, [this] { OnRechargeClickCallBack(nullptr); });
  Bind(btnInbox, [this] { OnInboxClickCallBack(nullptr); });
  // btnSound leads to the notify dialog here, whatever its name suggests; there is no sound
  // switching behind it.
  Bind(btnSound, [this] {
    if (presenter) presenter->ShowDialogNotify();
  });
  Bind(btnSupport, [this] { OnSupportClickCallBack(nullptr); });
  // Back from a disable: follow the user again.
  if (presenter) presenter->ViewStart();
}

// Drops only the handlers that OnEnable adds again. The jackpot and inbox tokens are made
// elsewhere, so they live on through a disable and end in OnDestroy.
void HeaderMenuView::OnDisable() {
  for (auto& token : buttonTokens_) token.Cancel();
  buttonTokens_.clear();
  if (presenter) presenter->ViewEnd();
}

void HeaderMenuView::OnDestroy() {
  inboxListener_.Cancel();
  jarToken_.Cancel();
}

// Each token goes into buttonTokens_, which is what lets OnDisable undo the binding. A node that
// is missing or has no Button adds no token.
void HeaderMenuView::Bind(const Engine::Ref<Engine::Node>& node, std::function<void()> action) {
  Engine::Node* target = node.Get();
  auto* button = target != nullptr ? target->GetComponent<Engine::Button>() : nullptr;
  if (button != nullptr) buttonTokens_.push_back(button->onClick.Add(this, std::move(action)));
}

void HeaderMenuView::SetShown(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

// The badge is found by position, not by name: it must be the first child of btnInbox, as
// BarButton arranges. With no children there is nothing to switch.
void HeaderMenuView::ShowInboxBadge() {
  Engine::Node* inbox = btnInbox.Get();
  if (inbox == nullptr || inbox->ChildCount() == 0) return;
  inbox->Child(0)->SetActive(Core::InboxHandler::IsNewInbox());
}

// --- the view --------------------------------------------------------------------

void HeaderMenuView::ShowError(const std::string&) { Logger::LogError("The header bar does not show errors"); }

void HeaderMenuView::ShowConfirm(const std::string&, ConfirmAnswer) {
  Logger::LogError("The header bar does not ask for confirmations");
}

void HeaderMenuView::ShowUserName(const std::string& name) {
  if (Engine::Text* label = lbUserName.Get()) {
    // A user name is free text, so rich text is off and a name such as "<b>x" shows its characters
    // instead of being read as markup.
    label->SetRichText(false);
    label->SetText(name);
  }
}

void HeaderMenuView::ShowUserId(const std::string& id) {
  if (Engine::Text* label = lbUserId.Get()) label->SetText(id);
}

void HeaderMenuView::ShowGold(const std::string& gold) {
  if (Engine::Text* label = lbGold.Get()) label->SetText(gold);
}

// Shows either the picture or the initial letter. With a picture the letter's text is emptied but
// its node stays active; without one the picture's node is hidden and the letter is written again.
void HeaderMenuView::ShowAvatar(std::shared_ptr<Engine::Texture> picture) {
  Engine::Image* image = imgAvatar.Get();
  Engine::Text* initial = InitialOf(image);
  if (picture == nullptr) {
    std::string name;
    if (presenter && presenter->userInfo) {
      // value_or returns a temporary string; binding it to a const reference keeps it alive to the
      // end of this block. An absent full name and an empty one both fall back to the user name.
      const std::string& fullName = presenter->userInfo->fullName.value_or("");
      name = !fullName.empty() ? fullName : presenter->userInfo->userName.value_or("");
    }
    if (initial != nullptr) {
      initial->SetRichText(false);
      initial->SetText(Utils::Utf8::UpperInitial(name));
      initial->GetNode().SetActive(true);
    }
    if (image != nullptr) image->GetNode().SetActive(false);
    return;
  }
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->name = "avatar";
  const float w = static_cast<float>(picture->Width());
  const float h = static_cast<float>(picture->Height());
  // Width and height are read before this move, since picture is null afterwards. The rectangle
  // covers the whole texture: a 128 by 96 picture gives {0, 0, 128, 96}.
  sprite->texture = std::move(picture);
  sprite->textureRect = {0, 0, w, h};
  sprite->size = {w, h};
  sprite->pivot = {0.5f, 0.5f};
  avatar = std::move(sprite);
  if (image != nullptr) {
    // The image receives a raw pointer, so the avatar member has to own the sprite for as long as
    // the image shows it. The same member is handed to the profile dialog.
    image->SetSprite(avatar.get());
    image->GetNode().SetActive(true);
  }
  if (initial != nullptr) initial->SetText("");
}

// --- layouts ---------------------------------------------------------------------

Engine::Routine ShowSupportButton(Engine::Ref<HeaderMenuView> bar) {
  // The support details may arrive long after the bar is made. The bar comes in as a Ref by value,
  // so the routine holds its own copy and can test after the wait whether the bar still exists.
  co_await Engine::Wait::Until([] {
    const auto& meta = AppGlobal::Instance().metadata;
    return meta != nullptr && meta->supportInfo != nullptr;
  });
  if (bar) HeaderMenuView::SetShown(bar->btnSupport, true);
}

void HeaderMenuView::ShowInLogin() { Engine::StartRoutine(this, ShowSupportButton(this)); }

// Only switches things on. Objects that another layout has shown, such as roomInfo, stay as they
// are unless the caller hides them, as ShowInLobby does.
void HeaderMenuView::ShowInWorldGame() {
  for (const auto* node : {&btnSound, &btnBack, &UserInfo, &btnTopup, &btnInbox}) SetShown(*node, true);
  for (const auto* label : {&lbUserName, &lbUserId}) {
    if (Engine::Text* text = label->Get()) text->GetNode().SetActive(true);
  }
}

void HeaderMenuView::ShowInLobby() {
  if (Engine::Text* name = lbNameGame.Get()) name->SetText(Util::GetNameGame());
  ShowInWorldGame();
  SetShown(roomInfo, false);
}

void HeaderMenuView::ShowInGameplay(std::function<void()> onClickQuit) {
  SetShown(btnBack, true);
  SetShown(roomInfo, true);
  onGameplayQuitCallback = std::move(onClickQuit);
}

void HeaderMenuView::ShowJarButton() {
  // NOTE: before the login reply there is no jackpot record: no button.
  auto jar = Core::JarHandler::Self();
  // A negative jackpot counts as no record, while 0 still shows the button.
  if (!jar || jar->jar < 0) return;
  SetShown(btnJar, true);
  Engine::Node* node = btnJar.Get();
  auto* button = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
  // Repeated calls must not add a second handler, or one press would ask for the histories twice;
  // the active token marks that one is already there.
  if (button != nullptr && !jarToken_.IsActive()) {
    jarToken_ = button->onClick.Add(this, [this] { OnJarClickCallBack(nullptr); });
  }
}

void HeaderMenuView::ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) {
  if (Engine::Text* label = lblGameType.Get()) {
    label->SetRichText(true);
    // The colour tags in the format need rich text on. A game name of "poker" becomes
    // "<color=white>POKER</color>".
    label->SetText(Utils::StringFormat(rickNameGame, {Utils::Utf8::ToUpper(gameName)}));
  }
  if (Engine::Text* label = lblBetAmount.Get()) {
    label->SetRichText(true);
    label->SetText(Utils::StringFormat(rickBetGame, {Util::Convert::ConvertShortcutMoney(gold), roomNumber}));
  }
}

std::int64_t HeaderMenuView::GetGold() const { return presenter ? presenter->GetGold() : 0; }

std::int64_t HeaderMenuView::CurrentGold() {
  const HeaderMenuView* bar = Existing();
  return bar != nullptr ? bar->GetGold() : 0;
}

// --- handlers ----------------------------------------------------------------------

void HeaderMenuView::OnBackClickCallBack(Engine::Node*) {
  if (presenter) presenter->OnBackPressed();
}
void HeaderMenuView::OnClickProfileCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogProfile(avatar);
}
void HeaderMenuView::OnRechargeClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogRecharge();
}
void HeaderMenuView::OnInboxClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogInbox();
}
void HeaderMenuView::OnSupportClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogSupport();
}
void HeaderMenuView::OnSettingsClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogSettings();
}
void HeaderMenuView::OnSettingClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogSettings();
}
void HeaderMenuView::OnChatClickCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogChat();
}
void HeaderMenuView::OnRegisterCallBack(Engine::Node*) {
  if (presenter) presenter->ShowDialogRegisterCall();
}
void HeaderMenuView::OnLeaderBoardCallBack(Engine::Node*) {
  if (presenter) presenter->ShowLeaderBoard();
}
void HeaderMenuView::onFreeCoinCallBack(Engine::Node*) {
  if (presenter) presenter->onFreeCoin();
}

// The reply handler captures nothing, so it does not depend on the bar still being there when the
// server answers. A failed or empty reply opens no dialog.
void HeaderMenuView::OnJarClickCallBack(Engine::Node*) {
  BarServices::InterstitialRule();
  API::Client::APIGeneric::JarHistories(
      [](bool status, const std::string&, const std::shared_ptr<Core::Model::JarHistories>& histories) {
        if (!status || !histories) return;
        HallDialogs::Open(HallDialog::JarHistories, HallDialogArgs::Of(histories));
      });
}

}  // namespace Orvane::Screens
