#include "table/view/TextUtil.h"

#include "foundation/util/Utf8.h"

namespace Orvane::Table {

namespace {
char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1: à..þ
  if (c >= 0x100 && c <= 0x17F && (c & 1) == 1) return c - 1;  // Latin Extended-A pairs: đ, ĩ, ũ ...
  if (c == 0x1A1 || c == 0x1B0) return c - 1;                  // ơ, ư
  if (c >= 0x1EA0 && c <= 0x1EF9 && (c & 1) == 1) return c - 1;  // ạ .. ỹ
  return c;
}
}  // namespace

std::string UpperInitial(std::string_view name) {
  if (name.empty()) return "";
  std::size_t pos = 0;
  const char32_t first = Utils::Utf8::Next(name, pos);
  std::string out;
  Utils::Utf8::Append(out, ToUpper(first));
  return out;
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "\xE2\x80\xB9";  // U+2039, a single angle quote
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace Orvane::Table
