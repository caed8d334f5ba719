/*
 * Builds the node trees of the header and footer bars in code and registers them under the names
 * their views ask for. Small helpers place nodes, labels and buttons by an offset from the
 * parent's centre and a size, and the two build functions assemble them from these. Node names and
 * child order form a contract with the views, which look objects up by name and, for the inbox
 * badge, by position. Most objects are switched off as they are built and wait for a layout to
 * show them.
 */
#include "screens/menus/MenuTemplates.h"

#include <string>

#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/menus/ScrollingText.h"

namespace Orvane::Screens {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

// The header runs along the top; the footer keeps to the two bottom
// corners, so the middle of the bottom edge stays free for the screens'
// own buttons (the lobby's play-now, create and refresh).
constexpr float kBarHeight = 64;
constexpr float kFooterHeight = 56;
// Exactly four slots: 4 at the edge, four buttons of 50, three gaps of 2 and 4 on the inner side
// make 214. Changing the button size or the gap in BuildFooter means changing this too.
constexpr float kCornerWidth = 214;
const Color kBarColour = Color::FromBytes(40, 28, 18, 235);
const Color kGold = Color::FromBytes(255, 213, 74);

// The node serves only to reach the engine's atlases, so any node of the same engine gives the
// same sprite.
const Engine::Sprite* Ui(Node& node, const char* sprite) { return node.GetEngine().Atlases().GetSprite("ui", sprite); }

Node* Placed(Node& parent, const std::string& name, Vector2 position, Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(position);
  node->SetSize(size);
  return node;
}

Text* Label(Node& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize, Color colour,
            TextAnchor alignment = TextAnchor::MiddleLeft, bool bold = false) {
  Text* text = Service::AddDialogText(parent, name, position, size, fontSize, colour, bold);
  text->SetAlignment(alignment);
  return text;
}

// A button with its caption; the caption node comes after `firstChild`
// when one is asked for (the inbox keeps its badge as the first child).
Node* BarButton(Node& parent, const std::string& name, const char* sprite, Vector2 position, Vector2 size,
                const std::string& caption, const char* firstChild = nullptr) {
  Node* node = Placed(parent, name, position, size);
  auto* image = node->AddComponent<Image>(Ui(parent, sprite));
  image->SetType(Engine::ImageType::Sliced);
  node->AddComponent<Engine::Button>();
  if (firstChild != nullptr) {
    // The badge sits over the top right corner. On a 110 by 50 button its centre is at (49, 19),
    // and with a half size of 11 it reaches (60, 30), 5 beyond the corner at (55, 25).
    Node* badge = Placed(*node, firstChild, {size.x / 2 - 6, size.y / 2 - 6}, {22, 22});
    auto* dot = badge->AddComponent<Image>(Ui(parent, "circle"));
    dot->SetColor(Color::FromBytes(230, 40, 40));
    // The dot must not take presses, or the corner it covers would stop working as part of the
    // button.
    dot->SetRaycastTarget(false);
    badge->SetActive(false);
  }
  Text* text = Service::AddDialogText(*node, "Text", {0, 2}, size, 20, Color::White(), true);
  text->GetNode().StretchToParent();
  text->SetText(caption);
  // ShowInboxBadge switches child 0, so the caption has to stay at index 1; swapped, the view
  // would hide the caption instead of the dot.
  if (firstChild != nullptr) text->GetNode().SetSiblingIndex(1);
  return node;
}

// The header's row along the top edge. It draws nothing itself: each
// group carries its own backing, so a layout that shows only some objects
// (the login's support button) leaves the rest of the screen as it is.
Node* TopRow(Node& root) {
  Node* bar = root.AddChild("Bar");
  // Both anchors lie on the top edge and span its full width, and the pivot at the top makes the
  // row hang down from it. A size delta of 0 across therefore means as wide as the parent, with
  // kBarHeight as the height.
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, kBarHeight});
  bar->SetAnchoredPosition({0, 0});
  return bar;
}

// A dark rounded backing under a group of labels.
void Backing(Node& group) {
  Node* back = group.AddChild("Back");
  back->StretchToParent();
  // Moved to the front of the child list so that it is drawn beneath the labels, even if some were
  // added before it.
  back->SetAsFirstSibling();
  auto* image = back->AddComponent<Image>(Ui(group, "panel_dark"));
  image->SetType(Engine::ImageType::Sliced);
  image->SetColor(kBarColour);
  image->SetRaycastTarget(false);
}

