#pragma once

#include "core/flow/EScene.h"
#include "engine/Scene.h"

namespace Orvane::Engine {
class Engine;
}

namespace Orvane::Core {

// The engine scenes of the flow, by the names of EScene's members. The splash
// is built here; the screens give the builders of the others. A scene
// without a builder is not registered: loading it logs and the screen stays
// as it is.
class AppScenes {
 public:
  static void SetBuilder(EScene scene, Engine::SceneBuilder builder);
  // Registers every scene that has a builder (and the splash) with the engine.
  static void RegisterAll(Engine::Engine& engine);
  static void Clear();
};

// Forgets every process-wide object of the application (settings, socket,
// scenes, global state, session, services), so that a fresh run can start
// in the same process. The socket is closed first.
void ResetApplicationState();

}  // namespace Orvane::Core
