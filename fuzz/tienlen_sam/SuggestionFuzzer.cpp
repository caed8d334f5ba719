// Feeds card texts from arbitrary bytes, as a server message would carry
// them, to the card codec and the Tien Len and Sam rules engines. The first
// byte splits the rest into the hand, the table combination and the picks.
//
// Besides "no crash, no leak, no undefined behaviour, no hang", every input
// checks:
// - a text that decodes encodes back to itself;
// - every proposal and candidate is made of the hand's cards and is a
//   combination the classifier accepts;
// - the fold answers agree with the proposals.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "domain/cards/CardMask.h"
#include "domain/cards/CharCardEncryptor.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"

namespace {

using Orvane::Core::Model::CardList;
using Orvane::Core::Model::CardMask;
using Orvane::Utils::CharCardEncryptor;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Within(const CardList& cards, const CardList& hand) {
  return CardMask::Of(hand).containsAll(CardMask::Of(cards));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = std::min<std::size_t>(data[0] % 32, bytes.size());
  const std::string_view handText = bytes.substr(0, split);
  const std::string_view rest = bytes.substr(split);
  const std::string_view challengeText = rest.substr(0, rest.size() / 2 + 1);
  const std::string_view picksText = rest.substr(challengeText.size());

  const auto hand = CharCardEncryptor::tryDecode(handText);
  const auto challenge = CharCardEncryptor::tryDecode(challengeText);
  const CardList picks = CharCardEncryptor::tryDecode(picksText).value_or(CardList{});
  if (hand) Check(CharCardEncryptor().encode(*hand) == handText);
  if (!hand || !challenge) return 0;

  using Orvane::TLDL::Utils::CardsOutSet;
  using Orvane::TLDL::Utils::CardsOutType;
  using Orvane::TLDL::Utils::TLMNSuggestion;
  CardsOutSet::type(*challenge);

  CardList tlHand = *hand;
  const bool fold = TLMNSuggestion::IsFold(tlHand, *challenge);
  CardList bestHand = *hand;
  const CardList best = TLMNSuggestion::best(bestHand, *challenge, {});
  Check(fold == best.empty());
  CardList pickHand = *hand;
  const CardList completed = TLMNSuggestion::best(pickHand, *challenge, picks);
  for (const CardList* proposal : {&best, &completed}) {
    if (proposal->empty()) continue;
    Check(Within(*proposal, *hand));
    Check(CardsOutSet::type(*proposal) != CardsOutType::UNCATEGORIZED);
  }
  Check(CardMask::Of(completed).containsAll(CardMask::Of(picks)) || completed.empty());
  CardList allHand = *hand;
  for (const CardList& candidate : TLMNSuggestion::findAllCard(allHand, *challenge)) {
    Check(Within(candidate, *hand));
    Check(CardsOutSet::type(candidate) != CardsOutType::UNCATEGORIZED);
  }

  using Orvane::Sam::Utils::SamCardsOutSet;
  using Orvane::Sam::Utils::SamSuggestion;
  const CardList samBest = SamSuggestion::best(*hand, *challenge, picks);
  if (!samBest.empty()) {
    Check(Within(samBest, *hand));
    Check(SamCardsOutSet::getSamCardsOut(samBest).has_value());
  }
  const bool samFold = SamSuggestion::IsFold(*hand, *challenge);
  Check(samFold == SamSuggestion::best(*hand, *challenge, {}).empty());
  for (const CardList& candidate : SamSuggestion::findAllCard(*hand, *challenge)) {
    Check(Within(candidate, *hand));
    Check(SamCardsOutSet::getSamCardsOut(candidate).has_value());
  }
  return 0;
}
