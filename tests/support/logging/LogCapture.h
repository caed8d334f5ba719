#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TestSettings.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Testing {

// Collects the lines the logger prints while it lives (from any thread),
// instead of printing them; the settings that were installed come back
// afterwards.
class LogCapture {
 public:
  LogCapture() : previous_(Utils::FoundationSettings::Current()), settings_(std::make_shared<TestSettings>()) {
    Utils::FoundationSettings::Install(settings_);
  }
  ~LogCapture() { Utils::FoundationSettings::Install(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The texts logged so far, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> texts;
    for (const LogLine& line : settings_->Lines()) texts.push_back(line.text);
    return texts;
  }

  // How many lines contain the text.
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  std::shared_ptr<Utils::IFoundationSettings> previous_;
  std::shared_ptr<TestSettings> settings_;
};

}  // namespace Orvane::Testing
