#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Testing {

// Collects what the logger prints while it lives, one entry per line of
// text.
class LogCapture {
 public:
  LogCapture() { ::testing::internal::CaptureStderr(); }
  ~LogCapture() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines logged so far (ends the capture).
  const std::vector<std::string>& Lines() {
    if (!taken_) {
      taken_ = true;
      const std::string text = ::testing::internal::GetCapturedStderr();
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines_.push_back(text.substr(start, end - start));
        start = end + 1;
      }
    }
    return lines_;
  }

  // How many lines contain the text.
  int Count(const std::string& text) {
    int count = 0;
    for (const std::string& line : Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  bool taken_ = false;
  std::vector<std::string> lines_;
};

}  // namespace Orvane::Testing
