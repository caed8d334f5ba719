#include "foundation/logging/QoLogger.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/CompositeFormat.h"

namespace Orvane::Utils::Loggers {
namespace {

// Set while this thread is inside a sink. A sink that logs (or settings that
// log while they are being read) would otherwise recurse without end; such
// lines go straight to the standard error instead.
thread_local bool insideSink = false;

std::string OpenTag(ELogColor color) {
  return "<color=" + ColorName(color) + ">";
}

std::string Formatted(std::string_view message, FormatList list) {
  return StringFormat(message, std::span<const FormatArg>(list.begin(), list.size()));
}

// Runs `makeText` and hands its result to the sink, only when the settings
// print at all. Nothing escapes.
template <class MakeText>
void Emit(ELogType type, MakeText&& makeText) noexcept {
  try {
    if (insideSink) {
      const std::string line = PlainSettings::PlainLine(type, makeText(false));
      std::fwrite(line.data(), 1, line.size(), stderr);
      return;
    }
    const auto settings = FoundationSettings::Current();
    if (!settings->IsDebug()) return;
    const std::string text = makeText(settings->UseEngine());
    insideSink = true;
    try {
      settings->ActionPrintLog(type, text);
    } catch (...) {
    }
    insideSink = false;
  } catch (...) {
    // Out of memory while formatting: the line is lost, the caller goes on.
  }
}

}  // namespace

void QoLogger::Info(const FormatArg& message, FormatList list) noexcept {
  Emit(ELogType::Info, [&](bool) { return Formatted(ToText(message), list); });
}

void QoLogger::Log(std::string_view message) noexcept {
  Emit(ELogType::Info, [&](bool) { return std::string(message); });
}

void QoLogger::Log(ELogColor color, std::string_view message) noexcept {
  Emit(ELogType::Info, [&](bool useEngine) {
    if (!useEngine) return std::string(message);
    return OpenTag(color) + std::string(message) + "</color>";
  });
}

void QoLogger::Log(std::string_view message, FormatList list) noexcept {
  Emit(ELogType::Info, [&](bool) { return Formatted(message, list); });
}

void QoLogger::Log(ELogColor color, std::string_view message, FormatList list) noexcept {
  Emit(ELogType::Info, [&](bool useEngine) {
    if (!useEngine) return Formatted(message, list);
    return OpenTag(color) + Formatted(message, list) + "</color>";
  });
}

void QoLogger::LogError(std::string_view message) noexcept {
  Emit(ELogType::Error, [&](bool) { return std::string(message); });
}

void QoLogger::LogError(std::string_view message, FormatList list) noexcept {
  Emit(ELogType::Error, [&](bool) { return Formatted(message, list); });
}

void QoLogger::LogWarning(std::string_view message) noexcept {
  Emit(ELogType::Warning, [&](bool) { return std::string(message); });
}

void QoLogger::LogWarning(std::string_view message, FormatList list) noexcept {
  Emit(ELogType::Warning, [&](bool) { return Formatted(message, list); });
}

void QoLogger::LogException(const std::exception& exception) noexcept {
  Emit(ELogType::Exception, [&](bool) { return DescribeException(exception); });
}

std::string QoLogger::DescribeException(const std::exception& exception) {
  const char* mangled = typeid(exception).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string text = status == 0 && demangled ? demangled.get() : mangled;
  text.append(": ");
  text.append(exception.what());
  return text;
}

}  // namespace Orvane::Utils::Loggers
