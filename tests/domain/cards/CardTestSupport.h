#pragma once

// Helpers for tests that work with cards: readable gtest output for card
// pointers and lists, and hands written as card texts ("A♠ 10♥ 2♦").

#include <ostream>
#include <string_view>

#include "domain/cards/Card.h"
#include "domain/cards/CardUtil.h"

namespace Orvane::Core::Model {

// gtest finds this through the card's namespace and prints "10♥" instead of an address.
inline void PrintTo(const Card* card, std::ostream* out) {
  *out << (card == nullptr ? "null" : card->ToString());
}

}  // namespace Orvane::Core::Model

namespace Orvane::Testing {

// The cards of a card text; "" is the empty hand.
inline Core::Model::CardList Cards(std::string_view text) {
  return text.empty() ? Core::Model::CardList{} : Utils::CardUtil::makeCards(text);
}

}  // namespace Orvane::Testing
