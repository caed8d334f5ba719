// The Ba Cay canvas.
//
//   offer buttons ...... ButtonBoderGroup
//   side-bet panel ..... GenerateBorder
//   own cards .......... BaCayUIView
//   the canvas ......... CanvasBayCayGame::Build
#include "games/lieng_bacay/views/BaCayCanvas.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/lieng_bacay/logic/APIBaCay.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::BaCay {

namespace {

using API::APIBaCay;
using Engine::Node;
using Engine::Vector2;

// Gives 0 while there is no game, so labels and offers built on it work with an amount of 0
// instead of reading a missing game.
std::int32_t TableStake() {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  return game != nullptr ? game->betAmount() : 0;
}

Engine::Image* AddImage(Node& parent, const std::string& name, const char* atlas, const std::string& sprite, Vector2 at,
                        Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  return node->AddComponent<Engine::Image>(parent.GetEngine().Atlases().GetSprite(atlas, sprite));
}

Engine::Text* AddText(Node& parent, const std::string& text, int size) {
  Node* node = parent.AddChild("Text");
  node->StretchToParent();
  auto* label = node->AddComponent<Engine::Text>();
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetWrap(false);
  label->SetRichText(false);
  label->SetText(text);
  return label;
}

Engine::Button* AddButton(Node& parent, const std::string& name, const char* sprite, Vector2 at, Vector2 size,
                          const std::string& caption) {
  Engine::Image* face = AddImage(parent, name, "ui", sprite, at, size);
  face->SetType(Engine::ImageType::Sliced);
  auto* button = face->GetNode().AddComponent<Engine::Button>();
  AddText(face->GetNode(), caption, 22)->SetBold(true);
  return button;
}

}  // namespace

// --- offer buttons ---------------------------------------------------------------------

std::string ButtonBoderGroup::ConvertShortcutMoney(const std::string& chip) {
  return Table::PlayerView::ConvertShortcutMoney(Utils::FormatArg(chip));
}

// Multiplies in 64 bits, since stake is widened first: a stake of 1,000 gives 5,000 and 10,000,
// shown as 5K and 10K. Both buttons are tested because OnEnable also calls this, and the group is
// added to its node before its buttons are made.
void ButtonBoderGroup::UpdateLabels() {
  const std::int64_t stake = TableStake();
  if (btn1 && btn1->Caption()) btn1->Caption()->SetText(ConvertShortcutMoney(std::to_string(kMultiple1 * stake)));
  if (btn2 && btn2->Caption()) btn2->Caption()->SetText(ConvertShortcutMoney(std::to_string(kMultiple2 * stake)));
}

void ButtonBoderGroup::OnClickInviteBoder(int value) {
  // The stake is read at the click, not when the label was drawn. Widening value first keeps 10
  // times 300,000,000 from overflowing 32 bits.
  APIBaCay::SendInviteBoder(indexUser, std::int64_t{value} * TableStake());
}

// --- side-bet panel -------------------------------------------------------------------

void GenerateBorder::OpenAttackBoder(const std::vector<Table::GroupUser>& player) {
  // Slots are made only while the list is empty. Opening the panel again keeps the old slots with
  // their invite state until Restart empties the list.
  if (!_boder.empty()) return;
  for (const Table::GroupUser& seat : player) {
    Table::PlayerView* view = Table::GameplayView::ViewOf(seat);
    if (view == nullptr || view->InviteBoder()) continue;
    Node* slot = GetNode().AddChild("BoderInvite " + std::to_string(view->positionUser()));
    slot->SetSize({200, 60});
    const Engine::Vector3 at = seat.obj->LocalPosition();
    // The slot takes the seat's local position 70 units lower: a seat at (300, 120) gets its
    // buttons at (300, 50). This fits only while the panel and the seats' parent share the same
    // origin and scale.
    slot->SetLocalPosition({at.x, at.y - 70, 0});
    auto* group = slot->AddComponent<ButtonBoderGroup>();
    group->indexUser = view->positionUser();
    group->btn1 = AddButton(*slot, "btn1", "btn_blue", {-50, 0}, {96, 48}, "");
    group->btn2 = AddButton(*slot, "btn2", "btn_orange", {50, 0}, {96, 48}, "");
    // The handlers hold a Ref and test it before use, so a click does nothing once the group is
    // gone.
    Engine::Ref<ButtonBoderGroup> ref(group);
    group->btn1->onClick.Add(group, [ref] {
      if (ref) ref->OnClickInviteBoder(ButtonBoderGroup::kMultiple1);
    });
    group->btn2->onClick.Add(group, [ref] {
      if (ref) ref->OnClickInviteBoder(ButtonBoderGroup::kMultiple2);
    });
    // Needed even though OnEnable sets the labels, because the buttons did not exist when the
    // component was added.
    group->UpdateLabels();
    _boder.emplace_back(group->indexUser, group);
  }
}

