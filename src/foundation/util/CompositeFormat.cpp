/*
 * Expands a format text in one pass from left to right. Parser::Run() copies plain text and
 * doubled braces and hands each item to AppendItem(), which reads the index, alignment and format
 * and has AppendFormatted() write the argument at the end of the output. The parser's methods
 * share the cursor pos, and the first error stops the pass. TryStringFormat() then drops the
 * partial text, while StringFormat() puts the reason into FormatFallback()'s text.
 */
#include "foundation/util/CompositeFormat.h"

#include <type_traits>

#include "foundation/util/NumberFormat.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Utils {
namespace {

// The same bounds as .NET: larger values are format errors, which also keeps
// a hostile alignment from asking for a huge buffer.
constexpr std::size_t kIndexLimit = 1'000'000;
constexpr std::size_t kWidthLimit = 1'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Holds only views of the format and the arguments, so both must outlive it. It serves a single
// pass, as pos is not set back.
struct Parser {
  std::string_view format;
  std::span<const FormatArg> args;
  std::string* error;
  std::size_t pos = 0;

  // Returns false so that callers can fail in one statement. The position is a byte offset from 0,
  // and error may be null.
  bool Fail(std::string message) {
    if (error) *error = std::move(message) + " at position " + std::to_string(pos);
    return false;
  }

  void SkipSpaces() {
    while (pos < format.size() && format[pos] == ' ') ++pos;
  }

  // The limit itself is excluded. It is tested after each digit, so value stays below ten times
  // the limit and cannot overflow, however many digits follow. On success pos is just after the
  // last digit.
  bool ReadNumber(std::size_t limit, std::size_t& value) {
    if (pos >= format.size() || !IsDigit(format[pos])) return false;
    value = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
      value = value * 10 + static_cast<std::size_t>(format[pos] - '0');
      if (value >= limit) return false;
      ++pos;
    }
    return true;
  }

  bool Run(std::string& out) {
    const std::size_t size = format.size();
    while (pos < size) {
      const char ch = format[pos];
      // AppendItem() consumes the brace that closes an item, so one met here stands outside any
      // item and must be doubled.
      if (ch == '}') {
        if (pos + 1 < size && format[pos + 1] == '}') {
          out.push_back('}');
          pos += 2;
          continue;
        }
        return Fail("unmatched '}'");
      }
      if (ch != '{') {
        // Copy the run of plain text up to the next brace in one go.
        std::size_t next = format.find_first_of("{}", pos);
        if (next == std::string_view::npos) next = size;
        out.append(format.substr(pos, next - pos));
        pos = next;
        continue;
      }
      if (pos + 1 < size && format[pos + 1] == '{') {
        out.push_back('{');
        pos += 2;
        continue;
      }
      // AppendItem() expects pos on the index, and on success leaves it just after the closing
      // brace.
      ++pos;
      if (!AppendItem(out)) return false;
    }
    return true;
  }

