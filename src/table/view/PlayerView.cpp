/*
 * Drives one seat: it binds a player's data to the seat's widgets, shows name, avatar, gold, bets,
 * badges and turn ring, and returns the seat to its starting look between rounds. Awake finds the
 * widgets by node name, then SetDataPlayerController binds a player and, for the device's own
 * user, follows that user's record for gold changes. Gold receipts queue texts that one routine
 * shows in turn. Badge places build on each other, from bet to side bet to accept buttons, so they
 * must be shown in that order. OnDisable runs the full reset and stops following the record.
 */
#include "table/view/PlayerView.h"

#include <algorithm>
#include <utility>

#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/NumberFormat.h"
#include "foundation/util/Util.h"
#include "table/logic/IGameplay.h"
#include "table/logic/TableServices.h"
#include "table/view/SeatWidgets.h"
#include "table/view/TableOverlays.h"
#include "table/view/TextUtil.h"

namespace Orvane::Table {

namespace {

// One handler serves all seats, and setting it again replaces the earlier one. The seat's
// position, passed along, tells the handler who answered.
std::function<void(int, bool)>& ReplyBoderHandler() {
  static std::function<void(int, bool)> handler;
  return handler;
}

// Switches the whole node and not just the component, so children such as a label inside a badge
// go with it. A missing widget is ignored.
void SetShown(Engine::Component* c, bool shown) {
  if (c != nullptr) c->GetNode().SetActive(shown);
}

template <class T>
void SetShown(const Engine::Ref<T>& c, bool shown) {
  SetShown(c.Get(), shown);
}

template <class T>
void Place(const Engine::Ref<T>& c, Engine::Vector2 at) {
  if (T* t = c.Get()) t->GetNode().SetLocalPosition(Engine::Vector3(at));
}

template <class T>
Engine::Vector2 LocalOf(const Engine::Ref<T>& c) {
  T* t = c.Get();
  // A missing widget reads as {0, 0}, the same value as a badge that has been reset.
  return t != nullptr ? t->GetNode().LocalPosition().XY() : Engine::Vector2{};
}

template <class T>
void SetText(const Engine::Ref<Engine::Text>& label, T&& text) {
  if (Engine::Text* t = label.Get()) t->SetText(std::forward<T>(text));
}

bool IsTop(location lc) { return lc == location::top || lc == location::top1 || lc == location::top2; }
bool IsRight(location lc) { return lc == location::right || lc == location::right1 || lc == location::right2; }
bool IsLeft(location lc) { return lc == location::left || lc == location::left1 || lc == location::left2; }
// The main seat shares the places and directions of the bottom seat.
bool IsBottom(location lc) { return lc == location::bottom || lc == location::main; }
// For these locations the badge methods change visibility only and leave the badge where it is.
bool IsUnplaced(location lc) { return lc == location::top3 || lc == location::top4 || lc == location::none; }

// The bet badge's own place for a seat place; nothing for the unplaced ones.
std::optional<Engine::Vector2> BetPlace(location lc) {
  // Each offset leads from the seat towards the middle of the table: a top seat has its bet 120
  // below, a bottom seat 80 above.
  if (IsTop(lc)) return Engine::Vector2{0, -120};
  if (IsRight(lc)) return Engine::Vector2{-150, -80};
  if (IsLeft(lc)) return Engine::Vector2{150, -80};
  if (IsBottom(lc)) return Engine::Vector2{0, 80};
  return std::nullopt;
}

}  // namespace

void PlayerView::SetReplyBoderHandler(std::function<void(int, bool)> handler) {
  ReplyBoderHandler() = std::move(handler);
}

void PlayerView::Awake() {
  Engine::Node& node = GetNode();
  // A missing child or a child without the component gives null. Later code checks each widget, so
  // a seat prefab may leave some out.
  auto image = [&](const char* name) -> Engine::Image* {
    Engine::Node* child = node.FindDeep(name);
    return child != nullptr ? child->GetComponent<Engine::Image>() : nullptr;
  };
  auto text = [&](const char* name) -> Engine::Text* {
    Engine::Node* child = node.FindDeep(name);
    return child != nullptr ? child->GetComponent<Engine::Text>() : nullptr;
  };
  auto button = [&](const char* name) -> Engine::Button* {
    Engine::Node* child = node.FindDeep(name);
    return child != nullptr ? child->GetComponent<Engine::Button>() : nullptr;
  };
  // References that are already set are kept. The search by name fills just the empty ones, so
  // these names must match the nodes in the prefab.
  if (!_rank) _rank = image("rank");
  if (!_countdown) _countdown = image("countdown");
  if (!_avatar) _avatar = image("avatar");
  if (!_hightlight) _hightlight = image("hightlight");
  if (!_master) _master = image("master");
  if (!_chicken) _chicken = image("chicken");
  if (!_backcard) _backcard = image("backcard");
  if (!_action) _action = image("action");
  if (!_placebet) _placebet = image("placebet");
  if (!_placebetboder) _placebetboder = image("placebetboder");
  if (!_name) _name = text("name");
  if (!_gold) _gold = text("gold");
  if (!_numbercard) _numbercard = text("numbercard");
  if (!_betgold) _betgold = text("betgold");
  if (!_betgoldboder) _betgoldboder = text("betgoldboder");
  if (!_initial) _initial = text("initial");
  if (!_acceptBoder) _acceptBoder = node.FindDeep("acceptBoder");
  if (!_groupRaycast) {
    if (Engine::Node* blocker = node.FindDeep("groupRaycast")) _groupRaycast = blocker->GetComponent<Engine::CanvasGroup>();
  }
  if (!yesb) yesb = button("yesb");
  if (!nob) nob = button("nob");
  // Names coming from other players are shown as they are.
  for (auto* label : {_name.Get(), _initial.Get()}) {
    if (label != nullptr) label->SetRichText(false);
  }
}

void PlayerView::Start() {
  // A seat without a button component simply cannot be tapped.
  if (auto* tap = GetComponent<Engine::Button>()) {
    tap->onClick.Add(this, [this] {
      // The player is read at the time of the tap, so rebinding the seat needs no new click
      // handler.
      if (!_dataPlayer) return;
      auto main = TableServices::Current().MainUser();
      TableServices::Current().ShowShortProfile(_dataPlayer, spAvatarProfile.get(),
                                                main != nullptr && main->id == _dataPlayer->id);
    });
  }
}

// --- binding and identity ------------------------------------------------------

void PlayerView::StopListeningOwnRecord() {
  ownRecord_.Reset();
  // A set userInfo also marks that the seat is listening, which OnDisable checks.
  userInfo.reset();
}

void PlayerView::SetDataPlayerController(std::shared_ptr<DataPlayerController> data) {
  // A seat rebound to someone else must not keep writing the own gold.
  StopListeningOwnRecord();
  _dataPlayer = std::move(data);
  // Starts equal to the bound gold, so GetGoldOEReset gives 0 right after binding.
  goldOE = _dataPlayer ? _dataPlayer->gold : 0;
  UpdateInformationPlayer();
  auto main = TableServices::Current().MainUser();
  // Only the own user's seat follows a record. Other seats get their gold from the table's events.
  if (_dataPlayer && main != nullptr && main->id == _dataPlayer->id) {
    userInfo = main;
    ownRecord_ = main->onDataChanged.Add(this, [this](const Core::Model::IDataModel& changed) { UpdateDateGold(changed); });
  }
}

// Swaps the data and shows its gold, but leaves name, avatar and the own-record subscription as
// they are. It therefore suits fresh data for the same player; use SetDataPlayerController for
// another one.
void PlayerView::UpdateDataPlayerController(std::shared_ptr<DataPlayerController> data) {
  _dataPlayer = std::move(data);
  goldOE = _dataPlayer ? _dataPlayer->gold : 0;
  if (_dataPlayer) ShowGoldText(_dataPlayer->gold);
}

void PlayerView::ShowGoldText(std::int64_t gold) { SetText(_gold, Util::Convert::ConvertShortcutMoney(gold)); }

void PlayerView::UpdateInformationPlayer() {
  if (!_dataPlayer) return;
  const std::string shown = namePlayer();
  SetText(_name, Util::Convert::ConvertNamePlayer(shown));
  ShowGoldText(_dataPlayer->gold);
  // The shown name goes along because its initial stands in when there is no picture.
  LoadAvatar(Util::GetUrlAvatar(_dataPlayer->avatar.value_or(""), _dataPlayer->facebookId.value_or("")), shown);
}

void PlayerView::LoadAvatar(const std::string& path, const std::string& nameUser) {
  // Numbers each load so that late replies can be told apart: if request 3 is still pending when a
  // rebind starts request 4, the reply to 3 no longer matches and is dropped.
  const std::uint64_t request = ++avatarRequest_;
  Engine::Ref<PlayerView> self(this);
  TableServices::Current().GetImage(path, [self, request, nameUser](ITableServices::Texture texture) {
    PlayerView* seat = self.Get();
    // A picture for an earlier binding, or for a seat that is gone.
    if (seat == nullptr || seat->IsDestroying() || request != seat->avatarRequest_) return;
    // No picture: the avatar is hidden and the name's initial takes its place.
    if (texture == nullptr) {
      seat->spAvatarProfile.reset();
      SetShown(seat->_avatar, false);
      SetText(seat->_initial, UpperInitial(nameUser));
      return;
    }
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = "avatar";
    sprite->texture = texture;
    sprite->textureRect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->pivot = {0.5f, 0.5f};
    // The image below is given a raw pointer, so the seat must own the sprite for as long as it is
    // shown.
    seat->spAvatarProfile = sprite;
    if (Engine::Image* avatar = seat->_avatar.Get()) {
      avatar->SetSprite(sprite.get());
      avatar->GetNode().SetActive(true);
    }
    // Removes the initial that an earlier failed load may have left under the picture.
    SetText(seat->_initial, std::string());
  });
}

void PlayerView::UpdateDateGold(const Core::Model::IDataModel& obj) {
  // The event carries the base type. Changes from other kinds of record fail the cast and are
  // ignored.
  const auto* own = dynamic_cast<const Core::Model::UserInfo*>(&obj);
  if (own == nullptr || !_dataPlayer) return;
  // The bound data is updated too, so golUser() and the label agree.
  _dataPlayer->gold = own->gold;
  ShowGoldText(_dataPlayer->gold);
}

// Without a bound player the getters return fixed values: id 0, position -1, empty names and gold
// 0.
std::int32_t PlayerView::UserId() const { return _dataPlayer ? _dataPlayer->id : 0; }
std::int32_t PlayerView::positionUser() const { return _dataPlayer ? _dataPlayer->position : -1; }
std::string PlayerView::username() const { return _dataPlayer ? _dataPlayer->userName.value_or("") : ""; }
std::string PlayerView::namePlayer() const {
  if (!_dataPlayer) return "";
  const std::string full = _dataPlayer->fullName.value_or("");
  // An empty full name counts as missing, and the user name is shown instead.
  return full.empty() ? _dataPlayer->userName.value_or("") : full;
}
std::int64_t PlayerView::golUser() const { return _dataPlayer ? _dataPlayer->gold : 0; }

void PlayerView::OnChangeScene() {
  // Acts on an active seat only; one that is already hidden is left as it is.
  if (GetNode().ActiveInHierarchy()) Pool::GameObjectExtension::DestroyAndReturnToPool(&GetNode(), kPool);
}

// --- gold -----------------------------------------------------------------------

void PlayerView::RaiseDecreaseMoneyGold(int gold) {
  if (!_dataPlayer) return;
  // The amount is signed: 500 with -200 becomes 300.
  _dataPlayer->gold += gold;
  ShowGoldText(_dataPlayer->gold);
}

// The floating text appears even on a seat with no player. The balance replaces the stored gold
// and is not added to it: "1500" with an amount of 500 leaves 1500, since the balance already
// includes the change.
void PlayerView::ShowMCommand(const std::string& gold, const std::string& goldAmount, Engine::Vector2 position,
                              Engine::Node* /*parent*/) {
  QueueFloatingGold(goldAmount, position);
  if (!_dataPlayer) return;
  if (auto balance = Utils::NumberFormat::ParseInt64(gold)) {
    _dataPlayer->gold = *balance;
    ShowGoldText(*balance);
  } else {
    Logger::LogWarning("A gold receipt whose balance is not a whole number is not shown");
  }
}

// Only the floating text is shown here. The stored gold and its label do not change.
void PlayerView::ShowMCommandJAR(const std::string& gold, Engine::Vector2 position, Engine::Node* /*parent*/) {
  QueueFloatingGold(gold, position);
}

void PlayerView::ShowMCommandMB(const std::string& goldAmount, Engine::Vector2 position, Engine::Node* /*parent*/) {
  QueueFloatingGold(goldAmount, position);
}

void PlayerView::QueueFloatingGold(const std::string& text, Engine::Vector2 position) {
  MEvent.push_back(text);
  // One routine serves the whole queue. A text that arrives while it runs is shown at the position
  // the routine started with.
  if (!ieM.IsRunning()) ieM = Engine::StartRoutine(this, FloatingGold(this, position));
}

Engine::Routine PlayerView::FloatingGold(Engine::Ref<PlayerView> self, Engine::Vector2 position) {
  co_await Engine::Wait::EndOfFrame{};
  co_await Engine::Wait::Seconds(kFloatingGoldFirstDelay);
  while (true) {
    // Looked up again after each wait, since the seat may have been destroyed meanwhile.
    PlayerView* seat = self.Get();
    if (seat == nullptr) co_return;
    if (seat->MEvent.empty()) {
      // The last number finishes its own rise.
      seat->ieM = {};
      seat->m_money.Reset();
      seat->MEvent.clear();
      co_return;
    }
    // Copied out, because pop_front below destroys the queue's own string.
    const std::string text = seat->MEvent.front();
    // The number before is removed first, so at most one of this seat's numbers is on screen.
    if (MBonus* shown = seat->m_money.Get()) shown->DestroyMe();
    // Without a canvas of its own for these numbers, the seat's parent holds them.
    Engine::Node* layer = seat->canvasMCommand ? seat->canvasMCommand.Get() : seat->GetNode().Parent();
    seat->m_money = MBonus::Create(text, position, layer);
    seat->MEvent.pop_front();
    co_await Engine::Wait::Seconds(kFloatingGoldStep);
  }
}

void PlayerView::UpdateUIGoldOE(int gold) {
  if (_dataPlayer) _dataPlayer->gold -= gold;
  // The shown amount stops at 0: 100 less 30 shows 70, and 100 less 150 shows 0. The bound gold
  // above has no such floor.
  goldOE = std::max<std::int64_t>(0, goldOE - gold);
  ShowGoldText(goldOE);
}

// The part of the gold that goldOE has not followed: after binding it is 0, and a
// RaiseDecreaseMoneyGold(50) makes it 50.
std::int64_t PlayerView::GetGoldOEReset() const { return golUser() - goldOE; }

// --- turn ring ------------------------------------------------------------------

void PlayerView::StartTimer(float time, float remainingTime) {
  // Written as a negation so that a NaN time is rejected along with zero and negative ones.
  if (!(time > 0)) return;
  // For a turn already under way, the ring starts full and empties in the time left: with time 20
  // and remainingTime 8 it takes 8 s.
  const float duration = remainingTime > 0 ? remainingTime : time;
  // The old animation must stop first, or two of them would write the fill of the same ring.
  mySequence.Kill(false);
  if (Engine::Image* ring = _countdown.Get()) {
    ring->SetFillAmount(1);
    mySequence = Engine::Tweens::FillAmount(ring, 0, duration);
  }
  timeCountDown = duration;
  // Taken from the full turn time and not the time left: 20 s gives a sound after 7 s.
  START_COUNTDOWN_SOUND_FROM = 0.35f * time;
  // Dropped even when the new turn is not the main player's, so a sound from an earlier turn
  // cannot play late.
  cancelSound.Reset();
  Core::Model::IGameplay* logic = TableServices::Current().GameLogic();
  if (logic != nullptr && logic->IsMainTurn()) {
    cancelSound = Engine::Schedule::After(this, START_COUNTDOWN_SOUND_FROM, [this] {
      Core::Model::IGameplay* now = TableServices::Current().GameLogic();
      // The turn is checked again here because it may have passed on during the delay.
      if (now != nullptr && now->IsMainTurn()) Core::OrvaneSound::Play(Core::SoundType::Countdown, 1);
      cancelSound.Reset();
    });
  }
}

void PlayerView::StopTimer() {
  mySequence.Kill(false);
  // A value of -1 marks that no countdown is running.
  timeCountDown = -1;
  if (Engine::Image* ring = _countdown.Get()) ring->SetFillAmount(0);
  cancelSound.Reset();
}

// --- badges and texts -----------------------------------------------------------------

void PlayerView::ShowHighlight(bool willShow) { SetShown(_hightlight, willShow); }
void PlayerView::ShowMaster(bool willShow) { SetShown(_master, willShow); }

void PlayerView::ShowRank(bool willShow, const Engine::Sprite* sprite) {
  // A null sprite keeps the current picture and changes visibility only. The size is set anew with
  // each picture, since sprites may differ in size.
  if (sprite != nullptr && _rank) {
    _rank->SetSprite(sprite);
    _rank->SetNativeSize();
  }
  SetShown(_rank, willShow);
}

void PlayerView::ShowActionPlayer(bool willShow, const std::string& nameSprite) {
  // An empty or unknown name keeps the old picture, so hiding the badge needs no sprite.
  if (_action && !nameSprite.empty()) {
    if (const Engine::Sprite* sprite = ActionPlayer::GetSpriteActionPlayer(nameSprite)) _action->SetSprite(sprite);
  }
  SetShown(_action, willShow);
}

void PlayerView::ShowBackCard(bool willShow, bool isRight) {
  // Moves the card to the seat's left side. With isRight false it stays where it is, which after a
  // reset is {70, 0}.
  if (isRight) Place(_backcard, {-90, 0});
  SetShown(_backcard, willShow);
}

void PlayerView::UpdateNumberCard(int numberThrowCard) {
  // Takes the number of cards thrown, not the number left: from 13, a throw of 3 shows 10.
  _numberCardHand -= numberThrowCard;
  SetText(_numbercard, std::to_string(_numberCardHand));
}

void PlayerView::ShowPoint(int point, Engine::Vector2 position, Engine::Node* parent) {
  // The first badge stays until ResetPlayer removes it. Further points are ignored while it
  // exists.
  if (mark) return;
  mark = GameplayPlayerPoint::Create(point, position, parent);
}

void PlayerView::ShowPoint(int point) {
  if (mark) return;
  mark = GameplayPlayerPoint::Create(point, &GetNode());
}

void PlayerView::ShowChat(Engine::Vector2 /*position*/, Engine::Vector2 /*pivot*/, const std::string& sms,
                          Engine::Node* /*parent*/) {
  // Tests only the start of the text: a message that begins with the prefix becomes a sticker, and
  // one with the prefix further in stays plain chat.
  if (sms.rfind(ITEM_INTERACTION_PREFIX, 0) == 0) {
    EmoticonSticker::Create(sms, &GetNode());
  } else {
    GameplayPlayerChat::Create(sms, &GetNode());
  }
}

// --- bets -------------------------------------------------------------------------------

void PlayerView::ShowPlaceBet(bool willShow, location lc) {
  if (auto place = BetPlace(lc)) Place(_placebet, *place);
  SetShown(_placebet, willShow);
}

void PlayerView::UpdateGoldPlaceBet(int gold) {
  betgold = gold;
  SetText(_betgold, Util::Convert::ConvertShortcutMoney(gold));
}

void PlayerView::ShowPlaceBetBoder(bool willShow, location lc) {
  const Engine::Vector2 bet = LocalOf(_placebet);
  if (!IsUnplaced(lc)) {
    // {0, 0} is where ResetPlayer puts the bet badge, so it means that no bet is placed. The side
    // bet then takes the bet's own place.
    if (bet == Engine::Vector2{0, 0}) {
      if (auto place = BetPlace(lc)) Place(_placebetboder, *place);
    } else {
      // Otherwise it sits 40 beyond the bet, away from the seat: a top bet at {0, -120} gives {0,
      // -160}, a bottom one at {0, 80} gives {0, 120}.
      Place(_placebetboder, bet + (IsBottom(lc) ? Engine::Vector2{0, 40} : Engine::Vector2{0, -40}));
    }
  }
  SetShown(_placebetboder, willShow);
}

void PlayerView::UpdateGoldPlaceBetBoder(int gold) {
  betgoldboder = gold;
  // The unqualified name picks this class's own converter, not the Util::Convert one used for the
  // main bet.
  SetText(_betgoldboder, ConvertShortcutMoney(gold));
}

std::string PlayerView::ConvertShortcutMoney(const Utils::FormatArg& chip) {
  std::optional<std::int64_t> value;
  if (const auto* v = std::get_if<std::int64_t>(&chip.value())) {
    value = *v;
  } else {
    // Other argument types are turned into text and parsed back. Text that is not a whole number
    // ends as "0".
    value = Utils::NumberFormat::ParseInt64(Utils::ToText(chip));
  }
  if (!value || *value == 0) return "0";
  std::string out;
  if (*value >= 1'000 && *value <= 999'999) {
    // At most two decimals, with trailing zeros dropped: 1,500 gives "1.5K" and 1,250 gives
    // "1.25K".
    Utils::NumberFormat::Append(out, static_cast<float>(*value) / 1000.0f, "0.##");
    return out + "K";
  }
  if (*value > 999'999) {
    // From one million up: 2,500,000 gives "2.5M".
    Utils::NumberFormat::Append(out, static_cast<float>(*value) / 1000000.0f, "0.##");
    return out + "M";
  }
  // Values from 1 to 999 arrive here, and so do all negative ones, which are not shortened.
  Utils::NumberFormat::Append(out, *value, "0,0.##");
  return out;
}

void PlayerView::ShowAcceptBoder(bool willShow, location lc) {
  if (!IsUnplaced(lc)) {
    // Measured from the side-bet badge, so that one must be placed first: for a top seat with the
    // side bet at {0, -160} the buttons go to {0, -200}.
    const Engine::Vector2 side = LocalOf(_placebetboder);
    if (_acceptBoder) {
      _acceptBoder->SetLocalPosition(
          Engine::Vector3(side + (IsBottom(lc) ? Engine::Vector2{0, 40} : Engine::Vector2{0, -40})));
    }
  }
  // Old handlers go first, also when hiding. Otherwise showing the buttons twice would send two
  // answers for one tap.
  if (yesb) yesb->onClick.RemoveAll();
  if (nob) nob->onClick.RemoveAll();
  if (willShow) {
    // Lets the group take touches while the question is open. ReplyBoder switches this off again.
    if (_groupRaycast) _groupRaycast->blocksRaycasts = true;
    if (yesb) yesb->onClick.Add(this, [this] { YesBoder(); });
    if (nob) nob->onClick.Add(this, [this] { NoBoder(); });
  }
  if (_acceptBoder) _acceptBoder->SetActive(willShow);
}

void PlayerView::ReplyBoder(bool accept) {
  if (_groupRaycast) _groupRaycast->blocksRaycasts = false;
  if (auto& handler = ReplyBoderHandler()) {
    handler(positionUser(), accept);
  } else {
    Logger::LogWarning("No game answers side bets at this table");
  }
  // Hides the buttons and unhooks them even when no handler is set. The location none leaves their
  // place unchanged.
  ShowAcceptBoder(false, location::none);
}

void PlayerView::YesBoder() { ReplyBoder(true); }
void PlayerView::NoBoder() { ReplyBoder(false); }

void PlayerView::ShowChicken(bool willShow, location lc) {
  if (!IsUnplaced(lc)) {
    const Engine::Vector2 bet = LocalOf(_placebet);
    // Right seats put it on the left of the bet, others on the right: a right bet at {-150, -80}
    // gives {-230, -80}.
    Place(_chicken, bet + (IsRight(lc) ? Engine::Vector2{-80, 0} : Engine::Vector2{80, 0}));
  }
  SetShown(_chicken, willShow);
}

// --- reset ---------------------------------------------------------------------------------

void PlayerView::ResetPlayer() {
  StopTimer();
  // Dropping the reference alone would leave the badge on screen, so it is destroyed first.
  if (GameplayPlayerPoint* badge = mark.Get()) badge->DestroyMe();
  mark.Reset();
  if (MBonus* shown = m_money.Get()) shown->DestroyMe();
  m_money.Reset();
  SetShown(_action, false);
  SetShown(_backcard, false);
  // Undoes the move ShowBackCard makes for right seats.
  Place(_backcard, {70, 0});
  SetShown(_rank, false);
  SetShown(_chicken, false);
  SetShown(_master, false);
  SetText(_betgold, std::string());
  SetText(_numbercard, std::string());
  // The count from which UpdateNumberCard subtracts in the next round.
  _numberCardHand = 13;
  // Zero is also the mark ShowPlaceBetBoder reads as "no bet placed", so this must stay {0, 0}.
  Place(_placebet, {0, 0});
  SetShown(_placebet, false);
  // Stopped so that texts left from this round are not shown in the next. The queue itself is
  // emptied at the end.
  if (ieM.IsRunning()) ieM.Stop();
  ieM = {};
  _inviteBoder = false;
  Place(_placebetboder, {0, 0});
  SetShown(_placebetboder, false);
  if (_acceptBoder) {
    _acceptBoder->SetLocalPosition({0, 0, 0});
    _acceptBoder->SetActive(false);
  }
  gameData_.reset();
  // These nodes are created per round, so they are destroyed and not just hidden. Resetting each
  // reference lets the next round fill it anew.
  for (Engine::Ref<Engine::Node>* extra : {&mau_binh, &toi_trang, &branch}) {
    if (Engine::Node* node = extra->Get()) node->Destroy();
    extra->Reset();
  }
  MEvent.clear();
}

void PlayerView::OnDisable() {
  ResetPlayer();
  // ResetPlayer leaves the binding alone, so the own-record subscription is ended here. After
  // being enabled again, the seat follows the record only once SetDataPlayerController is called.
  if (userInfo) StopListeningOwnRecord();
}

}  // namespace Orvane::Table
