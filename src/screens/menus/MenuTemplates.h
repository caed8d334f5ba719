#pragma once

namespace Orvane::Engine {
class TemplateRegistry;
}

namespace Orvane::Screens {

// The bars' templates, "GameManager/HeaderMenu" (with the announcement
// ticker under the bar) and "GameManager/FooterMenu", drawn with the
// generated "ui" art. Every optional object starts hidden; the layouts
// switch them on.
void RegisterMenuTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
