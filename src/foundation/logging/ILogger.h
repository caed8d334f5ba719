#pragma once

#include <exception>
#include <string_view>

#include "foundation/logging/LogTypes.h"

namespace Orvane::Utils::Loggers {

// Formats a log line and hands it, with its level, to the sink of the
// current settings. Implementations never throw.
class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual void Info(const FormatArg& message, FormatList list) noexcept = 0;
  virtual void Log(std::string_view message) noexcept = 0;
  virtual void Log(ELogColor color, std::string_view message) noexcept = 0;
  virtual void Log(std::string_view message, FormatList list) noexcept = 0;
  virtual void Log(ELogColor color, std::string_view message, FormatList list) noexcept = 0;
  virtual void LogError(std::string_view message) noexcept = 0;
  virtual void LogError(std::string_view message, FormatList list) noexcept = 0;
  virtual void LogWarning(std::string_view message) noexcept = 0;
  virtual void LogWarning(std::string_view message, FormatList list) noexcept = 0;
  virtual void LogException(const std::exception& exception) noexcept = 0;
};

}  // namespace Orvane::Utils::Loggers
