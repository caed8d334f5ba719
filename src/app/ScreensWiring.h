#pragma once

namespace Orvane::Engine {
class Engine;
}

namespace Orvane::App {

// Connects the bars and the hall's small dialogs to the rest of the client:
// their templates, the shell's daily-gift dialog, the openers of the table's
// dialogs the bars reach by name (the table's menu and chat), and the
// table's screens (its header and footer bars, banners, settings and
// announcements). Once, after the engine exists and before the first scene.
void InstallScreens(Engine::Engine& engine);

// Undoes InstallScreens's registrations (tests).
void ResetScreens();

}  // namespace Orvane::App
