#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine::Sdl {

// The desktop's clipboard (text only). Needs the video subsystem; without
// it the clipboard reads empty and writes fail.
class Clipboard {
 public:
  static bool SetText(const std::string& text);
  static std::string GetText();
};

// Keeps the screen awake or lets it sleep, for the screen-sleep setting.
class ScreenSaver {
 public:
  static void SetAllowed(bool allowed);
  static bool Allowed();
};

// Opens web addresses with the desktop's handler. Only http and https
// addresses are opened, and never through a shell: the address is one
// argument of xdg-open, started with posix_spawn. Anything else (another
// scheme, blanks or control characters, an overlong address) is refused
// with a log line.
class UrlOpener {
 public:
  // Starts a program with its arguments (argv[0] is the program, looked up
  // on PATH); true when it started. Tests replace it.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  UrlOpener();
  explicit UrlOpener(Spawner spawner);

  bool Open(std::string_view url);

  static bool IsOpenable(std::string_view url);
  // The real spawner: posix_spawnp, children reaped when they end.
  static bool Spawn(const std::vector<std::string>& argv);

 private:
  Spawner spawner;
};

}  // namespace Orvane::Engine::Sdl
