#pragma once

#include <exception>
#include <utility>

#include "engine/EngineLog.h"

namespace Orvane::Engine {

// Runs a callback of application code. An exception is logged and stops
// only that callback, never the frame.
template <class F>
void SafeCall(const char* what, F&& fn) {
  try {
    std::forward<F>(fn)();
  } catch (const std::exception& e) {
    LogError("{} threw: {}", what, e.what());
  } catch (...) {
    LogError("{} threw an unknown exception", what);
  }
}

}  // namespace Orvane::Engine
