/*
 * Follows the meld search step by step: recognising a meld, finding the longest melds in a hand,
 * deriving shorter variants, combining these and scoring the combinations. The last step is
 * PhomTypeSet::Best, which the table-driven cases run with both taken-card predicates. Taken cards
 * change the answer at two points: a meld may hold at most one of them, and a combination must
 * give each of them a meld. Most expectations compare texts, so they also fix the order in which
 * melds and their cards come out, which later steps can depend on when scores tie.
 */
#include "games/phom/rules/PhomTypeSet.h"

#include <gtest/gtest.h>

#include "games/phom/rules/PhomSolution.h"
#include "games/phom/rules/PhomTestSupport.h"

namespace Orvane::Phom::Utils {
namespace {

using Testing::Cards;
using Texts_t = std::vector<std::string>;

// Both rule objects are const and shared by the tests; each handles one kind of meld.
const PhomTypeSet kRuns(PhomType::STRAIGHT);
const PhomTypeSet kSets(PhomType::SAME_RANK);

// These helpers state the meld type themselves, so the text passed in has to fit it.
PhomCards RunOf(const char* text) { return PhomCards(Cards(text), PhomType::STRAIGHT); }
PhomCards SetOf(const char* text) { return PhomCards(Cards(text), PhomType::SAME_RANK); }

TEST(PhomTypeSetTest, MeldTests) {
  struct Case {
    const char* cards;
    PhomType type;
  };
  const Case cases[] = {
      {"A♠ 2♠ 3♠", PhomType::STRAIGHT},
      {"3♠ A♠ 2♠", PhomType::STRAIGHT},
      {"10♦ J♦ Q♦ K♦", PhomType::STRAIGHT},
      {"Q♠ K♠ A♠", PhomType::UNCATEGORY},  // the ace is low only
      {"4♠ 5♥ 6♠", PhomType::UNCATEGORY},
      {"4♠ 6♠ 7♠", PhomType::UNCATEGORY},
      {"7♠ 7♥ 7♦", PhomType::SAME_RANK},
      {"7♠ 7♥ 7♦ 7♣", PhomType::SAME_RANK},
      {"7♠ 7♥", PhomType::UNCATEGORY},  // two cards are never a meld
      {"7♠ 7♠ 7♥", PhomType::UNCATEGORY},  // a card named twice is not three cards
      {"", PhomType::UNCATEGORY},
  };
  for (const auto& c : cases) {
    const CardList cards = Cards(c.cards);
    EXPECT_EQ(PhomTypeSet::FindCompatible(cards), c.type) << c.cards;
    // A meld record built without a type must reach the same verdict as the direct lookup.
    EXPECT_EQ(PhomCards(cards).phomType, c.type) << c.cards;
  }
  // The type for "no meld" accepts nothing, not even cards that form a set.
  EXPECT_FALSE(PhomTypeSet(PhomType::UNCATEGORY).IsCompatible(Cards("7♠ 7♥ 7♦")));
}

TEST(PhomTypeSetTest, MeldRecord) {
  const PhomCards run = RunOf("5♠ 6♠ 7♠ 8♠");
  // The points are the sum of the rank orders: 5 + 6 + 7 + 8 = 26.
  EXPECT_EQ(run.rank, 26);
  EXPECT_EQ(run.size(), 4u);
  // A meld can be reduced only if three cards remain afterwards, so four cards will do and three
  // will not.
  EXPECT_TRUE(run.possibleReduce());
  EXPECT_FALSE(RunOf("5♠ 6♠ 7♠").possibleReduce());
  EXPECT_TRUE(run.Contains(&Card::SPADES_8));
  const MeldCardSet shared = run.intersec(SetOf("8♥ 8♠ 8♦"));
  EXPECT_EQ(Text(CardList(shared.begin(), shared.end())), "8♠");
  // Equal cards make equal melds, whatever their order.
  EXPECT_EQ(SetOf("8♥ 8♠ 8♦"), SetOf("8♠ 8♦ 8♥"));
  // Both sets have three cards and 24 points, so equality has to look at the cards themselves.
  EXPECT_FALSE(SetOf("8♥ 8♠ 8♦") == SetOf("8♥ 8♠ 8♣"));
  EXPECT_EQ(run.ToString(), "STRAIGHT[5♠ 6♠ 7♠ 8♠]");
}

TEST(PhomTypeSetTest, MaximalMelds) {
  // The missing 6♠ ends the first run, and each stretch of at least three cards becomes one meld.
  EXPECT_EQ(Texts(kRuns.GetBestPhoms(Cards("3♠ 4♠ 5♠ 7♠ 8♠ 9♠ 10♠"))), (Texts_t{"3♠ 4♠ 5♠", "7♠ 8♠ 9♠ 10♠"}));
  // Suits in the order they first occur; each run ascending.
  EXPECT_EQ(Texts(kRuns.GetBestPhoms(Cards("9♥ 3♦ 8♥ 2♦ 7♥ A♦ 5♣"))), (Texts_t{"7♥ 8♥ 9♥", "A♦ 2♦ 3♦"}));
  // Four of a kind comes back as one meld, not as its four possible triples.
  EXPECT_EQ(Texts(kSets.GetBestPhoms(Cards("7♥ 7♠ 7♦ 7♣"))), (Texts_t{"7♥ 7♠ 7♦ 7♣"}));
  // Ranks in the order they first occur; cards in the order given.
  EXPECT_EQ(Texts(kSets.GetBestPhoms(Cards("K♦ 2♠ K♠ 2♥ K♥ 2♦ 5♣"))), (Texts_t{"K♦ K♠ K♥", "2♠ 2♥ 2♦"}));
  // The ace does not follow the king, 2♥ is of another suit, and A♠ and 3♠ do not touch, so no
  // three cards connect.
  EXPECT_TRUE(kRuns.GetBestPhoms(Cards("A♠ 2♥ 3♠ Q♠ K♠")).empty());
  EXPECT_TRUE(PhomTypeSet(PhomType::UNCATEGORY).GetBestPhoms(Cards("A♠ 2♠ 3♠")).empty());
}

TEST(PhomTypeSetTest, SharedCardOfRunAndSet) {
  EXPECT_EQ(PhomTypeSet::StraightSameRankIntersection(RunOf("5♠ 6♠ 7♠ 8♠"), SetOf("8♥ 8♠ 8♦")), &Card::SPADES_8);
  EXPECT_EQ(PhomTypeSet::StraightSameRankIntersection(RunOf("5♠ 6♠ 7♠ 8♠"), SetOf("8♥ 8♣ 8♦")), nullptr);
  // The run ends at 7♠, so a set of 8s cannot meet it even though it holds a spade.
  EXPECT_EQ(PhomTypeSet::StraightSameRankIntersection(RunOf("5♠ 6♠ 7♠"), SetOf("8♥ 8♠ 8♦")), nullptr);
}

TEST(PhomTypeSetTest, MeldAroundOneCard) {
  // The wanted card is not in the list itself. The run grows from it in both directions until a
  // card is missing, and 9♥ plays no part.
  const auto run = kRuns.BestInclude(Cards("3♠ 4♠ 6♠ 7♠ 9♥"), &Card::SPADES_5);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(Text(CardList(run->cards.begin(), run->cards.end())), "3♠ 4♠ 5♠ 6♠ 7♠");
  // Neither 4♠ nor 6♠ is there, and 6♥ cannot stand in for a spade.
  EXPECT_FALSE(kRuns.BestInclude(Cards("3♠ 7♠ 6♥"), &Card::SPADES_5).has_value());
  const auto set = kSets.BestInclude(Cards("9♥ 3♦ 9♣"), &Card::SPADES_9);
  ASSERT_TRUE(set.has_value());
  EXPECT_EQ(Text(CardList(set->cards.begin(), set->cards.end())), "9♠ 9♥ 9♣");  // the card first
  // The wanted card and one more 9 make two cards, one short of a set.
  EXPECT_FALSE(kSets.BestInclude(Cards("9♥ 3♦"), &Card::SPADES_9).has_value());
}

TEST(PhomTypeSetTest, VariantsGivingUpSharedCards) {
  // A run sharing its end with a set can give it up.
  EXPECT_EQ(Texts(RunOf("5♠ 6♠ 7♠ 8♠").BuildAllPossibleNonIntersec(Cards("8♠"), {})),
            (Texts_t{"5♠ 6♠ 7♠ 8♠", "5♠ 6♠ 7♠"}));
  // Giving up the middle card of five leaves no piece of three.
  EXPECT_EQ(Texts(RunOf("3♠ 4♠ 5♠ 6♠ 7♠").BuildAllPossibleNonIntersec(Cards("5♠"), {})), (Texts_t{"3♠ 4♠ 5♠ 6♠ 7♠"}));
  // A three-card meld is its own only variant.
  EXPECT_EQ(Texts(RunOf("5♠ 6♠ 7♠").BuildAllPossibleNonIntersec(Cards("7♠"), {})), (Texts_t{"5♠ 6♠ 7♠"}));
  // Subsets in construction order, the pieces of each ascending; repeats kept.
  EXPECT_EQ(Texts(kRuns.AllPossibleNonIntersec(RunOf("3♠ 4♠ 5♠ 6♠ 7♠ 8♠"), Cards("3♠ 4♠"))),
            (Texts_t{"3♠ 4♠ 5♠ 6♠ 7♠ 8♠", "4♠ 5♠ 6♠ 7♠ 8♠", "5♠ 6♠ 7♠ 8♠", "5♠ 6♠ 7♠ 8♠"}));
  // Without 6♠ the run falls into two pieces, and both are long enough to be variants of their
  // own.
  EXPECT_EQ(Texts(kRuns.AllPossibleNonIntersec(RunOf("3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠"), Cards("6♠"))),
            (Texts_t{"3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠", "3♠ 4♠ 5♠", "7♠ 8♠ 9♠ 10♠"}));
  EXPECT_EQ(Texts(SetOf("6♠ 6♥ 6♦ 6♣").BuildAllPossibleNonIntersec(Cards("6♠"), {})),
            (Texts_t{"6♠ 6♥ 6♦ 6♣", "6♥ 6♦ 6♣"}));
}

TEST(PhomTypeSetTest, VariantsSplittingTakenCards) {
  const PhomCards run = RunOf("3♠ 4♠ 5♠ 6♠ 7♠ 8♠");
  // Each taken card gets the longest run around it that stops before the other one: 4♠ reaches up
  // to 6♠, and 7♠ reaches down to 5♠.
  EXPECT_EQ(Texts(kRuns.AllPossibleWithTakenCards(run, Cards("4♠ 7♠"))), (Texts_t{"3♠ 4♠ 5♠ 6♠", "5♠ 6♠ 7♠ 8♠"}));
  EXPECT_EQ(run.size(), 6u);  // the meld itself is left as it was
  // The two long pieces overlap on 5♠ and 6♠. The shorter variants are needed because 3-4-5 and
  // 6-7-8 are the pair that can lie side by side.
  EXPECT_EQ(Texts(run.BuildAllPossibleNonIntersec({}, Cards("4♠ 7♠"))),
            (Texts_t{"3♠ 4♠ 5♠ 6♠", "3♠ 4♠ 5♠", "5♠ 6♠ 7♠ 8♠", "6♠ 7♠ 8♠"}));
  // Neighbouring taken cards: only one of them keeps a run.
  EXPECT_EQ(Texts(kRuns.AllPossibleWithTakenCards(RunOf("3♠ 4♠ 5♠ 6♠"), Cards("4♠ 5♠"))), Texts_t{});
  // A set of four with two taken cards: each keeps one.
  EXPECT_EQ(Texts(SetOf("7♠ 7♥ 7♦ 7♣").BuildAllPossibleNonIntersec({}, Cards("7♥ 7♣"))),
            (Texts_t{"7♥ 7♠ 7♦", "7♣ 7♠ 7♦"}));
}

TEST(PhomTypeSetTest, CandidateCombinations) {
  // AlwaysTrue stands in for both taken-card rules, so this shows the candidates before any
  // filtering.
  const auto candidates = PhomTypeSet::BuildAllPossibleCombinePhoms(
      Cards("4♠ 5♠ 6♠ 6♥ 6♦ 6♣"), {}, Predicates<PhomCards>::AlwaysTrue(), Predicates<PhomCombination>::AlwaysTrue());
  // Runs come before sets, and the variant without the shared 6♠ follows the meld it was cut from.
  EXPECT_EQ(Texts(candidates.melds), (Texts_t{"4♠ 5♠ 6♠", "6♠ 6♥ 6♦ 6♣", "6♥ 6♦ 6♣"}));
  // Every subset of one to three melds, overlapping ones included.
  ASSERT_EQ(candidates.combinations.size(), 7u);
  // The order is that of the power set without its empty subset: a, b, ab, c, ac, bc, abc. Index 3
  // is therefore the third meld alone.
  EXPECT_EQ(candidates.combinations[3].size(), 1u);  // {6♥ 6♦ 6♣}
  // A combination refers to the melds in the candidate list and does not copy them, so that list
  // must outlive it.
  EXPECT_EQ(&candidates.combinations[3][0], &candidates.melds[2]);
  EXPECT_EQ(candidates.combinations[6].size(), 3u);

  EXPECT_TRUE(PhomTypeSet::BuildAllPossibleCombinePhoms(Cards("A♠ 3♠ 5♥ 7♦ 9♣ J♠"), {},
                                                        Predicates<PhomCards>::AlwaysTrue(),
                                                        Predicates<PhomCombination>::AlwaysTrue())
                  .combinations.empty());
}

TEST(PhomTypeSetTest, SolutionScores) {
  const PhomCards sets[] = {SetOf("7♠ 7♥ 7♦"), SetOf("7♠ 7♥ 7♣")};
  const PhomSolution twoSets{std::span<const PhomCards>(sets)};
  EXPECT_EQ(twoSets.intersecRank, 18);
  // A shared card counts once: the two sets name six cards, but only 7♠, 7♥, 7♦ and 7♣ are
  // distinct.
  EXPECT_EQ(twoSets.totalSize, 4);
  EXPECT_FALSE(twoSets.hasNoIntersec());
  const PhomCards runAndSet[] = {RunOf("5♠ 6♠ 7♠"), SetOf("7♠ 7♥ 7♦")};
  EXPECT_EQ(PhomSolution(std::span<const PhomCards>(runAndSet)).intersecRank, 1);
  const PhomCards apart[] = {RunOf("3♠ 4♠ 5♠"), SetOf("9♥ 9♦ 9♣ 9♠")};
  const PhomSolution solution{std::span<const PhomCards>(apart)};
  EXPECT_TRUE(solution.hasNoIntersec());
  EXPECT_EQ(solution.totalSize, 7);
  // The run brings 3 + 4 + 5 = 12 points and the four 9s bring 36.
  EXPECT_EQ(solution.totalRank, 12 + 36);
  // A run of three weighs 1 and a set of four weighs 4.
  EXPECT_EQ(solution.totalPhomTypeRank, 1 + 4);
}

TEST(PhomTypeSetTest, TakenCardPredicates) {
  const PhomContainAtMaxOneTakenCardPredicate oneTaken(Cards("6♠ 7♠"));
  EXPECT_TRUE(oneTaken.Apply(RunOf("3♠ 4♠ 5♠")));
  EXPECT_TRUE(oneTaken.Apply(RunOf("4♠ 5♠ 6♠")));
  EXPECT_FALSE(oneTaken.Apply(RunOf("5♠ 6♠ 7♠")));
  // With no taken cards there is nothing to limit, so every meld passes.
  EXPECT_TRUE(PhomContainAtMaxOneTakenCardPredicate({}).Apply(RunOf("5♠ 6♠ 7♠")));

  const AllTakenCardHasPhomSolutionPredicate everyTaken(Cards("4♠ 9♦"));
  const PhomCards run = RunOf("3♠ 4♠ 5♠");
  const PhomCards set = SetOf("9♦ 9♥ 9♣");
  const PhomCards both = RunOf("4♠ 5♠ 6♠");
  EXPECT_TRUE(everyTaken.Apply({&run, &set}));
  // No meld of this combination holds 9♦, so one taken card is left without a place.
  EXPECT_FALSE(everyTaken.Apply({&run}));
  EXPECT_TRUE(AllTakenCardHasPhomSolutionPredicate({}).Apply({&run}));
  const AllTakenCardHasPhomSolutionPredicate pair(Cards("4♠ 5♠"));
  EXPECT_FALSE(pair.Apply({&both}));  // one meld holds both
  // A copied predicate keeps working after the original is gone.
  std::optional<AllTakenCardHasPhomSolutionPredicate> original(std::in_place, Cards("4♠"));
  // The optional lets the test destroy the original at a chosen moment. A copy that still pointed
  // into it would then read a dead object.
  const PhomCombinationPredicate copy = *original;
  original.reset();
  EXPECT_TRUE(copy.Apply({&run}));
}

struct BestCase {
  const char* name;
  const char* cards;
  const char* taken;
  Texts_t melds;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }
};

class PhomBestTest : public testing::TestWithParam<BestCase> {};

// The taken cards appear both in the full card list and in the taken list, and the predicates must
// be built from that same taken list.
TEST_P(PhomBestTest, ChoosesTheCombination) {
  const CardList cards = Cards(GetParam().cards);
  const CardList taken = Cards(GetParam().taken);
  const PhomContainAtMaxOneTakenCardPredicate oneTaken(taken);
  const AllTakenCardHasPhomSolutionPredicate everyTaken(taken);
  EXPECT_EQ(Texts(PhomTypeSet::Best(cards, taken, oneTaken, everyTaken)), GetParam().melds);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation. In TakenRunSplit the run 3 to 8 holds both taken cards and is refused, so two runs
// of three win; LongRunWhole has the same cards with none taken and keeps all six together.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhomBestTest,
    testing::Values(
        // The set of 7s (21) beats the run 5-6-7 (18); they share 7♠.
        BestCase{"MorePoints", "5♠ 6♠ 7♠ 7♥ 7♦", "", {"7♠ 7♥ 7♦"}},
        // 12 points each, one meld of three: the set weighs 3, the run 1.
        BestCase{"SetBeforeRun", "3♠ 4♠ 5♠ 4♥ 4♦", "", {"4♠ 4♥ 4♦"}},
        // The set of four gives up 6♠ so the run fits beside it (33 > 24).
        BestCase{"SetGivesUpSharedCard", "4♠ 5♠ 6♠ 6♥ 6♦ 6♣", "", {"4♠ 5♠ 6♠", "6♥ 6♦ 6♣"}},
        BestCase{"NoMeld", "A♠ 3♠ 5♥ 7♦ 9♣ J♠", "", {}},
        BestCase{"Empty", "", "", {}},
        BestCase{"TakenCardCompletesRun", "5♠ 6♠ 9♦ 7♠", "7♠", {"5♠ 6♠ 7♠"}},
        BestCase{"TwoTakenInOneRun", "5♠ 9♦ 6♠ 7♠", "6♠ 7♠", {}},
        BestCase{"TakenRunSplit", "3♠ 5♠ 6♠ 8♠ 4♠ 7♠", "4♠ 7♠", {"3♠ 4♠ 5♠", "6♠ 7♠ 8♠"}},
        // Without taken cards the long run stays whole.
        BestCase{"LongRunWhole", "3♠ 5♠ 6♠ 8♠ 4♠ 7♠", "", {"3♠ 4♠ 5♠ 6♠ 7♠ 8♠"}},
        BestCase{"TakenCardWithoutMeld", "3♠ 4♠ 5♠ 9♦ K♥", "K♥", {}},
        // The taken 7♠ goes to the run; the set keeps its other three 7s.
        BestCase{"TakenCardSharedAway", "5♠ 6♠ 8♠ 7♥ 7♦ 7♣ 7♠", "7♠", {"5♠ 6♠ 7♠ 8♠", "7♥ 7♦ 7♣"}},
        BestCase{"ThreeMelds", "A♥ 2♥ 3♥ 5♣ 5♦ 5♠ J♠ Q♠ K♠ 9♦", "", {"A♥ 2♥ 3♥", "J♠ Q♠ K♠", "5♣ 5♦ 5♠"}}),
    [](const testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

TEST(PhomTypeSetTest, PairFinder) {
  EXPECT_EQ(Texts([] {
              std::vector<CardList> lists;
              for (const auto& pair : kRuns.FindAllPairs(Cards("4♠ 5♠ 6♠ 9♠ J♠"))) lists.push_back(pair.cards);
              return lists;
            }()),
            (Texts_t{"5♠ 6♠", "9♠ J♠"}));
  // Only the rank that occurs exactly twice is listed here; the three 4s give no pair.
  const auto sameRank = kSets.FindAllPairs(Cards("9♠ 4♥ 9♦ 4♣ 4♦ K♠"));
  ASSERT_EQ(sameRank.size(), 1u);
  EXPECT_EQ(Text(sameRank[0].cards), "9♠ 9♦");
  EXPECT_TRUE(kRuns.IsPair(&Card::SPADES_4, &Card::SPADES_5));
  EXPECT_FALSE(kRuns.IsPair(&Card::SPADES_4, &Card::SPADES_6));
  EXPECT_TRUE(kSets.IsPair(&Card::SPADES_4, &Card::HEARTS_4));
  // A card does not pair with itself, although its rank matches.
  EXPECT_FALSE(kSets.IsPair(&Card::SPADES_4, &Card::SPADES_4));
  const PhomPair a(PhomType::STRAIGHT, &Card::SPADES_4, &Card::SPADES_5);
  // Two pairs are equal whichever card is named first.
  EXPECT_TRUE(a.equals(PhomPair(PhomType::STRAIGHT, &Card::SPADES_5, &Card::SPADES_4)));
  EXPECT_FALSE(a.equals(PhomPair(PhomType::STRAIGHT, &Card::SPADES_5, &Card::SPADES_6)));
}

}  // namespace
}  // namespace Orvane::Phom::Utils
