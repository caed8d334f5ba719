#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/util/FormatArg.h"
#include "foundation/util/NetworkDataType.h"

// The money and name texts every gold figure and player name goes through.
// Whole numbers are written with "0,0.##" (groups of three, at least two
// digits, so 5 gives "05" and 0 gives "00"); the short forms divide in
// single precision and write "0.##" and the letter ("1.5M", "1000K" for
// 999,999). Invariant culture.
namespace Orvane::Util::Convert {

// Below 10,000,000 (negatives too) the whole number, else millions ("12.35M").
std::string FormatMoney(std::int64_t money);

// The forms below read their argument as text and parse it as a whole 64-bit
// number; 0, or a text that does not parse ("1.5", "abc", null), gives "0".

// 10,000 to 999,999 in thousands, above that in millions, anything else
// (negatives too) whole. For seat gold, stakes, lobby rows, leaderboards.
std::string ConvertShortcutMoney(const Utils::FormatArg& value);
// Thousands from 1,000 and from -1,000, millions from 1,000,000 and from
// -1,000,000, whole between -999 and 999. For gold changes at the tables.
std::string ConvertShortcutM_Money(const Utils::FormatArg& value);
// Millions above 9,999,999, else whole. For Tai Xiu bets.
std::string ConvertShortcutMoneyTaiXiu(const Utils::FormatArg& value);
// 1,000 to 999,999 in thousands, above that in millions, else whole. For Tai
// Xiu player counts.
std::string ConvertPeopleTX(const Utils::FormatArg& value);
// Number and unit apart: millions with two decimals and "M" from 1,000,000,
// the plain number and "" below 1,000, else thousands with two decimals and
// "K"; "0" and "" for 0 or a text that does not parse.
std::pair<std::string, std::string> ConvertMoneyAndShortCut(const Utils::FormatArg& value);

// A name of more than 10 characters (code points) becomes its first 10 and
// "..."; a shorter one is returned unchanged.
std::string ConvertNamePlayer(std::string_view name);

// The device's reachability as a network type: none -> None, carrier data ->
// MobileData, local network -> Cable.
Utils::ENetworkDataType ConvertDataType(Utils::ENetworkReachability type);

}  // namespace Orvane::Util::Convert
