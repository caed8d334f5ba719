#include "engine/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace Orvane::Engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    // NOTE: a sink must not log back into the engine; the lock is not recursive.
    try {
      Sink()(level, message);
    } catch (...) {
      // A failing sink never takes the caller down.
    }
    return;
  }
  std::fprintf(stderr, "[engine %s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
}

}  // namespace Orvane::Engine
