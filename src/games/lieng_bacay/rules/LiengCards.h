#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "domain/cards/Card.h"

namespace Orvane::Lieng::Utils {

using Core::Model::Card;
using Core::Model::Rank;
using Core::Model::Suit;

// Hand kinds, strongest first.
enum class LiengType : std::int32_t {
  Sap = 1,    // three cards of one rank
  Lieng = 2,  // three consecutive ranks
  Anh = 3,    // three face cards that are neither of the above
  Diem = 4,   // anything else, valued by points
};

// One classified three-card hand.
struct LiengCards {
  LiengCards(LiengType type, const Card* highestCard, std::span<const Card* const, 3> cards, std::int32_t mark = -1)
      : type(type), highestCard(highestCard), mark(mark) {
    std::copy(cards.begin(), cards.end(), this->cards.begin());
  }

  // The hand that was classified, in its order.
  std::array<const Card*, 3> cards{};
  LiengType type;
  const Card* highestCard;
  // The points (0-9) of a Diem hand; -1 for the other kinds.
  std::int32_t mark;
};

}  // namespace Orvane::Lieng::Utils
