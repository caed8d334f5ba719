// The Mau Binh table pieces.
//
//   templates ........ CanvasMB, mb_Card, the badge, MBRank
//   CanvasMB ......... layers by name
//   MB_Card .......... pictures, moves, drag forwarding
//   MBRank ........... the three sprite lookups
#include "games/maubinh/views/MBTableWidgets.h"

#include "core/app/GameUtil.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "games/maubinh/rules/MBSpriteNames.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "table/view/TableTemplates.h"

namespace Orvane::MB {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::Vector2;

const Engine::Sprite* SpriteOf(Node& node, const char* atlas, const std::string& name) {
  return node.GetEngine().Atlases().GetSprite(atlas, name);
}

// Adds a layer as large as its parent. Siblings draw in the order they are added, so the order of
// the calls decides which layer covers which.
Node* Layer(Node& root, const char* name) {
  Node* node = root.AddChild(name);
  node->StretchToParent();
  return node;
}

// Raycasts are off by default, so a decoration never takes the pointer from a card or button under
// it. A widget that must be pressed turns them on again, as swapchi does.
Image* AddImage(Node& parent, const char* name, const char* atlas, const char* sprite, Vector2 at, Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  auto* image = node->AddComponent<Image>(SpriteOf(parent, atlas, sprite));
  image->SetRaycastTarget(false);
  return image;
}

// Gives one unwrapped line, aligned left and ignoring the pointer. Callers that want it centred,
// such as the clock, change the alignment afterwards.
Text* AddText(Node& parent, const char* name, Vector2 at, Vector2 size, int fontSize) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  auto* text = node->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::TextAnchor::MiddleLeft);
  text->SetWrap(false);
  text->SetRaycastTarget(false);
  return text;
}

void BuildCanvasMB(Node& root) {
  root.StretchToParent();
  // Drawing order: seats, the other hands, then the own hand with its
  // background, its panel and buttons on top; the floating gold above all.
  Layer(root, "canvasPlayer");
  Layer(root, "canvasBackCard");
  Layer(root, "canvasThrowCard");
  Node* cardLayer = Layer(root, "canvasCard");
  // Added before canvasCardMain, so the panel draws behind the own cards while both stay inside
  // canvasCard. It starts hidden, like the sort panel, the badge, the clock and the turn result
  // below.
  Image* background = AddImage(*cardLayer, "backGroundSortCard", Table::TableAtlas::Ui, "panel_dark", {-60, 40}, {760, 520});
  background->SetAlpha(0.6f);
  background->GetNode().SetActive(false);
  Layer(*cardLayer, "canvasCardMain");
  Node* buttons = Layer(root, "canvasButtonGame");
  Node* panel = buttons->AddChild("groupUISort");
  panel->SetAnchoredPosition({300, 60});
  panel->SetSize({300, 320});
  panel->SetActive(false);
  // The row labels stand 50 units apart with lbChi3 on top: y is 110 for lbChi3, 60 for lbChi2 and
  // 10 for lbChi1.
  AddText(*panel, "lbChi3", {0, 110}, {300, 40}, 26);
  AddText(*panel, "lbChi2", {0, 60}, {300, 40}, 26);
  AddText(*panel, "lbChi1", {0, 10}, {300, 40}, 26);
  Image* swap = AddImage(*panel, "swapchi", Table::TableAtlas::Ui, "btn_blue", {40, -70}, {200, 60});
  // AddImage switched raycasts off; without this line the button would get no clicks.
  swap->SetRaycastTarget(true);
  swap->GetNode().AddComponent<Engine::Button>();
  Text* swapText = AddText(swap->GetNode(), "Text", {0, 0}, {200, 60}, 24);
  swapText->SetAlignment(Engine::TextAnchor::MiddleCenter);
  swapText->SetText("Đổi chi");
  Image* badge = AddImage(*panel, "mau_binh", Table::TableAtlas::Badges, "binh_lung", {40, -150}, {200, 60});
  badge->GetNode().SetActive(false);
  Image* clock = AddImage(*buttons, "clock", Table::TableAtlas::Ui, "circle", {0, 250}, {90, 90});
  clock->GetNode().SetActive(false);
  Text* clockText = AddText(clock->GetNode(), "Text", {0, 0}, {90, 90}, 40);
  clockText->SetAlignment(Engine::TextAnchor::MiddleCenter);
  clockText->SetBold(true);
  clockText->SetColor(Color::FromBytes(40, 30, 20));  // dark on the light dial
  AddImage(*buttons, "turnResult", Table::TableAtlas::Badges, "sochi1", {0, 40}, {200, 60})->GetNode().SetActive(false);
  Layer(root, "canvasMCommand");
  // Added last, when every child exists, because CanvasMB::Awake looks its fields up by name among
  // them.
  root.AddComponent<CanvasMB>();
}

