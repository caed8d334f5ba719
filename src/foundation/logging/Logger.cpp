/*
 * Forwards every logging call to one shared logger, created on first use. Most methods pass their
 * arguments straight on; the two-part Log and the exception_ptr overload first build something
 * themselves, and so catch what that may throw.
 */
#include "foundation/logging/Logger.h"

#include <stdexcept>

#include "foundation/logging/QoLogger.h"
#include "foundation/util/CompositeFormat.h"

namespace Orvane {
namespace {

Utils::Loggers::ILogger& Instance() {
  static auto* logger = new Utils::Loggers::QoLogger;  // never destroyed: threads may log at exit
  return *logger;
}

}  // namespace

void Logger::Info(const Utils::FormatArg& message, FormatList list) {
  Instance().Info(message, list);
}
void Logger::Log(std::string_view message) {
  Instance().Log(message);
}
void Logger::Log(std::string_view message, FormatList list) {
  Instance().Log(message, list);
}
void Logger::Log(ELogColor color, std::string_view message) {
  Instance().Log(color, message);
}
void Logger::Log(ELogColor color, std::string_view message, FormatList list) {
  Instance().Log(color, message, list);
}

void Logger::Log(std::string_view message1, std::string_view message2, ELogColor color) {
  // Building the colour tag allocates memory and can throw, which must not reach the caller.
  try {
    const std::string start = StartColor(color);
    // The messages go in as arguments, not as part of the format, so braces inside them are not
    // taken for placeholders.
    Instance().Log("{0}{1}{2}{3}", {start, message1, "</color>", message2});
  } catch (...) {
  }
}

void Logger::LogError(std::string_view message) {
  Instance().LogError(message);
}
void Logger::LogError(std::string_view message, FormatList list) {
  Instance().LogError(message, list);
}
void Logger::LogWarning(std::string_view message) {
  Instance().LogWarning(message);
}
void Logger::LogWarning(std::string_view message, FormatList list) {
  Instance().LogWarning(message, list);
}
void Logger::LogException(const std::exception& exception) {
  Instance().LogException(exception);
}

void Logger::LogException(std::exception_ptr exception) {
  // Rethrowing a null exception_ptr is undefined, so it is reported as an error instead.
  if (!exception) {
    Instance().LogError("LogException: no exception to log");
    return;
  }
  try {
    // Rethrowing is the way to get at the object behind the pointer; the handlers below then sort
    // it by type.
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    Instance().LogException(e);
  } catch (...) {
    // Constructing the runtime_error can itself throw, and a sibling handler would not catch that.
    try {
      Instance().LogException(std::runtime_error("an exception that is not a std::exception"));
    } catch (...) {
    }
  }
}

std::string Logger::StartColor(ELogColor color) {
  return "<color=" + Utils::Loggers::ColorName(color) + ">";
}
std::string Logger::EndColor() {
  return "</color>";
}

}  // namespace Orvane
