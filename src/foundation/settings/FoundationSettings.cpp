/*
 * Supplies the settings used when the application has installed none, and holds the slot where its
 * own settings go. Current() hands out the installed object or else the built-in PlainSettings,
 * and Install() swaps the slot atomically while other threads read it. With the plain settings a
 * log line passes from ActionPrintLog through PlainLine to the writer.
 */
#include "foundation/settings/FoundationSettings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "foundation/threading/SimpleThread.h"

namespace Orvane::Utils {
namespace {

void WriteToStandardOutput(std::string_view line) {
  static std::mutex* mutex = new std::mutex;  // outlives every static
  std::lock_guard lock(*mutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// The search resumes at the erase position, because the rest of the text has moved down to it.
// `what` must not be empty: an empty text is found at every position and the loop would not end.
void RemoveAll(std::string& text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
}

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return program.parent_path();
}

struct Installed {
  std::shared_ptr<IFoundationSettings> builtIn = std::make_shared<PlainSettings>();
  std::atomic<std::shared_ptr<IFoundationSettings>> current;
};

Installed& State() {
  // Never destroyed: threads may log while the process exits.
  static Installed* state = new Installed;
  return *state;
}

}  // namespace

// An empty std::function throws when called, so a missing writer is replaced here and
// ActionPrintLog can call writer_ unchecked.
PlainSettings::PlainSettings(FoundationConfig config, Writer writer)
    : config_(std::move(config)), writer_(writer ? std::move(writer) : Writer(WriteToStandardOutput)) {}

std::string PlainSettings::PlainLine(Loggers::ELogType type, std::string_view message) {
  std::string text(message);
  // Most lines carry no tag at all.
  if (text.find("<color=") != std::string::npos || text.find("</color>") != std::string::npos) {
    for (ELogColor color : {ELogColor::BLUE, ELogColor::CYAN, ELogColor::GREEN, ELogColor::GREY,
                            ELogColor::LIGHTBLUE, ELogColor::LIME, ELogColor::MAGENTA, ELogColor::YELLOW}) {
      RemoveAll(text, "<color=" + Loggers::ColorName(color) + ">");
    }
    RemoveAll(text, "</color>");
  }
  std::string line = Loggers::LogTypeName(type);
  line.append(": ");
  line.append(text);
  line.append("\n\n");
  return line;
}

void PlainSettings::ActionPrintLog(Loggers::ELogType type, std::string_view message) {
  if (!IsDebug()) return;
  writer_(PlainLine(type, message));
}

Threading::IThread& PlainSettings::Threading() {
  return Threading::SimpleThread::Instance();
}

std::string PlainSettings::PathCache() const {
  return ProgramDirectory().string();
}

std::string PlainSettings::PathAssets() const {
  return (ProgramDirectory() / "assets").string();
}

std::shared_ptr<IFoundationSettings> FoundationSettings::Current() {
  auto& state = State();
  // The acquire pairs with the release in Install, so the new object's contents are visible here.
  // The returned shared_ptr keeps those settings alive for the caller even if another Install
  // replaces them meanwhile.
  if (auto settings = state.current.load(std::memory_order_acquire)) return settings;
  return state.builtIn;
}

void FoundationSettings::Install(std::shared_ptr<IFoundationSettings> settings) {
  State().current.store(std::move(settings), std::memory_order_release);
}

}  // namespace Orvane::Utils
