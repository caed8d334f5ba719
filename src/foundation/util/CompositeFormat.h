#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/util/FormatArg.h"

namespace Orvane::Utils {

// Composite formatting as .NET's String.Format does it: "{index[,alignment]
// [:format]}" items (white space allowed after the index and around the
// alignment), "{{" and "}}" for literal braces, a positive alignment pads on
// the left, a negative one on the right. Numbers take the numeric formats of
// NumberFormat.h; texts and booleans ignore the format; a null argument
// writes nothing.

// The text of one argument with no format: "True" or "False", numbers in
// their shortest form, "" for null.
std::string ToText(const FormatArg& arg);

// Appends `arg` written with `format`; false (and nothing appended) when the
// format does not apply to a number.
bool AppendFormatted(std::string& out, const FormatArg& arg, std::string_view format);

// The formatted text, or nothing when the format text is malformed or does
// not fit the arguments; `error` then says why.
std::optional<std::string> TryStringFormat(std::string_view format, std::span<const FormatArg> args,
                                           std::string* error = nullptr);
std::optional<std::string> TryStringFormat(std::string_view format, std::initializer_list<FormatArg> args,
                                           std::string* error = nullptr);

// Never fails: on a malformed format it returns FormatFallback's text.
std::string StringFormat(std::string_view format, std::span<const FormatArg> args);
std::string StringFormat(std::string_view format, std::initializer_list<FormatArg> args);

// The raw format text followed by the reason and the argument texts, for a
// format that could not be applied:
//   Player {0} has {1:Q} gold [format error: ...; args: "Lan", 5]
std::string FormatFallback(std::string_view format, std::span<const FormatArg> args, std::string_view error);

}  // namespace Orvane::Utils
