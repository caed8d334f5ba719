#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvane::Core {

// Every named sound of the client. Background is the looping music; every
// other value is an effect.
enum class SoundType : std::int32_t {
  Background = 0, ClickButton = 1, Sit_Down = 2, StandUp = 3, YourTurn = 4, DealCard = 5, DealComminity = 6,
  FoldCard = 7, RaiseCost = 8, CheckCard = 9, UpdatePot = 10, PlayerWin = 11, PlayerLose = 12, GetMoney = 13,
  Countdown = 14, beer = 15, eggs = 16, grenade = 17, rose = 18, tomato = 19, throwcard = 20, endGame = 21,
  pickCard = 22, takeCard = 23, sendCard = 24, revealCard = 25, sortCard = 26, OutCoin = 27, outChip = 28,
  diceshake = 29, ready = 30, cardflip = 31, maubinh = 32, binhlung = 33, thangChi = 34, thuaChi = 35,
  sapho = 36, thungphasanh = 37, tuquy = 38, culu = 39, thung = 40, sanh = 41, xamchi = 42, thu = 43, dach = 44,
  mauthau = 45, popup = 46, changescreen = 47, batsap = 48,
};

inline constexpr int kSoundTypeCount = 49;

// The enumerator's name ("ClickButton"); "" outside the enumeration. The
// audio backends name their clips the same way.
std::string_view SoundTypeName(SoundType type);
std::optional<SoundType> SoundTypeFromName(std::string_view name);

}  // namespace Orvane::Core
