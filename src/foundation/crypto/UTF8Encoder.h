#pragma once

#include <string>
#include <string_view>

namespace Orvane::Utils {

// Text re-encodings kept for callers that need them.
class UTF8Encoder {
 public:
  // The text with every malformed UTF-8 sequence replaced by U+FFFD.
  static std::string EncodeToUtf8(std::string_view text);
  // Undoes a Latin-1 reading of UTF-8: the low 8 bits of each UTF-16 unit of
  // the text, read as UTF-8 bytes ("Ã©" gives "é").
  static std::string DecodeFromUtf8(std::string_view text);
  // "\u" and four lower-case hexadecimal digits for every byte of the text's
  // UTF-16 little-endian form ("A" gives "\u0041\u0000").
  static std::string EncodeNonAsciiCharacters(std::string_view text);
  // Every "\u" followed by four hexadecimal digits becomes that UTF-16 unit
  // (consecutive ones pair into one character); a "\u" followed by anything
  // else stays as it is.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);
};

}  // namespace Orvane::Utils
