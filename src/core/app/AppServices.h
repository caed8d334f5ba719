#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/NetworkDataType.h"

namespace Orvane::Core::Model {
class DataDailyGift;
class DataAnnouncements;
}  // namespace Orvane::Core::Model

namespace Orvane::Core {

// A dialog's button answer: true, false, or none (closed without a button).
using ButtonCallback = std::function<void(std::optional<bool> answer)>;
// What a show hands back: the identity of the data shown.
using DialogTicket = std::shared_ptr<const void>;

// The pop-ups the application shell opens. The dialog framework implements
// it; until one is installed the shows are only logged.
class IAppDialogs {
 public:
  virtual ~IAppDialogs() = default;
  // A short message that closes by itself.
  virtual DialogTicket ShowMessage(const std::string& title, const std::string& content) = 0;
  virtual DialogTicket ShowMessageAdmin(const std::string& title, const std::string& content,
                                        ButtonCallback callback) = 0;
  virtual DialogTicket ShowConfirm(const std::string& title, const std::string& content, ButtonCallback callback) = 0;
  virtual void ShowDailyGift(std::shared_ptr<Model::DataDailyGift> gift) = 0;
  virtual void ShowAnnouncement(std::shared_ptr<Model::DataAnnouncements> announcements) = 0;
  // True while the ticket's data is the data of a live view: false once the
  // view closed, or another show of its class refilled it.
  virtual bool IsShowing(const DialogTicket& ticket) const = 0;
};

// The device services the shell uses. Every member may be left empty: the
// desktop defaults then apply (local network, nothing opened, no sleep
// control, the engine-less device name).
struct AppPlatform {
  std::function<Utils::ENetworkReachability()> reachability;
  // Opens an address with the platform's handler (without a shell); true
  // when it was handed over.
  std::function<bool(const std::string& url)> openUrl;
  std::function<int()> sleepTimeout;
  std::function<void(int timeout)> setSleepTimeout;
  std::function<std::string()> deviceModel;
  // Puts a text on the desktop's clipboard; true when it took it.
  std::function<bool(const std::string& text)> copyText;
};

// The sound services the splash drives at the end of the start-up load.
struct AppSound {
  // Makes sure the sound manager exists.
  std::function<void()> ensureManager;
  // The saved options, as positive flags.
  std::function<void(bool musicOn, bool effectsOn)> applyOptions;
  std::function<void()> playBackground;
};

// The seams of the application shell towards the dialog framework, the
// device and the web layer. Installed at start-up (main, tests); main
// thread.
class AppServices {
 public:
  using MetaCallback = std::function<void(bool status, const std::string& message)>;
  using MetaRequest = std::function<void(MetaCallback callback)>;

  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static void SetDialogs(std::shared_ptr<IAppDialogs> dialogs);
  static IAppDialogs& Dialogs();
  static void SetPlatform(AppPlatform platform);
  static const AppPlatform& Platform();
  static void SetSound(AppSound sound);
  static const AppSound& Sound();
  // The start-up meta request: it stores the answer in AppGlobal::metadata
  // and answers (true, "") on the main thread, or (false, reason).
  static void SetMetaRequest(MetaRequest request);
  static void RequestMeta(MetaCallback callback);

  static Utils::ENetworkReachability Reachability();
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // Hands an address to the platform's opener when its scheme is allowed
  // (http, https, market, "tel:" with 1 to 20 digits or '+', and "sms:" in
  // the form SmsLink makes) and it holds no blank or control character;
  // false, logged, otherwise.
  static bool OpenUrl(std::string_view url);
  // The clipboard's set-text operation; false, logged (without the text,
  // which may be a card code), where the platform has none or refuses.
  static bool CopyText(const std::string& text);
  // "market://details?id={0}" for a store id made of letters, digits, "."
  // and "_"; none for anything else.
  static std::optional<std::string> StoreLink(std::string_view id);
  // "sms:{0}?body={1}" for a short code of ASCII digits, with the body
  // percent-encoded (only unreserved characters kept, so a server text
  // cannot add parameters); none for any other short code.
  static std::optional<std::string> SmsLink(std::string_view shortCode, std::string_view body);

  // Back to the defaults.
  static void Reset();
};

}  // namespace Orvane::Core
