#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// Thirteen-card hands that win at once, whatever the rows.
enum class MBToiTrangType : std::int32_t {
  UNCATEGORY = 1,      // no instant win
  RONG_CUON = 2,       // A to K of one suit
  SANH_RONG = 3,       // A to K, mixed suits
  DONG_HOA = 4,        // thirteen cards of one colour
  NHAT_DIEM_HONG = 5,  // twelve black cards and one red
  NHAT_DIEM_DEN = 6,   // twelve red cards and one black
  DOI_5_XAM_1 = 7,     // five pairs and a three of a kind
  LUC_PHE_BON = 8,     // six pairs
  THUNG_3 = 9,         // every row of one suit
  SANH_3 = 10,         // every row a straight
};

// The cards of a hand by rank, ranks in the order they first appear.
class MBRankMap {
 public:
  explicit MBRankMap(std::span<const Card* const> cards);

  // Pairs over all ranks still in the map: a three counts one, a four two.
  int CountDoi() const;
  // The first rank holding exactly three cards, or UNDEFINED.
  Rank HasXam() const;
  void Remove(Rank rank);
  void Restore(Rank rank);

 private:
  struct Entry {
    Rank rank = Rank::UNDEFINED;
    int count = 0;
    bool removed = false;
  };
  std::array<Entry, 13> entries_{};
  std::size_t size_ = 0;
};

class MBToiTrangResolver {
 public:
  // The instant win of a hand in data order (back, middle, front row). Only
  // a hand of thirteen distinct cards is judged; anything else is refused
  // (logged) with none.
  static std::optional<MBToiTrangType> ResolveToiTrangType(std::span<const Card* const> cards);

  // A straight by the shared detector: ace high beside a king, low beside a
  // deuce, no wrap; false on a repeated rank.
  static bool IsStraight(std::span<const Card* const> cards);
  static bool IsSameSuit(std::span<const Card* const> cards);
  static int CountSuitColor(std::span<const Card* const> cards, Suit::SuitColor color);
};

}  // namespace Orvane::MB::Utils
