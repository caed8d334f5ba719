#pragma once

#include "foundation/logging/ILogger.h"

namespace Orvane::Utils::Loggers {

// The application's logger. Stateless: every call reads the installed
// settings (FoundationSettings::Current), prints nothing unless IsDebug() is
// true (then nothing is formatted either), and ends in one call of their
// ActionPrintLog. Colour tags are written only when the settings run inside
// the engine. A format that does not fit its arguments is printed as the raw
// format text with the argument texts; nothing ever throws to the caller.
class QoLogger final : public ILogger {
 public:
  void Info(const FormatArg& message, FormatList list) noexcept override;
  void Log(std::string_view message) noexcept override;
  void Log(ELogColor color, std::string_view message) noexcept override;
  void Log(std::string_view message, FormatList list) noexcept override;
  void Log(ELogColor color, std::string_view message, FormatList list) noexcept override;
  void LogError(std::string_view message) noexcept override;
  void LogError(std::string_view message, FormatList list) noexcept override;
  void LogWarning(std::string_view message) noexcept override;
  void LogWarning(std::string_view message, FormatList list) noexcept override;
  void LogException(const std::exception& exception) noexcept override;

  // "<TypeName>: what()" of an exception, with the dynamic type demangled.
  static std::string DescribeException(const std::exception& exception);
};

}  // namespace Orvane::Utils::Loggers
