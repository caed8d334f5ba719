#include "foundation/crypto/UTF8Encoder.h"

#include "foundation/util/Utf8.h"

namespace Orvane::Utils {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hexadecimal digits at `at` as one unit, or -1.
int ReadUnit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

std::string UTF8Encoder::EncodeToUtf8(std::string_view text) {
  return Utf8::Sanitize(text);
}

std::string UTF8Encoder::DecodeFromUtf8(std::string_view text) {
  const std::string units = Utf8::ToUtf16Le(text);
  std::string bytes;
  bytes.reserve(units.size() / 2);
  // The low byte comes first in little-endian order, hence the step of 2. The high byte is
  // dropped, so only units up to U+00FF keep their full value.
  for (std::size_t i = 0; i < units.size(); i += 2) bytes.push_back(units[i]);  // low byte of each unit
  return Utf8::Sanitize(bytes);
}

std::string UTF8Encoder::EncodeNonAsciiCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Walks bytes, not units, so the first two digits of an escape are always 00 and each unit takes
  // two escapes.
  for (char c : Utf8::ToUtf16Le(text)) {
    const auto byte = static_cast<unsigned char>(c);
    out.append("\\u00");
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
  }
  return out;
}

std::string UTF8Encoder::DecodeEncodedNonAsciiCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::u16string pending;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
      const int unit = ReadUnit(text, i + 2);
      if (unit >= 0) {
        pending.push_back(static_cast<char16_t>(unit));
        i += 6;
        continue;
      }
    }
    // The run goes out before the plain character that ended it, which keeps the order of the
    // text.
    if (!pending.empty()) {
      out.append(Utf8::FromUtf16(pending));
      pending.clear();
    }
    out.push_back(text[i++]);
  }
  // The text may end in escapes, with no plain character left to flush them.
  out.append(Utf8::FromUtf16(pending));
  return out;
}

}  // namespace Orvane::Utils
