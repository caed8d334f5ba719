/*
 * Encodes text for use in web addresses, tests for digits and schemes, and brings http and https
 * addresses into one form. NormalizeHttpUrl cuts views from its input from left to right, using
 * the helpers to check them, and builds the result once the parts have passed. Characters are
 * classed by ASCII ranges, so the locale has no effect.
 */
#include "foundation/util/Url.h"

namespace Orvane::Utils::Url {
namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      // Where char is signed, a byte above 0x7F would be negative and give a bad table index.
      // UTF-8 text is encoded byte by byte, so "é" becomes %C3%A9.
      const auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The form alone is tested, so "localhost:80" counts as having a scheme; NormalizeHttpUrl goes on
// to compare the name.
bool HasScheme(std::string_view text) {
  if (text.empty() || !IsAlpha(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!(IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.')) return false;
  }
  return false;
}

std::optional<std::string> NormalizeHttpUrl(std::string_view url) {
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || !HasScheme(url)) return std::nullopt;
  const std::string scheme = LowerCase(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail =
      authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  std::string userInfo;
  // The last '@' ends the user part, which keeps its case, unlike the host.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    userInfo = std::string(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  const std::size_t bracket = authority.rfind(']');
  const std::size_t portColon = authority.rfind(':');
  // Colons inside brackets belong to an IPv6 host: "[::1]" has no port, "[::1]:8080" has one.
  if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    port = authority.substr(portColon + 1);
    if (!port.empty() && !IsAllDigits(port)) return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  // An empty port, as in "host:", is dropped as well, since the colon is written with a non-empty
  // port.
  if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port = {};

  std::string out = scheme + "://" + userInfo + LowerCase(host);
  if (!port.empty()) {
    out.push_back(':');
    out.append(port);
  }
  if (tail.empty() || tail[0] != '/') out.push_back('/');
  out.append(tail);
  return out;
}

}  // namespace Orvane::Utils::Url
