/*
 * Builds in code the node trees that Tai Xiu instantiates by template name: the window, the
 * floating icon, the trend, history and guide dialogs, and the small rows, outcome icons and
 * beads. RegisterTaiXiuTemplates ties each name to a builder, which receives the root node and
 * fills it. Node names are the contract with the controllers: the window's controller looks up its
 * labels, buttons and groups by these strings, so a node renamed here stays unbound there. Texts
 * such as "0" and "+0" are only starting values that the controller overwrites.
 */
#include "games/dice/views/TaiXiuTemplates.h"

#include <string>

#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Layout.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/TableView.h"
#include "engine/controls/Text.h"
#include "games/dice/views/TaiXiuDialogs.h"
#include "games/dice/views/TaiXiuMiniature.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::TaiXiu {

namespace {

using Engine::Color;
using Engine::Node;
using Engine::Vector2;
namespace W = Screens::Widgets;

const Color kTaiColour(0.85f, 0.25f, 0.2f, 1);
const Color kXiuColour(0.2f, 0.45f, 0.9f, 1);
const Color kWhite(1, 1, 1, 1);

const Engine::Sprite* Sprite(Node& node, const char* atlas, const std::string& name) {
  return node.GetEngine().Atlases().GetSprite(atlas, name);
}

// The last argument decides whether the image takes pointer events. It is off by default, so that
// decorative art does not catch presses meant for the controls around it.
Engine::Image* AddImage(Node& parent, const std::string& name, const char* atlas, const std::string& sprite,
                        Vector2 position, Vector2 size, bool hits = false) {
  Node* node = W::Place(parent, name, position, size);
  auto* image = node->AddComponent<Engine::Image>(Sprite(parent, atlas, sprite));
  image->SetRaycastTarget(hits);
  return image;
}

// A round badge with a centred label (beads, outcome icons, the side labels).
Node* Badge(Node& parent, const std::string& name, Vector2 position, float diameter, Color colour,
            const std::string& caption, int fontSize) {
  Engine::Image* disc = AddImage(parent, name, "ui", "circle", position, {diameter, diameter});
  disc->SetColor(colour);
  // A font size alone is enough to get a text node. The sum badge is made with an empty caption
  // and size 26, and the controller later writes the total of the dice into that text.
  if (!caption.empty() || fontSize > 0) {
    Engine::Text* text = W::Label(disc->GetNode(), "Text", {0, 0}, {diameter, diameter}, fontSize, kWhite, true);
    text->SetText(caption);
    text->SetRaycastTarget(false);
  }
  return &disc->GetNode();
}

// The two sides mirror each other at x -300 and 300 and differ only in names, captions and
// colours. The disc itself starts white and the caption carries the side's colour, because the
// controller tints the disc to mark the winner and sets it back to white afterwards.
void BuildSide(Node& area, bool taiSide) {
  const float x = taiSide ? -300.0f : 300.0f;
  const Color colour = taiSide ? kTaiColour : kXiuColour;
  Engine::Image* label = AddImage(area, taiSide ? "iconTai" : "iconXiu", "ui", "circle", {x, 120}, {120, 120});
  label->SetColor(kWhite);
  Engine::Text* caption = W::Label(label->GetNode(), "Text", {0, 0}, {120, 120}, 34, colour, true);
  caption->SetText(taiSide ? "TÀI" : "XỈU");
  W::Label(area, taiSide ? "totalTai" : "totalXiu", {x, 35}, {260, 40}, 30, W::kGold, true)->SetText("0");
  W::Label(area, taiSide ? "taiUserCount" : "xiuUserCount", {x, 0}, {200, 30}, 20, kWhite)->SetText("0");
  W::Label(area, taiSide ? "tai" : "xiu", {x, -35}, {200, 30}, 22, kWhite)->SetText("0");
  W::Button(area, taiSide ? "btnTai" : "btnXiu", taiSide ? "Đặt Tài" : "Đặt Xỉu", taiSide ? "btn_red" : "btn_blue",
            {x, -90}, {220, 60});
}

// The quick bets and the keypad fill the same rectangle, so only one of them may be visible at a
// time. The controller switches between them and goes back to the quick bets whenever a bet is
// cancelled or sent.
void BuildBetPanel(Node& area) {
  Node* groupBet = W::Place(area, "groupBet", {0, -185}, {920, 150});
  Node* chonNhanh = W::Place(*groupBet, "chonNhanh", {0, 0}, {920, 150});
  // The five keys run from x -360 to 120 in steps of 120, which leaves the place at 260 for the
  // button that opens the keypad. Their captions are replaced once the player's gold is known.
  for (int i = 0; i < 5; ++i) {
    W::Button(*chonNhanh, "quick" + std::to_string(i), "+0", "btn_yellow", {-360.0f + 120.0f * static_cast<float>(i), 35},
              {110, 56});
  }
  W::Button(*chonNhanh, "btnSoKhac", "Số khác", "btn_grey", {260, 35}, {150, 56});
  W::Button(*chonNhanh, "btnHuy01", "Hủy", "btn_red", {-120, -40}, {180, 56});
  W::Button(*chonNhanh, "btnDongY01", "Đồng ý", "btn_green", {120, -40}, {180, 56});
  Node* soKhac = W::Place(*groupBet, "soKhac", {0, 0}, {920, 150});
  const char* keys[] = {"+20", "+100", "+1k", "+2k", "+5k", "x2", "clear", "1", "2",
                        "3",   "4",    "5",   "6",   "7",   "8",  "9",     "0", "000"};
  // Two rows of nine: key 0 stands at x -400 and key 8 at 280, then key 9 starts again at -400 in
  // the lower row. The caption is also the end of the node name, as in "key+20", and the
  // controller finds the key by that name, not by its place.
  for (int i = 0; i < 18; ++i) {
    const float kx = -400.0f + 85.0f * static_cast<float>(i % 9);
    const float ky = i < 9 ? 45.0f : -10.0f;
    W::Button(*soKhac, std::string("key") + keys[i], keys[i], "btn_yellow", {kx, ky}, {78, 48});
  }
  W::Button(*soKhac, "btnChonNhanh", "Chọn nhanh", "btn_grey", {-260, -62}, {170, 44});
  W::Button(*soKhac, "btnHuy02", "Hủy", "btn_red", {0, -62}, {150, 44});
  W::Button(*soKhac, "btnDongY02", "Đồng ý", "btn_green", {200, -62}, {150, 44});
}

void BuildWindow(Node& root) {
  root.StretchToParent();
  W::Panel(root, "panelTaiXiu", {0, 10}, {980, 640}, "panel_dark");
  Node& panel = *root.FindDeep("panelTaiXiu");
  W::Label(panel, "Title", {0, 290}, {400, 44}, 32, W::kGold, true)->SetText("TÀI XỈU");
  W::Label(panel, "id", {0, 250}, {300, 32}, 24, kWhite)->SetText("#");
  W::Button(panel, "btnClose", "X", "btn_red", {450, 280}, {60, 60});

  // Everything the result phase locks sits under one canvas group.
  Node* area = W::Place(panel, "groupInput", {0, 0}, {980, 640});
  // The controller locks input through this component, which covers the bet buttons, the keypad
  // and the guide, history and trend buttons. The close button hangs on the panel outside it, so
  // the window can still be closed while a result is shown.
  area->AddComponent<Engine::CanvasGroup>();
  BuildSide(*area, true);
  BuildSide(*area, false);
  BuildBetPanel(*area);
  // Takes the same spot as the bet panel. The controller shows the gold while no bet is being made
  // and hides it while the panel is open.
  Node* gold = W::Place(*area, "goldUserGroup", {0, -185}, {500, 60});
  W::Label(*gold, "balance1", {0, 0}, {400, 40}, 28, W::kGold, true)->SetText("0");
  W::Label(panel, "balance2", {-380, 250}, {200, 30}, 20, W::kGold)->SetText("0");
  W::Button(*area, "btnGuide", "Luật", "btn_grey", {-400, -280}, {120, 48});
  W::Button(*area, "btnHistory", "Lịch sử", "btn_grey", {-260, -280}, {140, 48});
  W::Button(*area, "btnSoiCau", "Soi cầu", "btn_grey", {380, -280}, {140, 48});

  // The plate: clock, dice under the bowl, sum, balancing and result.
  AddImage(panel, "plate", "chips", "plate", {0, 80}, {240, 240});
  // Only two digit images, so the clock can show 0 to 99.
  Node* clock = W::Place(panel, "clockGroup", {0, 80}, {120, 88});
  AddImage(*clock, "tensTime", "digits", "0", {-28, 0}, {56, 80});
  AddImage(*clock, "unitTime", "digits", "0", {28, 0}, {56, 80});
  Node* dice = W::Place(panel, "groupXucXac", {0, 80}, {200, 140});
  const Vector2 places[] = {{-40, 30}, {40, 30}, {0, -35}};
  for (int i = 0; i < 3; ++i) AddImage(*dice, "xucXac" + std::to_string(i), "dice", "1", places[i], {64, 64});
  // Added after the dice at the same centre, so that it covers them until it is lifted.
  AddImage(panel, "bowl", "chips", "bowl", {0, 80}, {220, 220});
  Badge(panel, "DiemSo", {110, 160}, 56, W::kGold, "", 26);
  Engine::Text* cankeo = W::Label(panel, "cankeo", {0, 215}, {260, 34}, 24, W::kGold, true);
  cankeo->SetText("CÂN KÈO");
  Engine::Image* result = W::Panel(panel, "ketqua", {0, -115}, {900, 44}, "panel");
  W::Label(result->GetNode(), "Text", {0, 0}, {880, 40}, 20, Service::kDialogInk, true);

  // The layout group places the outcome icons in child order, so the controller keeps the rounds
  // in sequence by adding at the end and removing from the front.
  Node* row = W::Place(panel, "hsGroup", {0, -140}, {760, 30});
  auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
  layout->spacing = 6;
  layout->childAlignment = Engine::TextAnchor::MiddleCenter;
}

void BuildIcon(Node& root) {
  root.SetSize({110, 110});
  // Upper right, clear of the seats and the lists; it glides to the nearer side.
  root.SetAnchoredPosition({560, 170});
  Engine::Image* back = root.AddComponent<Engine::Image>(Sprite(root, "ui", "circle"));
  back->SetColor(Color(0.15f, 0.1f, 0.05f, 0.9f));
  Badge(root, "iconAll", {0, 0}, 96, W::kGold, "TX", 34);
  Badge(root, "iconTai", {0, 0}, 96, kTaiColour, "TÀI", 28);
  Badge(root, "iconXiu", {0, 0}, 96, kXiuColour, "XỈU", 28);
  // Badges are built without pointer events, yet these three cover most of the icon. They are
  // switched on here so that a press on the visible face counts.
  for (const char* name : {"iconAll", "iconTai", "iconXiu"}) {
    if (auto* image = root.FindDeep(name)->GetComponent<Engine::Image>()) image->SetRaycastTarget(true);
  }
  W::Label(root, "timeText", {0, -70}, {120, 30}, 22, kWhite, true)->SetText("");
  root.AddComponent<TaiXiuMiniature>();
  root.AddComponent<DragTaiXiu>();
}

void BuildTrend(Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {820, 460}, .content = false});
  if (frame.title) frame.title->SetText("SOI CẦU");
  W::Label(*frame.panel, "totalTai", {-200, 150}, {240, 36}, 26, kTaiColour, true);
  W::Label(*frame.panel, "totalXiu", {200, 150}, {240, 36}, 26, kXiuColour, true);
  // Left empty: the beads have templates of their own and are not part of this tree.
  W::Place(*frame.panel, "parentTX", {0, -20}, {760, 300});
  W::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -190}, {200, 56});
}

