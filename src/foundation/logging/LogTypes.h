#pragma once

#include <cstdint>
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

// The arguments of a composite format, in the order of their placeholders:
//   Logger::Log("Player {0} has {1:N0} gold", {name, gold});
using FormatList = std::initializer_list<Utils::FormatArg>;

namespace Utils::Loggers {

enum class ELogType : std::int32_t { Info = 0, Error = 1, Warning = 2, Exception = 3 };

// "Info", "Error", "Warning", "Exception"; the number for any other value.
std::string LogTypeName(ELogType type);

// The lower-case name of a colour as colour tags write it ("lightblue",
// "none"); the number for a value outside the enumeration.
std::string ColorName(ELogColor color);

}  // namespace Utils::Loggers
}  // namespace Orvane
