/*
 * Starts the SDL subsystems one after another and records each success in its own flag, so that
 * the destructor gives back exactly what this object took, even after a start that failed halfway.
 */
#include "engine/sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

SdlRuntime::SdlRuntime() : SdlRuntime(Options{}) {}

SdlRuntime::SdlRuntime(Options options) {
  ok = true;
  // Events come with video; without video the off-screen renderer, images
  // and text still work, since none of them needs a display.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    eventsUp = true;
  } else {
    LogError("SDL events could not start: {0}", SDL_GetError());
    ok = false;
  }
  if (options.video) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      videoUp = true;
    } else {
      LogError("SDL video could not start: {0}", SDL_GetError());
      ok = false;
    }
  }
  if (options.audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioUp = true;
    } else {
      // Not fatal: sound falls back to the silent backend.
      LogWarning("SDL audio could not start: {0}", SDL_GetError());
    }
  }
  if (TTF_Init() == 0) {
    ttfUp = true;
  } else {
    LogError("SDL_ttf could not start: {0}", TTF_GetError());
    ok = false;
  }
  const int imageFlags = IMG_INIT_PNG | IMG_INIT_JPG;
  // IMG_Init returns a mask of the formats that are ready, so both bits are tested: PNG without
  // JPEG counts as a failure.
  if ((IMG_Init(imageFlags) & imageFlags) == imageFlags) {
    imageUp = true;
  } else {
    LogError("SDL_image could not start: {0}", IMG_GetError());
    ok = false;
  }
}

// Stops things in the reverse order of the constructor.
SdlRuntime::~SdlRuntime() {
  if (imageUp) {
    IMG_Quit();
  }
  if (ttfUp) {
    TTF_Quit();
  }
  if (audioUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (videoUp) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (eventsUp) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // Another SdlRuntime may still hold a subsystem, and SDL_Quit would stop it regardless of the
  // counts.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

// The last argument 0 keeps a variable that is already set, each of the two on its own.
void SdlRuntime::PreferHeadlessDrivers() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace Orvane::Engine::Sdl
