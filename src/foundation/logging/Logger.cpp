#include "foundation/logging/Logger.h"

#include <cstdio>
#include <mutex>

namespace Orvane {
namespace {

using Utils::FormatArg;
using Utils::Loggers::ELogType;

// Placeholder formatter: "{N}" only. The full composite formatter replaces it.
std::string ArgText(const FormatArg& arg) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else {
          return std::to_string(v);
        }
      },
      arg.value());
}

std::string Format(std::string_view format, FormatList list) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{') {
      std::size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::size_t index = 0;
        bool ok = close > i + 1;
        for (std::size_t j = i + 1; j < close && ok; ++j) {
          ok = format[j] >= '0' && format[j] <= '9';
          index = index * 10 + static_cast<std::size_t>(format[j] - '0');
        }
        if (ok && index < list.size()) {
          out += ArgText(*(list.begin() + index));
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

const char* LevelName(ELogType type) {
  switch (type) {
    case ELogType::Info: return "Info";
    case ELogType::Error: return "Error";
    case ELogType::Warning: return "Warning";
    case ELogType::Exception: return "Exception";
  }
  return "Info";
}

void Print(ELogType type, const std::string& text) noexcept {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s: %s\n\n", LevelName(type), text.c_str());
}

template <class F>
void Guard(F&& f) noexcept {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace

void Logger::Info(const FormatArg& message, FormatList list) {
  Guard([&] { Print(ELogType::Info, Format(ArgText(message), list)); });
}
void Logger::Log(std::string_view message) {
  Guard([&] { Print(ELogType::Info, std::string(message)); });
}
void Logger::Log(std::string_view message, FormatList list) {
  Guard([&] { Print(ELogType::Info, Format(message, list)); });
}
void Logger::Log(ELogColor, std::string_view message) { Log(message); }
void Logger::Log(ELogColor, std::string_view message, FormatList list) { Log(message, list); }
void Logger::Log(std::string_view message1, std::string_view message2, ELogColor) {
  Guard([&] { Print(ELogType::Info, std::string(message1) + std::string(message2)); });
}
void Logger::LogError(std::string_view message) {
  Guard([&] { Print(ELogType::Error, std::string(message)); });
}
void Logger::LogError(std::string_view message, FormatList list) {
  Guard([&] { Print(ELogType::Error, Format(message, list)); });
}
void Logger::LogWarning(std::string_view message) {
  Guard([&] { Print(ELogType::Warning, std::string(message)); });
}
void Logger::LogWarning(std::string_view message, FormatList list) {
  Guard([&] { Print(ELogType::Warning, Format(message, list)); });
}
void Logger::LogException(const std::exception& exception) {
  Guard([&] { Print(ELogType::Exception, exception.what()); });
}
void Logger::LogException(std::exception_ptr exception) {
  Guard([&] {
    try {
      if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      Print(ELogType::Exception, e.what());
    } catch (...) {
      Print(ELogType::Exception, "unknown exception");
    }
  });
}

std::string Logger::StartColor(ELogColor) { return "<color=none>"; }
std::string Logger::EndColor() { return "</color>"; }

}  // namespace Orvane
