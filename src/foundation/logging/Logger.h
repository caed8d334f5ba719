#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "foundation/logging/LogTypes.h"

namespace Orvane {

// The one logging facade of the application. Safe to call from any thread;
// never throws, whatever the format text and arguments. Lines go to the
// ActionPrintLog sink of the installed settings (FoundationSettings) and
// are printed only when their IsDebug() is true.
class Logger {
 public:
  static void Info(const Utils::FormatArg& message, FormatList list = {});

  static void Log(std::string_view message);
  static void Log(std::string_view message, FormatList list);
  static void Log(ELogColor color, std::string_view message);
  static void Log(ELogColor color, std::string_view message, FormatList list);
  // StartColor(color) + message1 + "</color>" + message2, whatever the
  // settings' UseEngine says.
  static void Log(std::string_view message1, std::string_view message2, ELogColor color);

  static void LogError(std::string_view message);
  static void LogError(std::string_view message, FormatList list);

  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, FormatList list);

  static void LogException(const std::exception& exception);
  // The exception currently being handled (call inside a catch block).
  static void LogException(std::exception_ptr exception);

  // "<color=cyan>", "<color=none>" ...
  static std::string StartColor(ELogColor color);
  static std::string EndColor();
};

}  // namespace Orvane
