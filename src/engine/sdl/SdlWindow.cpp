/*
 * Runs the engine in an SDL window. Run repeats Step until the engine is asked to quit; Step turns
 * the queued SDL events into engine input, advances one frame and presents it only if the backend
 * drew something. The constructor builds window, renderer and backend in that order and returns at
 * the first failure, leaving the backend null, which is what Ok reports; the event loop needs a
 * window that is Ok. The Simulate methods push events into SDL's own queue, so they pass through
 * the same translation as real input.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>

#include "engine/sdl/FramePacer.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {

// Shared by all windows of the process: set by the signal handler, taken back by PumpEvents.
std::atomic<bool> terminationRequested{false};

// Set while the program loads, before main: the start-up time of a scene's
// first frame is counted from here.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// A signal can interrupt the program in the middle of any call, so the handler just stores a flag
// and leaves the engine alone.
extern "C" void OnTerminationSignal(int) { terminationRequested.store(true); }

// Both Enter keys become one. Keys not listed turn into Unknown, which PumpEvents drops; typed
// characters arrive separately as text events.
Key TranslateKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    case SDLK_F1: return Key::F1;
    case SDLK_F12: return Key::F12;
    default: return Key::Unknown;
  }
}

// Buttons other than right and middle, side buttons included, count as left.
PointerButton TranslateButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return PointerButton::Right;
    case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
    default: return PointerButton::Left;
  }
}

}  // namespace

struct SdlWindow::Impl {
  WindowPtr window;
  // Declared after the window, so it is destroyed before it even when the constructor gave up
  // early.
  RendererPtr renderer;
  // What the renderer reports, not what the options asked for.
  bool vsync = false;
  bool minimised = false;
  // Duration of the latest present; frames that present nothing leave it unchanged.
  double lastPresentSeconds = 0;
  bool presented = false;
  std::string lastSceneShown;
  // In design units. Wheel events are sent to this place; until the mouse first moves or clicks it
  // is the middle of a 1280 by 720 screen.
  Vector2 lastPointer{640, 360};

  // Window coordinates to design units: window points may be fewer than
  // output pixels on high-density screens.
  Vector2 ToDesign(const SdlRenderBackend& backend, int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer.get(), &ow, &oh) != 0) {
      ow = ww;
      oh = wh;
    }
    // A window 640 points wide with 1280 output pixels gives a factor of 2, so x = 100 becomes
    // pixel 200 before the backend maps it. A size of zero gives 1 instead of a division by zero.
    const float sx = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
    return backend.ToDesign(x * sx, y * sy);
  }
};

SdlWindow::SdlWindow(Engine& engine_, std::shared_ptr<TextRenderer> text, WindowOptions options)
    : impl(std::make_unique<Impl>()), engine(engine_) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    LogError("No window: the video subsystem is not running");
    return;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  impl->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags));
  if (!impl->window) {
    LogError("The window could not be created: {0}", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(impl->window.get(), 640, 360);
  // Vsync is asked of the accelerated renderer alone; the software fallback below goes without it.
  const Uint32 accelerated = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                             (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, accelerated));
  if (!impl->renderer) {
    LogInfo("No accelerated renderer ({0}); drawing in software", SDL_GetError());
    impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!impl->renderer) {
    LogError("No renderer for the window: {0}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  const bool haveInfo = SDL_GetRendererInfo(impl->renderer.get(), &info) == 0;
  // A driver need not grant the request, so the flag is read back; Run passes it to the pacer.
  impl->vsync = haveInfo && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  backend = std::make_unique<SdlRenderBackend>(impl->renderer.get(), std::move(text));
  // Only the software renderer draws into a surface that keeps its pixels
  // after a present; other back buffers must be drawn whole.
  const bool software = haveInfo && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // If the renderer's info could not be read, software is false and each changed frame is drawn
  // whole, which needs no kept pixels.
  backend->redrawPolicy = software ? SdlRenderBackend::RedrawPolicy::Regions : SdlRenderBackend::RedrawPolicy::WholeFrame;
  // The engine gets a plain pointer while this window keeps ownership, so the destructor has to
  // take it back.
  engine.SetRenderBackend(backend.get());
  // SDL sends SDL_TEXTINPUT events only while text input is on.
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  // Another backend may have been set since; that one is left in place.
  if (backend && engine.RenderBackend() == backend.get()) {
    engine.SetRenderBackend(nullptr);
  }
  // The backend's textures belong to the renderer: they go first.
  backend.reset();
  impl->renderer.reset();
  impl->window.reset();
}

bool SdlWindow::Ok() const { return backend != nullptr; }

// Replaces the process's handlers for both signals. The quit goes to whichever window pumps its
// events next.
void SdlWindow::InstallTerminationHandler() {
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void SdlWindow::PumpEvents() {
  // The exchange reads and clears in one step, so a signal that arrives just after it is kept for
  // the next call. Several signals before one call make a single quit.
  if (terminationRequested.exchange(false)) {
    engine.InjectQuit();
  }
  Input& input = engine.GetInput();
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        engine.InjectQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            // The flag keeps pause and resume in pairs: a repeated notice is ignored, and the
            // SHOWN event of a new window sends no resume.
            if (!impl->minimised) {
              impl->minimised = true;
              engine.InjectApplicationPause(true);
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (impl->minimised) {
              impl->minimised = false;
              engine.InjectApplicationPause(false);
            }
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            // The window's pixels are gone or resized: the next frame draws whole.
            backend->Invalidate();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.InjectApplicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: engine.InjectApplicationFocus(false); break;
          case SDL_WINDOWEVENT_CLOSE: engine.InjectQuit(); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches; of those, only the left button passes.
        if (e.button.which == SDL_TOUCH_MOUSEID && e.button.button != SDL_BUTTON_LEFT) break;
        const Vector2 p = impl->ToDesign(*backend, e.button.x, e.button.y);
        impl->lastPointer = p;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input.InjectPointerDown(p, 0, TranslateButton(e.button.button));
        } else {
          input.InjectPointerUp(p, 0, TranslateButton(e.button.button));
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        const Vector2 p = impl->ToDesign(*backend, e.motion.x, e.motion.y);
        impl->lastPointer = p;
        input.InjectPointerMove(p, 0);
        break;
      }
      case SDL_MOUSEWHEEL:
        input.InjectScroll(impl->lastPointer,
                           Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyEvent key;
        key.key = TranslateKey(e.key.keysym.sym);
        key.down = e.type == SDL_KEYDOWN;
        key.repeat = e.key.repeat != 0;
        key.modifiers.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        key.modifiers.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        key.modifiers.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // The key struct is filled for each key event, but only keys the engine knows are passed
        // on.
        if (key.key != Key::Unknown) input.InjectKey(key);
        break;
      }
      case SDL_TEXTINPUT:
        input.InjectText(e.text.text);
        break;
      default:
        break;
    }
  }
}

// Events go first, so that input acts in this very frame and an exposed window is marked for a
// whole redraw before the engine renders.
void SdlWindow::Step(double dt) {
  PumpEvents();
  engine.Frame(dt);
  impl->presented = false;
  // An unchanged frame drew nothing: the screen already shows it.
  if (impl->renderer && backend->WasDrawn()) {
    // With vsync the present can block until the display refreshes; the time is measured so that
    // Run can tell the pacer about it.
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(impl->renderer.get());
    impl->lastPresentSeconds =
        static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl->presented = true;
    const std::string& scene = engine.Scenes().ActiveSceneName();
    if (scene != impl->lastSceneShown) {
      // How long start-up and scene changes take, as the user sees them.
      impl->lastSceneShown = scene;
      // Counted from the program's start for later scenes too: one first shown after a minute logs
      // about 60000 ms.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart);
      LogInfo("First frame of {0} after {1} ms", scene, ms.count());
    }
  }
}

int SdlWindow::Run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto seconds = [frequency](Uint64 counter) { return static_cast<double>(counter) / frequency; };
  FramePacer pacer(impl->vsync);
  // Taken right before the loop, so the first dt is close to zero.
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine.QuitRequested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a debugger, a suspended laptop) is not replayed.
    const double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, 0.25);
    // Takes the real time even when dt was limited: after a stall of 3 s the engine advances 0.25
    // s and the other 2.75 s are dropped.
    last = now;
    Step(dt);
    // The null argument leaves the event in the queue for the next PumpEvents. The limit of 50 ms
    // keeps the engine stepping and a termination signal noticed while no event comes.
    if (impl->minimised) {
      // Nothing is shown: wait for events instead of spinning.
      SDL_WaitEventTimeout(nullptr, 50);
      continue;
    }
    const double sleep =
        pacer.AfterFrame(seconds(now), seconds(SDL_GetPerformanceCounter()), impl->presented, impl->lastPresentSeconds);
    // Cut to whole milliseconds: 0.0069 s sleeps for 6 ms.
    if (sleep > 0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
  }
  return 0;
}

// Coordinates are window points and the button is SDL's number. The event takes effect at the next
// PumpEvents; its source field stays zero, so it does not count as a touch.
void SdlWindow::SimulateMouseButton(int x, int y, bool down, int button) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(impl->window.get());
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Also moves the place where later wheel events are sent.
void SdlWindow::SimulateMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(impl->window.get());
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

// Takes SDL's own codes, such as SDLK_c with KMOD_CTRL. It is never marked as a repeat and
// produces no text; SimulateText does that.
void SdlWindow::SimulateKey(int sdlKeycode, bool down, int sdlModifiers) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl->window.get());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdlKeycode;
  e.key.keysym.mod = static_cast<Uint16>(sdlModifiers);
  SDL_PushEvent(&e);
}

// The event holds a small fixed buffer and the copy is cut to fit, so long text needs several
// calls.
void SdlWindow::SimulateText(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(impl->window.get());
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
  SDL_PushEvent(&e);
}

// The real window keeps its state; only the notice is queued, which is enough to drive pause and
// resume and the slow loop in Run.
void SdlWindow::SimulateMinimised(bool minimised) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(impl->window.get());
  e.window.event = minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
}

// Asks to quit through the window's close event, as its close button would, not through SDL_QUIT.
void SdlWindow::SimulateClose() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(impl->window.get());
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
}

}  // namespace Orvane::Engine::Sdl
