/*
 * Prepares names and messages for labels; the initial is left to the Utf8 helper.
 */
#include "table/view/TextUtil.h"

#include "foundation/util/Utf8.h"

namespace Orvane::Table {

std::string UpperInitial(std::string_view name) { return Utils::Utf8::UpperInitial(name); }

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte suits UTF-8: '<' never occurs inside a longer character.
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
