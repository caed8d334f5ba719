#pragma once

#include <functional>
#include <string_view>

#include <fmt/format.h>

namespace Orvane::Engine {

// The engine's own log hook. The engine knows nothing of the application's
// logger: the application routes these lines to it with SetLogSink. Until
// then lines go to stderr. Safe to call from any thread.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the stderr default.
void SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view message);

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Orvane::Engine
