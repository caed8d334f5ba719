#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine {
class Object;
}

namespace Orvane::Core::Network::Http {

// The avatar upload: a multipart form POST of the picture to the web
// server, with the signed-in session as its cookie.
class HttpAPI {
 public:
  // (status, message): the server's answer text, or why it failed.
  using DelegateAPICallback = std::function<void(bool status, const std::string& message)>;

  static constexpr const char* kNoAvatar = "ERROR: Không có dữ liệu về avatar mới.";
  static constexpr const char* kInsecureServer = "ERROR: Máy chủ không dùng kết nối an toàn.";
  static constexpr const char* kBadSession = "ERROR: Phiên đăng nhập không hợp lệ.";
  static constexpr const char* kUploadPath = "/zq/account/upload-avatar";

  // Without picture bytes: callback(false, kNoAvatar) at once, and nothing
  // is sent. Otherwise UploadFile on behalf of `behaviour`.
  static void ChangeUseAvatar(const Engine::Object* behaviour, const std::optional<std::vector<std::uint8_t>>& avatar,
                              DelegateAPICallback callback);

  // Uploads the picture. The answer comes on the main thread, and never
  // once `behaviour` (the screen that asked) is destroyed; a null behaviour
  // is answered regardless. True with the body for a 2xx answer; false with
  // the body (or the status) for any other, and with the reason when no
  // answer came.
  //
  // The session cookie goes only over https (or plain http to this machine,
  // for local servers), and never follows a redirect.
  static void UploadFile(const Engine::Object* behaviour, std::vector<std::uint8_t> avatar,
                         DelegateAPICallback callback);

  // Whether `url` may carry the session: https, or http to a loopback host.
  static bool IsSafeForSession(std::string_view url);
  // Whether the text can be sent as a cookie value unchanged.
  static bool IsCookieValue(std::string_view text);
};

}  // namespace Orvane::Core::Network::Http
