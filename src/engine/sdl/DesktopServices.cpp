/*
 * Passes clipboard text, the screen-sleep switch and web addresses on to the desktop, the first
 * two through SDL and the last through a started program. UrlOpener::Open checks an address with
 * IsOpenable and then calls its spawner, which is Spawn unless the constructor was given another.
 * Spawn keeps the pids of its children in a list behind childrenLock and reaps the finished ones
 * at its next call.
 */
#include "engine/sdl/DesktopServices.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>

#include "engine/EngineLog.h"

extern char** environ;

namespace Orvane::Engine::Sdl {

bool Clipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    LogWarning("Clipboard unavailable: no video subsystem");
    return false;
  }
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string Clipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return {};
  }
  char* text = SDL_GetClipboardText();
  std::string result = text != nullptr ? text : "";
  // SDL hands the text over to the caller, so it is copied first and then freed; SDL_free accepts
  // null.
  SDL_free(text);
  return result;
}

void ScreenSaver::SetAllowed(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool ScreenSaver::Allowed() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

namespace {

constexpr std::size_t MaxUrlLength = 4096;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The prefix must be given in lower case, since just the text is folded. The cast keeps bytes
    // above 127 from reaching tolower as negative values.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Children of earlier opens, reaped without blocking at the next open so
// that none stays a zombie for long.
std::mutex childrenLock;
std::vector<pid_t> children;

void ReapFinished() {
  std::lock_guard<std::mutex> lock(childrenLock);
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child still runs, so its pid stays; a reaped child or an error
    // drops the pid.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

UrlOpener::UrlOpener() : spawner(&UrlOpener::Spawn) {}
UrlOpener::UrlOpener(Spawner spawner_) : spawner(std::move(spawner_)) {}

bool UrlOpener::IsOpenable(std::string_view url) {
  if (url.empty() || url.size() > MaxUrlLength) {
    return false;
  }
  std::size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/') {
    return false;  // no host
  }
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) {
      return false;  // blanks and control characters are never part of an address
    }
  }
  return true;
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    LogWarning("Address not opened: only http and https addresses are opened");
    return false;
  }
  if (!spawner({"xdg-open", std::string(url)})) {
    LogWarning("Address not opened: the desktop's handler could not be started");
    return false;
  }
  return true;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
  ReapFinished();
  if (argv.empty()) {
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    return false;
  }
  std::lock_guard<std::mutex> lock(childrenLock);
  children.push_back(pid);
  return true;
}

}  // namespace Orvane::Engine::Sdl