void BuildCard(Node& root) {
  root.SetSize({120, 168});
  root.AddComponent<Image>(SpriteOf(root, Table::TableAtlas::Cards, "back_card"));
  root.AddComponent<Engine::CanvasGroup>();
  // The frame is 136 x 186 against the card's 120 x 168, so it is 16 wider and 18 taller and shows
  // as a border around the card.
  Image* frame = AddImage(root, "highLight", Table::TableAtlas::Ui, "highlight", {0, 0}, {136, 186});
  frame->GetNode().SetActive(false);
  // Must come before MB_Card: its Awake subscribes to the drag events only if it finds this
  // component, and without it the card would never drag.
  root.AddComponent<Engine::PointerEvents>();
  root.AddComponent<MB_Card>();
}

void BuildBadge(Node& root) {
  root.SetSize({200, 60});
  root.AddComponent<Image>(SpriteOf(root, Table::TableAtlas::Badges, "mau_binh"))->SetRaycastTarget(false);
}

}  // namespace

void EnsureMBTemplates(Engine::Engine& engine) {
  Engine::TemplateRegistry& templates = engine.Templates();
  // One check stands for all four templates, since they are registered together below. This makes
  // repeated calls cheap, and Lookup relies on that by calling here each time.
  if (templates.Has(CanvasMB::kTemplate)) return;
  templates.Register(CanvasMB::kTemplate, BuildCanvasMB);
  templates.Register(MB_Card::kTemplate, BuildCard);
  templates.Register(CanvasMB::kBadgeTemplate, BuildBadge);
  // The atlas is set while the template is built because MBRank has no Awake to fetch it.
  templates.Register(MBRank::kTemplate, [](Node& root) {
    root.AddComponent<MBRank>()->atlasRank = root.GetEngine().Atlases().Get(Table::TableAtlas::Badges);
  });
}

// --- CanvasMB ----------------------------------------------------------------------------

void CanvasMB::Awake() {
  Node& root = GetNode();
  bobai = GetEngine().Atlases().Get(Table::TableAtlas::Cards);
  // Pairs each field with its child's name and searches the whole tree below the root, so these
  // names must stay unique in the template. A renamed child leaves its field empty, and code using
  // the field has to allow for that.
  for (auto [field, name] : {std::pair{&canvasBackCard, "canvasBackCard"}, {&canvasThrowCard, "canvasThrowCard"},
                             {&canvasCardMain, "canvasCardMain"}, {&canvasPlayer, "canvasPlayer"},
                             {&canvasMCommand, "canvasMCommand"}, {&canvasButtonGame, "canvasButtonGame"},
                             {&canvasCard, "canvasCard"}, {&backGroundSortCard, "backGroundSortCard"},
                             {&groupUISort, "groupUISort"}, {&swapchi, "swapchi"}, {&mau_binh, "mau_binh"},
                             {&clock, "clock"}, {&turnResult, "turnResult"}})
    *field = root.FindDeep(name);
  auto text = [&](const char* name) -> Text* {
    Node* node = root.FindDeep(name);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
  };
  lbChi1 = text("lbChi1");
  lbChi2 = text("lbChi2");
  lbChi3 = text("lbChi3");
  // Looked up under the clock and not from the root, because the swap button also has a child
  // called "Text".
  if (clock) clockText = clock->Find("Text") ? clock->Find("Text")->GetComponent<Text>() : nullptr;
}

const Engine::Sprite* CanvasMB::GetSprite(const std::string& name) const {
  return bobai != nullptr ? bobai->GetSprite(name) : nullptr;
}

// --- MB_Card -----------------------------------------------------------------------------

void MB_Card::Awake() {
  myImage = GetComponent<Image>();
  myCanvasGroup = GetComponent<Engine::CanvasGroup>();
  highLight = GetNode().Find("highLight");
  if (auto* events = GetComponent<Engine::PointerEvents>()) {
    events->onBeginDrag.Add(this, [this](Engine::PointerEventData& e) { OnBeginDrag(e); });
    events->onDrag.Add(this, [this](Engine::PointerEventData& e) { OnDrag(e); });
    events->onEndDrag.Add(this, [this](Engine::PointerEventData&) { OnEndDrag(); });
  }
}

// Binds the view to a hand and a card, showing the face if there is one and the back otherwise. A
// null owner makes a card that cannot start a drag. The card data is kept as a plain pointer, so
// it must outlive this view's use of it, up to the next SetDataCard or ResetCard.
void MB_Card::UpdateUI(MBCardOnHand* owner, const Engine::Sprite* back, const Engine::Sprite* face, const Card* data) {
  hand = owner;
  SetDataCard(data, back, face);
  if (myImage) myImage->SetSprite(face != nullptr ? face : back);
}

