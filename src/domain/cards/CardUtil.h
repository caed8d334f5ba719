#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "domain/cards/Card.h"

namespace Orvane::Utils {

// A card text that cannot be read: a wrong suit symbol ("Wrong Suit: ♤"), an
// unknown rank text, or an empty word.
class CardParseError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Card texts: a card is its rank text followed by one suit symbol ("A♠",
// "10♥"); a list is card texts separated by single blanks.
class CardUtil {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Rank = Core::Model::Rank;
  using Suit = Core::Model::Suit;

  // The cards of a list text, in text order, repeats kept. The text is trimmed
  // and split at every blank; an empty text, two blanks in a row or a bad word
  // throw CardParseError (no partial list). A null text gives an empty list.
  static CardList makeCards(std::string_view text);
  static CardList makeCards(const char* text);
  // The same without throwing: nothing on a parse error, whose message goes to
  // `error` when given.
  static std::optional<CardList> tryMakeCards(std::string_view text, std::string* error = nullptr);

  // The ranks of a list of rank texts ("A 10 J"), split like makeCards.
  static std::vector<Rank> makeRanks(std::string_view text);
  static std::vector<Rank> makeRanks(const char* text);

  // The last character (code point) of the word, and the word without it.
  static std::string getSuitString(std::string_view word);
  static std::string getRankString(std::string_view word);

  // "♠", "♣", "♦", "♥" to the suit; anything else throws "Wrong Suit: " + symbol.
  static const Suit* getSuit(std::string_view symbol);
  // A text of RankSet::STRING_RANK to its rank; anything else throws.
  static Rank getRank(std::string_view text);

  static std::string ToString(const Card* card);
  // The cards' texts joined by single blanks; "" for an empty list.
  static std::string ToString(std::span<const Card* const> cards);
};

}  // namespace Orvane::Utils
