#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/Pixmap.h"
#include "engine/sdl/SdlRuntime.h"
#include "support/output/TestOutput.h"

namespace Orvane::Engine::Sdl::Testing {

// One SDL runtime for a whole test program, on the dummy drivers unless the
// environment names others.
inline SdlRuntime& Runtime() {
  static std::unique_ptr<SdlRuntime> runtime = [] {
    SdlRuntime::PreferHeadlessDrivers();
    return std::make_unique<SdlRuntime>(SdlRuntime::Options{.video = true, .audio = false});
  }();
  return *runtime;
}

// Where a test may leave files for people to look at: the test's build
// folder under CTest, the temporary folder otherwise.
inline std::string OutputPath(const std::string& name) {
  const std::string base = ::Orvane::Testing::OutputDir().string();
  return base + "/" + name;
}

inline bool IsReddish(Rgba c) { return c.r > 150 && c.g < 90 && c.b < 90; }
inline bool IsLight(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline int Brightness(Rgba c) { return (c.r + c.g + c.b) / 3; }

}  // namespace Orvane::Engine::Sdl::Testing