// HeaderMenuView::BindFields looks these names up, so renaming a node here means renaming it there
// as well.
void BuildHeader(Node& root) {
  root.StretchToParent();
  Node* bar = TopRow(root);
  const float y = 0;  // the bar's centre line
  BarButton(*bar, "btnBack", "btn_blue", {-595, y}, {72, 52}, "◀")->SetActive(false);

  // Covers -545 to -215 across the bar, which leaves 14 units to btnBack, whose right edge is at
  // -595 + 36 = -559.
  Node* user = Placed(*bar, "UserInfo", {-380, y}, {330, 60});
  user->SetActive(false);
  Backing(*user);
  Node* face = Placed(*user, "Avatar", {-130, 0}, {56, 56});
  face->AddComponent<Image>(Ui(root, "avatar_frame"))->SetRaycastTarget(false);
  // The picture is 50 in a frame of 56, so 3 units of the frame remain visible on each side.
  Node* picture = Placed(*face, "imgAvatar", {0, 0}, {50, 50});
  picture->AddComponent<Image>(Ui(root, "avatar_default"))->SetRaycastTarget(false);
  // Must stay a sibling of imgAvatar and keep the name "name", because the view finds the initial
  // letter through the picture's parent. It lies over the picture, which is why the view empties
  // it when a picture is shown.
  Label(*face, "name", {0, 0}, {50, 50}, 28, Color::White(), TextAnchor::MiddleCenter, true);
  // Added last, so it lies above the picture and the letter and covers the whole frame.
  Node* profile = Placed(*face, "btnUserInfo", {0, 0}, {56, 56});
  // An invisible picture, so that presses find the button.
  profile->AddComponent<Image>(Ui(root, "white"))->SetColor(Color(1, 1, 1, 0));
  profile->AddComponent<Engine::Button>();
  Label(*user, "lbUserName", {40, 17}, {240, 26}, 20, Color::White(), TextAnchor::MiddleLeft, true);
  Label(*user, "lbUserId", {40, -3}, {240, 18}, 14, Color::FromBytes(200, 200, 200));
  // The coin spans -77 to -59 and the gold label starts at 55 - 105 = -50, just right of it. Both
  // the gold and the name labels end at 160, inside the group's half width of 165.
  Node* coin = Placed(*user, "Coin", {-68, -20}, {18, 18});
  auto* coinImage = coin->AddComponent<Image>(Ui(root, "circle"));
  coinImage->SetColor(kGold);
  coinImage->SetRaycastTarget(false);
  Label(*user, "lbGold", {55, -20}, {210, 22}, 18, kGold, TextAnchor::MiddleLeft, true);

  Label(*bar, "lbNameGame", {0, y}, {360, 40}, 26, kGold, TextAnchor::MiddleCenter, true);
  // Shares the middle of the bar with lbNameGame, so the two are not meant to be seen together;
  // ShowInLobby writes the name and hides this group.
  Node* room = Placed(*bar, "roomInfo", {0, y}, {440, 60});
  room->SetActive(false);
  Backing(*room);
  Label(*room, "lblGameType", {0, 14}, {440, 30}, 24, Color::White(), TextAnchor::MiddleCenter, true)
      ->SetRichText(true);
  Label(*room, "lblBetAmount", {0, -15}, {440, 24}, 18, Color::White(), TextAnchor::MiddleCenter)->SetRichText(true);

  // Buttons 110 wide stand 120 apart, leaving gaps of 10: this one ends at 305 and btnInbox begins
  // at 315. ShowInWorldGame shows the first three, while support and jackpot have their own
  // conditions.
  BarButton(*bar, "btnTopup", "btn_green", {250, y}, {110, 50}, "NẠP")->SetActive(false);
  BarButton(*bar, "btnInbox", "btn_blue", {370, y}, {110, 50}, "THƯ", "badge")->SetActive(false);
  BarButton(*bar, "btnSound", "btn_orange", {490, y}, {110, 50}, "TIN")->SetActive(false);
  BarButton(*bar, "btnSupport", "btn_grey", {596, y}, {84, 50}, "HỖ TRỢ")->SetActive(false);
  BarButton(*bar, "btnJar", "btn_yellow", {140, y}, {90, 50}, "HŨ")->SetActive(false);

  // The ticker runs in a strip below the bar, clipped to it.
  Node* ticker = root.AddChild("Ticker");
  ticker->SetAnchors({0.5f, 1}, {0.5f, 1});
  ticker->SetPivot({0.5f, 1});
  // The strip's top edge is 66 below the screen's top, 2 under the bar.
  ticker->SetAnchoredPosition({0, -kBarHeight - 2});
  ticker->SetSize({700, 34});
  ticker->AddComponent<Engine::RectMask>();
  auto* tickerBack = Placed(*ticker, "bg", {0, 0}, {700, 34})->AddComponent<Image>(Ui(root, "white"));
  // Starts fully transparent; ScrollingText fades it in during each pass.
  tickerBack->SetColor(Color(0, 0, 0, 0));
  tickerBack->SetRaycastTarget(false);
  Text* marquee = Label(*ticker, "ScrollText", {0, 0}, {10, 34}, 20, Color::White());
  // Anchored to the strip's right edge with the pivot on the text's left side, the line begins
  // just outside the mask and enters from the right. The width of 10 is provisional, as StartLoop
  // sets the real one.
  marquee->GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
  marquee->GetNode().SetPivot({0, 0.5f});
  marquee->GetNode().SetAnchoredPosition({0, 0});
  // Added after its children, so they are already there when its Awake searches for "ScrollText"
  // and "bg".
  ticker->AddComponent<ScrollingText>();
}

