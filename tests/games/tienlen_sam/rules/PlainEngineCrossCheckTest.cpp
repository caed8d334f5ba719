// The Tien Len and Sam rules engines against their plain versions written
// as the rules read: on many random hands and tables both must give the same
// classification, the same beating answers, the same candidates in the same
// order, the same proposals and the same fold answers.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TienLenSamDealer.h"
#include "domain/cards/CardUtil.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamPlainSuggestion.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"
#include "games/tienlen_sam/rules/TLMNPlainSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"

namespace Orvane {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using TienLenSamTest::Dealer;
using TL = TLDL::Utils::CardsOutType;
using TLDL::Utils::CardsOut;
using TLDL::Utils::CardsOutPlainSet;
using TLDL::Utils::CardsOutSet;
using TLDL::Utils::TLCardsOutComparator;
using TLDL::Utils::TLMNPlainSuggestion;
using TLDL::Utils::TLMNSuggestion;
using TLDL::Utils::TLPlainCardsOutComparator;
using Sam::Utils::SamPlainCardsOutSet;
using Sam::Utils::SamPlainSuggestion;
using Sam::Utils::SamSuggestion;

std::string Text(const CardList& cards) {
  return Utils::CardUtil::ToString(cards);
}

// Reduces a comparison to -1, 0 or 1, so that two comparators returning 5 and 2 for the same pair
// still agree.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

// The tests below pick from these eleven entries with the fixed bounds 0 and 10, so an added entry
// is not drawn until both bounds are moved. UNCATEGORIZED is in the list to put tables that are no
// combination before the engines too.
constexpr TL kTables[] = {TL::SINGLE,   TL::HEO,      TL::COUPLE,
                          TL::COUPLE_HEO, TL::TRIPLE, TL::QUADRO,
                          TL::STRAIGHT, TL::THREE_STRAIGHT_COUPLE, TL::FOUR_STRAIGHT_COUPLE,
                          TL::FIVE_STRAIGHT_COUPLE, TL::UNCATEGORIZED};

TEST(PlainEngineCrossCheck, TienLenClassifierAndBeatingRulesAgree) {
  Dealer dealer(771);
  const TLCardsOutComparator fast;
  const TLPlainCardsOutComparator plain;
  int typed = 0;
  for (int round = 0; round < 4000; ++round) {
    const CardList hand = dealer.Hand();
    // Any part of a hand, and combinations built to be of each type.
    const CardList some = dealer.Draw(hand, dealer.Uniform(0, static_cast<int>(hand.size())));
    // Arbitrary parts of a hand are seldom a combination, so each round also uses one built for a
    // chosen type.
    const CardList built = dealer.Combination(kTables[dealer.Uniform(0, 10)], hand);
    for (const CardList* cards : {&some, &built}) {
      ASSERT_EQ(CardsOutPlainSet::type(*cards), CardsOutSet::type(*cards)) << Text(*cards);
      // Counts the lists that have a real type, for the check after the loop.
      typed += CardsOutSet::type(*cards) != TL::UNCATEGORIZED ? 1 : 0;
    }
    const CardsOut a(some);
    const CardsOut b(built);
    // Both directions are compared, because a result of 0 one way does not settle the answer the
    // other way.
    ASSERT_EQ(Sign(plain.Compare(a, b)), Sign(fast.Compare(a, b))) << Text(some) << " | " << Text(built);
    ASSERT_EQ(Sign(plain.Compare(b, a)), Sign(fast.Compare(b, a))) << Text(built) << " | " << Text(some);
    // Beats takes the play first and the table second, and must be true exactly when the
    // comparator gives more than 0 in that order.
    ASSERT_EQ(TLMNPlainSuggestion::Beats(built, some), fast.Compare(b, a) > 0);
    ASSERT_EQ(TLMNSuggestion::Beats(built, some), fast.Compare(b, a) > 0);
    ASSERT_EQ(TLMNSuggestion::Beats(some, built), fast.Compare(a, b) > 0);
  }
  // The loop classifies 8000 lists, two in each round. More than half must have a type, or the
  // agreement would rest mainly on lists that both versions reject.
  EXPECT_GT(typed, 4000);
}

TEST(PlainEngineCrossCheck, TienLenSuggestionAgrees) {
  Dealer dealer(9090);
  int withCandidates = 0;
  for (int round = 0; round < 1500; ++round) {
    const CardList hand = dealer.Hand();
    // HEO gets extra weight, since a 2 on the table is where the cutting types, such as four of a
    // kind, come into play.
    const TL wanted = dealer.Uniform(0, 3) == 0 ? TL::HEO : kTables[dealer.Uniform(0, 10)];
    const CardList challenge = dealer.Combination(wanted, hand);
    // A round without a table has nothing to compare. The count of rounds with candidates, checked
    // at the end, shows if too many are lost this way.
    if (challenge.empty()) continue;
    SCOPED_TRACE("hand " + Text(hand) + " | table " + Text(challenge));

    // The Tien Len functions take the hand by modifiable reference and may sort it. Each version
    // works on its own copy, and both copies are reset before each question, so that no answer
    // depends on an earlier call.
    CardList fastHand = hand;
    CardList plainHand = hand;
    const auto candidates = TLMNSuggestion::findAllCard(fastHand, challenge);
    ASSERT_EQ(TLMNPlainSuggestion::findAllCard(plainHand, challenge), candidates);
    withCandidates += candidates.empty() ? 0 : 1;
    fastHand = hand;
    plainHand = hand;
    ASSERT_EQ(TLMNPlainSuggestion::IsFold(plainHand, challenge), TLMNSuggestion::IsFold(fastHand, challenge));
    fastHand = hand;
    plainHand = hand;
    ASSERT_EQ(TLMNPlainSuggestion::IsFindCard(plainHand, challenge), TLMNSuggestion::IsFindCard(fastHand, challenge));
    // Covers a player who has picked nothing, one card or two. The picks come from the hand but
    // need not fit any candidate, so having no proposal is a case both versions must agree on as
    // well.
    for (int pickCount : {0, 1, 2}) {
      const CardList picks = dealer.Draw(hand, pickCount);
      fastHand = hand;
      plainHand = hand;
      ASSERT_EQ(TLMNPlainSuggestion::best(plainHand, challenge, picks), TLMNSuggestion::best(fastHand, challenge, picks))
          << "picks " << Text(picks);
      // The caller sees the reordered hand, so the order left behind by best is compared along
      // with the answer.
      ASSERT_EQ(plainHand, fastHand) << "both sort the hand alike";
    }
  }
  // Without this floor a dealer that produced only hopeless hands would let the test pass on empty
  // answers.
  EXPECT_GT(withCandidates, 300);
}

// The Sam functions leave the hand as it is, so one hand serves both versions without the copies
// used for Tien Len.
TEST(PlainEngineCrossCheck, SamEngineAgrees) {
  Dealer dealer(5151);
  int withCandidates = 0;
  for (int round = 0; round < 3000; ++round) {
    const CardList hand = dealer.Hand();
    const CardList challenge = TienLenSamTest::SamCombination(dealer, hand);
    if (challenge.empty()) continue;
    SCOPED_TRACE("hand " + Text(hand) + " | table " + Text(challenge));

    for (const CardList& cards : {hand, challenge, dealer.Draw(hand, dealer.Uniform(1, 6))}) {
      const auto fast = Sam::Utils::SamCardsOutSet::getSamCardsOut(cards);
      const auto plain = SamPlainCardsOutSet::getSamCardsOut(cards);
      // Presence is compared before the contents, because reading an empty optional is undefined.
      // When both are empty they agree, and the loop goes on to the next list.
      ASSERT_EQ(plain.has_value(), fast.has_value()) << Text(cards);
      if (!fast) continue;
      ASSERT_EQ(plain->getType(), fast->getType()) << Text(cards);
      ASSERT_EQ(plain->getHighestRank(), fast->getHighestRank()) << Text(cards);
      ASSERT_EQ(plain->getCards(), fast->getCards()) << Text(cards);
    }
    const auto candidates = SamSuggestion::findAllCard(hand, challenge);
    ASSERT_EQ(SamPlainSuggestion::findAllCard(hand, challenge), candidates);
    withCandidates += candidates.empty() ? 0 : 1;
    ASSERT_EQ(SamPlainSuggestion::IsFold(hand, challenge), SamSuggestion::IsFold(hand, challenge));
    for (int pickCount : {0, 1}) {
      const CardList picks = dealer.Draw(hand, pickCount);
      ASSERT_EQ(SamPlainSuggestion::best(hand, challenge, picks), SamSuggestion::best(hand, challenge, picks))
          << "picks " << Text(picks);
    }
    for (const CardList& play : candidates) {
      const auto mine = Sam::Utils::SamCardsOutSet::getSamCardsOut(play);
      const auto theirs = Sam::Utils::SamCardsOutSet::getSamCardsOut(challenge);
      // The expected answer is built from the classifier and the comparator alone. Cards that form
      // no combination count as not beating, and the test for both values must come first, as they
      // are dereferenced after it.
      const bool beats = mine && theirs && Sam::Utils::SamCardsOutComparator().Compare(*mine, *theirs) > 0;
      ASSERT_EQ(SamPlainSuggestion::Beats(play, challenge), beats);
      ASSERT_EQ(SamSuggestion::Beats(play, challenge), beats);
      // With play and table swapped only agreement is asked for, since the table may or may not
      // beat the play.
      ASSERT_EQ(SamSuggestion::Beats(challenge, play), SamPlainSuggestion::Beats(challenge, play));
    }
  }
  EXPECT_GT(withCandidates, 600);
}

// What the server may send that no deal gives: both versions refuse alike.
TEST(PlainEngineCrossCheck, MalformedInputIsRefusedAlike) {
  // Three hands that no deal gives: a card named twice, fourteen cards where a full hand has
  // thirteen, and a null entry.
  const CardList twice = Utils::CardUtil::makeCards("5♠ 5♠ 6♥ 7♦ 9♣");
  const CardList fourteen(Card::cards.begin(), Card::cards.begin() + 14);
  const CardList withNull{&Card::SPADES_5, nullptr, &Card::HEARTS_5};
  const CardList single = Utils::CardUtil::makeCards("4♥");
  for (const CardList* hand : {&twice, &fourteen, &withNull}) {
    // Separate copies, taken again before IsFold, since best may have reordered them.
    CardList a = *hand;
    CardList b = *hand;
    EXPECT_EQ(TLMNPlainSuggestion::best(a, single, {}), TLMNSuggestion::best(b, single, {})) << Text(*hand);
    a = *hand;
    b = *hand;
    EXPECT_EQ(TLMNPlainSuggestion::IsFold(a, single), TLMNSuggestion::IsFold(b, single));
    EXPECT_EQ(SamPlainSuggestion::best(*hand, single, {}), SamSuggestion::best(*hand, single, {}));
    // Agreement alone would also hold if both versions were wrong, so the answer itself is fixed
    // here: a refused hand folds.
    EXPECT_TRUE(SamPlainSuggestion::IsFold(*hand, single));
  }
  // As a play or a table: a card named twice is no pair, a null card no combination.
  for (const CardList& cards : {Utils::CardUtil::makeCards("5♠ 5♠"), withNull, fourteen}) {
    // Here the bad cards lie on the table and the hand is sound, so the refusal has to come from
    // classifying the table.
    EXPECT_EQ(CardsOutPlainSet::type(cards), CardsOutSet::type(cards)) << Text(cards);
    CardList hand = Utils::CardUtil::makeCards("6♠ 6♥ 9♦");
    CardList same = hand;
    EXPECT_EQ(TLMNPlainSuggestion::findAllCard(hand, cards), TLMNSuggestion::findAllCard(same, cards));
    EXPECT_EQ(SamPlainSuggestion::findAllCard(hand, cards), SamSuggestion::findAllCard(hand, cards));
  }
}

}  // namespace
}  // namespace Orvane
