#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/app/AppServices.h"
#include "screens/install/HallScreens.h"

namespace Orvane::Engine {
class Engine;
}

// The composition root: the one place that knows every module of the
// client and puts them together.
namespace Orvane::App {

// Installs every module into `engine`: the desktop's device services, the
// application core with its interface, the web layer, the shared table and
// every scene. `assets` holds AppConfig.json and the client's files. Needs
// no window: the tests compose the same client over an off-screen engine.
//
// `parts` replaces what a test (or another device) brings itself: the
// device services, any of the hall's kits, and whether AppConfig.json is
// read (a test sets the configuration first).
struct ClientParts {
  std::optional<Core::AppPlatform> platform;
  Screens::HallKits kits;
  bool readAppConfig = true;
};
void ComposeClient(Engine::Engine& engine, const std::filesystem::path& assets, ClientParts parts = {});

// The desktop client: one SDL2 window and the engine's frame loop, from the
// splash scene until the window closes. Returns the process exit code.
// `beforeRun` sees the composed engine once the splash is loaded, before the
// first frame (tools that drive the real client put their runner there).
int RunDesktopClient(const std::filesystem::path& assets,
                     const std::function<void(Engine::Engine&)>& beforeRun = {});

}  // namespace Orvane::App
