#include "engine/Engine.h"

namespace Orvane::Engine {

void Engine::RebuildLayout() {}

}  // namespace Orvane::Engine
