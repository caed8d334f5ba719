// The Xoc Dia canvas template, its chip and stack templates. Positions are
// in the 1280 x 720 canvas, from its middle, y upward.
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "games/dice/views/XocDiaWidgets.h"

namespace Orvane::Xocdia {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::Vector2;

// The node only serves to reach the engine's atlases; it is not changed.
const Engine::Sprite* SpriteOf(Node& node, const char* atlas, const std::string& name) {
  return node.GetEngine().Atlases().GetSprite(atlas, name);
}

// A size of {0, 0} makes a bare holder, as for the pools and the bank buttons, whose children are
// placed from its middle.
Node* Child(Node& parent, const std::string& name, Vector2 at, Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  return node;
}

// The picture is laid on a child node of its own and takes no taps, so decoration never shadows
// the button it lies on. AddButton turns taps back on for its face.
Image* AddImage(Node& parent, const std::string& name, const char* atlas, const std::string& sprite, Vector2 at,
                Vector2 size) {
  Node* node = Child(parent, name, at, size);
  auto* image = node->AddComponent<Image>(SpriteOf(parent, atlas, sprite));
  image->SetRaycastTarget(false);
  return image;
}

// Wrapping is off and the text is centred, so a long figure stays on one line around the middle of
// its box.
Text* AddText(Node& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size, int fontSize,
              Color color = Color::White()) {
  Node* node = Child(parent, name, at, size);
  auto* label = node->AddComponent<Text>();
  label->SetFontSize(fontSize);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetWrap(false);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  label->SetText(text);
  return label;
}

Engine::Button* AddButton(Node& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size,
                          const char* sprite) {
  // The face is an ordinary AddImage picture, so its raycast target has to be switched on again
  // here. The caption is a child of the same size that takes no taps; without that it would lie
  // over the whole face.
  Image* face = AddImage(parent, name, "ui", sprite, at, size);
  face->SetType(Engine::ImageType::Sliced);
  face->SetRaycastTarget(true);
  auto* button = face->GetNode().AddComponent<Engine::Button>();
  AddText(face->GetNode(), "Text", caption, {0, 0}, size, 22)->SetBold(true);
  return button;
}

// Positions are measured from the middle of the panel, which is stretched over the whole canvas.
struct AreaLayout {
  BetType type;
  const char* name;
  const char* caption;
  Vector2 at;
  Vector2 size;
  Color colour;
};

// Two rows. ODD spans x from -370 to -130, which leaves 30 units to the plate that BuildPanel puts
// between ODD and EVEN. The lower areas are 200 wide with centres 210 apart, so 10 units stay free
// between neighbours.
const AreaLayout kAreas[] = {
    {BetType::ODD, "AreaODD", "LẺ", {-250, 60}, {240, 170}, Color{0.55f, 0.10f, 0.12f, 0.85f}},
    {BetType::EVEN, "AreaEVEN", "CHẴN", {250, 60}, {240, 170}, Color{0.10f, 0.25f, 0.55f, 0.85f}},
    {BetType::ALL_WHITE, "AreaALL_WHITE", "4 TRẮNG", {-315, -110}, {200, 110}, Color{0.20f, 0.35f, 0.25f, 0.85f}},
    {BetType::THREE_WHITE, "AreaTHREE_WHITE", "3 TRẮNG 1 ĐỎ", {-105, -110}, {200, 110}, Color{0.20f, 0.35f, 0.25f, 0.85f}},
    {BetType::THREE_RED, "AreaTHREE_RED", "3 ĐỎ 1 TRẮNG", {105, -110}, {200, 110}, Color{0.20f, 0.35f, 0.25f, 0.85f}},
    {BetType::ALL_RED, "AreaALL_RED", "4 ĐỎ", {315, -110}, {200, 110}, Color{0.20f, 0.35f, 0.25f, 0.85f}},
};

// Builds one bet area and enters it in ui.areaBet under its type. ui.pools must be filled before
// this runs, because the area copies the bare pointer.
void BuildArea(Node& panel, const AreaLayout& layout, XD_UI& ui) {
  Node* node = Child(panel, layout.name, layout.at, layout.size);
  auto* back = node->AddComponent<Image>(SpriteOf(panel, "ui", "white"));
  back->SetColor(layout.colour);
  node->AddComponent<Engine::Button>();
  auto* area = node->AddComponent<AreaBet>();
  area->betType = layout.type;
  // The area only borrows the pools; the XD_UI keeps owning them through its unique_ptr.
  area->pools = ui.pools.get();
  // Sixteen units larger than the area, so the glow stands out 8 units on each side: 256 x 186
  // around a 240 x 170 area.
  Image* glow = AddImage(*node, "highlight", "ui", "highlight", {0, 0}, {layout.size.x + 16, layout.size.y + 16});
  glow->GetNode().SetActive(false);
  area->highlight = &glow->GetNode();
  AddText(*node, "caption", layout.caption, {0, layout.size.y / 2 - 16}, {layout.size.x, 28}, 20);
  area->zoneXeng = Child(*node, "zoneXeng", {0, 0}, {layout.size.x - 40, layout.size.y - 70});
  // Half the zoneXeng size less 10 across and 5 up. A 240 x 170 area has a 200 x 100 zone and an
  // offset of {90, 45}; a 200 x 110 area has a 160 x 40 zone and {70, 15}. Change the zone and
  // this line together.
  area->offset = {layout.size.x / 2 - 30, layout.size.y / 2 - 40};
  // Both figures are placed from the lower edge, 34 and 12 units above it, so they keep 22 units
  // between them whatever the height of the area.
  area->totalGoldUI = AddText(*node, "totalGold", "0", {0, -layout.size.y / 2 + 34}, {layout.size.x, 24}, 18);
  area->goldUI = AddText(*node, "gold", "0", {0, -layout.size.y / 2 + 12}, {layout.size.x, 22}, 18, Color{1, 0.85f, 0.2f, 1});
  ui.areaBet.push_back({layout.type, area});
}

// Fills the XD_UI step by step. The pools come first because the areas borrow them, and Bind comes
// last, when the widget lists and fields set here are complete.
void BuildPanel(Node& root, CanvasOE& canvas) {
  Node* panel = root.AddChild("XD_UI");
  panel->StretchToParent();
  panel->AddComponent<Engine::CanvasGroup>();
  auto* ui = panel->AddComponent<XD_UI>();
  ui->pools = std::make_unique<XocDiaPools>(Child(*panel, "Pools", {0, 0}, {0, 0}));
  for (const AreaLayout& layout : kAreas) BuildArea(*panel, layout, *ui);

  Image* plate = AddImage(*panel, "plate", "chips", "plate", {0, 60}, {200, 200});
  ui->plate = &plate->GetNode();
  // Index 0 is the red face and index 1 the white one.
  ui->sNut = {SpriteOf(root, "chips", "coin_red"), SpriteOf(root, "chips", "coin_white")};
  // A square of four coins whose centres are 56 units apart, so 40-unit coins leave a gap of 16.
  // They reach 48 units from the middle, well inside the bowl, which reaches 95.
  const Vector2 coins[] = {{-28, 28}, {28, 28}, {-28, -28}, {28, -28}};
  for (int i = 0; i < 4; ++i)
    ui->nuts.emplace_back(AddImage(plate->GetNode(), "nut" + std::to_string(i), "chips", "coin_red", coins[i], {40, 40}));
  ui->bowl = &AddImage(plate->GetNode(), "bowl", "chips", "bowl", {0, 0}, {190, 190})->GetNode();

  // The sold badges lie on the centres of the ODD and EVEN areas. They are children of the panel,
  // not of the areas, so their positions repeat those in kAreas and must move with them.
  for (bool odd : {true, false}) {
    Node* badge = Child(*panel, odd ? "sellOdd" : "sellEven", odd ? Vector2{-250, 60} : Vector2{250, 60}, {160, 40});
    badge->AddComponent<Image>(SpriteOf(root, "ui", "panel_dark"))->SetRaycastTarget(false);
    AddText(*badge, "Text", "ĐÃ BÁN", {0, 0}, {160, 40}, 22, Color{1, 0.8f, 0.2f, 1});
    badge->SetActive(false);
    (odd ? ui->sellOdd : ui->sellEven) = badge;
  }

  // The chip row, smallest first.
  Node* row = Child(*panel, "groupButtonChip", {-440, -310}, {360, 90});
  canvas.groupButtonChip = row;
  // The centres fall at -135, -45, 45 and 135, which leaves 10 units between 80-unit chips. Both
  // sprite lists and the button list grow in the same pass, so one index means the same chip in
  // all three.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    ui->spNormalChip.push_back(SpriteOf(root, "chips", "chip" + n));
    ui->spActiveChip.push_back(SpriteOf(root, "chips", "chip" + n + "_on"));
    Node* chip = Child(*row, "Chip" + n, {static_cast<float>(i) * 90.f - 135.f, 0}, {80, 80});
    chip->AddComponent<Image>(ui->spNormalChip.back());
    ui->chips.emplace_back(chip->AddComponent<Engine::Button>());
    AddText(*chip, "Text", "", {0, 0}, {80, 80}, 20)->SetBold(true);
    chip->SetActive(false);
  }

