// The Mau Binh own hand.
//
//   set-up ........... the canvas, the button, the card pool
//   panels ........... background, panel, clock, badges, banner
//   cards ............ slots, screen order, groups
//   arranging ........ labels, drag and swap, row swap, finish and reopen, clock
//   dealing .......... own hand, backs, room-state hands
//   result ........... row reveals, full reveal, tint, clearing
#include "games/maubinh/views/MBCardOnHand.h"

#include <algorithm>
#include <cmath>

#include "core/app/GameUtil.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/maubinh/logic/APIMBGame.h"
#include "games/maubinh/rules/MBComparators.h"
#include "games/maubinh/rules/MBTypeResolver.h"
#include "games/maubinh/rules/MBUtil.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/TableWidgets.h"

namespace Orvane::MB {

namespace {

using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using Table::location;

constexpr Color kDragGrey = Color::FromBytes(190, 190, 190, 255);
constexpr Color kRowGrey = Color{0.5f, 0.5f, 0.5f, 1};

// One table row per row type: the label shown beside a row and the sound that announces it.
// TypeChi indexes the table with the type value minus one, so the entries must stay in value
// order.
struct ChiText {
  const char* text;
  Core::SoundType sound;
};
// By MBType value 1 .. 9.
constexpr ChiText kChiTexts[] = {
    {"Mậu thầu", Core::SoundType::mauthau},  {"Đôi", Core::SoundType::dach},
    {"Thú", Core::SoundType::thu},           {"Xám chi", Core::SoundType::xamchi},
    {"Sảnh", Core::SoundType::sanh},         {"Thùng", Core::SoundType::thung},
    {"Cù lũ", Core::SoundType::culu},        {"Tứ quý", Core::SoundType::tuquy},
    {"Thùng phá sảnh", Core::SoundType::thungphasanh},
};

const std::string kNoCaption;
// GetAnchorPoint returns a reference, so its no-match case needs an empty list that outlives the
// call.
const MBCardOnHand::Points kNoPoints;

struct ButtonCaption {
  MBCardOnHand::ButtonMode mode;
  const char* caption;
};
// Hidden has no entry here, so hiding the button leaves its last caption in place.
constexpr ButtonCaption kButtons[] = {
    {MBCardOnHand::ButtonMode::Ready, "Sẵn sàng"},
    {MBCardOnHand::ButtonMode::SortDone, "Xếp xong"},
    {MBCardOnHand::ButtonMode::ReSort, "Xếp lại"},
};

// Converts between screen order and data order, in either direction. With thirteen cards, slots 12
// down to 8 become data 0-4 (back), slots 7 down to 3 become data 5-9 (middle), and slots 2 down
// to 0 become data 10-12 (front).
Core::Model::CardList Reversed(Core::Model::CardList cards) {
  std::reverse(cards.begin(), cards.end());
  return cards;
}

// Climbs from the given node through its ancestors and takes the first one that carries the
// table's layers; null when the chain ends without one.
Table::CanvasGameCard* FindTableLayers(Node* from) {
  for (Node* n = from; n != nullptr; n = n->Parent())
    if (auto* layers = n->GetComponent<Table::CanvasGameCard>()) return layers;
  return nullptr;
}

}  // namespace

// --- set-up ---------------------------------------------------------------------------------

void MBCardOnHand::SetCardOnHands(Table::CardOnHands* hand) { handView = hand; }

void MBCardOnHand::Start() {
  // The templates have to be registered before the Instantiate call below can find the canvas by
  // name.
  EnsureMBTemplates(GetEngine());
  Table::CanvasGameCard* table = FindTableLayers(&GetNode());
  Node* parent = table != nullptr ? &table->GetNode() : GetNode().Parent();
  Node* made = GetEngine().Templates().Instantiate(CanvasMB::kTemplate, parent);
  canvascontains = made != nullptr ? made->GetComponent<CanvasMB>() : nullptr;
  if (!canvascontains) {
    // Stopping here leaves both the canvas and the pool unset. The panel and dealing methods test
    // for that and do nothing, so a hand without layers stays inert.
    Logger::LogError("The Mau Binh hand could not build its layers");
    return;
  }
  // Below the table's own controller and dialogs, above its seat layer.
  made->SetSiblingIndex(table != nullptr && table->canvasButtonGame ? table->canvasButtonGame->GetSiblingIndex() : 0);
  Node* holder = made->AddChild("mb_Card-Pool");
  // The holder is inactive so that whatever is parked under it stays out of sight.
  holder->SetActive(false);
  pool_ = std::make_unique<Pool::Pool<Node>>(MB_Card::kTemplate, holder);
  SetDataButton();
}

void MBCardOnHand::OnDestroy() {
  // The frame callback captures this object, so it is dropped before the rest is torn down.
  cancel_.Reset();
  pool_.reset();
}

void MBCardOnHand::SetDataButton() {
  Node* button = Table::ButtonPrefab::CretaButton(0);
  if (button == nullptr || !canvascontains->canvasButtonGame) return;
  Node* layer = canvascontains->canvasButtonGame.Get();
  button->SetParent(layer, false);
  button->SetName(kButton);
  button->SetLocalScale({1, 1, 1});
  const Vector2 half = layer->Size() * 0.5f;
  // The position is a share of half the layer size, so it follows the layer's dimensions. A 1000
  // by 600 layer has a half of (500, 300), which puts the button at (310, -240).
  button->SetLocalPosition({0.62f * half.x, -0.80f * half.y, 0});
  // The handler is attached once and OnClickButton picks the action from buttonMode, so a mode
  // change never has to rewire the click.
  if (auto* control = button->GetComponent<Engine::Button>()) control->onClick.Add(this, [this] { OnClickButton(); });
  button->SetActive(false);
  btn1 = button;
  if (canvascontains->swapchi)
    if (auto* swap = canvascontains->swapchi->GetComponent<Engine::Button>())
      swap->onClick.Add(this, [this] { SwapTwoBranch(); });
}

void MBCardOnHand::SetButton(ButtonMode mode) {
  // The mode is stored before the button is checked, so it is kept even when no button could be
  // built.
  buttonMode = mode;
  if (!btn1) return;
  btn1->SetActive(mode != ButtonMode::Hidden);
  for (const ButtonCaption& entry : kButtons)
    if (entry.mode == mode)
      if (auto* control = btn1->GetComponent<Engine::Button>())
        if (auto* caption = control->Caption()) caption->SetText(entry.caption);
}

void MBCardOnHand::OnClickButton() {
  switch (buttonMode) {
    case ButtonMode::Ready: API::APIMBGame::Ready(); break;
    case ButtonMode::SortDone: SortDoneGameMB(GetCardData()); break;
    case ButtonMode::ReSort: API::APIMBGame::SortUnDone(); break;
    case ButtonMode::Hidden: break;
  }
}

// Takes the cards in screen order; passing a list already in data order would send the front row
// as the back row. The list is a by-value copy, so reversing it leaves the displayed hand alone.
void MBCardOnHand::SortDoneGameMB(CardList cards) {
  std::reverse(cards.begin(), cards.end());
  API::APIMBGame::SortDone(cards);
}

// --- panels -----------------------------------------------------------------------------------

namespace {
void Show(const Engine::Ref<Node>& node, bool show) {
  if (node) node->SetActive(show);
}
// A null sprite keeps the image the node already has and changes only its visibility. The native
// size is applied after the sprite, because it depends on the sprite just set.
void ShowSprite(Node* node, bool show, const Engine::Sprite* sprite) {
  if (node == nullptr) return;
  if (sprite != nullptr)
    if (auto* image = node->GetComponent<Engine::Image>()) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
  node->SetActive(show);
}
}  // namespace

void MBCardOnHand::ShowBackGroundSort(bool show) {
  if (canvascontains) Show(canvascontains->backGroundSortCard, show);
}
void MBCardOnHand::ShowUISort(bool show) {
  if (canvascontains) Show(canvascontains->groupUISort, show);
}
void MBCardOnHand::ShowButtonSwapChi(bool show) {
  if (canvascontains) Show(canvascontains->swapchi, show);
}
void MBCardOnHand::ShowClock(bool show) {
  if (canvascontains) Show(canvascontains->clock, show);
}
void MBCardOnHand::ShowTurnResult(bool show, const Engine::Sprite* sprite) {
  if (canvascontains) ShowSprite(canvascontains->turnResult.Get(), show, sprite);
}
void MBCardOnHand::ShowMauBinhSort(bool show, const Engine::Sprite* sprite) {
  if (canvascontains) ShowSprite(canvascontains->mau_binh.Get(), show, sprite);
}

// Reuses the badge passed in, or builds one when given null. The caller should keep the returned
// node and pass it back next time, since each call with null creates another badge. Null comes
// back when there is no canvas to build on.
Node* MBCardOnHand::ShowMauBinhView(Node* go, bool show, Vector2 point, const Engine::Sprite* sprite) {
  if (go == nullptr) {
    if (!canvascontains || !canvascontains->canvasCard) return nullptr;
    go = GetEngine().Templates().Instantiate(CanvasMB::kBadgeTemplate, canvascontains->canvasCard.Get());
    if (go == nullptr) return nullptr;
  }
  go->SetLocalScale({1, 1, 1});
  go->SetLocalPosition({point.x, point.y, 0});
  go->SetAsLastSibling();
  ShowSprite(go, show, sprite);
  return go;
}

void MBCardOnHand::UpdateTimeNumberClock(double time) {
  if (!canvascontains || !canvascontains->clockText) return;
  // The fraction is cut off, not rounded: 9.75 shows 9, and anything below 1 shows an empty clock
  // instead of 0.
  const int whole = static_cast<int>(time);
  canvascontains->clockText->SetText(whole == 0 ? std::string() : std::to_string(whole));
}

void MBCardOnHand::BlockRaycastCard(bool block) {
  for (auto& card : cardMain)
    if (card) card->BlockRayCastCard(block);
}

// These values are only recorded here; nothing in this method moves a layer.
void MBCardOnHand::SetLayerOrders(int cards, int buttons) {
  cardLayerOrder = cards;
  buttonLayerOrder = buttons;
}

// --- cards ---------------------------------------------------------------------------------------

Node* MBCardOnHand::GetCardMain(int index) const {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one. A slot whose card is gone also gives null.
  if (index < 0 || static_cast<std::size_t>(index) >= cardMain.size() || !cardMain[static_cast<std::size_t>(index)])
    return nullptr;
  return &cardMain[static_cast<std::size_t>(index)]->GetNode();
}

MBCardOnHand::CardList MBCardOnHand::GetCardData() const { return GetCard(cardMain); }

// Skips empty slots and views without a card, such as the backs dealt to other seats. The result
// can therefore be shorter than the group, and its indices then no longer match the slots; callers
// that rely on positions check for the full count first.
MBCardOnHand::CardList MBCardOnHand::GetCard(const CardRefs& group) {
  CardList out;
  for (const auto& view : group)
    if (view && view->card != nullptr) out.push_back(view->card);
  return out;
}

// Gives thirteen points in screen order with all three rows starting at the same x. For p = (0,
// 100), X = 50 and Y = 70, the front row is at x 0, 50, 100 on y 100, and the five-card rows run
// from x 0 to 200 on y 30 and y -40.
MBCardOnHand::Points MBCardOnHand::CalculatorAnchorPointSort(Vector2 p, float X, float Y) {
  Points out;
  for (int i = 0; i < 3; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y);
  for (int i = 0; i < 5; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y - Y);
  for (int i = 0; i < 5; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y - 2 * Y);
  return out;
}

// Same order and row heights as CalculatorAnchorPointSort, but the five-card rows start one step
// further left, which centres the front row over them. With p.x = 0 and X = 50 the front row
// covers 0 to 100 and the others -50 to 150, all centred on 50.
MBCardOnHand::Points MBCardOnHand::CalculatorAnchorPoin(Vector2 p, float X, float Y) {
  Points out;
  for (int i = 0; i < 3; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y);
  for (int i = -1; i < 4; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y - Y);
  for (int i = -1; i < 4; ++i) out.emplace_back(p.x + X * static_cast<float>(i), p.y - 2 * Y);
  return out;
}

const MBCardOnHand::Points& MBCardOnHand::GetAnchorPoint(location lc) const {
  switch (lc) {
    case location::top: return AnchorPointTop;
    case location::right: return AnchorPointRight;
    case location::left: return AnchorPointLeft;
    case location::bottom:
    case location::main: return AnchorPointBot;
    default: return kNoPoints;
  }
}

// Returns the first group dealt to that seat. The pointer refers into branchGroup, so it must not
// be kept across a deal or a clearing, either of which can invalidate it.
const BranchGroup* MBCardOnHand::Group(location lc) const {
  for (const BranchGroup& g : branchGroup)
    if (g.location == lc) return &g;
  return nullptr;
}

// Takes a card from the pool and puts it in a known state: parent, scale, position, sibling order
// and its own content. A pooled card may carry traces of its last use, hence the reset before it
// is handed out.
MB_Card* MBCardOnHand::RentCard(Node* parent, int scale) {
  if (!pool_ || parent == nullptr) return nullptr;
  Node* node = pool_->Rent();
  if (node == nullptr) return nullptr;
  node->SetParent(parent, false);
  node->SetLocalScale(Util::GetScale(scale));
  node->SetLocalPosition({0, 0, 0});
  node->SetAsLastSibling();
  auto* card = node->GetComponent<MB_Card>();
  if (card != nullptr) card->ResetCard();
  return card;
}

void MBCardOnHand::ReturnCard(const Engine::Ref<MB_Card>& card) {
  if (!card || !pool_) return;
  card->ResetCard();
  pool_->Return(&card->GetNode());
}

// --- arranging ----------------------------------------------------------------------------------

std::string MBCardOnHand::TypeChi(int type, bool isSound) {
  // The guard keeps the table index within 0-8: type 5 reads entry 4, while 0 or 10 gets the
  // unknown text and plays no sound.
  if (type < 1 || type > 9) return "không xác định";
  const ChiText& entry = kChiTexts[type - 1];
  if (isSound) Core::OrvaneSound::Play(entry.sound, 1);
  return entry.text;
}

// Reclassifies the whole arrangement and refreshes the row labels and the badge. It works on data
// order, so the first result is the back row and goes to lbChi1. The flag lets that one row sound;
// the other two are labelled silently.
void MBCardOnHand::CalInfoBranchCard(bool isSoundChi1) {
  if (cardMain.empty() || !canvascontains) return;
  const CardList data = Reversed(GetCardData());
  auto rows = Utils::MBUtil::ResolveRows(data);
  if (!rows) return;  // not a whole hand: nothing to label
  binhLung = Utils::MBBinhLungChecker::IsBingLung((*rows)[0], (*rows)[1], (*rows)[2]);
  toiTrang = Utils::MBToiTrangResolver::ResolveToiTrangType(data);
  const Engine::Ref<Engine::Text>* labels[] = {&canvascontains->lbChi1, &canvascontains->lbChi2, &canvascontains->lbChi3};
  for (int r = 0; r < 3; ++r)
    if (*labels[r])
      (*labels[r])->SetText(std::to_string(r + 1) + ". " +
                            TypeChi(static_cast<int>((*rows)[static_cast<std::size_t>(r)].type), r == 0 && isSoundChi1));
  // An instant win takes precedence over a foul, so a hand that qualifies for both shows the win.
  // With neither, the badge is hidden, which also removes one left from the previous arrangement.
  if (toiTrang && *toiTrang != Utils::MBToiTrangType::UNCATEGORY) {
    Core::OrvaneSound::Play(Core::SoundType::maubinh, 1);
    ShowMauBinhSort(true, MBRank::GetSpriteToiTrangGameMB(static_cast<int>(*toiTrang)));
  } else if (binhLung) {
    ShowMauBinhSort(true, MBRank::GetSpriteToiTrangGameMB(1));
  } else {
    ShowMauBinhSort(false, nullptr);
  }
}

void MBCardOnHand::PlaySoundBranch(int j) {
  if (cardMain.empty() || j < 0 || j > 12) return;
  // Maps a screen slot to the start of its row: 0-2 give 0, 3-7 give 3 and 8-12 give 8. Slot 6,
  // for example, plays the five cards at 3-7.
  const int first = j <= 2 ? 0 : j <= 7 ? 3 : 8;
  const int count = j <= 2 ? 3 : 5;
  const CardList all = GetCardData();
  // A gap would shift the later cards to lower indices and the cut would take in a neighbouring
  // row, so only a full hand is read.
  if (all.size() != 13) return;
  const CardList row(all.begin() + first, all.begin() + first + count);
  TypeChi(static_cast<int>(Utils::MBTypeResolver().resolveType(row).type), true);
}

// Compares local positions, which works because the own cards share one parent.
MB_Card* MBCardOnHand::NearestCard(const MB_Card& card) const {
  const Engine::Vector3 at = card.GetNode().LocalPosition();
  MB_Card* best = nullptr;
  float bestDistance = 999;
  for (const auto& other : cardMain) {
    if (!other || other.Get() == &card) continue;
    const Engine::Vector3 p = other->GetNode().LocalPosition();
    const float d = std::hypot(p.x - at.x, p.y - at.y);
    if (d < bestDistance) {
      bestDistance = d;
      best = other.Get();
    }
  }
  // The limit itself does not count: a card offset by (30, 40) is exactly 50 away and is no
  // target. On equal distances the lower slot wins, since only a strictly smaller distance
  // replaces the best so far.
  return best != nullptr && bestDistance < kDropDistance ? best : nullptr;
}

void MBCardOnHand::OnBeginDragCard(MB_Card& card) {
  if (isSortDone || !card.hand) return;
  // Only a card of the own hand can be dragged; the checks come before any change, so a refused
  // drag leaves nothing to undo.
  if (std::none_of(cardMain.begin(), cardMain.end(), [&](const auto& c) { return c.Get() == &card; })) return;
  ShowButtonSwapChi(false);
  Node& node = card.GetNode();
  card.oldSiblingIndex = node.GetSiblingIndex();
  node.SetAsLastSibling();
  // The marker stays at the card's starting position while the card follows the pointer.
  // OnEndDragCard reads the way home from it and also takes its presence as proof that the drag
  // was accepted.
  Node* marker = node.Parent() != nullptr ? node.Parent()->AddChild("placeholder - " + std::to_string(card.oldSiblingIndex)) : nullptr;
  if (marker != nullptr) marker->SetLocalPosition(node.LocalPosition());
  card.placeholder = marker;
  for (auto& other : cardMain) {
    if (!other || other.Get() == &card) continue;
    other->BlockRayCastCard(false);
    other->SetColorCard(kDragGrey);
  }
  card.isDrag = true;
}

void MBCardOnHand::OnDragCard(MB_Card& card, Vector2 pointer) {
  Node& node = card.GetNode();
  node.SetPosition({pointer.x, pointer.y, node.Position().z});
  // Every highlight is cleared before the nearest card is lit, so at most one target stands out at
  // a time.
  for (auto& other : cardMain)
    if (other) other->HighLight(false);
  if (MB_Card* near = NearestCard(card)) near->HighLight(true);
}

void MBCardOnHand::OnEndDragCard(MB_Card& card) {
  card.isDrag = false;
  // No marker means OnBeginDragCard refused this drag, so nothing needs restoring.
  if (!card.placeholder) return;
  const Engine::Vector3 home = card.placeholder->LocalPosition();
  // The marker is a sibling of the cards. It has to go at once, before sibling indices are set
  // below, or it would take up a place among them.
  card.placeholder->DestroyImmediate();
  card.placeholder = nullptr;
  // If arranging ended during the drag, no swap is made, because the order must not change after
  // SortBranchDone.
  if (!isSortDone) {
    MB_Card* near = NearestCard(card);
    auto indexOf = [&](const MB_Card* c) {
      for (std::size_t k = 0; k < cardMain.size(); ++k)
        if (cardMain[k].Get() == c) return static_cast<int>(k);
      return -1;
    };
    const int i = indexOf(&card);
    // With no target in range the card goes back to its old position and its place in the sibling
    // order; the hand is unchanged.
    if (near == nullptr || i < 0) {
      card.GetNode().SetLocalPosition(home);
      if (i >= 0) card.GetNode().SetSiblingIndex(i);
    } else {
      near->HighLight(false);
      const Engine::Vector3 theirs = near->GetNode().LocalPosition();
      near->GetNode().SetLocalPosition(home);
      card.GetNode().SetLocalPosition(theirs);
      // The two positions are already exchanged, and SwapTwoCard brings the list in line with
      // them. Dropping slot 2 on slot 7 calls it with (2, 7).
      SwapTwoCard(i, indexOf(near));
    }
  }
  for (auto& other : cardMain) {
    if (!other) continue;
    other->BlockRayCastCard(true);
    other->SetColorCard(Color::White());
  }
  ShowButtonSwapChi(true);
}

void MBCardOnHand::SwapTwoCard(int i, int j) {
  if (i < 0 || j < 0 || static_cast<std::size_t>(std::max(i, j)) >= cardMain.size()) return;
  std::swap(cardMain[static_cast<std::size_t>(i)], cardMain[static_cast<std::size_t>(j)]);
  // Sibling order must follow slot order. The dragged card was raised to the end, so all indices
  // are set again, in ascending order.
  for (std::size_t k = 0; k < cardMain.size(); ++k)
    if (cardMain[k]) cardMain[k]->GetNode().SetSiblingIndex(static_cast<int>(k));
  CalInfoBranchCard(false);
  // The main group holds its own copy of the views, and the result methods find a row by slot in
  // that copy. Without this update they would reveal the old arrangement.
  for (BranchGroup& g : branchGroup)
    if (g.location == location::main) g.cards = cardMain;
  // Sounds the row the dragged card landed in, not the one it left.
  PlaySoundBranch(j);
}

void MBCardOnHand::SwapTwoBranch() {
  if (cardMain.size() != 13 || isSortDone) return;
  for (std::size_t k = 0; k < 5; ++k) {
    // The five middle slots trade with the five back slots pairwise, 3 with 8 up to 7 with 12. The
    // list changes at once, while the cards travel afterwards in SwapRoutine, so a submit during
    // the animation already sends the new order.
    std::swap(cardMain[3 + k], cardMain[8 + k]);
    if (cardMain[3 + k]) cardMain[3 + k]->GetNode().SetSiblingIndex(static_cast<int>(3 + k));
    if (cardMain[8 + k]) cardMain[8 + k]->GetNode().SetSiblingIndex(static_cast<int>(8 + k));
  }
  // A second press during the animation replaces the running routine, so two of them never move
  // the same cards.
  if (ieSwap.IsRunning()) ieSwap.Stop();
  ieSwap = Engine::StartRoutine(this, SwapRoutine(this));
  for (BranchGroup& g : branchGroup)
    if (g.location == location::main) g.cards = cardMain;
}

// Moves one pair per step to the points of their new slots, then labels the rows after the fifth
// pair, about 0.1 seconds in. It reads the slots afresh at each step.
Engine::Routine MBCardOnHand::SwapRoutine(Engine::Ref<MBCardOnHand> self) {
  for (std::size_t k = 0; k < 5; ++k) {
    co_await Engine::Wait::Seconds(kDealStep);
    MBCardOnHand* hand = self.Get();
    // The hand may have been destroyed during the wait, so the reference is resolved again after
    // each one.
    if (hand == nullptr) co_return;
    for (std::size_t slot : {3 + k, 8 + k})
      if (slot < hand->cardMain.size() && hand->cardMain[slot] && slot < hand->AnchorPointBig.size())
        hand->cardMain[slot]->Move(hand->AnchorPointBig[slot], 1, MB_Card::kMoveSeconds, nullptr);
  }
  if (MBCardOnHand* hand = self.Get()) hand->CalInfoBranchCard(true);
  co_await Engine::Wait::Seconds(1);
}

void MBCardOnHand::SortBranchDone(std::function<void()> callback) {
  // Set first, because this flag is what makes the drag and the row swap refuse further changes.
  isSortDone = true;
  // A swap still running would send cards back to the large arranging points while they are moving
  // to the small ones.
  if (ieSwap.IsRunning()) ieSwap.Stop();
  ShowBackGroundSort(false);
  ShowUISort(false);
  for (std::size_t i = 0; i < cardMain.size(); ++i) {
    MB_Card* card = cardMain[i].Get();
    if (card == nullptr) continue;
    card->SetColorCard(Color::White());
    card->GetNode().SetSiblingIndex(static_cast<int>(i));
    card->HighLight(false);
    const Vector2 to = i < AnchorPointBot.size() ? AnchorPointBot[i] : Vector2{};
    // The callback goes with the last slot's move alone, index 12 of a full hand, rather than with
    // all thirteen. An empty hand has no move to carry it, so it is called directly below.
    card->Move(to, 2, MB_Card::kMoveSeconds, i + 1 == cardMain.size() ? callback : nullptr);
  }
  if (cardMain.empty() && callback) callback();
}

// Reverses SortBranchDone: the cards return to the large points in their current order, and
// clearing the flag allows drags and row swaps again.
void MBCardOnHand::ReSortBranchDone(std::function<void()> callback) {
  if (ieSwap.IsRunning()) ieSwap.Stop();
  ShowBackGroundSort(true);
  isSortDone = false;
  for (std::size_t i = 0; i < cardMain.size(); ++i) {
    MB_Card* card = cardMain[i].Get();
    if (card == nullptr) continue;
    const Vector2 to = i < AnchorPointBig.size() ? AnchorPointBig[i] : Vector2{};
    card->Move(to, 1, MB_Card::kMoveSeconds, i + 1 == cardMain.size() ? callback : nullptr);
  }
  if (cardMain.empty() && callback) callback();
}

void MBCardOnHand::StartTimer(double seconds) {
  timeCountDown = seconds;
  // Elapsed time is measured from this reading on the unscaled clock, so a changed time scale does
  // not stretch the player's time.
  realtime = GetEngine().Time().unscaledTime;
  // Assigning the new callback replaces one from an earlier start, so the countdown is not run
  // twice per frame.
  cancel_ = Engine::Schedule::EveryFrame(this, [this](float) { Tick(); }, Engine::TimeKind::Unscaled);
}

void MBCardOnHand::StopTimer() {
  timeCountDown = -1;
  cancel_.Reset();
}

void MBCardOnHand::Tick() {
  // Reached on the frame after an automatic submit, which leaves the countdown negative; the
  // callback is then removed.
  if (timeCountDown < 0 || realtime < 0) {
    cancel_.Reset();
    return;
  }
  const double now = GetEngine().Time().unscaledTime;
  // Subtracts the real time since the last tick: 10.0 left and 0.25 passed gives 9.75. A long
  // frame is therefore charged in full.
  timeCountDown -= now - realtime;
  realtime = now;
  UpdateTimeNumberClock(std::max(0.0, timeCountDown));
  if (timeCountDown < kSubmitBelow) {
    // The arrangement on the screen goes in, finished or not.
    SortDoneGameMB(GetCardData());
    // The negative value ensures that the timer submits only once.
    timeCountDown = -1;
  }
}

// --- dealing ---------------------------------------------------------------------------------------

void MBCardOnHand::DealCardMain(const CardList& cards, location lc, std::function<void()> callback) {
  if (!canvascontains) return;
  // The cards are taken in the order given, which becomes the screen order. Views are appended, so
  // OnDestroyCardOnTable should run between deals; otherwise slots continue past 12 and Group
  // still finds the older entry.
  BranchGroup group{lc, {}};
  const Engine::Sprite* back = canvascontains->GetSprite("back_card");
  for (const Card* card : cards) {
    MB_Card* view = RentCard(canvascontains->canvasCardMain.Get(), 4);
    if (view == nullptr) continue;
    view->GetNode().SetName("Card - main " + card->getCardstring());
    view->UpdateUI(this, back, canvascontains->GetSprite(card->getCardstring()), card);
    cardMain.emplace_back(view);
    group.cards.emplace_back(view);
  }
  branchGroup.push_back(group);
  Engine::StartRoutine(this, DealRoutine(this, group.cards, AnchorPointBig, 1, std::move(callback)));
}

void MBCardOnHand::DealCardNotMain(location lc) {
  if (!canvascontains) return;
  BranchGroup group{lc, {}};
  const Engine::Sprite* back = canvascontains->GetSprite("back_card");
  for (int n = 1; n <= 13; ++n) {
    MB_Card* view = RentCard(canvascontains->canvasThrowCard.Get(), 4);
    if (view == nullptr) continue;
    view->GetNode().SetName("Card - " + std::to_string(static_cast<int>(lc)) + " " + std::to_string(n));
    // Without a card behind it, this view shows only a back until a result sets its data.
    view->UpdateUI(nullptr, back, nullptr, nullptr);
    cardNotMain.emplace_back(view);
    group.cards.emplace_back(view);
  }
  branchGroup.push_back(group);
  Engine::StartRoutine(this, DealRoutine(this, group.cards, GetAnchorPoint(lc), 2, nullptr));
}

void MBCardOnHand::DealCardRoomState(const CardList& cards, location lc) {
  if (!canvascontains) return;
  // BranchResult reads this flag: faces of the own seat laid out here are set again at the reveal,
  // whereas those from DealCardMain are left as they are.
  isDealRT = true;
  BranchGroup group{lc, {}};
  const Points points = GetAnchorPoint(lc);
  const Engine::Sprite* back = canvascontains->GetSprite("back_card");
  // An empty list means the cards are not known, so thirteen backs are laid out instead.
  const std::size_t count = cards.empty() ? 13 : cards.size();
  for (std::size_t i = 0; i < count; ++i) {
    MB_Card* view = RentCard(canvascontains->canvasThrowCard.Get(), 2);
    if (view == nullptr) continue;
    const Card* card = cards.empty() ? nullptr : cards[i];
    view->UpdateUI(nullptr, back, card != nullptr ? canvascontains->GetSprite(card->getCardstring()) : nullptr, card);
    // Placed directly without a throw, as the room state describes cards that are already on the
    // table.
    if (i < points.size()) view->UpdatePosition(points[i]);
    view->GetNode().SetName("Card - " + std::to_string(static_cast<int>(lc)) + " " + std::to_string(i + 1));
    cardNotMain.emplace_back(view);
    group.cards.emplace_back(view);
  }
  branchGroup.push_back(group);
}

// The lists and the callback are taken by value because the routine continues after the dealing
// method has returned and its local group is gone. With 0.02 seconds per card, the last of
// thirteen is thrown after about 0.26 seconds.
Engine::Routine MBCardOnHand::DealRoutine(Engine::Ref<MBCardOnHand> self, CardRefs views, Points points, int scale,
                                          std::function<void()> callback) {
  for (std::size_t i = 0; i < views.size(); ++i) {
    co_await Engine::Wait::Seconds(kDealStep);
    if (!self) co_return;
    MB_Card* view = views[i].Get();
    if (view == nullptr) continue;
    const Vector2 to = i < points.size() ? points[i] : Vector2{};
    view->StartThrowCardNormal(to, scale, i + 1 == views.size() ? callback : nullptr);
  }
}

// --- result ----------------------------------------------------------------------------------------

Node* MBCardOnHand::BranchOneResult(location lc, Node* o, CardList cards) { return BranchResult(lc, o, std::move(cards), 8, 5); }
Node* MBCardOnHand::BranchTwoResult(location lc, Node* o, CardList cards) { return BranchResult(lc, o, std::move(cards), 3, 5); }
Node* MBCardOnHand::BranchThreeResult(location lc, Node* o, CardList cards) { return BranchResult(lc, o, std::move(cards), 0, 3); }

// Reveals one row of a seat and puts its type badge on it. The range is in screen slots: the back
// row is 8-12, the middle 3-7 and the front 0-2. The caller should replace its badge pointer with
// the returned one, as the badge may be created or destroyed here.
Node* MBCardOnHand::BranchResult(location lc, Node* o, CardList cards, int first, int count) {
  if (o == nullptr && canvascontains && canvascontains->canvasCard) {
    o = GetEngine().Templates().Instantiate(CanvasMB::kBadgeTemplate, canvascontains->canvasCard.Get());
    if (o != nullptr) {
      o->SetLocalScale({1, 1, 1});
      o->SetActive(true);
    }
  }
  const BranchGroup* group = Group(lc);
  CardRefs row;
  if (group != nullptr)
    for (int k = first; k < first + count && static_cast<std::size_t>(k) < group->cards.size(); ++k)
      if (group->cards[static_cast<std::size_t>(k)]) row.push_back(group->cards[static_cast<std::size_t>(k)]);
  // Each view in the row needs a card, so a shorter list is refused. The badge is destroyed even
  // if the caller supplied it, and the null result tells the caller to forget it.
  if (group == nullptr || row.empty() || cards.size() < row.size()) {
    if (o != nullptr) o->DestroyImmediate();
    return nullptr;
  }
  const bool own = lc == location::main;
  if (own) {
    // The whole own hand is dimmed first and the current row lit afterwards, so a row from an
    // earlier reveal goes grey again.
    for (const auto& view : group->cards)
      if (view) view->SetColorCard(kRowGrey);
    for (const auto& view : row) view->SetColorCard(Color::White());
    if (isDealRT) std::reverse(cards.begin(), cards.end());
  }
  const Engine::Sprite* back = canvascontains ? canvascontains->GetSprite("back_card") : nullptr;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Remembered so that SetColorCardOpen can later tint every card revealed so far.
    cardOpen.push_back(row[i]);
    row[i]->GetNode().SetAsLastSibling();
    if (own && !isDealRT) continue;  // the own dealt faces already show
    const Card* card = cards[i];
    row[i]->SetDataCard(card, back, canvascontains->GetSprite(card->getCardstring()));
    if (row[i]->myImage) row[i]->myImage->SetSprite(row[i]->spCard);
  }
  // Classifies as many cards as there are views in the row, so surplus entries at the end of the
  // list do not affect the type.
  const auto info = Utils::MBTypeResolver().resolveType(CardList(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(row.size())));
  if (o != nullptr) {
    // The badge hangs on the third card, or on the last one if the row is shorter: two views give
    // index 1. The row is not empty at this point, so the subtraction cannot wrap.
    const std::size_t middle = std::min<std::size_t>(2, row.size() - 1);
    const Engine::Vector3 at = row[middle]->GetNode().LocalPosition();
    o->SetLocalPosition({at.x, at.y - 15, 0});
    ShowSprite(o, true, MBRank::GetSpriteChiGameMB(static_cast<int>(info.type)));
    o->SetAsLastSibling();
  }
  return o;
}

