#pragma once

#include <string>

#include "engine/Math.h"

namespace Orvane::Engine {
class Button;
class Node;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// Pieces for building dialog templates with the generated "ui" art, so
// every dialog of the client looks alike. A dialog template is a root
// stretched over the canvas holding a dimmed full-screen "OutArea" and a
// "Panel" (with the opening animation) that holds the labels and buttons
// under the names DialogView binds ("Title", "Content", "ButtonTrue" ...).
struct DialogFrameOptions {
  Engine::Vector2 panelSize{660, 380};
  bool title = true;
  bool content = true;
  bool buttonTrue = false;
  bool buttonFalse = false;
  bool buttonNull = false;
  // A click on the dimmed area closes the dialog without an answer.
  bool outAreaCloses = false;
  bool animate = true;
};

struct DialogFrame {
  Engine::Node* root = nullptr;
  Engine::Node* outArea = nullptr;
  Engine::Node* panel = nullptr;
  Engine::Text* title = nullptr;
  Engine::Text* content = nullptr;
  Engine::Node* buttonTrue = nullptr;
  Engine::Node* buttonFalse = nullptr;
  Engine::Node* buttonNull = nullptr;
};

// Colours of the dialog art.
inline constexpr Engine::Color kDialogDim{0, 0, 0, 0.6f};
inline constexpr Engine::Color kDialogInk{0.24f, 0.16f, 0.07f, 1};

DialogFrame BuildDialogFrame(Engine::Node& root, const DialogFrameOptions& options);

// A label under `parent`, centred on `position` (panel space).
Engine::Text* AddDialogText(Engine::Node& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size, int fontSize, Engine::Color color, bool bold = false);
// A button of the "ui" atlas ("btn_green", "btn_red" ...) with its caption
// below it, as DialogView expects.
Engine::Node* AddDialogButton(Engine::Node& parent, const std::string& name, const std::string& sprite,
                              Engine::Vector2 position, Engine::Vector2 size = {200, 64});

// The templates of the standard dialogs and the loading overlay:
// "Dialog/DialogMessage", "Dialog/DialogMessageAdminView",
// "Dialog/DialogConfirm", "Dialog/DialogInput", "Dialog/DialogWaiting",
// "Dialog/DialogLoading".
void RegisterStandardDialogTemplates(Engine::TemplateRegistry& templates);

// Everything this library makes from templates: the standard dialogs and
// the sound table.
void RegisterCoreUiTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Service
