#pragma once

namespace Orvane::Engine {
class Engine;
}

namespace Orvane::TaiXiu {

// Registers Tai Xiu with the application: its object templates, and the
// floating icon on the game chooser, the lobbies and the tables, from which
// the window opens. The mini game itself starts with the first window.
// Call once per composed client, from the composition root.
void RegisterTaiXiu(Engine::Engine& engine);

// The scenes the icon floats over.
bool SceneHasTaiXiuIcon(const char* sceneName);

}  // namespace Orvane::TaiXiu
