/*
 * Turns compiler type names into readable ones; the short form is cut from the full one.
 */
#include "core/singletons/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // Template arguments may hold "::" too; cut only in front of them.
  const std::size_t args = full.find('<');
  // The search runs backwards from the first "<": in "Orvane::Box<std::string>" it finds the "::"
  // at 6, not the one in the argument, and gives "Box<std::string>".
  const std::size_t colons = full.rfind("::", args == std::string::npos ? std::string::npos : args);
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace Orvane
