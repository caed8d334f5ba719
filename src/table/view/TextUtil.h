#pragma once

#include <string>
#include <string_view>

namespace Orvane::Table {

// The first letter (code point) of a name in upper case, Vietnamese letters
// included; "" for an empty name.
std::string UpperInitial(std::string_view name);

// Text from other players made safe for a label that reads colour markup:
// every '<' is shown as a look-alike sign, so no markup can be injected.
std::string EscapeMarkup(std::string_view text);

}  // namespace Orvane::Table
