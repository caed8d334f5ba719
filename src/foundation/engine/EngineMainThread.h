#pragma once

namespace Orvane::Engine {
class Engine;
}

namespace Orvane::Utils::Threading {

// Binds the application's main-thread dispatcher to an engine's frame loop:
// the dispatcher drains at the engine's main-thread-queue step, stamps
// delayed work with the engine's game time, and is made again on first use
// after ResetEngineMainThread(). Call once, on the main thread, after the
// engine exists; the engine must outlive the binding.
void InstallEngineMainThread(Engine::Engine& engine);

// Drops the dispatcher (its queued work with it) and unbinds the engine.
void ResetEngineMainThread();

}  // namespace Orvane::Utils::Threading
