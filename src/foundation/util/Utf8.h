#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Utils::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `pos` and advances `pos` past it. A malformed or
// truncated sequence reads as one U+FFFD and consumes its longest valid
// prefix, at least one byte (the "maximal subpart" rule the usual decoders
// follow), so decoding always advances and never reads past the end.
char32_t Next(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `codePoint`; surrogates and values beyond
// U+10FFFF are written as U+FFFD.
void Append(std::string& out, char32_t codePoint);

// The number of code points of `text` (a malformed sequence counts as one).
std::size_t CodePointCount(std::string_view text);

// The byte length of the first `count` code points of `text` (all of it when
// it holds fewer), so that cutting there never splits a sequence.
std::size_t PrefixBytes(std::string_view text, std::size_t count);

// `text` with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// The upper-case form of a letter of the Latin alphabets Vietnamese uses
// (ASCII, Latin-1, the Latin Extended-A pairs, ơ, ư and the Vietnamese
// block); any other code point is returned as it is.
char32_t ToUpper(char32_t codePoint);

// `text` with each such letter in upper case (malformed input becomes
// U+FFFD).
std::string ToUpper(std::string_view text);

// The first code point of `text` in upper case; "" for an empty text.
std::string UpperInitial(std::string_view text);

// UTF-16 little-endian bytes of `text` (code points beyond U+FFFF become
// surrogate pairs; malformed input becomes U+FFFD).
std::string ToUtf16Le(std::string_view text);

// UTF-8 text of UTF-16 little-endian bytes. A lone surrogate and an odd
// trailing byte each become U+FFFD.
std::string FromUtf16Le(std::string_view bytes);

// UTF-8 text of a sequence of UTF-16 code units (pairs joined, lone
// surrogates replaced).
std::string FromUtf16(std::u16string_view units);

}  // namespace Orvane::Utils::Utf8