void MB_Card::SetDataCard(const Card* data, const Engine::Sprite* back, const Engine::Sprite* face) {
  card = data;
  spBackCard = back;
  spCard = face;
}

void MB_Card::StartThrowCardNormal(Vector2 point, int typeScale, std::function<void()> callback) {
  if (spCard != nullptr && myImage) myImage->SetSprite(spCard);
  Move(point, typeScale, kMoveSeconds, std::move(callback));
}

void MB_Card::Move(Vector2 point, int typeScale, float duration, std::function<void()> callback) {
  // Ends a move still running; otherwise two sequences would pull the same node towards different
  // points and scales.
  mySequence.Kill();
  Node* node = &GetNode();
  mySequence = Engine::Tweens::Sequence(this);
  mySequence.Append(Engine::Tweens::LocalMove(node, {point.x, point.y, 0}, duration).SetEase(Engine::Ease::OutFlash));
  // Join runs the scaling alongside the move, where Append would start it afterwards. Both last
  // the same time, so the callback comes when the card has reached its place and its size.
  mySequence.Join(Engine::Tweens::Scale(node, Util::GetScale(typeScale), duration).SetEase(Engine::Ease::OutFlash));
  if (callback) mySequence.OnComplete(std::move(callback));
}

void MB_Card::UpdatePosition(Vector2 point) { GetNode().SetLocalPosition({point.x, point.y, 0}); }

void MB_Card::HighLight(bool show) {
  if (highLight) highLight->SetActive(show);
}

// True lets the card receive the pointer; false lets the pointer pass through it to whatever lies
// below.
void MB_Card::BlockRayCastCard(bool block) {
  if (myCanvasGroup) myCanvasGroup->blocksRaycasts = block;
}

void MB_Card::SetColorCard(Color color) {
  if (myImage) myImage->SetColor(color);
}

void MB_Card::ResetCard() {
  // Stopped first, so that an unfinished move cannot go on shifting a card that is already back in
  // the pool.
  mySequence.Kill();
  if (myImage) {
    if (spBackCard != nullptr) myImage->SetSprite(spBackCard);
    myImage->SetColor(Color::White());
  }
  HighLight(false);
  BlockRayCastCard(true);
  // With neither card nor hand, later drag events on this view are dropped by the checks in the
  // handlers below.
  card = nullptr;
  hand = nullptr;
  isDrag = false;
  GetNode().SetLocalRotation(0);
}

// Does not set isDrag itself, so OnDrag forwards nothing until that flag is raised elsewhere.
void MB_Card::OnBeginDrag(Engine::PointerEventData&) {
  if (hand && card != nullptr) hand->OnBeginDragCard(*this);
}
void MB_Card::OnDrag(Engine::PointerEventData& e) {
  if (isDrag && hand) hand->OnDragCard(*this, e.position);
}
// Forwarded without looking at isDrag or card, so the hand can be told of the end of a drag whose
// start was never passed on to it.
void MB_Card::OnEndDrag() {
  if (hand) hand->OnEndDragCard(*this);
}

// --- MBRank ------------------------------------------------------------------------------

namespace {

// Returns null when there is no current engine, the name is empty, the template gives no object or
// its atlas is missing. The empty name is caught before anything is instantiated.
const Engine::Sprite* Lookup(std::string_view name) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr || name.empty()) return nullptr;
  EnsureMBTemplates(*engine);
  Node* copy = engine->Templates().Instantiate(MBRank::kTemplate);
  if (copy == nullptr) return nullptr;
  const Engine::Sprite* sprite = nullptr;
  if (auto* rank = copy->GetComponent<MBRank>(); rank != nullptr && rank->atlasRank != nullptr)
    sprite = rank->atlasRank->GetSprite(std::string(name));
  // The sprite is read before this point, since the copy and its MBRank are gone afterwards. The
  // pointer stays usable because the sprite belongs to the atlas and not to the copy.
  copy->DestroyImmediate();
  return sprite;
}

}  // namespace

// The three lookups differ only in the table that turns the index into a sprite name; Lookup does
// the rest.
const Engine::Sprite* MBRank::GetSpriteRankGameMB(int index) {
  return Lookup(Utils::MBSpriteNames::ConvertNameSpriteRank(index));
}
const Engine::Sprite* MBRank::GetSpriteChiGameMB(int index) {
  return Lookup(Utils::MBSpriteNames::ConvertNameSpriteChiMB(index));
}
const Engine::Sprite* MBRank::GetSpriteToiTrangGameMB(int index) {
  return Lookup(Utils::MBSpriteNames::ConvertNameSpriteToiTrangMB(index));
}

}  // namespace Orvane::MB
