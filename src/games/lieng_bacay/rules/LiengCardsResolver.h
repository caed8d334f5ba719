#pragma once

#include <optional>
#include <span>

#include "games/lieng_bacay/rules/LiengCards.h"

namespace Orvane::Lieng::Utils {

// Classifies a three-card hand so the table can show its kind or points; the
// server decides who wins.
class LiengCardsResolver {
 public:
  // The hand's kind: Sap, else Lieng, else Anh, else Diem. Only three
  // distinct cards are a hand; anything else gives none.
  std::optional<LiengCards> resolve(std::span<const Card* const> cards) const;

  // The single tests (for three distinct cards).
  std::optional<LiengCards> isSap(std::span<const Card* const, 3> cards) const;
  std::optional<LiengCards> isLieng(std::span<const Card* const, 3> cards) const;
  std::optional<LiengCards> isAnh(std::span<const Card* const, 3> cards) const;
  // Ace 1, two to nine at face value, ten and faces 0; summed, modulo 10.
  static int mark(std::span<const Card* const> cards);

  // The points of a rank: ACE 1 ... NINE 9, the rest 0.
  static constexpr int RankValue(Rank rank) {
    return rank == Rank::ACE ? 1 : rank >= Rank::DEUCE && rank <= Rank::NINE ? static_cast<int>(rank) + 1 : 0;
  }
};

}  // namespace Orvane::Lieng::Utils
