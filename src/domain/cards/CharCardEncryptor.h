#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "domain/cards/CardEncryptor.h"

namespace Orvane::Utils {

// The wire form of card lists: one ASCII character per card. Card k of
// Card::cards is the digit k for k < 10, the lower-case letter k - 10 for
// k < 36 and the upper-case letter k - 36 up to 'P' (the jack of spades is
// 'a', the jack of diamonds 'A'). Stateless: the shared instance serves every
// caller at once.
class CharCardEncryptor final : public CardEncryptor<std::string> {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  // One character per card, in list order. A null entry has no character and
  // is left out (logged as an error: callers pass only shared cards).
  std::string encode(std::span<const Card* const> cards) const override;
  // One card per character, in text order. A text holding any character
  // outside the table decodes to an empty list (and a warning is logged).
  CardList decode(const std::string& text) const override;
  CardList decode(std::string_view text) const;
  // Like decode, but tells a bad text (nothing) from an empty one (an empty
  // list), for callers that log the failing message themselves. Logs nothing.
  static std::optional<CardList> tryDecode(std::string_view text);

  // The character of a card, and the card of a character (null for none).
  static char cardChar(const Card* card);
  static const Card* charCard(char c);

  // Card (by deck index) to character, and character (by its byte value) to card.
  static const std::array<char, 52> cardCharMap;
  static const std::array<const Card*, 128> charCardMap;
};

}  // namespace Orvane::Utils