void GenerateBorder::UpdateInvieGroup(std::int32_t indexUser, bool invite) {
  for (Boder& slot : _boder) {
    if (slot.indexUser != indexUser) continue;
    // The flag and the buttons are opposites: an invited seat hides its pair, and passing false
    // brings it back. A seat without a slot changes nothing.
    slot.isInvite = invite;
    if (slot.buttonGroup) slot.buttonGroup->GetNode().SetActive(!invite);
    return;
  }
}

void GenerateBorder::Restart() {
  // The nodes go first, since the list holds the references used to reach them; the emptied list
  // then lets OpenAttackBoder build anew.
  for (Boder& slot : _boder)
    if (slot.buttonGroup) slot.buttonGroup->GetNode().Destroy();
  _boder.clear();
}

// The pointer reaches into _boder, so it must not be kept across OpenAttackBoder or Restart. Gives
// null for a seat without a slot.
const Boder* GenerateBorder::Slot(std::int32_t indexUser) const {
  for (const Boder& slot : _boder)
    if (slot.indexUser == indexUser) return &slot;
  return nullptr;
}

// --- own cards ------------------------------------------------------------------------

void BaCayUIView::ShowGroupReveal(bool willShow) {
  if (!groupCardMain) return;
  if (!willShow) {
    groupCardMain->SetActive(false);
    return;
  }
  if (btnRevealAll && btnRevealAll->Caption()) btnRevealAll->Caption()->SetText(kRevealAll);
  const Engine::Sprite* back = bobai != nullptr ? bobai->GetSprite("back_card") : nullptr;
  for (std::size_t i = 0; i < cardMain.size(); ++i) {
    Engine::Image* image = cardMain[i].Get();
    if (image == nullptr) continue;
    // Back to the unturned state: a flip leaves the face sprite here and takes the alpha through 0
    // on its way.
    image->SetSprite(back);
    image->SetAlpha(1);
    auto* button = image->GetNode().GetComponent<Engine::Button>();
    if (button == nullptr) continue;
    // Clearing first keeps repeated showings from stacking handlers, which would send several
    // requests for one tap.
    button->onClick.RemoveAll();
    // The index is captured, not the card, so the tap looks up the own cards of that moment. Big
    // card i stands for own card i; a tap on a place with no own card sends nothing.
    button->onClick.Add(this, [i] {
      const auto& own = BaCayGameObserver::Instance().cards;
      if (i < own.size()) APIBaCay::SendRevealOne({own[i]});
    });
  }
  groupCardMain->SetActive(true);
}

void BaCayUIView::ShowRevealOneCardMain(const Core::Model::Card* data, std::function<void()> callback) {
  const auto& own = BaCayGameObserver::Instance().cards;
  // The search compares pointers, so data must be the very object held by the observer, not an
  // equal card. On the early returns the callback is not called.
  auto it = std::find(own.begin(), own.end(), data);
  if (data == nullptr || it == own.end()) return;
  const auto i = static_cast<std::size_t>(it - own.begin());
  if (i >= cardMain.size() || !cardMain[i]) return;
  Engine::Image* image = cardMain[i].Get();
  const Engine::Sprite* face = bobai != nullptr ? bobai->GetSprite(data->getCardstring()) : nullptr;
  Engine::Ref<Engine::Image> target(image);
  Engine::Tween flip = Engine::Tweens::Sequence(this);
  // The sprite changes while the card is fully transparent: half a second out, the swap, half a
  // second in, then the callback.
  flip.Append(Engine::Tweens::Fade(image, 0, 0.5f));
  flip.AppendCallback([target, face] {
    if (target) target->SetSprite(face);
  });
  flip.Append(Engine::Tweens::Fade(image, 1, 0.5f));
  flip.OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
  flips_.push_back(std::move(flip));
}

void BaCayUIView::OnClickSendRevealAll() { APIBaCay::SendRevealAll(); }

std::string BaCayUIView::ShownSprite(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= cardMain.size() || !cardMain[static_cast<std::size_t>(index)]) return "";
  const Engine::Sprite* sprite = cardMain[static_cast<std::size_t>(index)]->GetSprite();
  return sprite != nullptr ? sprite->name : "";
}

// --- the canvas -------------------------------------------------------------------------