// Anchors and pivot share the same bottom corner of the screen, so the block stays in that corner
// at any screen width.
Node* FooterCorner(Node& root, const char* name, bool left) {
  Node* corner = root.AddChild(name);
  corner->SetAnchors({left ? 0.0f : 1.0f, 0}, {left ? 0.0f : 1.0f, 0});
  corner->SetPivot({left ? 0.0f : 1.0f, 0});
  corner->SetSize({kCornerWidth, kFooterHeight});
  corner->SetAnchoredPosition({0, 0});
  return corner;
}

void BuildFooter(Node& root) {
  root.StretchToParent();
  Node* left = FooterCorner(root, "BarLeft", true);
  Node* right = FooterCorner(root, "BarRight", false);
  struct Entry {
    const char* name;
    const char* control;  // the button inside, when it is not the object itself
    const char* sprite;
    const char* caption;
    bool left;
    int slot;  // 0..3 from the screen's edge inwards
  };
  const Entry entries[] = {
      {"btnLucky", "lucky", "btn_yellow", "MAY MẮN", true, 0},
      {"btnTransferGold", nullptr, "btn_orange", "VIDEO", true, 1},
      {"btnFreeCoin", nullptr, "btn_green", "FREE", true, 2},
      {"btnTaiXiu", nullptr, "btn_red", "TÀI XỈU", true, 3},
      {"btnStore", nullptr, "btn_yellow", "ĐỔI THƯỞNG", true, 0},
      {"btnSetup", nullptr, "btn_grey", "CÀI ĐẶT", false, 0},
      {"btnSupport", nullptr, "btn_grey", "HỖ TRỢ", false, 1},
      {"btnGuideGame", nullptr, "btn_grey", "LUẬT", false, 2},
      {"btnMiniPoker", "minipoker", "btn_blue", "POKER", false, 3},
  };
  const Vector2 size{50, 44};
  auto placeOf = [&](bool onLeft, int slot) {
    // Distance of a button's centre from the screen's edge, turned into an offset from the
    // corner's centre. Slot 0 gives 4 + 25 = 29, which is -78 on the left and 78 on the right;
    // slot 3 gives 185, or 78 and -78.
    const float fromEdge = 4 + size.x / 2 + static_cast<float>(slot) * (size.x + 2);
    return Vector2{onLeft ? fromEdge - kCornerWidth / 2 : kCornerWidth / 2 - fromEdge, 0};
  };
  for (const Entry& e : entries) {
    Node& corner = e.left ? *left : *right;
    Node* node = nullptr;
    if (e.control != nullptr) {
      // The named object is a plain holder with the real button inside it. Hiding or showing the
      // holder is enough, since the inner button stays active.
      node = Placed(corner, e.name, placeOf(e.left, e.slot), size);
      BarButton(*node, e.control, e.sprite, {0, 0}, size, e.caption);
    } else {
      node = BarButton(corner, e.name, e.sprite, placeOf(e.left, e.slot), size, e.caption);
    }
    // The search goes into children, so it finds the caption in both forms. Captions start at size
    // 20, too large for a button 50 wide.
    if (Text* text = node->GetComponentInChildren<Text>(true)) text->SetFontSize(11);
    node->SetActive(false);
  }
  // The reward exchange stands above the lucky-card button, clear of the
  // screens' own bottom buttons.
  if (Node* store = left->Find("btnStore")) store->SetAnchoredPosition(placeOf(true, 0) + Vector2{0, size.y + 6});
  // Find is used without a null test because the table above creates btnLucky on the left;
  // renaming or moving that entry must be matched here.
  Node* badge = Placed(*left->Find("btnLucky"), "circleNew", {size.x / 2 - 6, size.y / 2 - 6}, {16, 16});
  auto* dot = badge->AddComponent<Image>(Ui(root, "circle"));
  dot->SetColor(Color::FromBytes(230, 40, 40));
  dot->SetRaycastTarget(false);
  badge->SetActive(false);
  // Takes the same place as btnSetup, so showing both at once would lay one over the other.
  Node* chat = BarButton(*right, "btnChat", "btn_green", placeOf(false, 0), {size.x, size.y}, "CHAT");
  if (Text* text = chat->GetComponentInChildren<Text>(true)) text->SetFontSize(12);
  chat->SetActive(false);
}

}  // namespace

// The keys are the views' own kTemplate constants, so a template and the view that asks for it
// cannot drift apart.
void RegisterMenuTemplates(Engine::TemplateRegistry& templates) {
  templates.Register(HeaderMenuView::kTemplate, BuildHeader);
  templates.Register(FooterMenuView::kTemplate, BuildFooter);
}

}  // namespace Orvane::Screens
