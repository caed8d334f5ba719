#pragma once

// What generation N of the killed-save stores holds besides its number: a
// body long enough that a save takes a while, and that shows whether it is
// whole.

#include <string>

namespace Orvane::Testing::Generation {

inline std::string Body(long generation) {
  std::string body(256 * 1024, static_cast<char>('a' + generation % 26));
  body += "|end of " + std::to_string(generation);
  return body;
}

}  // namespace Orvane::Testing::Generation
