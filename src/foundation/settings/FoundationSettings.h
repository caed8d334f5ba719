#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/logging/LogTypes.h"

namespace Orvane::Utils {

namespace Threading {
class IThread;
}

// What the foundation services read of the application's settings. The
// application's settings object implements it (its settings interface
// derives from this one) and installs itself with FoundationSettings::
// Install; until then the built-in PlainSettings serve. Every member may be
// called from any thread.
class IFoundationSettings {
 public:
  virtual ~IFoundationSettings() = default;

  // True inside the engine: log lines then keep their colour tags.
  virtual bool UseEngine() const = 0;
  // Log lines are printed only while this is true.
  virtual bool IsDebug() const = 0;
  // Prints one log line of the given level.
  virtual void ActionPrintLog(Loggers::ELogType type, std::string_view message) = 0;
  // The main-thread queue and the workers.
  virtual Utils::Threading::IThread& Threading() = 0;
  // Directory of the cache file and the downloaded files.
  virtual std::string PathCache() const = 0;
  // Directory of the run-time data packaged with the application.
  virtual std::string PathAssets() const = 0;
  // Web server of the selected distributor: scheme and host, no port.
  virtual std::string HttpUrl() const = 0;
  // Scheme and host of the social network's public picture service.
  virtual std::string SocialPictureHost() const = 0;
  // The pass phrase of the string cipher (Crypto). Never logged.
  virtual std::string CipherPassPhrase() const = 0;
  // The login scrambler's key as stored: its decimal text enciphered with
  // the string cipher, in Base64 (LgEtrX). Never logged.
  virtual std::string LoginScramblerKeyText() const = 0;
};

// The built-in values of the settings, kept in this one place. A
// deployment's configuration may replace them; the enciphered texts that
// ship with the client were made with this pass phrase.
struct FoundationConfig {
  std::string httpUrl = "http://127.0.0.1";
  std::string socialPictureHost = "https://graph.facebook.com";
  std::string cipherPassPhrase = "7kQwTzRp2N";
  std::string loginScramblerKeyText = "CSw33FOaBj3XMItsHZ9l/9bEKEtpjEfaJL2oGNIT3ZDpqQYC6qqtVYMQDefnXIzz";
};

// The settings outside the engine: no colour tags, printing while IsDebug()
// (true from construction) to the standard output as "<Level>: <text>"
// followed by an empty line, with the colour tags of the eight log colours
// and every "</color>" removed; a new thread for every queued action
// (SimpleThread).
class PlainSettings : public IFoundationSettings {
 public:
  // Receives each printed line; the default writes to the standard output.
  using Writer = std::function<void(std::string_view)>;

  explicit PlainSettings(FoundationConfig config = {}, Writer writer = {});

  bool UseEngine() const override { return false; }
  bool IsDebug() const override { return isDebug_.load(std::memory_order_relaxed); }
  void SetIsDebug(bool value) { isDebug_.store(value, std::memory_order_relaxed); }
  void ActionPrintLog(Loggers::ELogType type, std::string_view message) override;
  Utils::Threading::IThread& Threading() override;
  // The directory that holds the running program.
  std::string PathCache() const override;
  // "assets" beside the running program.
  std::string PathAssets() const override;
  std::string HttpUrl() const override { return config_.httpUrl; }
  std::string SocialPictureHost() const override { return config_.socialPictureHost; }
  std::string CipherPassPhrase() const override { return config_.cipherPassPhrase; }
  std::string LoginScramblerKeyText() const override { return config_.loginScramblerKeyText; }

  // The line the plain sink prints for a message: colour tags removed,
  // "<Level>: <text>\n\n".
  static std::string PlainLine(Loggers::ELogType type, std::string_view message);

 private:
  const FoundationConfig config_;
  const Writer writer_;
  std::atomic<bool> isDebug_{true};
};

// The settings the foundation services use now.
class FoundationSettings {
 public:
  // The installed settings, or the built-in PlainSettings when none are.
  static std::shared_ptr<IFoundationSettings> Current();
  // Installs `settings` (null goes back to the built-in ones). Services that
  // keep what they read once (ThreadHandler) see the change only after their
  // singleton is reset.
  static void Install(std::shared_ptr<IFoundationSettings> settings);
};

}  // namespace Orvane::Utils
