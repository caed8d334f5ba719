#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Helpers of the screens and tables. Other layers add their own to this
// namespace (game types, stakes, scales ...).
namespace Orvane::Util {

// Carrier numbers of the top-up and exchange features.
inline constexpr int TELCO_NONE = 0;
inline constexpr int TELCO_VIETTEL = 1;
inline constexpr int TELCO_MOBIFONE = 2;
inline constexpr int TELCO_VINAPHONE = 3;

// "Viettel", "Mobifone", "Vinaphone" for 1 to 3; "" for anything else.
std::string_view CarrierName(int carrier);

// The built-in list of weak passwords the register dialog refuses (one entry
// occurs twice). Compared exactly, letter case included.
extern const std::array<std::string_view, 55> ezPassword;

// Whether `pas` is one of ezPassword; false for an empty text.
bool CheckEZPassword(std::string_view pas);

// The address of a player's picture:
//  - "" when there is neither an avatar nor a social id ("" or "0");
//  - for a social id (all digits) the social network's square 256-pixel
//    picture of it, on the settings' picture host; an id that is not all
//    digits counts as none;
//  - an absolute `url` unchanged when it is http or https, "" for any other
//    scheme (a server must not make the downloader read "file:" addresses);
//  - else the avatar name on the web server:
//    "<HttpUrl>/uzq/u/<name>256.jpg", the name percent-encoded.
// Built addresses come normalised (lower-case scheme and host, no default port).
std::string GetUrlAvatar(std::string_view url, std::string_view fbID);

// The carrier of a SIM operator code (MCC and MNC): "45204" Viettel,
// "45201" Mobifone, "45202" Vinaphone, else TELCO_NONE.
int GetTelcoFromNetworkCode(std::string_view code);

// The carrier key of a Vietnamese phone number ("3", "1", "2",
// "Vietnamobile", "GTel", tested in that order on the whole number), or "".
std::string GetTelcoFromPhoneNumber(std::string_view phoneNumber);

// The local date-time text of a server time (Utility::CrateDateUTC).
std::string CrateDateUTC(std::int64_t millis);

namespace ReadData {

// The value of `key` in the packaged key-value text file `fileName`: the
// file is copied from the packaged data (settings' PathAssets) to the cache
// directory (PathCache) on first use, then the first line whose text before
// the first `separation` equals `key` gives the text between that separator
// and the next one. Nothing when there is no such line, the file cannot be
// read, or `fileName` is not a plain file name.
std::optional<std::string> ReadDataWithKey(std::string_view fileName, std::string_view separation,
                                           std::string_view key);

// ReadDataWithKey("inject.txt", "=", "PTE_TRACK_ID").
std::optional<std::string> GetTrackId();

}  // namespace ReadData
}  // namespace Orvane::Util
