/*
 * Takes the place of the program's settings during a test and keeps printed lines in a list the
 * test can read back. ScopedTestSettings creates and installs one TestSettings, and its destructor
 * installs null to return to the built-in settings. A test sets the public fields, and the code
 * under test reads them through the overridden getters. Only the line list has a lock, so set the
 * strings, the thread pointer and the print callback before other threads use them.
 */
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/settings/FoundationSettings.h"
#include "foundation/threading/IThread.h"
#include "foundation/threading/SimpleThread.h"

namespace Orvane::Testing {

struct LogLine {
  Utils::Loggers::ELogType type;
  std::string text;

  // Lets matchers such as ElementsAre compare type and text of a line together.
  bool operator==(const LogLine&) const = default;
};

// Settings that record every printed line instead of printing it.
class TestSettings : public Utils::IFoundationSettings {
 public:
  // Atomic, so a test may flip the flags while other threads read them.
  std::atomic<bool> useEngine{false};
  std::atomic<bool> isDebug{true};
  Utils::FoundationConfig config;
  std::string pathCache;
  std::string pathAssets;
  // Not owned: the object must stay alive for as long as these settings can hand it out.
  Utils::Threading::IThread* thread = nullptr;  // SimpleThread when null
  // Runs inside ActionPrintLog after the line is recorded.
  std::function<void(Utils::Loggers::ELogType, std::string_view)> onPrint;

  bool UseEngine() const override { return useEngine; }
  bool IsDebug() const override { return isDebug; }
  void ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) override {
    {
      // The inner block releases the lock before onPrint runs. The mutex is not recursive, so a
      // callback that called Lines() or printed again would otherwise deadlock.
      std::lock_guard lock(mutex_);
      lines_.push_back({type, std::string(message)});
    }
    if (onPrint) onPrint(type, message);
  }
  Utils::Threading::IThread& Threading() override {
    return thread ? *thread : Utils::Threading::SimpleThread::Instance();
  }
  std::string PathCache() const override { return pathCache; }
  std::string PathAssets() const override { return pathAssets; }
  std::string HttpUrl() const override { return config.httpUrl; }
  std::string SocialPictureHost() const override { return config.socialPictureHost; }
  std::string CipherPassPhrase() const override { return config.cipherPassPhrase; }
  std::string LoginScramblerKeyText() const override { return config.loginScramblerKeyText; }

  std::vector<LogLine> Lines() const {
    // Returns a copy, so the caller can walk the lines while other threads keep logging.
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<LogLine> LinesOf(Utils::Loggers::ELogType type) const {
    std::vector<LogLine> out;
    // Takes no lock of its own, because Lines() already locks the same mutex.
    for (auto& line : Lines()) {
      if (line.type == type) out.push_back(line);
    }
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Installs TestSettings for one test and puts the built-in ones back after.
class ScopedTestSettings {
 public:
  ScopedTestSettings() : settings_(std::make_shared<TestSettings>()) {
    Utils::FoundationSettings::Install(settings_);
  }
  ~ScopedTestSettings() { Utils::FoundationSettings::Install(nullptr); }

  TestSettings& operator*() const { return *settings_; }
  TestSettings* operator->() const { return settings_.get(); }
  // Lets a holder keep the settings object alive beyond this scope.
  std::shared_ptr<TestSettings> Shared() const { return settings_; }

 private:
  std::shared_ptr<TestSettings> settings_;
};

}  // namespace Orvane::Testing
