// orvane: the desktop client. One window (SDL2), the engine's frame loop,
// and the application core started from the splash scene.
//
//   orvane [--assets DIR]
//
// The server table is read from AppConfig.json in the assets folder (by
// default "assets" beside the sources, as built); its default row is the
// local test server (scripts/run starts both).

#include <filesystem>
#include <string>

#include "app/DesktopClient.h"

#ifndef ORVANE_ASSETS_DIR
#define ORVANE_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  std::filesystem::path assets = ORVANE_ASSETS_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--assets") assets = argv[i + 1];
  }
  return Orvane::App::RunDesktopClient(assets);
}
