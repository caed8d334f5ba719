#pragma once

#include <cstdlib>
#include <filesystem>

namespace Orvane::Testing {

// Where a test may write: the folder orvane_add_test names in
// ORVANE_TEST_OUTPUT (the suite's build folder), or the system's temporary
// folder when the test is run by hand without it. Never the working
// directory, which may be the repository.
inline std::filesystem::path OutputDir() {
  const char* out = std::getenv("ORVANE_TEST_OUTPUT");
  if (out != nullptr && *out != '\0') return out;
  return std::filesystem::temp_directory_path() / "orvane-tests";
}

}  // namespace Orvane::Testing
