/*
 * Binds a list of cards to its combination type and answers questions about the two. The
 * constructors funnel into two that take a shared list: one classifies through CardsOutSet, the
 * other keeps the type it is given. Neither list nor type changes afterwards, so copies can share
 * the list.
 */
#include "games/tienlen_sam/rules/CardsOut.h"

#include <algorithm>
#include <array>

#include "games/tienlen_sam/rules/CardsOutSet.h"

namespace Orvane::TLDL::Utils {

// The value indexes the table, so the names must follow the enum's numbering: 4 gives COUPLE,
// while 14 lies past the end and gives the text 14.
std::string ToName(CardsOutType type) {
  static constexpr std::array<const char*, 14> kNames = {"UNCATEGORIZED",
                                                         "SINGLE",
                                                         "HEO",
                                                         "HEO_RED",
                                                         "COUPLE",
                                                         "COUPLE_HEO",
                                                         "TRIPLE",
                                                         "TRIPLE_ACE",
                                                         "QUADRO",
                                                         "STRAIGHT",
                                                         "STRAIGHT_LONG",
                                                         "THREE_STRAIGHT_COUPLE",
                                                         "FOUR_STRAIGHT_COUPLE",
                                                         "FIVE_STRAIGHT_COUPLE"};
  const auto value = static_cast<std::int32_t>(type);
  if (value < 0 || value >= static_cast<std::int32_t>(kNames.size())) return std::to_string(value);
  return kNames[static_cast<std::size_t>(value)];
}

// Names the type outright, so an empty combination needs no classifying.
CardsOut::CardsOut() : CardsOut(CardList{}, CardsOutType::UNCATEGORIZED) {}

CardsOut::CardsOut(CardList cards) : CardsOut(std::make_shared<const CardList>(std::move(cards))) {}

// A null pointer is replaced by an empty list, so cards_ can be dereferenced everywhere. The type
// is read from cards_, not from the moved parameter, which requires cards_ to be declared first.
CardsOut::CardsOut(std::shared_ptr<const CardList> cards)
    : cards_(cards ? std::move(cards) : std::make_shared<const CardList>()),
      cardsOutType_(CardsOutSet::type(*cards_)) {}

CardsOut::CardsOut(CardList cards, CardsOutType cardsOutType)
    : CardsOut(std::make_shared<const CardList>(std::move(cards)), cardsOutType) {}

CardsOut::CardsOut(std::shared_ptr<const CardList> cards, CardsOutType cardsOutType)
    : cards_(cards ? std::move(cards) : std::make_shared<const CardList>()), cardsOutType_(cardsOutType) {}

const CardsOut::Card* CardsOut::getHighestCard() const {
  return TLUtils::getHighestCard(*cards_);
}

const CardsOut::Card* CardsOut::getMinCard() const {
  const Card* least = nullptr;
  for (const Card* card : *cards_) {
    // The strict comparison keeps the earlier card when two have equal rank order.
    if (least == nullptr ||
        CARD_RANK_TRANSLATOR.getRankOrder(card) < CARD_RANK_TRANSLATOR.getRankOrder(least)) {
      least = card;
    }
  }
  return least;
}

bool CardsOut::isOverlap(std::span<const Card* const> cards) const {
  // Compares pointers, so an equal card held in another object does not count as overlap.
  return std::any_of(cards.begin(), cards.end(), [this](const Card* card) {
    return std::find(cards_->begin(), cards_->end(), card) != cards_->end();
  });
}

int CardsOut::CompareTo(const CardsOut& o) const {
  // Negative when this combination has the lower least card, zero when both least cards share a
  // rank order.
  return CARD_RANK_TRANSLATOR.getRankOrder(getMinCard()) - CARD_RANK_TRANSLATOR.getRankOrder(o.getMinCard());
}

bool CardsOut::Equals(const CardsOut& other) const {
  return this == &other || cards_ == other.cards_;
}

}  // namespace Orvane::TLDL::Utils
