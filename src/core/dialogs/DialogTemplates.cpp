/*
 * Builds the node trees of the standard dialogs in code and registers each under its template
 * name. BuildDialogFrame makes the shared part, a dimmed area and a panel with optional labels and
 * buttons, and the registered functions adjust the returned pieces. The child names come from
 * constants of the view classes, which look their fields up by those names, so a node named
 * otherwise would stay unbound. The loading overlay is built by hand, without the frame.
 */
#include "core/dialogs/DialogTemplates.h"

#include "core/dialogs/AniShowDialog.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"

namespace Orvane::Service {
namespace {

using Engine::Color;
using Engine::Image;
using Engine::ImageType;
using Engine::Node;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

const Engine::Sprite* UiSprite(Node& node, const char* name) {
  return node.GetEngine().Atlases().GetSprite("ui", name);
}

Image* AddImage(Node& node, const char* sprite, Color color = Color::White(), bool sliced = false) {
  auto* image = node.AddComponent<Image>(UiSprite(node, sprite));
  image->SetColor(color);
  if (sliced) image->SetType(ImageType::Sliced);
  return image;
}

Node* AddPlaced(Node& parent, const std::string& name, Vector2 position, Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(position);
  node->SetSize(size);
  return node;
}

}  // namespace

Text* AddDialogText(Node& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize, Color color,
                    bool bold) {
  Node* node = AddPlaced(parent, name, position, size);
  auto* text = node->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetBold(bold);
  text->SetColor(color);
  text->SetAlignment(TextAnchor::MiddleCenter);
  // Labels lie over buttons and input fields; with the raycast off, a press on the text reaches
  // the control beneath it.
  text->SetRaycastTarget(false);
  return text;
}

Node* AddDialogButton(Node& parent, const std::string& name, const std::string& sprite, Vector2 position,
                      Vector2 size) {
  Node* node = AddPlaced(parent, name, position, size);
  AddImage(*node, sprite.c_str(), Color::White(), true);
  node->AddComponent<Engine::Button>();
  // DialogView finds this Text below the button and writes the caption into it when data is shown,
  // so it starts without text here.
  Text* caption = AddDialogText(*node, "Text", {0, 3}, size, 26, Color::White(), true);
  caption->GetNode().StretchToParent();
  return node;
}

// Pieces switched off in the options stay null in the returned frame, so a caller may use a label
// or button only if its options asked for it. Children are placed relative to the panel's centre,
// with y growing upwards.
DialogFrame BuildDialogFrame(Node& root, const DialogFrameOptions& options) {
  DialogFrame frame;
  frame.root = &root;
  root.StretchToParent();

  frame.outArea = root.AddChild("OutArea");
  frame.outArea->StretchToParent();
  AddImage(*frame.outArea, "white", kDialogDim);
  // Without outAreaCloses the dimmed area gets no Button, and the animation component receives
  // null as its outArea.
  Engine::Button* outButton = options.outAreaCloses ? frame.outArea->AddComponent<Engine::Button>() : nullptr;

  frame.panel = AddPlaced(root, "Panel", {0, 0}, options.panelSize);
  AddImage(*frame.panel, "panel", Color::White(), true);
  auto* animation = frame.panel->AddComponent<AniShowDialog>();
  animation->onStart = options.animate;
  animation->outArea = outButton;

  const Vector2 size = options.panelSize;
  if (options.title) {
    // The bar sits 34 below the top edge: for the default 660 x 380 panel that is y = 190 - 34 =
    // 156, with a width of 660 - 60 = 600.
    Node* header = AddPlaced(*frame.panel, "TitleBar", {0, size.y / 2 - 34}, {size.x - 60, 52});
    AddImage(*header, "panel_header", Color::White(), true);
    frame.title = AddDialogText(*header, DialogView::kTitle, {0, 0}, {size.x - 80, 48}, 30, kDialogInk, true);
  }
  if (options.content) {
    // The 190 taken off the height leaves room for the title bar and the button row; a 380 high
    // panel gets a content area 190 high.
    frame.content = AddDialogText(*frame.panel, DialogView::kContent, {0, 10}, {size.x - 80, size.y - 190}, 26,
                                  kDialogInk);
  }

  const float buttonY = -size.y / 2 + 58;
  const int buttons = (options.buttonTrue ? 1 : 0) + (options.buttonFalse ? 1 : 0) + (options.buttonNull ? 1 : 0);
  const float spacing = 230;
  // Centres the row for however many buttons are asked for. Two buttons start at x = -(2 - 1) *
  // 230 / 2 = -115 and the second lands at 115; one button sits at 0, and three at -230, 0 and
  // 230. At the default width of 200 this leaves gaps of 30.
  float x = -(static_cast<float>(buttons) - 1) * spacing / 2;
  if (options.buttonTrue) {
    frame.buttonTrue = AddDialogButton(*frame.panel, DialogView::kButtonTrue, "btn_green", {x, buttonY});
    x += spacing;
  }
  if (options.buttonFalse) {
    frame.buttonFalse = AddDialogButton(*frame.panel, DialogView::kButtonFalse, "btn_red", {x, buttonY});
    x += spacing;
  }
  if (options.buttonNull) {
    frame.buttonNull = AddDialogButton(*frame.panel, DialogView::kButtonNull, "btn_orange", {x, buttonY});
  }
  return frame;
}

void RegisterStandardDialogTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Dialog/DialogMessage", [](Node& root) {
    BuildDialogFrame(root, {.panelSize = {620, 340}, .buttonNull = true, .outAreaCloses = true});
  });
  templates.Register("Dialog/DialogMessageAdminView", [](Node& root) {
    DialogFrame frame = BuildDialogFrame(root, {.panelSize = {720, 440}, .buttonNull = true});
    // The panel's top edge is at y = 220, so a label 44 high centred on 248 covers 226 to 270 and
    // floats just above the panel.
    AddDialogText(*frame.panel, DialogMessageAdminView::kHeader, {0, 440 / 2 + 28}, {680, 44}, 32, Color::White(),
                  true);
  });
  templates.Register("Dialog/DialogConfirm", [](Node& root) {
    BuildDialogFrame(root, {.buttonTrue = true, .buttonFalse = true});
  });
  templates.Register("Dialog/DialogInput", [](Node& root) {
    DialogFrame frame = BuildDialogFrame(root, {.panelSize = {660, 420}, .buttonTrue = true, .buttonFalse = true});
    // Makes room for the input field. The content now spans y = 25 to 115, the field below spans
    // -50 to 10, and the buttons, centred on -210 + 58 = -152, end at -120. The content pointer is
    // valid because the options leave content at its default of true.
    frame.content->GetNode().SetAnchoredPosition({0, 70});
    frame.content->GetNode().SetSize({580, 90});
    Node* field = AddPlaced(*frame.panel, DialogInputView::kInputValue, {0, -20}, {560, 60});
    AddImage(*field, "input_field", Color::White(), true);
    auto* input = field->AddComponent<Engine::InputField>();
    Text* text = AddDialogText(*field, "Text", {0, 0}, {540, 56}, 26, kDialogInk);
    text->SetAlignment(TextAnchor::MiddleLeft);
    input->textComponent = text;
  });
  templates.Register("Dialog/DialogWaiting", [](Node& root) {
    DialogFrame frame = BuildDialogFrame(root, {.panelSize = {520, 220}, .title = false, .animate = false});
    // The frame's own rule would give the content a height of 220 - 190 = 30. With no title or
    // buttons to avoid, it can take 120 of the panel.
    frame.content->GetNode().SetSize({460, 120});
  });
  templates.Register("Dialog/DialogLoading", [](Node& root) {
    root.StretchToParent();
    Node* icon = root.AddChild(LoadingView::kLoadingIcon);
    icon->StretchToParent();
    AddImage(*icon, "white", Color{0, 0, 0, 0.35f});
    // The overlay starts hidden. LoadingView switches this child on and off and leaves the root
    // active.
    icon->SetActive(false);
    Node* spinner = AddPlaced(*icon, LoadingView::kSpinner, {0, 0}, {96, 96});
    Image* ring = AddImage(*spinner, "timer_ring", Color::FromBytes(255, 224, 102));
    ring->SetType(ImageType::Filled);
    // A ring with a quarter left open makes the spinner's rotation visible.
    ring->SetFillAmount(0.75f);
    ring->SetRaycastTarget(false);
  });
}

void RegisterCoreUiTemplates(Engine::TemplateRegistry& templates) {
  RegisterStandardDialogTemplates(templates);
  Core::RegisterSoundTemplates(templates);
}

}  // namespace Orvane::Service
