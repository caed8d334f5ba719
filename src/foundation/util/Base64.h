#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Utils::Base64 {

// Standard Base64 (RFC 4648, "+/" and "=" padding).
std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view bytes);

// Decodes Base64 as strictly as .NET does: white space (space, tab, CR, LF)
// anywhere is skipped; what remains must be a whole number of four-character
// groups of the alphabet, with at most two "=" and only at the end.
// Nothing for anything else.
std::optional<std::string> Decode(std::string_view text);

}  // namespace Orvane::Utils::Base64
