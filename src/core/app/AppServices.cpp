/*
 * Holds the installed dialogs, device functions, sound functions and meta request in one
 * process-wide record, and supplies a default wherever none is installed. Calls to the device go
 * through wrappers that test for an empty function first. Links built by SmsLink and StoreLink are
 * meant to be passed on to OpenUrl, which checks scheme, characters and length before handing them
 * to the platform. The record has no lock, so installation and use belong on one thread.
 */
#include "core/app/AppServices.h"

#include <mutex>

#include "foundation/logging/Logger.h"
#include "foundation/util/Url.h"

namespace Orvane::Core {

namespace {

// Shows nothing: says in the log what would have been shown.
class LoggingDialogs final : public IAppDialogs {
 public:
  // A null ticket fits IsShowing below, which answers false for any ticket. The button callbacks
  // of the other shows are dropped without being called, so code waiting for an answer gets none.
  DialogTicket ShowMessage(const std::string& title, const std::string& content) override {
    Logger::LogWarning("Message [{0}] {1}", {title, content});
    return nullptr;
  }
  DialogTicket ShowMessageAdmin(const std::string& title, const std::string& content, ButtonCallback) override {
    Logger::LogWarning("Admin message [{0}] {1}", {title, content});
    return nullptr;
  }
  DialogTicket ShowConfirm(const std::string& title, const std::string& content, ButtonCallback) override {
    Logger::LogWarning("Confirmation [{0}] {1}", {title, content});
    return nullptr;
  }
  void ShowDailyGift(std::shared_ptr<Model::DataDailyGift>) override { Logger::LogWarning("Daily gift"); }
  void ShowAnnouncement(std::shared_ptr<Model::DataAnnouncements>) override { Logger::LogWarning("Announcements"); }
  bool IsShowing(const DialogTicket&) const override { return false; }
};

// dialogs is never null: it starts with the logging version, and SetDialogs and Reset put one
// back. Dialogs() relies on this when it dereferences the pointer.
struct Services {
  std::shared_ptr<IAppDialogs> dialogs = std::make_shared<LoggingDialogs>();
  AppPlatform platform;
  AppSound sound;
  AppServices::MetaRequest meta;
};

Services& TheServices() {
  static auto* services = new Services;
  return *services;
}

bool HasForbiddenCharacter(std::string_view url) {
  // Read as unsigned so that bytes from 0x80 up compare as large numbers; as signed char they
  // would be negative and count as forbidden.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return true;
  return false;
}

// "sms:" digits "?body=" then only unreserved characters and %XX escapes.
bool IsSmsLink(std::string_view url) {
  constexpr std::string_view kScheme = "sms:";
  constexpr std::string_view kBody = "?body=";
  if (!url.starts_with(kScheme)) return false;
  url.remove_prefix(kScheme.size());
  const auto query = url.find(kBody);
  // The short code is the part between the scheme and "?body=", so "sms:80a5?body=x" fails here.
  if (query == std::string_view::npos || !Utils::Url::IsAllDigits(url.substr(0, query))) return false;
  for (char c : url.substr(query + kBody.size())) {
    // '&' and '=' are not in the set, so the body cannot start a second parameter:
    // "sms:8085?body=a&b=c" is refused.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '%';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Passing null reinstalls the logging version. The previous object is released here, so a
// reference from Dialogs() should not be kept across this call.
void AppServices::SetDialogs(std::shared_ptr<IAppDialogs> dialogs) {
  TheServices().dialogs = dialogs ? std::move(dialogs) : std::make_shared<LoggingDialogs>();
}
IAppDialogs& AppServices::Dialogs() { return *TheServices().dialogs; }
void AppServices::SetPlatform(AppPlatform platform) { TheServices().platform = std::move(platform); }
const AppPlatform& AppServices::Platform() { return TheServices().platform; }
void AppServices::SetSound(AppSound sound) { TheServices().sound = std::move(sound); }
const AppSound& AppServices::Sound() { return TheServices().sound; }
void AppServices::SetMetaRequest(MetaRequest request) { TheServices().meta = std::move(request); }

// Without an installed request the callback runs at once, before this function returns; callers
// must be ready for that.
void AppServices::RequestMeta(MetaCallback callback) {
  if (!TheServices().meta) {
    Logger::LogError("No web client for the meta request");
    if (callback) callback(false, "No web client");
    return;
  }
  TheServices().meta(std::move(callback));
}

Utils::ENetworkReachability AppServices::Reachability() {
  const auto& platform = Platform();
  return platform.reachability ? platform.reachability() : Utils::ENetworkReachability::ReachableViaLocalAreaNetwork;
}

// Without a sleepTimeout function this reports kSystemSetting, whatever was passed to
// SetSleepTimeout before.
int AppServices::SleepTimeout() {
  const auto& platform = Platform();
  return platform.sleepTimeout ? platform.sleepTimeout() : kSystemSetting;
}

void AppServices::SetSleepTimeout(int timeout) {
  const auto& platform = Platform();
  if (platform.setSleepTimeout) platform.setSleepTimeout(timeout);
}

namespace {
// "tel:" and 1 to 20 digits or '+'.
bool IsPhoneLink(std::string_view url) {
  if (!url.starts_with("tel:")) return false;
  const std::string_view number = url.substr(4);
  if (number.empty() || number.size() > 20) return false;
  for (char c : number) {
    if (!((c >= '0' && c <= '9') || c == '+')) return false;
  }
  return true;
}
}  // namespace

bool AppServices::OpenUrl(std::string_view url) {
  const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://") ||
                       IsPhoneLink(url) || IsSmsLink(url);
  if (!allowed || HasForbiddenCharacter(url) || url.size() > 2048) {
    Logger::LogWarning("Address not opened: its scheme or characters are not allowed");
    return false;
  }
  const auto& platform = Platform();
  if (!platform.openUrl) {
    Logger::LogWarning("No address opener on this platform");
    return false;
  }
  return platform.openUrl(std::string(url));
}

bool AppServices::CopyText(const std::string& text) {
  const auto& platform = Platform();
  // The order matters: calling an empty std::function throws, so its presence is tested first.
  if (!platform.copyText || !platform.copyText(text)) {
    Logger::LogWarning("The clipboard did not take the text");
    return false;
  }
  return true;
}

// The digits-only code and encoded body produce the form IsSmsLink accepts: "8085" with "a b"
// becomes "sms:8085?body=a%20b".
std::optional<std::string> AppServices::SmsLink(std::string_view shortCode, std::string_view body) {
  if (!Utils::Url::IsAllDigits(shortCode)) {
    Logger::LogWarning("SMS short code refused: it is not all digits");
    return std::nullopt;
  }
  return "sms:" + std::string(shortCode) + "?body=" + Utils::Url::PercentEncode(body);
}

std::optional<std::string> AppServices::StoreLink(std::string_view id) {
  if (id.empty()) return std::nullopt;
  // The id is appended without encoding, so this set is what keeps '&', '#' or a blank from
  // changing the link. An empty id is refused above without a log line.
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) {
      Logger::LogWarning("Store id refused: it holds a character outside letters, digits, '.' and '_'");
      return std::nullopt;
    }
  }
  return "market://details?id=" + std::string(id);
}

// Drops the installed functions along with anything they captured.
void AppServices::Reset() {
  TheServices().dialogs = std::make_shared<LoggingDialogs>();
  TheServices().platform = {};
  TheServices().sound = {};
  TheServices().meta = {};
}

}  // namespace Orvane::Core