  // The banker's request and leave buttons take taps even while the
  // panel's own input is off.
  Node* bank = Child(*panel, "BankButtons", {0, 0}, {0, 0});
  auto* bankGroup = bank->AddComponent<Engine::CanvasGroup>();
  bankGroup->ignoreParentGroups = true;
  // Index 0 in ui->buttons is the request button and index 1 the leave button.
  ui->buttons.emplace_back(AddButton(*bank, "btnRequestBank", "Làm cái", {-170, 178}, {160, 44}, "btn_green"));
  ui->buttons.emplace_back(AddButton(*bank, "btnCancelBank", "Hủy cái", {170, 178}, {160, 44}, "btn_orange"));
  for (auto& b : ui->buttons) b->GetNode().SetActive(false);

  // One history column per result, laid out as rows beside the own seat.
  Node* history = Child(*panel, "History", {300, -250}, {300, 64});
  history->AddComponent<Image>(SpriteOf(root, "ui", "panel_dark"))->SetRaycastTarget(false);
  // Five rows of 12 units, centred at 24, 12, 0, -12 and -24, fill 60 of the 64 units of the box.
  for (int i = 0; i < 5; ++i)
    ui->hsTransform.emplace_back(Child(*history, "Column" + std::to_string(i + 1), {0, 24.f - static_cast<float>(i) * 12.f}, {290, 12}));
  canvas.UIView = ui;
  ui->Bind();
}

