#pragma once

namespace Orvane::Engine::Sdl {

// Holds SDL (and SDL_image, SDL_ttf) initialised for as long as it lives.
// Several may live at once: SDL counts its subsystems, so the last one to go
// shuts them down. Construction never throws; Ok() tells whether the asked
// subsystems came up (the reason is logged otherwise).
class SdlRuntime {
 public:
  struct Options {
    bool video = true;   // window, events, clipboard, screen saver
    bool audio = false;  // the mixer opens the device itself; this only inits the subsystem
  };

  SdlRuntime();
  explicit SdlRuntime(Options options);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  bool Ok() const { return ok; }
  bool HasVideo() const { return videoUp; }
  bool HasAudio() const { return audioUp; }

  // When SDL_VIDEODRIVER / SDL_AUDIODRIVER are unset, sets both to the
  // dummy drivers, so that a program without a display or a sound device
  // (tests, benchmarks, screenshots) runs all the same. Call before any
  // SdlRuntime is made.
  static void PreferHeadlessDrivers();

 private:
  bool ok = false;
  bool videoUp = false;
  bool audioUp = false;
  bool ttfUp = false;
  bool imageUp = false;
  bool eventsUp = false;
};

}  // namespace Orvane::Engine::Sdl
