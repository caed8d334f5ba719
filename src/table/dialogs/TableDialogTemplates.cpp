/*
 * Builds the node trees of the table dialogs in code and registers each under a template name. The
 * views find their parts by node name, so the names given here form a contract with their
 * BindFields: a renamed node is not found, and the part that depends on it stops working. The
 * trees hold layout, captions and starting sprites; the views add digits, presets, emoticons and
 * history lines later. RegisterTableDialogTemplates has to run before any of these dialogs is
 * opened from its template.
 */
#include "table/dialogs/TableDialogTemplates.h"

#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Layout.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"

namespace Orvane::Service {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Vector2;

const Engine::Sprite* Ui(Node& node, const char* sprite) { return node.GetEngine().Atlases().GetSprite("ui", sprite); }

// The "0" sprite is a starting picture that the view replaces. With shown false the node serves as
// an inactive template.
Node* AddDigit(Node& parent, const char* name, bool shown) {
  Node* digit = parent.AddChild(name);
  digit->SetSize({60, 88});
  auto* image = digit->AddComponent<Image>(parent.GetEngine().Atlases().GetSprite("digits", "0"));
  image->SetRaycastTarget(false);
  digit->SetActive(shown);
  return digit;
}

// A countdown over the table: no dimming, no buttons.
void BuildCountdown(Node& root, bool withBackground, const char* digitName) {
  // Without a background the digit hangs directly under the root; otherwise it is a child of "bg",
  // so moving bg moves the digit too.
  root.StretchToParent();
  Node* holder = &root;
  if (withBackground) {
    holder = root.AddChild("bg");
    holder->SetSize({120, 120});
    auto* disc = holder->AddComponent<Image>(Ui(root, "circle"));
    disc->SetColor(Color(0, 0, 0, 0.55f));
    // The disc ignores the pointer, so presses are not caught by it.
    disc->SetRaycastTarget(false);
  }
  AddDigit(*holder, digitName, true);
}

void BuildNewGame(Node& root) {
  root.StretchToParent();
  Node* caption = root.AddChild("Caption");
  caption->SetAnchoredPosition({0, 90});
  caption->SetSize({500, 40});
  auto* text = caption->AddComponent<Engine::Text>("Ván mới bắt đầu sau");
  text->SetFontSize(26);
  text->SetBold(true);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetRaycastTarget(false);
  Node* parent = root.AddChild("parentNumber");
  parent->SetSize({160, 100});
  // Inactive, because DialogNewGameView takes just its size and adds its own digits next to it
  // under parentNumber.
  AddDigit(*parent, "number", false);
}

void BuildJarBurn(Node& root) {
  DialogFrameOptions options;
  options.panelSize = {560, 340};
  // The frame's own title and content are turned off; the heading is added by hand below.
  options.title = false;
  options.content = false;
  DialogFrame frame = BuildDialogFrame(root, options);
  Node* light = frame.panel->AddChild("light");
  light->SetSize({420, 420});
  // Puts the glow ahead of the panel's other children, including any that the frame builder made.
  light->SetAsFirstSibling();
  auto* glow = light->AddComponent<Image>(Ui(root, "highlight"));
  glow->SetRaycastTarget(false);
  AddDialogText(*frame.panel, "Title", {0, 130}, {500, 44}, 32, Color::FromBytes(255, 213, 74), true)
      ->SetText("NỔ HŨ");
  // The picture and the initial share this group because LoadAvata looks for "name" under the
  // picture's parent.
  Node* group = frame.panel->AddChild("AvatarGroup");
  group->SetAnchoredPosition({0, 40});
  group->SetSize({110, 110});
  Node* avatar = group->AddChild("avatar");
  avatar->SetSize({100, 100});
  avatar->AddComponent<Image>(Ui(root, "avatar_default"))->SetRaycastTarget(false);
  AddDialogText(*group, "name", {0, 0}, {100, 100}, 44, Color::White(), true);
  AddDialogText(*frame.panel, "winnerName", {0, -35}, {500, 36}, 26, kDialogInk, true);
  AddDialogText(*frame.panel, "winnerId", {0, -65}, {500, 24}, 18, kDialogInk);
  Node* row = frame.panel->AddChild("gNumber");
  row->SetAnchoredPosition({0, -110});
  row->SetSize({500, 50});
  // The view adds the characters without positions. This group lines them up and centres them,
  // whatever the length of the amount.
  auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
  layout->childAlignment = Engine::TextAnchor::MiddleCenter;
  // Placed beside the row and not in it, so it takes no space among the characters.
  Node* number = frame.panel->AddChild("number");
  number->AddComponent<Image>()->SetRaycastTarget(false);
  number->SetActive(false);
}

void BuildMenu(Node& root) {
  DialogFrameOptions options;
  options.panelSize = {300, 260};
  options.title = false;
  options.content = false;
  DialogFrame frame = BuildDialogFrame(root, options);
  // The area outside the panel may be absent. When present it gets the name and the Button that
  // DialogMenuView looks for; an existing Button is reused.
  if (frame.outArea != nullptr) {
    frame.outArea->SetName("areaOut");
    frame.outArea->GetOrAddComponent<Engine::Button>();
  }
  AddDialogButton(*frame.panel, "btnNotify", "btn_blue", {0, 75}, {240, 60});
  AddDialogButton(*frame.panel, "btnSetup", "btn_green", {0, 0}, {240, 60});
  AddDialogButton(*frame.panel, "btnClose", "btn_red", {0, -75}, {240, 60});
  // The names must match the buttons added just above, since the result of Find is used without a
  // null check.
  for (const auto& [name, caption] : {std::pair{"btnNotify", "Thông báo"}, std::pair{"btnSetup", "Cài đặt"},
                                      std::pair{"btnClose", "Thoát"}}) {
    if (Engine::Text* text = frame.panel->Find(name)->GetComponentInChildren<Engine::Text>(true)) text->SetText(caption);
  }
}

void BuildChat(Node& root) {
  DialogFrameOptions options;
  options.panelSize = {640, 480};
  options.title = false;
  options.content = false;
  DialogFrame frame = BuildDialogFrame(root, options);
  if (frame.outArea != nullptr) {
    frame.outArea->SetName("areaOut");
    frame.outArea->GetOrAddComponent<Engine::Button>();
  }
  const char* captions[] = {"Câu mẫu", "Biểu tượng", "Lịch sử"};
  for (int i = 0; i < 3; ++i) {
    Node* tab = AddDialogButton(*frame.panel, "tabButton" + std::to_string(i + 1), "btn_grey",
                                {-200.0f + 200.0f * static_cast<float>(i), 200}, {190, 52});
    if (Engine::Text* text = tab->GetComponentInChildren<Engine::Text>(true)) text->SetText(captions[i]);
    // The three pages share one place and are numbered like their buttons, tab1 to tab3. ShowTab
    // later leaves one of them active.
    Node* page = frame.panel->AddChild("tab" + std::to_string(i + 1));
    page->SetAnchoredPosition({0, 10});
    page->SetSize({600, 320});
  }
  Node* presets = frame.panel->Find("tab1")->AddChild("parentChat");
  // Anchors and pivot at the top centre hold the list's upper edge to that of the page.
  presets->SetAnchors({0.5f, 1}, {0.5f, 1});
  presets->SetSize({600, 320});
  presets->SetPivot({0.5f, 1});
  frame.panel->Find("tab2")->AddChild("parentEmo")->SetSize({600, 320});
  Node* history = frame.panel->Find("tab3")->AddChild("parentChatHs");
  history->SetSize({580, 320});
  auto* lines = history->AddComponent<Engine::VerticalLayoutGroup>();
  lines->spacing = 4;
  Node* field = frame.panel->AddChild("txtMessage");
  field->SetAnchoredPosition({-80, -200});
  field->SetSize({440, 52});
  auto* frameImage = field->AddComponent<Image>(Ui(root, "input_field"));
  frameImage->SetType(Engine::ImageType::Sliced);
  auto* input = field->AddComponent<Engine::InputField>();
  Node* textNode = field->AddChild("Text");
  textNode->StretchToParent();
  // Text and hint are both inset by 12 on the left, so typed text starts where the hint stood.
  textNode->SetOffsetMin({12, 0});
  auto* text = textNode->AddComponent<Engine::Text>();
  text->SetFontSize(20);
  text->SetColor(kDialogInk);
  text->SetAlignment(Engine::TextAnchor::MiddleLeft);
  text->SetRaycastTarget(false);
  // The input field has to be told which child shows the typed text, and below which one is the
  // hint.
  input->textComponent = text;
  Node* hint = field->AddChild("Placeholder");
  hint->StretchToParent();
  hint->SetOffsetMin({12, 0});
  // Same wording as kPlaceHolder, which OnClickButtonSend compares with the field's text.
  auto* hintText = hint->AddComponent<Engine::Text>("Nhập nội dung");
  hintText->SetFontSize(20);
  hintText->SetColor(Color(0.5f, 0.45f, 0.4f, 1));
  hintText->SetAlignment(Engine::TextAnchor::MiddleLeft);
  hintText->SetRaycastTarget(false);
  input->placeholder = hint;
  // Limits typed text to 100 characters; presets and emoticons do not pass through this field.
  input->SetCharacterLimit(100);
  Node* send = AddDialogButton(*frame.panel, "btnSend", "btn_green", {230, -200}, {140, 52});
  if (Engine::Text* caption = send->GetComponentInChildren<Engine::Text>(true)) caption->SetText("Gửi");
}

}  // namespace

// Each name must equal the one in the matching view's Prefab().
void RegisterTableDialogTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Dialog/DialogNewGame", BuildNewGame);
  // The two countdowns share a builder but not a digit name: DialogReadyView looks for "number",
  // DialogFinishView for "unit" and also for "bg".
  templates.Register("Dialog/DialogReady", [](Node& root) { BuildCountdown(root, false, "number"); });
  templates.Register("Dialog/DialogFinish", [](Node& root) { BuildCountdown(root, true, "unit"); });
  templates.Register("Dialog/DialogJarBurn", BuildJarBurn);
  templates.Register("Dialog/DialogMenu", BuildMenu);
  templates.Register("Dialog/DialogGameplayChat", BuildChat);
}

}  // namespace Orvane::Service
