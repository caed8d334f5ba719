/*
 * Gives log types and colours their text names.
 */
#include "foundation/logging/LogTypes.h"

namespace Orvane::Utils::Loggers {

std::string LogTypeName(ELogType type) {
  switch (type) {
    case ELogType::Info:
      return "Info";
    case ELogType::Error:
      return "Error";
    case ELogType::Warning:
      return "Warning";
    case ELogType::Exception:
      return "Exception";
  }
  // The switch has no default label, so a value outside the enumeration falls out of it and is
  // written as its number: 7 gives "7".
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string ColorName(ELogColor color) {
  switch (color) {
    case ELogColor::NONE:
      return "none";
    case ELogColor::YELLOW:
      return "yellow";
    case ELogColor::GREEN:
      return "green";
    case ELogColor::BLUE:
      return "blue";
    case ELogColor::CYAN:
      return "cyan";
    case ELogColor::LIME:
      return "lime";
    case ELogColor::LIGHTBLUE:
      return "lightblue";
    case ELogColor::GREY:
      return "grey";
    case ELogColor::MAGENTA:
      return "magenta";
  }
  // Reached only by values without a case above; a colour added to the enumeration needs its own
  // case, or its tag would carry a number.
  return std::to_string(static_cast<std::int32_t>(color));
}

}  // namespace Orvane::Utils::Loggers