  bool AppendItem(std::string& out) {
    std::size_t index = 0;
    // No spaces are skipped before the index, so "{ 0}" is an error while "{0 }" is accepted.
    if (!ReadNumber(kIndexLimit, index)) return Fail("expected an argument index");
    SkipSpaces();
    bool leftAlign = false;
    std::size_t width = 0;
    if (pos < format.size() && format[pos] == ',') {
      ++pos;
      SkipSpaces();
      if (pos < format.size() && format[pos] == '-') {
        leftAlign = true;
        ++pos;
      }
      if (!ReadNumber(kWidthLimit, width)) return Fail("expected an alignment");
      SkipSpaces();
    }
    std::string_view itemFormat;
    if (pos < format.size() && format[pos] == ':') {
      // Everything up to the closing brace belongs to the format, spaces included. In "{0,-8:N2}"
      // the width is 8, leftAlign is true and the format is "N2".
      const std::size_t start = ++pos;
      while (pos < format.size() && format[pos] != '}') {
        if (format[pos] == '{') return Fail("'{' inside an item's format");
        ++pos;
      }
      itemFormat = format.substr(start, pos - start);
    }
    // Catches both the end of the text and a stray character, such as the x in "{0x}".
    if (pos >= format.size() || format[pos] != '}') return Fail("unterminated format item");
    ++pos;
    // The index is checked only once the item is complete, so a syntax error in the item is
    // reported before a missing argument.
    if (index >= args.size()) {
      return Fail("argument index " + std::to_string(index) + " is out of range (" +
                  std::to_string(args.size()) + " arguments)");
    }
    // Marks where this item's text begins, so that padding is measured and inserted for it alone.
    const std::size_t start = out.size();
    if (!AppendFormatted(out, args[index], itemFormat)) {
      return Fail("format \"" + std::string(itemFormat) + "\" does not apply to argument " +
                  std::to_string(index));
    }
    if (width == 0) return true;
    // Alignment counts characters (code points), not bytes.
    const std::size_t written = Utf8::CodePointCount(std::string_view(out).substr(start));
    // A longer text is never cut. With "{0,5}" the argument 42 gets three spaces in front, with
    // "{0,-5}" three behind.
    if (written < width) {
      const std::size_t padding = width - written;
      if (leftAlign) {
        out.append(padding, ' ');
      } else {
        out.insert(start, padding, ' ');
      }
    }
    return true;
  }
};

}  // namespace

std::string ToText(const FormatArg& arg) {
  std::string out;
  AppendFormatted(out, arg, {});
  return out;
}

bool AppendFormatted(std::string& out, const FormatArg& arg, std::string_view format) {
  return std::visit(
      [&](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          // Null counts as success, so an alignment still pads it: "{0,3}" gives three spaces.
          return true;
        } else if constexpr (std::is_same_v<V, bool>) {
          out.append(v ? "True" : "False");
          return true;
        } else if constexpr (std::is_same_v<V, std::string>) {
          out.append(v);
          return true;
        } else {
          // Only the four number types get here, and only they can reject a format.
          return NumberFormat::Append(out, v, format);
        }
      },
      arg.value());
}

std::optional<std::string> TryStringFormat(std::string_view format, std::span<const FormatArg> args,
                                           std::string* error) {
  std::string out;
  // A rough guess to save reallocations; the text may grow past it.
  out.reserve(format.size() + 16 * args.size());
  Parser parser{format, args, error};
  if (!parser.Run(out)) return std::nullopt;
  return out;
}

std::optional<std::string> TryStringFormat(std::string_view format, std::initializer_list<FormatArg> args,
                                           std::string* error) {
  // The array behind the list lives until the call returns, so a span over it is enough.
  return TryStringFormat(format, std::span<const FormatArg>(args.begin(), args.size()), error);
}

std::string StringFormat(std::string_view format, std::span<const FormatArg> args) {
  std::string error;
  if (auto text = TryStringFormat(format, args, &error)) return std::move(*text);
  return FormatFallback(format, args, error);
}

std::string StringFormat(std::string_view format, std::initializer_list<FormatArg> args) {
  return StringFormat(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatFallback(std::string_view format, std::span<const FormatArg> args, std::string_view error) {
  std::string out(format);
  out.append(" [format error: ");
  out.append(error);
  out.append("; args: ");
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out.append(", ");
    const auto& value = args[i].value();
    // Null and empty text would both come out blank through ToText(), so null is spelled out and
    // texts are quoted.
    if (std::holds_alternative<std::monostate>(value)) {
      out.append("null");
    } else if (std::holds_alternative<std::string>(value)) {
      out.push_back('"');
      out.append(std::get<std::string>(value));
      out.push_back('"');
    } else {
      out.append(ToText(args[i]));
    }
  }
  out.push_back(']');
  return out;
}

}  // namespace Orvane::Utils
