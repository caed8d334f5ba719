#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Utils::Url {

// Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~),
// so the text is one safe path segment or query value ("/" becomes "%2F").
std::string PercentEncode(std::string_view text);

// True when `text` is non-empty and all ASCII decimal digits.
bool IsAllDigits(std::string_view text);

// True when `text` starts with a URI scheme ("letter *(letter / digit / + -
// .)" and ":"), that is, when it claims to be an absolute address.
bool HasScheme(std::string_view text);

// The normalised form of an absolute http or https address: scheme and host
// in lower case, the default port dropped, "/" for an empty path. Nothing
// for any other scheme, no host, or white space or control characters.
std::optional<std::string> NormalizeHttpUrl(std::string_view url);

}  // namespace Orvane::Utils::Url