// The player layer is added before the panel and the other three layers after it, so the sibling
// order is seats, panel, thrown chips, game buttons, commands.
void BuildCanvas(Node& root) {
  root.SetSize({1280, 720});
  auto* canvas = root.AddComponent<CanvasOE>();
  canvas->canvasPlayer = root.AddChild("canvasPlayer");
  canvas->canvasPlayer->StretchToParent();
  BuildPanel(root, *canvas);
  for (const char* layer : {"canvasThrowChip", "canvasButtonGame", "canvasMCommand"}) root.AddChild(layer)->StretchToParent();
  // The layers are found again by name, so these strings must match the list in the loop above.
  canvas->canvasThrowChip = root.Find("canvasThrowChip");
  canvas->canvasButtonGame = root.Find("canvasButtonGame");
  canvas->canvasMCommand = root.Find("canvasMCommand");
  Node* clock = Child(root, "clock", {0, 236}, {64, 64});
  clock->AddComponent<Image>(SpriteOf(root, "ui", "circle"))->SetRaycastTarget(false);
  AddText(*clock, "Text", "", {0, 0}, {64, 64}, 30, Color{1, 0.9f, 0.3f, 1})->SetBold(true);
  clock->SetActive(false);
  canvas->clock = clock;
  // The sprite comes from the turn atlas rather than "ui". It is the betting-phase text; the
  // controller names other sprites for the other phases.
  canvas->turn = AddImage(root, "turn", CanvasOE::kTurnAtlas, "text_datcuoc", {0, 178}, {160, 40});
  canvas->turn->GetNode().SetActive(false);
}

// An X50 chip wears the X20 sprite but keeps X50 as its rate, so the two can be told apart by the
// rate and not by the picture.
void BuildChip(Node& root, BetValue value) {
  root.SetSize({36, 36});
  auto* image = root.AddComponent<Image>(OESprite::GetSpriteChipGameOE(value == BetValue::X50 ? BetValue::X20 : value));
  image->SetRaycastTarget(false);
  root.AddComponent<XengOE>()->rate = value;
}

}  // namespace

// The canvas template stands for the whole set: once it is registered, a repeated call leaves
// without touching the chip and stack templates.
void RegisterXocDiaTemplates(Engine::TemplateRegistry& templates) {
  if (templates.Has(CanvasOE::kTemplate)) return;
  templates.Register(CanvasOE::kTemplate, BuildCanvas);
  // The builder runs later, when a chip is made, so it holds its own copy of the value.
  for (BetValue value : {BetValue::X1, BetValue::X5, BetValue::X10, BetValue::X20, BetValue::X50})
    templates.Register(XocDiaPools::ChipTemplate(value), [value](Node& root) { BuildChip(root, value); });
  templates.Register(XocDiaPools::kStackTemplate, [](Node& root) {
    root.SetSize({30, 30});
    // The image starts without a sprite; whoever takes a stack has to set one.
    root.AddComponent<Image>()->SetRaycastTarget(false);
  });
}

}  // namespace Orvane::Xocdia