void BuildHistory(Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1100, 600}, .content = false});
  if (frame.title) frame.title->SetText("LỊCH SỬ");
  Node* table = W::Place(*frame.panel, "tableView", {0, -10}, {1040, 420});
  // The mask cuts off rows that scroll past the edge of the table, and the faint dark image gives
  // the area a surface for the pointer.
  table->AddComponent<Engine::RectMask>();
  auto* hit = table->AddComponent<Engine::Image>(Sprite(root, "ui", "white"));
  hit->SetColor(Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  W::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -255}, {200, 56});
}

// The three arrays are read by the same index, so a column needs an entry in each. A position is
// the column's centre: the first, at -460 and 100 wide, covers -510 to -410 and stays inside the
// 1040 wide row. The height comes from the data source, so row and table agree on it.
void BuildHistoryRow(Node& root) {
  root.SetSize({1040, HistoryTXDataSource::kRowHeight});
  root.AddComponent<Engine::Image>(Sprite(root, "ui", "panel"));
  const float columns[] = {-460, -310, -110, 70, 230, 410};
  const char* names[] = {"turn", "time", "bet", "result", "excessGold", "win"};
  const float widths[] = {100, 220, 220, 100, 200, 160};
  for (int i = 0; i < 6; ++i) W::Label(root, names[i], {columns[i], 0}, {widths[i], 40}, 18, Service::kDialogInk);
  root.AddComponent<HistoryTXRow>();
}

