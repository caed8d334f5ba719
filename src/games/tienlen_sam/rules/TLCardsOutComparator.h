#pragma once

// The Tien Len beating rules: a higher combination of the same type, or one
// of the cuts across types listed as CornerCase constants.

#include <array>

#include "games/tienlen_sam/rules/CardsOut.h"
#include "games/tienlen_sam/rules/CardsOutType.h"

namespace Orvane::TLDL::Utils {

// One cut across types: a combination of type `higher` beats one of type `lower`.
class CornerCase {
 public:
  static const CornerCase SINGLE_HEO;
  static const CornerCase COUPLE_COUPLE_HEO;
  static const CornerCase HEO_THREECOUPLE;
  static const CornerCase HEO_QUADRO;
  static const CornerCase HEO_FOURCOUPLE;
  static const CornerCase COUPLE_HEO_QUADRO;
  static const CornerCase COUPLE_HEO_FOURCOUPLE;
  static const CornerCase THREECOUPLE_QUADRO;
  static const CornerCase THREECOUPLE_FOURCOUPLE;
  static const CornerCase QUADRO_FOURCOUPLE;
  static const CornerCase STRAIGH_STRAIGH;
  // The cases in declaration order.
  static const std::array<const CornerCase*, 11> VALUES;

  CornerCase(const CornerCase&) = delete;
  CornerCase& operator=(const CornerCase&) = delete;

  // -1: the lower type is weaker whatever the cards. For STRAIGH_STRAIGH: 0
  // for straights of different lengths, else the comparison of the highest cards.
  int compare(const CardsOutView& lower, const CardsOutView& higher) const;
  int compare(const CardsOut& lower, const CardsOut& higher) const {
    return compare(lower.view(), higher.view());
  }
  bool support(CardsOutType lowerType, CardsOutType higherType) const {
    return lowerType == lower_ && higherType == higher_;
  }

 private:
  constexpr CornerCase(CardsOutType lower, CardsOutType higher) : lower_(lower), higher_(higher) {}

  CardsOutType lower_;
  CardsOutType higher_;
};

inline constexpr CornerCase CornerCase::SINGLE_HEO{CardsOutType::SINGLE, CardsOutType::HEO};
inline constexpr CornerCase CornerCase::COUPLE_COUPLE_HEO{CardsOutType::COUPLE, CardsOutType::COUPLE_HEO};
inline constexpr CornerCase CornerCase::HEO_THREECOUPLE{CardsOutType::HEO,
                                                        CardsOutType::THREE_STRAIGHT_COUPLE};
inline constexpr CornerCase CornerCase::HEO_QUADRO{CardsOutType::HEO, CardsOutType::QUADRO};
inline constexpr CornerCase CornerCase::HEO_FOURCOUPLE{CardsOutType::HEO, CardsOutType::FOUR_STRAIGHT_COUPLE};
inline constexpr CornerCase CornerCase::COUPLE_HEO_QUADRO{CardsOutType::COUPLE_HEO, CardsOutType::QUADRO};
inline constexpr CornerCase CornerCase::COUPLE_HEO_FOURCOUPLE{CardsOutType::COUPLE_HEO,
                                                              CardsOutType::FOUR_STRAIGHT_COUPLE};
inline constexpr CornerCase CornerCase::THREECOUPLE_QUADRO{CardsOutType::THREE_STRAIGHT_COUPLE,
                                                           CardsOutType::QUADRO};
inline constexpr CornerCase CornerCase::THREECOUPLE_FOURCOUPLE{CardsOutType::THREE_STRAIGHT_COUPLE,
                                                               CardsOutType::FOUR_STRAIGHT_COUPLE};
inline constexpr CornerCase CornerCase::QUADRO_FOURCOUPLE{CardsOutType::QUADRO,
                                                          CardsOutType::FOUR_STRAIGHT_COUPLE};
inline constexpr CornerCase CornerCase::STRAIGH_STRAIGH{CardsOutType::STRAIGHT, CardsOutType::STRAIGHT};
inline constexpr std::array<const CornerCase*, 11> CornerCase::VALUES{&CornerCase::SINGLE_HEO,
                                                                      &CornerCase::COUPLE_COUPLE_HEO,
                                                                      &CornerCase::HEO_THREECOUPLE,
                                                                      &CornerCase::HEO_QUADRO,
                                                                      &CornerCase::HEO_FOURCOUPLE,
                                                                      &CornerCase::COUPLE_HEO_QUADRO,
                                                                      &CornerCase::COUPLE_HEO_FOURCOUPLE,
                                                                      &CornerCase::THREECOUPLE_QUADRO,
                                                                      &CornerCase::THREECOUPLE_FOURCOUPLE,
                                                                      &CornerCase::QUADRO_FOURCOUPLE,
                                                                      &CornerCase::STRAIGH_STRAIGH};

// Above 0 when `left` beats `right`, below 0 when `right` beats `left` (and
// for a pair of 2s against a single 2), 0 when neither can be played on the
// other. Stateless.
class TLCardsOutComparator {
 public:
  int Compare(const CardsOut& left, const CardsOut& right) const {
    return Compare(left.view(), right.view());
  }
  int Compare(const CardsOutView& left, const CardsOutView& right) const;
  // A combination that holds cards is "less" when it is beaten.
  bool operator()(const CardsOut& left, const CardsOut& right) const { return Compare(left, right) < 0; }
};

}  // namespace Orvane::TLDL::Utils
