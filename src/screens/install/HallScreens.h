#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Engine {
class Engine;
}
namespace Orvane::Platform::Http {
class IHttpTransport;
}
namespace Orvane::Platform::Kits {
class IAdvertKit;
class ISocialKit;
class IStoreKit;
}  // namespace Orvane::Platform::Kits

namespace Orvane::Screens {

// The device kits the hall's screens run over.
struct HallKits {
  std::shared_ptr<Platform::Kits::IAdvertKit> adverts;
  std::shared_ptr<Platform::Kits::ISocialKit> social;
  std::shared_ptr<Platform::Kits::IStoreKit> store;
};

// The desktop's kits: adverts that never load, the social login through the
// web server's token endpoint (`webBase` such as "http://127.0.0.1:8080"),
// no store. Answers of the social kit are handed to the main thread.
HallKits DesktopHallKits(std::shared_ptr<Platform::Http::IHttpTransport> transport, const std::string& webBase);

// The web server's address from the application's configuration.
std::string ConfiguredWebBase();

// Registers the hall's screen templates and scene builders (login, game
// chooser, lobby), installs the kits, and starts the social-network service
// when the application starts. Call after the engine exists and before
// Core::AppScenes::RegisterAll.
void InstallHallScreens(Engine::Engine& engine, HallKits kits);

// Forgets what InstallHallScreens and the screens set up process-wide (the
// social service, the kits, the bars and dialog openers), for a fresh run
// in the same process.
void ResetHallScreens();

// The kit the store screens will use (none until InstallHallScreens).
std::shared_ptr<Platform::Kits::IStoreKit> HallStoreKit();

}  // namespace Orvane::Screens