void BuildGuide(Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {820, 460}, .content = false});
  if (frame.title) frame.title->SetText("LUẬT CHƠI");
  // The minimum of 20 named in the text is also the limit checked when a bet is confirmed in the
  // window, so the two have to change together.
  Engine::Text* rules = W::Label(*frame.panel, "rules", {0, 20}, {740, 300}, 22, Service::kDialogInk);
  rules->SetWrap(true);
  rules->SetText(
      "Mỗi ván tung ba viên xúc xắc. Tổng từ 11 đến 18 là TÀI, từ 3 đến 10 là XỈU.\n"
      "Đặt cược vào TÀI hoặc XỈU trong thời gian đặt cược, tối thiểu 20 vàng.\n"
      "Cửa đặt nhiều hơn được cân kèo: phần dư được hoàn lại.\n"
      "Thắng nhận lại tiền cược và tiền thắng, trừ phí.");
  W::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -190}, {200, 56});
}

// The flag is true for Xỉu here but true for Tài in BuildBead, so mind the sense when registering
// or copying either of them.
void BuildOutcome(Node& root, bool xiu) {
  root.SetSize({26, 26});
  auto* image = root.AddComponent<Engine::Image>(Sprite(root, "ui", "circle"));
  image->SetColor(xiu ? kXiuColour : kTaiColour);
  image->SetRaycastTarget(false);
}

