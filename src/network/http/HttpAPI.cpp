/*
 * Checks that an avatar upload may carry the session, posts the picture as a multipart form, and
 * turns the outcome into one status and message. Each check in UploadFile runs before the
 * transport is touched: a context must exist, the address must be https or loopback, and the
 * session id must fit in a cookie header. Those refusals and the transport's results all leave
 * through Answer, which queues the callback on the main thread. The services read at the start are
 * held until the answer, so installing others meanwhile does not affect a running upload.
 */
#include "network/http/HttpAPI.h"

#include <chrono>

#include "engine/Schedule.h"
#include "foundation/logging/Logger.h"
#include "network/http/HttpServices.h"
#include "network/http/WebContext.h"

namespace Orvane::Core::Network::Http {
namespace {

using Platform::Http::TransferOutcome;
using Platform::Http::TransferResult;

// This is the time limit of the whole upload: unlike SimpleHttpRequest, no timer from
// services->timeouts is armed beside it.
constexpr std::chrono::milliseconds kUploadTimeLimit{60'000};
constexpr std::size_t kMaxAnswerBytes = 64u * 1024u;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 in dotted form.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

// Answers on the main thread through the guard of the screen that asked.
void Answer(const std::shared_ptr<const HttpServices>& services, std::function<void(bool, const std::string&)> guarded,
            bool status, std::string message) {
  services->queueOnMainThread([guarded = std::move(guarded), status, message = std::move(message)] {
    if (guarded) guarded(status, message);
  });
}

}  // namespace

bool HttpAPI::IsSafeForSession(std::string_view url) {
  const std::string lower = Lower(url);
  if (lower.rfind("https://", 0) == 0) return true;
  if (lower.rfind("http://", 0) != 0) return false;
  std::string authority = lower.substr(7, lower.find_first_of("/?#", 7) - 7);
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) return false;  // no user info
  std::string host = authority;
  if (!host.empty() && host.front() == '[') {
    // Brackets come before the colon search because an IPv6 address has colons of its own:
    // "[::1]:8080" becomes "[::1]". With no closing bracket, npos + 1 wraps to 0, and the empty
    // host is refused.
    host = host.substr(0, host.find(']') + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  return IsLoopbackHost(host);
}

bool HttpAPI::IsCookieValue(std::string_view text) {
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up compare as above 0x7E even where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    // cookie-octet: visible ASCII but for '"', ',', ';' and '\'.
    if (byte < 0x21 || byte > 0x7E || c == '"' || c == ',' || c == ';' || c == '\\') return false;
  }
  return true;
}

void HttpAPI::ChangeUseAvatar(const Engine::Object* behaviour, const std::optional<std::vector<std::uint8_t>>& avatar,
                              DelegateAPICallback callback) {
  if (!avatar || avatar->empty()) {
    // Called directly, before this method returns and on the caller's thread, whereas UploadFile
    // queues its answers.
    if (callback) callback(false, kNoAvatar);
    return;
  }
  UploadFile(behaviour, *avatar, std::move(callback));
}

void HttpAPI::UploadFile(const Engine::Object* behaviour, std::vector<std::uint8_t> avatar,
                         DelegateAPICallback callback) {
  std::function<void(bool, const std::string&)> guarded;
  // Without a callback `guarded` stays empty; the upload still runs, and Answer tests for that
  // before calling.
  if (callback) {
    if (behaviour != nullptr) {
      guarded = Engine::Schedule::Guard(behaviour, std::move(callback));
    } else {
      guarded = std::move(callback);
    }
  }
  std::shared_ptr<const HttpServices> services = HttpServices::Current();
  std::shared_ptr<IWebContext> context = WebContext::Current();
  if (!context) {
    Logger::LogError("Avatar upload: no web context is installed; nothing is sent");
    Answer(services, std::move(guarded), false, "The web server is not configured");
    return;
  }
  const std::string url = context->HttpUrl() + kUploadPath;
  if (!IsSafeForSession(url)) {
    Logger::LogError("Avatar upload refused: the session would travel unencrypted to " + url);
    Answer(services, std::move(guarded), false, kInsecureServer);
    return;
  }
  const std::string sessionId = context->SessionId();
  // The id is put into the header unescaped, so a ';' would end the cookie's value and a line
  // break would end the header itself.
  if (!IsCookieValue(sessionId)) {
    Logger::LogError("Avatar upload refused: the session id cannot be sent as a cookie");
    Answer(services, std::move(guarded), false, kBadSession);
    return;
  }

  Platform::Http::TransferRequest request;
  request.url = url;
  request.method = Platform::Http::TransferMethod::Post;
  request.form.push_back(Platform::Http::FormPart{"file", std::move(avatar), "avatar.png", "image/png"});
  request.headers.push_back("Cookie: JSESSIONID=" + sessionId);
  // A redirect would carry the cookie somewhere the user never chose.
  request.followRedirects = false;
  request.maxBodyBytes = kMaxAnswerBytes;
  request.timeLimit = kUploadTimeLimit;
  request.userAgent = services->userAgent;
  Logger::Log(ELogColor::LIME, "Avatar upload: " + url);

  // Three endings: no complete answer gives the transport's error, a status outside 2xx gives the
  // body, and a 2xx gives true with the body. A 500 with an empty body is reported as "HTTP status
  // 500".
  services->transport->Start(std::move(request), [services, guarded = std::move(guarded)](TransferResult result) {
    const std::string body(result.body.begin(), result.body.end());
    if (result.outcome != TransferOutcome::Completed) {
      Logger::LogError("Avatar upload failed: " + result.error);
      Answer(services, guarded, false, result.error);
    } else if (!result.IsSuccessStatus()) {
      // An error page is never taken for the new avatar's name.
      Logger::LogError("Avatar upload refused by the server: HTTP status " + std::to_string(result.status));
      Answer(services, guarded, false, body.empty() ? "HTTP status " + std::to_string(result.status) : body);
    } else {
      Answer(services, guarded, true, body);
    }
  });
}

}  // namespace Orvane::Core::Network::Http
