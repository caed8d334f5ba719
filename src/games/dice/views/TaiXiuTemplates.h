#pragma once

namespace Orvane::Engine {
class TemplateRegistry;
}

namespace Orvane::TaiXiu {

// The outcome icons of the window's row of recent rounds.
inline constexpr const char* kTaiIconTemplate = "Prefabs/GamePlay/tai_icon";
inline constexpr const char* kXiuIconTemplate = "Prefabs/GamePlay/xiu_icon";

// The object templates of the Tai Xiu window, icon, dialogs, beads, rows and
// outcome icons, drawn with the generated art.
void RegisterTaiXiuTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::TaiXiu
