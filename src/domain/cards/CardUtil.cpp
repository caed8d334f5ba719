/*
 * Parses card and rank texts into shared cards and ranks, and writes cards back as text. Both list
 * parsers send their text through one word splitter; for cards, each word is then cut before its
 * last code point into rank and suit. Errors travel as CardParseError from the helpers up to the
 * caller, and only tryMakeCards turns them into an empty optional.
 */
#include "domain/cards/CardUtil.h"

#include "domain/cards/RankSet.h"

namespace Orvane::Utils {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

// Calls `onWord` for every blank-separated word of the trimmed text. Empty
// words (an empty text, two blanks in a row) are errors.
template <class F>
void ForEachWord(std::string_view text, F&& onWord) {
  // Trimming first means blanks at either end never produce an empty word, so only an empty text
  // or doubled inner blanks can fail below.
  std::string_view rest = Trim(text);
  while (true) {
    // Only a space separates words; an inner tab stays in its word, which then fails the rank or
    // suit lookup.
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    if (word.empty()) throw CardParseError("Empty card text");
    onWord(word);
    if (blank == std::string_view::npos) break;
    rest = rest.substr(blank + 1);
  }
}

// Start of the last UTF-8 code point of a non-empty text.
std::size_t LastCodePointStart(std::string_view word) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx). "10♥" is five bytes, so start moves from
  // 4 to 2, where the heart begins.
  std::size_t start = word.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(word[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

CardUtil::CardList CardUtil::makeCards(std::string_view text) {
  CardList cards;
  ForEachWord(text, [&cards](std::string_view word) {
    // The suit is resolved first, so a word wrong in both parts reports the suit. Both lookups
    // throw rather than return nothing, so cardOf never yields null here.
    const Suit* suit = getSuit(getSuitString(word));
    const Rank rank = getRank(getRankString(word));
    cards.push_back(Card::cardOf(rank, suit));
  });
  return cards;
}

CardUtil::CardList CardUtil::makeCards(const char* text) {
  // The null test must come before the string_view is built, since constructing one from a null
  // pointer is undefined.
  return text == nullptr ? CardList{} : makeCards(std::string_view(text));
}

std::optional<CardUtil::CardList> CardUtil::tryMakeCards(std::string_view text, std::string* error) {
  try {
    // Other exceptions, such as a failed allocation, still reach the caller.
    return makeCards(text);
  } catch (const CardParseError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

std::vector<CardUtil::Rank> CardUtil::makeRanks(std::string_view text) {
  std::vector<Rank> ranks;
  ForEachWord(text, [&ranks](std::string_view word) { ranks.push_back(getRank(word)); });
  return ranks;
}

std::vector<CardUtil::Rank> CardUtil::makeRanks(const char* text) {
  return text == nullptr ? std::vector<Rank>{} : makeRanks(std::string_view(text));
}

std::string CardUtil::getSuitString(std::string_view word) {
  if (word.empty()) throw CardParseError("Empty card text");
  return std::string(word.substr(LastCodePointStart(word)));
}

std::string CardUtil::getRankString(std::string_view word) {
  if (word.empty()) throw CardParseError("Empty card text");
  return std::string(word.substr(0, LastCodePointStart(word)));
}

const CardUtil::Suit* CardUtil::getSuit(std::string_view symbol) {
  if (symbol == Suit::SPADES.symbol()) return &Suit::SPADES;
  if (symbol == Suit::CLUBS.symbol()) return &Suit::CLUBS;
  if (symbol == Suit::DIAMONDS.symbol()) return &Suit::DIAMONDS;
  if (symbol == Suit::HEARTS.symbol()) return &Suit::HEARTS;
  throw CardParseError("Wrong Suit: " + std::string(symbol));
}

CardUtil::Rank CardUtil::getRank(std::string_view text) {
  const Rank* rank = Core::Model::RankSet::STRING_RANK.find(text);
  if (rank == nullptr) throw CardParseError("Unknown rank: " + std::string(text));
  return *rank;
}

std::string CardUtil::ToString(const Card* card) {
  return card == nullptr ? "null" : card->ToString();
}

std::string CardUtil::ToString(std::span<const Card* const> cards) {
  std::string text;
  for (const Card* card : cards) {
    // Every card writes some text, so an empty text means the first card. A null entry is written
    // as "null", which makeCards rejects.
    if (!text.empty()) text += ' ';
    text += ToString(card);
  }
  return text;
}

}  // namespace Orvane::Utils
