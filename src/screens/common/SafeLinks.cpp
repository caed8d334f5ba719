/*
 * Filters phone numbers and web addresses before the application opens them. The two Link
 * functions only check and build the text; CallPhone and OpenWebLink run them first and pass on
 * nothing but their result, so a refused link never reaches the opener.
 */
#include "screens/common/SafeLinks.h"

#include "core/app/AppServices.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

std::optional<std::string> SafeLinks::PhoneLink(std::string_view phone) {
  if (phone.empty() || phone.size() > kMaxPhoneLength) return std::nullopt;
  for (char c : phone) {
    if (!((c >= '0' && c <= '9') || c == '+')) return std::nullopt;
  }
  return "tel:" + std::string(phone);
}

std::optional<std::string> SafeLinks::WebLink(std::string_view url) {
  if (url.size() > kMaxUrlLength) return std::nullopt;
  std::size_t rest = 0;
  if (url.starts_with("https://")) {
    rest = 8;
  } else if (url.starts_with("http://")) {
    rest = 7;
  } else {
    return std::nullopt;
  }
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up are negative and would count as blanks; the cast
    // lets them through.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return std::nullopt;
  }
  // The host runs to the first '/', '?' or '#'; it must not be empty, nor
  // only a user part or a port.
  const std::size_t end = url.find_first_of("/?#", rest);
  std::string_view authority = url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty() || authority.front() == ':') return std::nullopt;
  return std::string(url);
}

bool SafeLinks::CallPhone(std::string_view phone) {
  const auto link = PhoneLink(phone);
  if (!link) {
    Logger::LogWarning("The support phone number is not dialled: it holds characters other than digits and '+', "
                       "or none, or more than 20");
    return false;
  }
  return Core::AppServices::OpenUrl(*link);
}

bool SafeLinks::OpenWebLink(std::string_view url) {
  const auto link = WebLink(url);
  if (!link) {
    Logger::LogWarning("A link is not opened: it is not an http or https address with a host");
    return false;
  }
  return Core::AppServices::OpenUrl(*link);
}

}  // namespace Orvane::Screens