void BuildBead(Node& root, bool tai) {
  root.SetSize({40, 40});
  auto* image = root.AddComponent<Engine::Image>(Sprite(root, "ui", "circle"));
  image->SetColor(tai ? kTaiColour : kXiuColour);
  image->SetRaycastTarget(false);
  Engine::Text* text = W::Label(root, "Text", {0, 0}, {40, 40}, 18, kWhite, true);
  text->SetRaycastTarget(false);
}

}  // namespace

// The names are those passed to Instantiate elsewhere. Where both sides share a builder, a small
// lambda fixes the flag.
void RegisterTaiXiuTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Dialog/DialogTaiXiuView", BuildWindow);
  templates.Register(TaiXiuMiniature::kTemplate, BuildIcon);
  templates.Register("Dialog/DialogSoiCauView", BuildTrend);
  templates.Register("Dialog/DialogHistoryTaiXiuView", BuildHistory);
  templates.Register("Prefabs/TaiXiu/HistoryTXRow", BuildHistoryRow);
  templates.Register("Dialog/DialogGuideTaiXiuView", BuildGuide);
  templates.Register(kTaiIconTemplate, [](Node& root) { BuildOutcome(root, false); });
  templates.Register(kXiuIconTemplate, [](Node& root) { BuildOutcome(root, true); });
  templates.Register(DialogSoiCauView::kBeadTai, [](Node& root) { BuildBead(root, true); });
  templates.Register(DialogSoiCauView::kBeadXiu, [](Node& root) { BuildBead(root, false); });
}

}  // namespace Orvane::TaiXiu
