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

constexpr float kBarHeight = 88;
const Color kBarColour = Color::FromBytes(40, 28, 18, 235);
const Color kGold = Color::FromBytes(255, 213, 74);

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
    Node* badge = Placed(*node, firstChild, {size.x / 2 - 6, size.y / 2 - 6}, {22, 22});
    auto* dot = badge->AddComponent<Image>(Ui(parent, "circle"));
    dot->SetColor(Color::FromBytes(230, 40, 40));
    dot->SetRaycastTarget(false);
    badge->SetActive(false);
  }
  Text* text = Service::AddDialogText(*node, "Text", {0, 2}, size, 20, Color::White(), true);
  text->GetNode().StretchToParent();
  text->SetText(caption);
  if (firstChild != nullptr) text->GetNode().SetSiblingIndex(1);
  return node;
}

Node* BarStrip(Node& root, const char* name, bool top) {
  Node* bar = root.AddChild(name);
  bar->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
  bar->SetPivot({0.5f, top ? 1.0f : 0.0f});
  bar->SetSizeDelta({0, kBarHeight});
  bar->SetAnchoredPosition({0, 0});
  auto* back = bar->AddComponent<Image>(Ui(root, "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  back->SetColor(kBarColour);
  return bar;
}

void BuildHeader(Node& root) {
  root.StretchToParent();
  Node* bar = BarStrip(root, "Bar", true);
  const float y = 0;  // the bar's centre line
  BarButton(*bar, "btnBack", "btn_blue", {-590, y}, {80, 64}, "◀")->SetActive(false);

  Node* user = Placed(*bar, "UserInfo", {-380, y}, {320, 80});
  user->SetActive(false);
  Node* face = Placed(*user, "Avatar", {-120, 0}, {72, 72});
  face->AddComponent<Image>(Ui(root, "avatar_frame"))->SetRaycastTarget(false);
  Node* picture = Placed(*face, "imgAvatar", {0, 0}, {64, 64});
  picture->AddComponent<Image>(Ui(root, "avatar_default"))->SetRaycastTarget(false);
  Label(*face, "name", {0, 0}, {64, 64}, 34, Color::White(), TextAnchor::MiddleCenter, true);
  Node* profile = Placed(*face, "btnUserInfo", {0, 0}, {72, 72});
  // An invisible picture, so that presses find the button.
  profile->AddComponent<Image>(Ui(root, "white"))->SetColor(Color(1, 1, 1, 0));
  profile->AddComponent<Engine::Button>();
  Label(*user, "lbUserName", {50, 22}, {240, 30}, 22, Color::White(), TextAnchor::MiddleLeft, true);
  Label(*user, "lbUserId", {50, -2}, {240, 24}, 16, Color::FromBytes(200, 200, 200));
  Node* coin = Placed(*user, "Coin", {-58, -26}, {22, 22});
  auto* coinImage = coin->AddComponent<Image>(Ui(root, "circle"));
  coinImage->SetColor(kGold);
  coinImage->SetRaycastTarget(false);
  Label(*user, "lbGold", {55, -26}, {230, 26}, 20, kGold, TextAnchor::MiddleLeft, true);

  Label(*bar, "lbNameGame", {0, y}, {360, 40}, 28, kGold, TextAnchor::MiddleCenter, true);
  Node* room = Placed(*bar, "roomInfo", {0, y}, {440, 80});
  room->SetActive(false);
  Label(*room, "lblGameType", {0, 18}, {440, 34}, 28, Color::White(), TextAnchor::MiddleCenter, true)
      ->SetRichText(true);
  Label(*room, "lblBetAmount", {0, -18}, {440, 28}, 20, Color::White(), TextAnchor::MiddleCenter)->SetRichText(true);

  BarButton(*bar, "btnTopup", "btn_green", {250, y}, {110, 60}, "NẠP")->SetActive(false);
  BarButton(*bar, "btnInbox", "btn_blue", {370, y}, {110, 60}, "THƯ", "badge")->SetActive(false);
  BarButton(*bar, "btnSound", "btn_orange", {490, y}, {110, 60}, "TIN")->SetActive(false);
  BarButton(*bar, "btnSupport", "btn_grey", {600, y}, {90, 60}, "HỖ TRỢ")->SetActive(false);
  BarButton(*bar, "btnJar", "btn_yellow", {140, y}, {90, 60}, "HŨ")->SetActive(false);

  // The ticker runs in a strip below the bar, clipped to it.
  Node* ticker = root.AddChild("Ticker");
  ticker->SetAnchors({0.5f, 1}, {0.5f, 1});
  ticker->SetPivot({0.5f, 1});
  ticker->SetAnchoredPosition({0, -kBarHeight - 4});
  ticker->SetSize({700, 34});
  ticker->AddComponent<Engine::RectMask>();
  auto* tickerBack = Placed(*ticker, "bg", {0, 0}, {700, 34})->AddComponent<Image>(Ui(root, "white"));
  tickerBack->SetColor(Color(0, 0, 0, 0));
  tickerBack->SetRaycastTarget(false);
  Text* marquee = Label(*ticker, "ScrollText", {0, 0}, {10, 34}, 20, Color::White());
  marquee->GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
  marquee->GetNode().SetPivot({0, 0.5f});
  marquee->GetNode().SetAnchoredPosition({0, 0});
  ticker->AddComponent<ScrollingText>();
}

void BuildFooter(Node& root) {
  root.StretchToParent();
  Node* bar = BarStrip(root, "Bar", false);
  const float y = 0;
  struct Entry {
    const char* name;
    const char* control;  // the button inside, when it is not the object itself
    const char* sprite;
    const char* caption;
    float x;
  };
  const Entry entries[] = {
      {"btnLucky", "lucky", "btn_yellow", "THẺ MAY MẮN", -540},
      {"btnTransferGold", nullptr, "btn_orange", "VIDEO", -380},
      {"btnFreeCoin", nullptr, "btn_green", "VÀNG FREE", -220},
      {"btnTaiXiu", nullptr, "btn_red", "TÀI XỈU", -60},
      {"btnMiniPoker", "minipoker", "btn_blue", "MINI POKER", 100},
      {"btnGuideGame", nullptr, "btn_grey", "HƯỚNG DẪN", 260},
      {"btnSupport", nullptr, "btn_grey", "HỖ TRỢ", 420},
      {"btnSetup", nullptr, "btn_grey", "CÀI ĐẶT", 560},
  };
  for (const Entry& e : entries) {
    Node* node = nullptr;
    if (e.control != nullptr) {
      node = Placed(*bar, e.name, {e.x, y}, {150, 60});
      BarButton(*node, e.control, e.sprite, {0, 0}, {150, 60}, e.caption);
    } else {
      node = BarButton(*bar, e.name, e.sprite, {e.x, y}, {e.x > 500 ? 120.0f : 150.0f, 60}, e.caption);
    }
    node->SetActive(false);
  }
  Node* badge = Placed(*bar->Find("btnLucky"), "circleNew", {68, 24}, {22, 22});
  auto* dot = badge->AddComponent<Image>(Ui(root, "circle"));
  dot->SetColor(Color::FromBytes(230, 40, 40));
  dot->SetRaycastTarget(false);
  badge->SetActive(false);
  BarButton(*bar, "btnChat", "btn_green", {560, y}, {120, 60}, "CHAT")->SetActive(false);
}

}  // namespace

void RegisterMenuTemplates(Engine::TemplateRegistry& templates) {
  templates.Register(HeaderMenuView::kTemplate, BuildHeader);
  templates.Register(FooterMenuView::kTemplate, BuildFooter);
}

}  // namespace Orvane::Screens
