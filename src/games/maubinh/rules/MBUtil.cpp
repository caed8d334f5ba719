/*
 * Treats one flat thirteen-card list as three rows and answers which cards form a row, what type
 * each row has and whether the arrangement is fouled. Every query first passes through IsHand, so
 * the fixed offsets 0, 5 and 10 are never applied to a shorter list. The foul check builds on the
 * classified rows and inherits their validation.
 */
#include "games/maubinh/rules/MBUtil.h"

#include "domain/cards/CardMask.h"
#include "foundation/logging/Logger.h"
#include "games/maubinh/rules/MBComparators.h"
#include "games/maubinh/rules/MBTypeResolver.h"

namespace Orvane::MB::Utils {
namespace {

CardList Slice(std::span<const Card* const> cards, std::size_t first, std::size_t count) {
  if (!MBUtil::IsHand(cards)) {
    Logger::LogError("Mau Binh: a hand of {0} cards is not thirteen distinct cards; no row is cut", {cards.size()});
    return {};
  }
  const auto row = cards.subspan(first, count);
  return CardList(row.begin(), row.end());
}

}  // namespace

bool MBUtil::IsHand(std::span<const Card* const> cards) {
  // The length test comes first, so the distinctness test runs on exactly thirteen entries or not
  // at all.
  return cards.size() == HAND_SIZE && Core::Model::CardMask::OfDistinct(cards).has_value();
}

CardList MBUtil::GetChi1(std::span<const Card* const> cards) { return Slice(cards, 0, 5); }
CardList MBUtil::GetChi2(std::span<const Card* const> cards) { return Slice(cards, 5, 5); }
CardList MBUtil::GetChi3(std::span<const Card* const> cards) { return Slice(cards, 10, 3); }

std::optional<std::array<MBTypeInfo, 3>> MBUtil::ResolveRows(std::span<const Card* const> cards) {
  if (!IsHand(cards)) return std::nullopt;
  const MBTypeResolver resolver;
  return std::array<MBTypeInfo, 3>{resolver.resolveType(cards.subspan(0, 5)), resolver.resolveType(cards.subspan(5, 5)),
                                   resolver.resolveType(cards.subspan(10, 3))};
}

std::optional<bool> MBUtil::IsBinhLung(std::span<const Card* const> cards) {
  const auto rows = ResolveRows(cards);
  if (!rows) return std::nullopt;
  return MBBinhLungChecker::IsBingLung((*rows)[0], (*rows)[1], (*rows)[2]);
}

}  // namespace Orvane::MB::Utils
