#pragma once

#include <string>

#include "engine/Math.h"

namespace Orvane::Engine {
class Button;
class Image;
class InputField;
class Node;
class Text;
}  // namespace Orvane::Engine

// Pieces the hall's screen templates are built from, with the generated
// "ui" art, so the screens look like the dialogs.
namespace Orvane::Screens::Widgets {

inline constexpr Engine::Color kBackdrop{0.09f, 0.17f, 0.33f, 1};
inline constexpr Engine::Color kInk{0.24f, 0.16f, 0.07f, 1};
inline constexpr Engine::Color kGold{1.0f, 0.84f, 0.3f, 1};

// A node placed at `position` (centre, in its parent's space) of `size`.
Engine::Node* Place(Engine::Node& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size);
// A full-screen coloured background that takes no presses.
Engine::Image* Backdrop(Engine::Node& root, Engine::Color color = kBackdrop);
// A sliced "ui" panel.
Engine::Image* Panel(Engine::Node& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                     const char* sprite = "panel");
Engine::Text* Label(Engine::Node& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, bool bold = false);
// A "ui" button with its caption.
Engine::Node* Button(Engine::Node& parent, const std::string& name, const std::string& caption, const char* sprite,
                     Engine::Vector2 position, Engine::Vector2 size = {220, 64});
// An input field with its text and placeholder; `password` masks it.
Engine::InputField* Input(Engine::Node& parent, const std::string& name, const std::string& placeholder,
                          Engine::Vector2 position, Engine::Vector2 size, bool password = false);

}  // namespace Orvane::Screens::Widgets