CanvasBayCayGame* CanvasBayCayGame::Build(Table::CanvasGameCard& layers) {
  // The visible pieces start hidden, and the hand script shows them as the game needs them. The
  // shared layers are only referenced here, not created.
  Node* root = layers.GetNode().AddChild(kNodeName);
  root->StretchToParent();
  auto* canvas = root->AddComponent<CanvasBayCayGame>();
  canvas->bobai = layers.bobai;
  canvas->alatsTurn = root->GetEngine().Atlases().Get("badges");
  canvas->canvasThrowCard = layers.canvasThrowCard;
  canvas->canvasCardMain = layers.canvasCardMain;
  canvas->canvasPlayer = layers.canvasPlayer;
  canvas->canvasMCommand = layers.canvasMCommand;
  canvas->canvasButtonGame = layers.canvasButtonGame;

  Engine::Image* clock = AddImage(*root, "clock", "ui", "circle", {0, 150}, {70, 70});
  // The clock has no Button, so the hand script reaches this text as a child of the clock node.
  Engine::Text* clockText = AddText(clock->GetNode(), "", 30);
  clockText->SetBold(true);
  clockText->SetColor(Engine::Color::FromBytes(40, 40, 40, 255));
  clock->GetNode().SetActive(false);
  canvas->clock = &clock->GetNode();
  canvas->turn = AddImage(*root, "turn", "badges", "text_datcuoc", {0, 210}, {220, 56});
  canvas->turn->SetNativeSize();
  canvas->turn->GetNode().SetActive(false);

  canvas->chicken = AddButton(*root, "chicken", "btn_yellow", {0, 60}, {150, 54}, "0");
  canvas->chicken->GetNode().SetActive(false);
  canvas->boder = AddButton(*root, "boder", "btn_blue", {-420, -300}, {140, 54}, "Biên");
  canvas->boder->GetNode().SetActive(false);

  Engine::Image* group = AddImage(*root, "groupSliderBet", "ui", "panel_dark", {330, -290}, {360, 120});
  group->SetType(Engine::ImageType::Sliced);
  canvas->groupSliderBet = &group->GetNode();
  Engine::Image* track = AddImage(group->GetNode(), "sliderBet", "ui", "slider_bg", {0, -22}, {300, 28});
  auto* slider = track->GetNode().AddComponent<Engine::Slider>();
  // Six whole steps: 0 stands for one stake and n for 2n stakes, as GetCurrentMoney reads them, so
  // the top step 5 bets ten stakes.
  slider->SetMinValue(0);
  slider->SetMaxValue(5);
  slider->SetWholeNumbers(true);
  canvas->sliderBet = slider;
  Node* gold = group->GetNode().AddChild("goldbet");
  gold->SetAnchoredPosition({0, 28});
  gold->SetSize({240, 40});
  auto* goldText = gold->AddComponent<Engine::Text>();
  goldText->SetFontSize(26);
  goldText->SetAlignment(Engine::TextAnchor::MiddleCenter);
  goldText->SetWrap(false);
  canvas->goldbet = goldText;
  canvas->outRaise = AddButton(group->GetNode(), "outRaise", "btn_red", {160, 40}, {40, 40}, "X");
  canvas->groupSliderBet->SetActive(false);

  Node* panel = root->AddChild("generaboder");
  panel->StretchToParent();
  canvas->generaboder = panel->AddComponent<GenerateBorder>();
  panel->SetActive(false);

  Node* ui = root->AddChild("UiView");
  ui->StretchToParent();
  auto* view = ui->AddComponent<BaCayUIView>();
  view->bobai = layers.bobai;
  Node* cards = ui->AddChild("groupCardMain");
  cards->SetAnchoredPosition({0, -170});
  cards->SetSize({420, 200});
  // The centres fall at x -130, 0 and 130. The order matters, since the position in cardMain is
  // the index into the own cards.
  for (int i = 0; i < 3; ++i) {
    Engine::Image* card = AddImage(*cards, "card" + std::to_string(i), "bobai", "back_card", {-130.0f + 130.0f * static_cast<float>(i), 10},
                                   {110, 154});
    // Gets no handler yet; ShowGroupReveal attaches one when the group is shown.
    card->GetNode().AddComponent<Engine::Button>();
    view->cardMain.emplace_back(card);
  }
  view->btnRevealAll = AddButton(*cards, "btnRevealAll", "btn_green", {300, 0}, {150, 54}, BaCayUIView::kRevealAll);
  Engine::Ref<BaCayUIView> viewRef(view);
  view->btnRevealAll->onClick.Add(view, [viewRef] {
    if (viewRef) viewRef->OnClickSendRevealAll();
  });
  view->groupCardMain = cards;
  cards->SetActive(false);
  canvas->UiView = view;
  return canvas;
}

}  // namespace Orvane::BaCay
