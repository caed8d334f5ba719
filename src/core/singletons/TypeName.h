#pragma once

#include <string>
#include <typeinfo>

namespace Orvane {

// The readable name of a C++ type: "Orvane::Service::DialogService".
std::string FullTypeName(const std::type_info& type);
// The name without its namespaces: "DialogService".
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeNameOf() {
  static const std::string name = FullTypeName(typeid(T));
  return name;
}

template <class T>
const std::string& ShortTypeNameOf() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace Orvane
