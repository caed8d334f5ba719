#pragma once

#include <string_view>

#include "domain/cards/Rank.h"
#include "domain/cards/StaticMap.h"

namespace Orvane::Core::Model {

// The text tables of the ranks. UNDEFINED is a key of none of them.
struct RankSet {
  // Rank to its display text: "A", "2" ... "10", "J", "Q", "K".
  static const StaticMap<Rank, std::string_view, 13> RANK_STRING;
  // Display text to rank; the keys are exactly the 13 texts above (case-sensitive).
  static const StaticMap<std::string_view, Rank, 13> STRING_RANK;
  // True for the picture cards JACK, QUEEN and KING.
  static const StaticMap<Rank, bool, 13> RANK_HUMAN;
};

inline constexpr StaticMap<Rank, std::string_view, 13> RankSet::RANK_STRING{{{
    {Rank::ACE, "A"},
    {Rank::DEUCE, "2"},
    {Rank::THREE, "3"},
    {Rank::FOUR, "4"},
    {Rank::FIVE, "5"},
    {Rank::SIX, "6"},
    {Rank::SEVEN, "7"},
    {Rank::EIGHT, "8"},
    {Rank::NINE, "9"},
    {Rank::TEN, "10"},
    {Rank::JACK, "J"},
    {Rank::QUEEN, "Q"},
    {Rank::KING, "K"},
}}};

inline constexpr StaticMap<std::string_view, Rank, 13> RankSet::STRING_RANK{{{
    {"A", Rank::ACE},
    {"2", Rank::DEUCE},
    {"3", Rank::THREE},
    {"4", Rank::FOUR},
    {"5", Rank::FIVE},
    {"6", Rank::SIX},
    {"7", Rank::SEVEN},
    {"8", Rank::EIGHT},
    {"9", Rank::NINE},
    {"10", Rank::TEN},
    {"J", Rank::JACK},
    {"Q", Rank::QUEEN},
    {"K", Rank::KING},
}}};

inline constexpr StaticMap<Rank, bool, 13> RankSet::RANK_HUMAN{{{
    {Rank::ACE, false},
    {Rank::DEUCE, false},
    {Rank::THREE, false},
    {Rank::FOUR, false},
    {Rank::FIVE, false},
    {Rank::SIX, false},
    {Rank::SEVEN, false},
    {Rank::EIGHT, false},
    {Rank::NINE, false},
    {Rank::TEN, false},
    {Rank::JACK, true},
    {Rank::QUEEN, true},
    {Rank::KING, true},
}}};

}  // namespace Orvane::Core::Model
