#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Screens {

// Links that come from the server (the support phone and chat page, the
// links of announcements and agencies) are checked here before they reach
// the platform's opener, which starts its handler with an argument list and
// never through a shell.
class SafeLinks {
 public:
  static constexpr std::size_t kMaxPhoneLength = 20;
  static constexpr std::size_t kMaxUrlLength = 2048;

  // "tel:" and the number, for a number of 1 to 20 characters that are all
  // digits or '+'; none otherwise.
  static std::optional<std::string> PhoneLink(std::string_view phone);
  // The link unchanged when it is an http or https address with a host and
  // no blank or control character; none otherwise.
  static std::optional<std::string> WebLink(std::string_view url);

  // Checks, then hands the link to the application's opener; false (logged,
  // without the link's text) when the check refuses it or nothing opened it.
  static bool CallPhone(std::string_view phone);
  static bool OpenWebLink(std::string_view url);

  SafeLinks() = delete;
};

}  // namespace Orvane::Screens
