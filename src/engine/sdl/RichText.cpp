/*
 * Turns markup into runs of text sharing one colour and weight. Parse looks for tags while plain
 * text waits from plainStart on; a recognised tag first flushes that text in the current style,
 * then changes the colour stack or the bold depth. A tag that is not recognised is left in the
 * waiting text. Plain makes a run without looking for tags, and ParseColour reads the value of a
 * colour tag.
 */
#include "engine/sdl/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace Orvane::Engine::Sdl {

namespace {

// Names are in lower case because ParseColour lowers the value before it compares.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 22> NamedColours{{
    {"aqua", 0x00ffff},      {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},  {"magenta", 0xff00ff},
    {"maroon", 0x800000},    {"navy", 0x000080},   {"olive", 0x808000},  {"orange", 0xffa500},
    {"purple", 0x800080},    {"red", 0xff0000},    {"silver", 0xc0c0c0}, {"teal", 0x008080},
    {"white", 0xffffff},     {"yellow", 0xffff00},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Joins text to the last run when the style is the same, so tags that change nothing do not split
// it: "a<i>b</i>" ends as one run "ab".
void Append(std::vector<TextRun>& runs, std::string_view text, Rgba colour, bool bold = false) {
  if (text.empty()) {
    return;
  }
  if (!runs.empty() && runs.back().colour == colour && runs.back().bold == bold) {
    runs.back().text.append(text);
  } else {
    runs.push_back(TextRun{std::string(text), colour, bold});
  }
}

// The prefix has to be in lower case, since only the text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Rgba> RichText::ParseColour(std::string_view value) {
  // The size check keeps a lone quote from passing as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) {
      return std::nullopt;
    }
    // Alpha starts at 255, so six digits give an opaque colour: #ff8000 becomes 255, 128, 0, 255.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]);
      const int lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) {
        return std::nullopt;
      }
      channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
  }
  std::string lower;
  for (char c : value) {
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const auto& [name, rgb] : NamedColours) {
    if (name == lower) {
      return Rgba::Hex(rgb);
    }
  }
  return std::nullopt;
}

std::vector<TextRun> RichText::Plain(std::string_view text, Rgba baseColour) {
  std::vector<TextRun> runs;
  Append(runs, text, baseColour);
  return runs;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, Rgba baseColour) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom: a closing tag pops only when more than one colour is
  // there, so back() is valid throughout.
  std::vector<Rgba> stack{baseColour};
  int boldDepth = 0;
  std::size_t i = 0;
  std::size_t plainStart = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = markup.substr(i);
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) {
      break;
    }
    const std::string_view tag = rest.substr(0, close + 1);
    bool consumed = false;
    auto flush = [&] { Append(runs, markup.substr(plainStart, i - plainStart), stack.back(), boldDepth > 0); };
    auto is = [&](std::string_view exact) { return tag.size() == exact.size() && StartsWithNoCase(tag, exact); };
    if (StartsWithNoCase(tag, "<color=")) {
      // Seven characters stand before the value and one after it: "<color=red>" has 11, so 3 are
      // taken from position 7.
      if (auto colour = ParseColour(tag.substr(7, tag.size() - 8))) {
        flush();
        stack.push_back(*colour);
        consumed = true;
      }
    } else if (is("</color>") && stack.size() > 1) {
      flush();
      stack.pop_back();
      consumed = true;
    } else if (is("<b>")) {
      flush();
      ++boldDepth;
      consumed = true;
    } else if (is("</b>") && boldDepth > 0) {
      flush();
      --boldDepth;
      consumed = true;
    } else if (is("<i>") || is("</i>") || is("</size>") ||
               (StartsWithNoCase(tag, "<size=") && tag.size() > 7 &&
                tag.substr(6, tag.size() - 7).find_first_not_of("0123456789") == std::string_view::npos)) {
      flush();
      consumed = true;
    }
    if (consumed) {
      i += tag.size();
      plainStart = i;
    } else {
      // Steps over the '<' alone, not the whole stretch up to '>', so that a real tag inside it is
      // still found: in "a < <b>x" the first '<' reaches as far as the end of <b>.
      ++i;
    }
  }
  Append(runs, markup.substr(plainStart), stack.back(), boldDepth > 0);
  return runs;
}

}  // namespace Orvane::Engine::Sdl