void MBCardOnHand::OpenCardResult(CardList cards, location lc) {
  // Turns the incoming data order into screen order, so data index 0 of a full hand lands on slot
  // 12.
  std::reverse(cards.begin(), cards.end());
  const BranchGroup* group = Group(lc);
  if (group == nullptr || !canvascontains) return;
  const Engine::Sprite* back = canvascontains->GetSprite("back_card");
  for (std::size_t i = 0; i < group->cards.size() && i < cards.size(); ++i) {
    MB_Card* view = group->cards[i].Get();
    if (view == nullptr) continue;
    view->SetDataCard(cards[i], back, canvascontains->GetSprite(cards[i]->getCardstring()));
    if (view->myImage) view->myImage->SetSprite(view->spCard);
    // The row reveals raised their cards to the end of the sibling order; this puts the slot order
    // back.
    view->GetNode().SetSiblingIndex(static_cast<int>(i));
  }
}

void MBCardOnHand::SetColorCardOpen(Color color) {
  for (auto& view : cardOpen)
    if (view) view->SetColorCard(color);
}

void MBCardOnHand::OnDestroyCardOnTable() {
  isDealRT = false;
  // The swap routine works on cardMain, so it is stopped before those cards go back to the pool.
  if (ieSwap.IsRunning()) ieSwap.Stop();
  // Cards are returned before the lists are cleared, since the lists are how they are found. The
  // groups and cardOpen refer to these same views and are only cleared; returning from them too
  // would put a card in the pool twice.
  for (auto& view : cardMain) ReturnCard(view);
  for (auto& view : cardNotMain) ReturnCard(view);
  cardMain.clear();
  cardNotMain.clear();
  branchGroup.clear();
  cardOpen.clear();
  isSortDone = false;
  toiTrang.reset();
  binhLung = false;
  ShowMauBinhSort(false, nullptr);
}

}  // namespace Orvane::MB
