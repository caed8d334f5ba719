#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Utils {

// Text encodings and the MD5 digest (the download cache names its files by it).
class StringUtil {
 public:
  // Base64 of the text's UTF-8 bytes.
  static std::string Base64Encode(std::string_view plainText);
  // The UTF-8 text of the decoded bytes (malformed sequences become U+FFFD);
  // nothing when the input is not Base64.
  static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);
  // Each byte's binary digits without leading zeros, concatenated (5 gives
  // "101", 0 gives "0").
  static std::string ConvertToBinary(std::span<const std::uint8_t> data);
  // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string GetMd5Hash(std::string_view input);
  // Whether GetMd5Hash(input) equals `hash`, ignoring letter case.
  static bool VerifyMd5Hash(std::string_view input, std::string_view hash);
};

}  // namespace Orvane::Utils
