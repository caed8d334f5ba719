#pragma once

namespace Orvane {

// A class-wide plain object made on first use: no Init, no reset.
template <class T>
class ApiSingleton {
 public:
  static T& Api() {
    static T* api = new T();  // never destroyed: callers may use it at exit
    return *api;
  }
};

}  // namespace Orvane
