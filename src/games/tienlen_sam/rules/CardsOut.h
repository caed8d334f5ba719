#pragma once

#include <memory>
#include <span>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/CardsOutType.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"

namespace Orvane::TLDL::Utils {

// A combination seen without owning its cards: what the beating rules and
// the search work on, so that comparing candidates costs no allocation.
struct CardsOutView {
  CardsOutType type = CardsOutType::UNCATEGORIZED;
  std::span<const Core::Model::Card* const> cards;

  // The greatest card in Tien Len order; null without cards.
  const Core::Model::Card* highestCard() const { return TLUtils::getHighestCard(cards); }
};

// One Tien Len combination: its cards and its type. A CardsOut shares its card
// list: copies of one CardsOut, and CardsOuts made from one shared list, hold
// the very same list, and Equals tells exactly that apart from equal contents.
class CardsOut {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr Orvane::Utils::TLCardRankTranslator CARD_RANK_TRANSLATOR{};

  // No cards, UNCATEGORIZED.
  CardsOut();
  // The cards, classified.
  explicit CardsOut(CardList cards);
  explicit CardsOut(std::shared_ptr<const CardList> cards);
  // The cards with the given type, untested.
  CardsOut(CardList cards, CardsOutType cardsOutType);
  CardsOut(std::shared_ptr<const CardList> cards, CardsOutType cardsOutType);

  CardsOutType getCardsOutType() const { return cardsOutType_; }
  const CardList& getCards() const { return *cards_; }
  const std::shared_ptr<const CardList>& sharedCards() const { return cards_; }
  int size() const { return static_cast<int>(cards_->size()); }
  CardsOutView view() const { return {cardsOutType_, *cards_}; }

  // The greatest card in Tien Len order; null without cards.
  const Card* getHighestCard() const;
  // The card of least rank order, the earliest among equals; null without cards.
  const Card* getMinCard() const;
  // True when one of the given cards is in this combination.
  bool isOverlap(std::span<const Card* const> cards) const;
  // Rank order of this getMinCard() minus that of the other's (both need cards).
  int CompareTo(const CardsOut& o) const;
  // True for this very object, or another CardsOut holding the very same list.
  bool Equals(const CardsOut& other) const;

 private:
  std::shared_ptr<const CardList> cards_;
  CardsOutType cardsOutType_;
};

}  // namespace Orvane::TLDL::Utils
