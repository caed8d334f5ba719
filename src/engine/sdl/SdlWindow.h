#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

struct WindowOptions {
  std::string title = "Orvane";
  int width = 1280;  // the designed screen; the window may be resized
  int height = 720;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;
};

// The application's window: creates it with a renderer (accelerated with
// vsync when there is one, the software renderer otherwise), draws the
// engine's frames into it with letterboxing, and turns SDL events into the
// engine's input and application events:
//   mouse buttons, motion and wheel -> pointer down/move/up, scroll (design units)
//   keys -> key events; text input -> text
//   minimise / restore -> application pause / resume; focus -> focus
//   close button, SDL quit, SIGTERM and SIGINT -> quit
// Run() is the real-time loop; Step(dt) one frame of it, for tests.
class SdlWindow {
 public:
  SdlWindow(Engine& engine, std::shared_ptr<TextRenderer> text, WindowOptions options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Ok() const;
  SdlRenderBackend& Backend() { return *backend; }

  // Every pending event into the engine.
  void PumpEvents();
  // Events, one engine frame of dt seconds (fixed ticks inside), present.
  void Step(double dt);
  // Frames at the display's pace until the engine has taken a quit.
  // Returns 0.
  int Run();

  // Catches SIGTERM and SIGINT so that they end the loop like the close
  // button (the engine's quit callbacks run, state is saved).
  static void InstallTerminationHandler();

  // The window's events as SDL would deliver them (tests, and tools that
  // drive a window): pixel positions in window coordinates.
  void SimulateMouseButton(int x, int y, bool down, int button = 1);
  void SimulateMouseMotion(int x, int y);
  void SimulateKey(int sdlKeycode, bool down, int sdlModifiers = 0);
  void SimulateText(const std::string& utf8);
  void SimulateMinimised(bool minimised);
  void SimulateClose();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  Engine& engine;
  std::unique_ptr<SdlRenderBackend> backend;
};

}  // namespace Orvane::Engine::Sdl
