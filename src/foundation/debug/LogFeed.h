#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/logging/LogTypes.h"

namespace Orvane::Debug {

// The kinds of line the console tells apart, numbered as the engine's log
// types are.
enum class ConsoleLogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Every line of the engine's log, fanned out to whoever listens (the log
// console). Thread-safe: lines come from any thread, listeners are called
// on the thread that logged and must not log themselves.
//
// Wiring: the application calls InstallEngineSink() once at start-up, and
// its engine settings print Logger's lines with LogToEngine, so that both
// the engine's own lines and the application's reach the console.
class LogFeed {
 public:
  using Listener = std::function<void(std::string_view message, std::string_view stackTrace, ConsoleLogType type)>;

  static std::uint64_t Subscribe(Listener listener);
  static void Unsubscribe(std::uint64_t id);
  static void Publish(ConsoleLogType type, std::string_view message, std::string_view stackTrace = {});

  // Makes the engine's log print to the standard error (as it does by
  // default) and publish each line here.
  static void InstallEngineSink();
  // Back to the engine's default sink.
  static void RemoveEngineSink();

  // One line of the application's logger into the engine's log: Info,
  // Warning and Error at those levels, Exception at the error level and
  // recorded as an exception.
  static void LogToEngine(Utils::Loggers::ELogType type, std::string_view text);
};

}  // namespace Orvane::Debug
