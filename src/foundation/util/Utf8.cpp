/*
 * Converts text between UTF-8 and UTF-16 and counts, cuts, repairs and upper-cases it, one code
 * point at a time. Next is the one decoder and Append the one encoder. The functions that take
 * UTF-8 loop over a byte position that Next moves forward, so malformed input is handled in a
 * single place and comes out as U+FFFD. No state is kept between calls.
 */
#include "foundation/util/Utf8.h"

namespace Orvane::Utils::Utf8 {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

// The caller must pass a `pos` below text.size(), because the lead byte is read before any bounds
// check. The loops in this namespace test that before each call.
char32_t Next(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t lowest = 0;
  // Four lead bytes narrow the range of the second byte. E0 needs at least A0, since E0 9F BF
  // would spell only U+07FF, which fits in two bytes. F0 needs at least 90 for the same reason,
  // and F4 stops at 8F because F4 8F BF BF is U+10FFFF.
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  // C0 and C1 could only spell values below 0x80, so they fall through to the last branch, as do
  // stray continuation bytes and leads above F4. Each of those consumes one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    lowest = 0x800;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    lowest = 0x10000;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    ++pos;
    return kReplacement;
  }
  std::size_t i = pos + 1;
  for (std::size_t k = 1; k < length; ++k, ++i) {
    if (i >= text.size()) {
      pos = i;
      return kReplacement;
    }
    const unsigned char c = byte(i);
    const bool ok = k == 1 ? (c >= secondMin && c <= secondMax) : IsContinuation(c);
    if (!ok) {
      // `pos` stops on the offending byte, not after it, so that byte is decoded afresh by the
      // next call: E2 82 41 reads as U+FFFD and then "A".
      pos = i;
      return kReplacement;
    }
    // Each continuation byte adds six bits. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  pos = i;
  return cp >= lowest ? cp : kReplacement;
}

void Append(std::string& out, char32_t cp) {
  // The replacement comes before the length is chosen, so an invalid value is written as the three
  // bytes of U+FFFD.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) Next(text, pos);
  return count;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) Next(text, pos);
  return pos;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  // Only a starting size: one malformed byte grows to the three bytes of U+FFFD.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) Append(out, Next(text, pos));
  return out;
}

std::string ToUtf16Le(std::string_view text) {
  std::string out;
  // Enough for any input: one to three UTF-8 bytes give one unit of two bytes, and four give a
  // pair of four bytes.
  out.reserve(text.size() * 2);
  const auto unit = [&](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = Next(text, pos);
    if (cp >= 0x10000) {
      // For U+1F600, v is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
      // give DE00.
      const char32_t v = cp - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      // The low half is already used, so it is skipped here in addition to the loop's own step.
      ++i;
    } else {
      Append(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

std::string FromUtf16Le(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char matter: where char is signed, a low byte of 0x80 or more would
    // otherwise extend its sign and overwrite the high byte.
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  std::string out = FromUtf16(units);
  if (bytes.size() % 2 != 0) Append(out, kReplacement);
  return out;
}

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // F7 is the division sign, not a letter. FF is left out because its capital is not 0x20 below
  // it.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;      // Latin-1: à..þ
  if (c >= 0x100 && c <= 0x17F && (c & 1) == 1) return c - 1;    // Latin Extended-A pairs: đ, ĩ, ũ ...
  if (c == 0x1A1 || c == 0x1B0) return c - 1;                    // ơ, ư
  if (c >= 0x1EA0 && c <= 0x1EF9 && (c & 1) == 1) return c - 1;  // ạ .. ỹ
  return c;
}

std::string ToUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) Append(out, ToUpper(Next(text, pos)));
  return out;
}

std::string UpperInitial(std::string_view text) {
  // Next must not be called on an empty text, as it reads the first byte unconditionally.
  if (text.empty()) return "";
  std::size_t pos = 0;
  std::string out;
  Append(out, ToUpper(Next(text, pos)));
  return out;
}

}  // namespace Orvane::Utils::Utf8
