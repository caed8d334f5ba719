/*
 * Turns melds and card lists into strings, so a test can compare a whole result at once and a
 * failure shows the cards. The order of cards and of melds stays in the text, so a changed order
 * fails too.
 */
#pragma once

#include <string>
#include <vector>

#include "domain/cards/CardTestSupport.h"
#include "games/phom/rules/PhomCards.h"

namespace Orvane::Phom::Utils {

// Melds and card lists as texts, "3♠ 4♠ 5♠" per entry, for readable failures.
inline std::vector<std::string> Texts(const std::vector<PhomCards>& melds) {
  std::vector<std::string> texts;
  for (const PhomCards& meld : melds) texts.push_back(Orvane::Utils::CardUtil::ToString(meld.cards.cards()));
  return texts;
}

inline std::vector<std::string> Texts(const std::vector<CardList>& lists) {
  std::vector<std::string> texts;
  for (const CardList& list : lists) texts.push_back(Orvane::Utils::CardUtil::ToString(list));
  return texts;
}

inline std::string Text(const CardList& cards) { return Orvane::Utils::CardUtil::ToString(cards); }

}  // namespace Orvane::Phom::Utils
