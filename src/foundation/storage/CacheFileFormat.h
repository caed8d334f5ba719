#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The byte layout of the cache file ("Caching.save") and the text codecs its
// entries use.
//
// The file, all integers big-endian:
//
//   offset  size  field
//   0       4     magic "OVKC"
//   4       2     format version, 1
//   6       2     reserved, 0
//   8       4     payload length N in bytes, at most kMaxPayloadBytes
//   12      4     CRC-32 of the payload (the IEEE polynomial, as zlib and PNG)
//   16      N     payload
//
// The file ends right after the payload; any other length, another magic or
// version, or a checksum that does not match makes it a damaged file, which
// loads as no entries.
//
// The payload is UTF-8 JSON text: one object with one member per cache entry,
// in the cache's order. The member name is the entry's full key
// ("Caching_SessionLogin"); the member value is a JSON string holding the
// entry's own JSON text, an object of exactly two members in this order:
//
//   {"Caching_SessionLogin":"{\"type\":\"OBJECT\",\"value\":\"eyJUaW1lIjoi...\"}"}
//
// "type" is "INT", "FLOAT", "STRING" or "OBJECT"; "value" is the entry's text:
//   INT     the 32-bit integer in decimal ("-12")
//   FLOAT   the 32-bit float in its shortest round-trip form ("0.1", "1e+20")
//   STRING  the text itself
//   OBJECT  Base64 (standard alphabet, with padding) of the object's bytes:
//           for the data records, the UTF-8 JSON text of their serialisation
//           form ({"Time":"...","Username":"..."}).
// Number texts never depend on the machine's locale. An empty cache writes
// the payload "{}".
namespace Orvane::Utils::Storage::CacheFileFormat {

inline constexpr char kMagic[4] = {'O', 'V', 'K', 'C'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr std::uint32_t kMaxPayloadBytes = 64u * 1024u * 1024u;

// The whole file for a payload.
std::string Encode(std::string_view payload);

// The payload of a whole file; none, with the reason, for a damaged file.
std::optional<std::string> Decode(std::string_view file, std::string& error);

std::uint32_t Crc32(std::string_view bytes);

// Invariant number texts.
std::string IntToText(std::int32_t value);
std::string FloatToText(float value);
std::optional<std::int32_t> TextToInt(std::string_view text);
// Read as a double and narrowed; past the float range gives an infinity.
std::optional<float> TextToFloat(std::string_view text);

}  // namespace Orvane::Utils::Storage::CacheFileFormat
