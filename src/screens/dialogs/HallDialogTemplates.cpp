/*
 * Builds the node trees of the hall dialogs in code and registers each builder under a template
 * name. The dialog builders start from HallFrame, which supplies panel, title and close button,
 * and then add their own named children. Those names are a contract: a view such as
 * DialogSupportView finds its controls by them, so a node renamed here is no longer bound there.
 */
#include "screens/dialogs/HallDialogTemplates.h"

#include <string>

#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Layout.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "screens/dialogs/DialogCreateRoom.h"
#include "screens/dialogs/DialogDailyGift.h"

namespace Orvane::Service {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Vector2;

const Engine::Sprite* Ui(Node& node, const char* sprite) { return node.GetEngine().Atlases().GetSprite("ui", sprite); }

void SetCaption(Node* button, const std::string& caption) {
  if (Engine::Text* text = button->GetComponentInChildren<Engine::Text>(true)) text->SetText(caption);
}

// The frame every hall dialog shares: a dimmed screen, the panel, a title
// label named "titleHeader" on the panel's header and a round close button.
DialogFrame HallFrame(Node& root, Vector2 size, const char* title) {
  DialogFrameOptions options;
  options.panelSize = size;
  options.content = false;
  DialogFrame frame = BuildDialogFrame(root, options);
  // NOTE: renamed so that DialogView does not bind it as "Title" and
  // overwrite it with the data's (empty) title.
  if (frame.title != nullptr) {
    // A given title is final and its node becomes "Caption". A null title leaves an empty slot
    // named "titleHeader" for the view to fill, as DialogSupportView does in Start.
    if (title != nullptr) {
      frame.title->SetText(title);
      frame.title->GetNode().SetName("Caption");
    } else {
      frame.title->GetNode().SetName("titleHeader");
    }
  }
  Node* close = frame.panel->AddChild("btnClose");
  // Measured from the panel's centre: the 560 by 420 setup panel gives {260, 190}, so the 56-unit
  // button sticks out 8 units past the corner on both sides.
  close->SetAnchoredPosition({size.x / 2 - 20, size.y / 2 - 20});
  close->SetSize({56, 56});
  close->AddComponent<Image>(Ui(root, "btn_close"));
  close->AddComponent<Engine::Button>();
  return frame;
}

// The label is named after the button, "btnSound" giving "btnSoundLabel", so a search for the
// plain name finds the button. The picture starts as "toggle_on" because the template knows
// nothing of the saved option.
Node* AddSwitchRow(Node& panel, const char* name, const char* caption, float y) {
  AddDialogText(panel, std::string(name) + "Label", {-90, y}, {260, 48}, 28, kDialogInk, true)->SetText(caption);
  Node* button = panel.AddChild(name);
  button->SetAnchoredPosition({130, y});
  button->SetSize({120, 56});
  button->AddComponent<Image>(Ui(panel, "toggle_on"));
  button->AddComponent<Engine::Button>();
  return button;
}

void BuildSetup(Node& root) {
  DialogFrame frame = HallFrame(root, {560, 420}, "CÀI ĐẶT");
  AddSwitchRow(*frame.panel, "btnSound", "Âm thanh", 60);
  AddSwitchRow(*frame.panel, "btnVibrate", "Rung", -30);
  SetCaption(AddDialogButton(*frame.panel, "quitGame", "btn_red", {0, -140}, {240, 64}), "Thoát game");
}

void BuildCreateTable(Node& root) {
  DialogFrame frame = HallFrame(root, {720, 420}, nullptr);
  Node* grid = frame.panel->AddChild("lsBtnRoom");
  grid->SetAnchoredPosition({0, -30});
  grid->SetSize({660, 260});
  for (int i = 0; i < 6; ++i) {
    // Three columns and two rows: i = 4 gives 4 % 3 = 1, so x = 0, and i is not below 3, so y =
    // -60.
    const float x = -220.0f + 220.0f * static_cast<float>(i % 3);
    const float y = i < 3 ? 60.0f : -60.0f;
    // The index becomes part of the node name, which ties each button to its stake; no caption
    // text is set here.
    Node* button = AddDialogButton(*grid, DialogCreateRoomView::kStakeButtonPrefix + std::to_string(i), "btn_orange",
                                   {x, y}, {200, 96});
    if (Engine::Text* text = button->GetComponentInChildren<Engine::Text>(true)) text->SetFontSize(34);
  }
}

void BuildDailyGift(Node& root) {
  DialogFrame frame = HallFrame(root, {900, 460}, "QUÀ HÀNG NGÀY");
  // HallFrame adds a close button to each dialog it builds, so this one has to switch it off
  // afterwards.
  if (Node* close = frame.panel->Find("btnClose")) close->SetActive(false);
  Node* days = frame.panel->AddChild("dayParent");
  days->SetAnchoredPosition({0, 40});
  days->SetSize({840, 170});
  auto* layout = days->AddComponent<Engine::HorizontalLayoutGroup>();
  layout->spacing = 8;
  layout->childAlignment = Engine::TextAnchor::MiddleCenter;
  Engine::Text* message = AddDialogText(*frame.panel, "message", {0, -90}, {820, 60}, 24, kDialogInk);
  message->SetWrap(true);
  SetCaption(AddDialogButton(*frame.panel, "summit", "btn_green", {0, -170}, {240, 64}), "Nhận");
}

void BuildDailyGiftDay(Node& root) {
  root.SetSize({112, 160});
  auto* image = root.AddComponent<Image>(Ui(root, "btn_grey"));
  image->SetType(Engine::ImageType::Sliced);
  image->SetRaycastTarget(false);
  Node* labels = root.AddChild("labels");
  labels->StretchToParent();
  AddDialogText(*labels, "day", {0, 45}, {108, 36}, 22, Color::White(), true);
  AddDialogText(*labels, "gold", {0, -35}, {108, 36}, 24, Color::FromBytes(255, 236, 150), true);
  // The cell is left inactive, so the code that instantiates it has to switch it on once it is
  // filled.
  root.SetActive(false);
}

void BuildSupport(Node& root) {
  DialogFrame frame = HallFrame(root, {600, 360}, nullptr);
  SetCaption(AddDialogButton(*frame.panel, "btnCall", "btn_green", {-140, -40}, {240, 80}), "Gọi điện");
  SetCaption(AddDialogButton(*frame.panel, "btnChat", "btn_blue", {140, -40}, {240, 80}), "Nhắn tin");
}

}  // namespace

void RegisterHallDialogTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Dialog/DialogSetup", BuildSetup);
  templates.Register("Dialog/DialogCreateTable", BuildCreateTable);
  templates.Register("Dialog/DialogDailyGiftView", BuildDailyGift);
  // The day cell is registered under the view's own constant, so the two sides share one spelling
  // of the name.
  templates.Register(DialogDailyGiftView::kDayCellTemplate, BuildDailyGiftDay);
  templates.Register("Dialog/DialogSupport", BuildSupport);
}

void InstallHallDialogs(Engine::TemplateRegistry& templates) {
  RegisterHallDialogTemplates(templates);
  InstallDailyGiftDialog();
}

}  // namespace Orvane::Service
