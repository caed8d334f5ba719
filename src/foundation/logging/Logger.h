#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/util/FormatArg.h"

namespace Orvane {

enum class ELogColor : std::int32_t {
  NONE = 0,
  YELLOW = 1,
  GREEN = 2,
  BLUE = 3,
  CYAN = 4,
  LIME = 5,
  LIGHTBLUE = 6,
  GREY = 7,
  MAGENTA = 8,
};

namespace Utils::Loggers {
enum class ELogType : std::int32_t { Info = 0, Error = 1, Warning = 2, Exception = 3 };
}

// The arguments of a composite format, in the order of their placeholders:
//   Logger::Log("Player {0} has {1:N0} gold", {name, gold});
using FormatList = std::initializer_list<Utils::FormatArg>;

// The one logging facade of the application. Safe to call from any thread;
// never throws, whatever the format text and arguments.
class Logger {
 public:
  static void Info(const Utils::FormatArg& message, FormatList list = {});

  static void Log(std::string_view message);
  static void Log(std::string_view message, FormatList list);
  static void Log(ELogColor color, std::string_view message);
  static void Log(ELogColor color, std::string_view message, FormatList list);
  static void Log(std::string_view message1, std::string_view message2, ELogColor color);

  static void LogError(std::string_view message);
  static void LogError(std::string_view message, FormatList list);

  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, FormatList list);

  static void LogException(const std::exception& exception);
  // The exception currently being handled (call inside a catch block).
  static void LogException(std::exception_ptr exception);

  static std::string StartColor(ELogColor color);
  static std::string EndColor();
};

}  // namespace Orvane
