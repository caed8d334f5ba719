/*
 * Converts card lists to and from a one-character-per-card text. Two tables built at compile time
 * from the same index-to-character rule serve the two directions, so they stay inverse to each
 * other. Encoding skips null cards, while decoding rejects the whole text at the first unknown
 * character.
 */
#include "domain/cards/CharCardEncryptor.h"

#include "domain/cards/CardEncryptors.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Utils {

namespace {

// Expects k in 0..51: 9 gives '9', 26 gives 'q' and 51 gives 'P'. Changing a range changes the
// encoded text in both directions.
constexpr char CharOfIndex(int k) {
  if (k < 10) return static_cast<char>('0' + k);
  if (k < 36) return static_cast<char>('a' + (k - 10));
  return static_cast<char>('A' + (k - 36));
}

constexpr std::array<char, 52> MakeCardCharMap() {
  std::array<char, 52> map{};
  for (int k = 0; k < 52; ++k) map[static_cast<std::size_t>(k)] = CharOfIndex(k);
  return map;
}

constexpr std::array<const Core::Model::Card*, 128> MakeCharCardMap() {
  // Value initialization leaves every slot null, and those not filled below mark characters that
  // stand for no card.
  std::array<const Core::Model::Card*, 128> map{};
  for (int k = 0; k < 52; ++k) {
    map[static_cast<unsigned char>(CharOfIndex(k))] = Core::Model::Card::cards[static_cast<std::size_t>(k)];
  }
  return map;
}

const CharCardEncryptor kSharedEncryptor;

}  // namespace

constexpr std::array<char, 52> CharCardEncryptor::cardCharMap = MakeCardCharMap();
constexpr std::array<const Core::Model::Card*, 128> CharCardEncryptor::charCardMap = MakeCharCardMap();

char CharCardEncryptor::cardChar(const Card* card) {
  return card == nullptr ? '\0' : cardCharMap[static_cast<std::size_t>(card->deckIndex())];
}

const CharCardEncryptor::Card* CharCardEncryptor::charCard(char c) {
  // Plain char may be signed, so the cast keeps bytes from 0x80 up from becoming negative indexes;
  // they fail the size test instead.
  const auto byte = static_cast<unsigned char>(c);
  return byte < charCardMap.size() ? charCardMap[byte] : nullptr;
}

std::string CharCardEncryptor::encode(std::span<const Card* const> cards) const {
  std::string text;
  text.reserve(cards.size());
  for (const Card* card : cards) {
    if (card == nullptr) {
      // The result is then shorter than the input, so positions after the null no longer line up.
      Logger::LogError("CharCardEncryptor.encode: a null card was left out");
      continue;
    }
    text += cardChar(card);
  }
  return text;
}

std::optional<CharCardEncryptor::CardList> CharCardEncryptor::tryDecode(std::string_view text) {
  CardList cards;
  cards.reserve(text.size());
  for (char c : text) {
    const Card* card = charCard(c);
    if (card == nullptr) return std::nullopt;
    cards.push_back(card);
  }
  return cards;
}

CharCardEncryptor::CardList CharCardEncryptor::decode(std::string_view text) const {
  std::optional<CardList> cards = tryDecode(text);
  if (!cards) {
    // The text itself is not logged: it comes from the server and may be long.
    Logger::LogWarning(
        "CharCardEncryptor.decode: a card text of {0} characters holds a character "
        "outside the card code; decoded as no cards",
        {text.size()});
    // The caller sees the same empty list as for an empty text; tryDecode tells the two apart.
    return {};
  }
  // Dereferencing the optional gives an lvalue, so without the move the list would be copied.
  return std::move(*cards);
}

CharCardEncryptor::CardList CharCardEncryptor::decode(const std::string& text) const {
  return decode(std::string_view(text));
}

const CardEncryptor<std::string>& CardEncryptors::CHAR_CARD_ENCRYTOR = kSharedEncryptor;

const CardEncryptor<std::string>& CardEncryptors::getCharCardEncryptor() {
  return kSharedEncryptor;
}

}  // namespace Orvane::Utils
