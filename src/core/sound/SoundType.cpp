/*
 * Translates between SoundType values and their names through one array, by index one way and by
 * linear search the other.
 */
#include "core/sound/SoundType.h"

#include <array>

namespace Orvane::Core {
namespace {

// The position must equal the enumerator's value, as with "DealCard" at 5, so add or move an entry
// in both places.
constexpr std::array<std::string_view, kSoundTypeCount> kNames = {
    "Background", "ClickButton", "Sit_Down", "StandUp", "YourTurn", "DealCard", "DealComminity", "FoldCard",
    "RaiseCost", "CheckCard", "UpdatePot", "PlayerWin", "PlayerLose", "GetMoney", "Countdown", "beer", "eggs",
    "grenade", "rose", "tomato", "throwcard", "endGame", "pickCard", "takeCard", "sendCard", "revealCard",
    "sortCard", "OutCoin", "outChip", "diceshake", "ready", "cardflip", "maubinh", "binhlung", "thangChi",
    "thuaChi", "sapho", "thungphasanh", "tuquy", "culu", "thung", "sanh", "xamchi", "thu", "dach", "mauthau",
    "popup", "changescreen", "batsap"};

}  // namespace

std::string_view SoundTypeName(SoundType type) {
  const auto index = static_cast<std::int32_t>(type);
  return index >= 0 && index < kSoundTypeCount ? kNames[static_cast<std::size_t>(index)] : std::string_view{};
}

std::optional<SoundType> SoundTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact and case-sensitive: "beer" is found, "Beer" falls through to nullopt.
    if (kNames[i] == name) return static_cast<SoundType>(i);
  }
  return std::nullopt;
}

}  // namespace Orvane::Core
