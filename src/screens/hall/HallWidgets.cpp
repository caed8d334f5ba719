/*
 * Builds the basic controls from which dialog templates are put together: placed nodes, images,
 * labels, buttons and input fields. Most helpers create a child under the given parent, set its
 * position and size, and return the node or component for further changes. Sprites named here come
 * from the "ui" atlas, while labels and buttons are delegated to the shared dialog helpers.
 */
#include "screens/hall/HallWidgets.h"

#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"

namespace Orvane::Screens::Widgets {

using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::Vector2;

namespace {
const Engine::Sprite* Ui(Node& node, const char* name) { return node.GetEngine().Atlases().GetSprite("ui", name); }
}  // namespace

Node* Place(Node& parent, const std::string& name, Vector2 position, Vector2 size) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(position);
  node->SetSize(size);
  return node;
}

Image* Backdrop(Node& root, Engine::Color color) {
  Node* node = root.AddChild("Background");
  node->StretchToParent();
  auto* image = node->AddComponent<Image>(Ui(root, "white"));
  image->SetColor(color);
  // Decoration only: with raycasts off, the image does not take clicks meant for the controls.
  image->SetRaycastTarget(false);
  return image;
}

Image* Panel(Node& parent, const std::string& name, Vector2 position, Vector2 size, const char* sprite) {
  Node* node = Place(parent, name, position, size);
  auto* image = node->AddComponent<Image>(Ui(parent, sprite));
  // Sliced drawing keeps the sprite's borders at their own size when the panel is stretched.
  image->SetType(Engine::ImageType::Sliced);
  image->SetRaycastTarget(false);
  return image;
}

Text* Label(Node& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize, Engine::Color color,
            bool bold) {
  return Service::AddDialogText(parent, name, position, size, fontSize, color, bold);
}

Node* Button(Node& parent, const std::string& name, const std::string& caption, const char* sprite, Vector2 position,
             Vector2 size) {
  Node* node = Service::AddDialogButton(parent, name, sprite, position, size);
  // A button without a caption text is still returned, just without the caption.
  if (auto* button = node->GetComponent<Engine::Button>(); button != nullptr && button->Caption() != nullptr)
    button->Caption()->SetText(caption);
  return node;
}

Engine::InputField* Input(Node& parent, const std::string& name, const std::string& placeholder, Vector2 position,
                          Vector2 size, bool password) {
  Node* field = Place(parent, name, position, size);
  auto* frame = field->AddComponent<Image>(Ui(parent, "input_field"));
  frame->SetType(Engine::ImageType::Sliced);
  auto* input = field->AddComponent<Engine::InputField>();
  // Hint and text are 24 narrower and 4 lower than the field, a margin of 12 at each side: a 560
  // by 60 field gives them 536 by 56.
  Text* hint = Label(*field, "Placeholder", {0, 0}, {size.x - 24, size.y - 4}, 24, Engine::Color{0.5f, 0.5f, 0.5f, 1});
  hint->SetAlignment(Engine::TextAnchor::MiddleLeft);
  hint->SetText(placeholder);
  Text* text = Label(*field, "Text", {0, 0}, {size.x - 24, size.y - 4}, 26, kInk);
  text->SetAlignment(Engine::TextAnchor::MiddleLeft);
  // The component does not look for its children by name; these two assignments connect it to
  // them. It takes the text as a component but the placeholder as a node.
  input->textComponent = text;
  input->placeholder = &hint->GetNode();
  if (password) input->SetContentType(Engine::ContentType::Password);
  return input;
}

}  // namespace Orvane::Screens::Widgets
