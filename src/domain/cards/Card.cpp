/*
 * Turns shared cards into display texts and sprite codes, and finds the shared card for a rank and
 * suit. Texts come from the rank and suit tables, while lookups compute a deck index, so no card
 * is ever created here.
 */
#include "domain/cards/Card.h"

#include <stdexcept>

#include "domain/cards/RankSet.h"

namespace Orvane::Core::Model {

namespace {

// Rank value to its position inside a suit of the deck (ACE 0, DEUCE 1 ... KING 12).
constexpr int RankPosition(Rank rank) {
  // ACE has value 13 but opens each suit; the other real ranks already equal their position.
  return rank == Rank::ACE ? 0 : ToInt(rank);
}

}  // namespace

std::string_view Card::displayRank() const {
  return RankSet::RANK_STRING[rank];
}

std::string_view Card::displaySuite() const {
  return Suit::SUIT_STRING[suit];
}

std::string Card::ToString() const {
  std::string text(displayRank());
  text += displaySuite();
  return text;
}

std::string Card::getCardstring() const {
  std::string code(2, '\0');
  code[0] = convertSuit(suit);
  code[1] = convertRank(rank);
  return code;
}

const Card* Card::cardOf(Rank rank, const Suit* suit) {
  if (ToInt(rank) < ToInt(Rank::UNDEFINED) || ToInt(rank) > ToInt(Rank::ACE)) {
    throw std::out_of_range("Card::cardOf: rank value out of range");
  }
  // Past this check the index is valid: TEN of HEARTS gives 3 * 13 + 9 = 48, which is HEARTS_10.
  if (rank == Rank::UNDEFINED || suit == nullptr) return nullptr;
  // Only the four shared suits exist, so the deck index finds the one card.
  return cards[static_cast<std::size_t>(suit->index() * 13 + RankPosition(rank))];
}

char Card::convertSuit(const Suit* suit) {
  if (suit == &Suit::SPADES) return 's';
  if (suit == &Suit::CLUBS) return 'c';
  if (suit == &Suit::DIAMONDS) return 'd';
  if (suit == &Suit::HEARTS) return 'h';
  throw std::invalid_argument("");
}

char Card::convertRank(Rank rank) {
  // Indexed by rank value, so slot 0 is a filler for UNDEFINED and ACE, value 13, yields '1'.
  static constexpr char kLetters[RANK_VALUE_COUNT] = {'\0', '2', '3', '4', '5', '6', '7',
                                                      '8',  '9', 't', 'j', 'q', 'k', '1'};
  if (!IsRealRank(rank)) throw std::invalid_argument("");
  return kLetters[ToInt(rank)];
}

}  // namespace Orvane::Core::Model
