/*
 * Plays Mau Binh rounds against scripted server messages and checks seating, arranging, room
 * states and the timed result show. Hands are written in data order, back row first, and compared
 * with the screen through Reversed(). Chi counts in the messages are multiplied by the stake from
 * the last room state, so the expected totals depend on how the players were seated. The result
 * show is checked by advancing the clock to just before and just after a phase is due: the first
 * comes about one second after the result, the next ones four seconds apart.
 */
#include "games/maubinh/views/MBTableFixture.h"

#include "domain/cards/CardTestSupport.h"

namespace Orvane::Testing {
namespace {

using Table::location;

// Data order: back row (high card), middle row (a straight), front row
// (three eights): fouled twice over.
CardList FouledHand() { return Cards("2♦ 3♠ 5♥ 7♦ 9♦ A♣ K♦ Q♣ J♦ 10♣ 8♠ 8♥ 8♣"); }
// Another seat's hand: full house, two pair, pair.
CardList StrongHand() { return Cards("A♠ A♥ A♦ K♠ K♥ Q♠ Q♥ J♠ J♥ 9♣ 7♠ 7♥ 2♣"); }

// Maps data order to screen order and back: data index i lands on screen index 12 - i. For the
// fouled hand the eights move from data 10 to 12 to screen 0 to 2, the front row. The list is
// taken by value, so the caller's hand keeps its order.
CardList Reversed(CardList cards) {
  std::reverse(cards.begin(), cards.end());
  return cards;
}

// One player's entry for the result message. The trailing space lets entries be joined by plain
// concatenation.
std::string Hand(int seat, const CardList& cards) {
  return "players { position: " + std::to_string(seat) + " onHandCards: '" + CardText(cards) + "' } ";
}

// --- seats ---------------------------------------------------------------------------------

TEST_F(MBTableTest, TwoPlayersSitFacingAndThreeSitRoundTheTable) {
  // Seating depends on how many players there are: seat 1 faces the own seat in a game of two, but
  // moves to the right once seat 3 joins.
  SeatPlayers({0, 1});
  EXPECT_EQ(PlaceOf(0), location::main);
  EXPECT_EQ(PlaceOf(1), location::top);
  SeatPlayers({0, 1, 3});
  EXPECT_EQ(PlaceOf(1), location::right) << "the next seat after the own";
  EXPECT_EQ(PlaceOf(3), location::top);
  EXPECT_EQ(table->lengthUser, 3);
}

// An own seat other than 0 shows that places are counted from the own seat and wrap past the last
// one: 2, 3, 0, 1 become main, right, top, left.
class MBTableSeat2Test : public MBTableTest {
  int OwnSeat() const override { return 2; }
};

TEST_F(MBTableSeat2Test, FourPlayersGoRoundFromTheNextSeat) {
  SeatPlayers({0, 1, 2, 3});
  EXPECT_EQ(PlaceOf(2), location::main);
  EXPECT_EQ(PlaceOf(3), location::right);
  EXPECT_EQ(PlaceOf(0), location::top);
  EXPECT_EQ(PlaceOf(1), location::left);
}

// No room state here seats anyone at 9, so the client has no hand of its own and the first listed
// seat takes the bottom place instead of main.
class MBTableWatcherTest : public MBTableTest {
  int OwnSeat() const override { return 9; }
};

TEST_F(MBTableWatcherTest, AWatcherSeesTheSeatsInOrderFromTheBottom) {
  SeatPlayers({1, 2, 3});
  EXPECT_EQ(PlaceOf(1), location::bottom);
  EXPECT_EQ(PlaceOf(2), location::right);
  EXPECT_EQ(PlaceOf(3), location::top);
}

// --- arranging -------------------------------------------------------------------------------

TEST_F(MBTableTest, TheDealIsLaidOutFrontRowFirstLabelledAndAnUntouchedHandSubmitsAsDealt) {
  SeatPlayers({0, 1});
  Deal(FouledHand());
  ASSERT_EQ(hand->cardMain.size(), 13u);
  // Screen order: 0 to 2 is the front row, 3 to 7 the middle and 8 to 12 the back. The labels
  // count the other way, with lbChi1 for the back row and lbChi3 for the front.
  const CardList screen = Reversed(FouledHand());
  EXPECT_EQ(hand->GetCardData(), screen);
  EXPECT_EQ(Label(hand->canvascontains->lbChi1), "1. Mậu thầu");
  EXPECT_EQ(Label(hand->canvascontains->lbChi2), "2. Sảnh");
  EXPECT_EQ(Label(hand->canvascontains->lbChi3), "3. Xám chi");
  // The back row's high card is weaker than the middle row's straight, which is enough to foul the
  // hand.
  EXPECT_TRUE(hand->binhLung);
  EXPECT_TRUE(Shown(hand->canvascontains->mau_binh));
  EXPECT_EQ(SpriteOf(hand->canvascontains->mau_binh.Get()), "binh_lung");
  EXPECT_EQ(hand->cardNotMain.size(), 13u) << "thirteen backs for the other seat";
  EXPECT_TRUE(Shown(hand->canvascontains->clock));
  EXPECT_EQ(hand->buttonMode, MBCardOnHand::ButtonMode::SortDone);
  // These are the layers of an open hand; the cards drop to 14 once the hand is finished.
  EXPECT_EQ(hand->cardLayerOrder, 17);
  EXPECT_EQ(hand->buttonLayerOrder, 18);
  // The own card rows: the front row on top, left-aligned with the rows below.
  EXPECT_GT(hand->GetCardMain(0)->LocalPosition().y, hand->GetCardMain(3)->LocalPosition().y);
  EXPECT_FLOAT_EQ(hand->GetCardMain(0)->LocalPosition().x, hand->GetCardMain(3)->LocalPosition().x);

  PressButton();
  // The request carries data order, so the screen's reversal has to be undone on sending.
  EXPECT_EQ(LastCards("6a"), CardText(FouledHand()));
}

TEST_F(MBTableTest, DroppingACardOnAnotherSwapsThemAndAFarDropSnapsBack) {
  SeatPlayers({0, 1});
  Deal(FouledHand());
  const CardList before = hand->GetCardData();
  // The offset puts the drop about 14 away from the centre of card 12. The 8♣ at screen 0 trades
  // places with the 2♦ at screen 12, which leaves 2♦ 8♥ 8♠ in front.
  DragCard(0, 12, {10, 10});  // well under 50 from card 12
  CardList swapped = before;
  std::swap(swapped[0], swapped[12]);
  EXPECT_EQ(hand->GetCardData(), swapped);
  EXPECT_EQ(Label(hand->canvascontains->lbChi3), "3. Đôi") << "the front row lost an eight";
  // Sibling order must follow screen order again after the drag, or overlapping cards would be
  // drawn in the wrong order.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(hand->GetCardMain(i)->GetSiblingIndex(), i);
  const auto home = hand->GetCardMain(5)->LocalPosition();
  // The target is the card's own place shifted by 400, so no swap may happen and the card must
  // return to the position noted above.
  DragCard(5, 5, {0, 400});  // nowhere near another card
  EXPECT_EQ(hand->GetCardData(), swapped);
  EXPECT_FLOAT_EQ(hand->GetCardMain(5)->LocalPosition().x, home.x);
  EXPECT_FLOAT_EQ(hand->GetCardMain(5)->LocalPosition().y, home.y);
  // A placeholder left behind after the drop would remain among the card nodes.
  EXPECT_EQ(hand->canvascontains->canvasCardMain->Find("placeholder - 5"), nullptr);
}

TEST_F(MBTableTest, TheRowSwapTradesTheMiddleAndBackRowsAndRelabelsAfterTheMove) {
  SeatPlayers({0, 1});
  Deal(FouledHand());
  const CardList before = hand->GetCardData();
  Press(hand->canvascontains->swapchi.Get());
  CardList expected = before;
  // Cards keep their place within the row: screen 3 trades with 8, 4 with 9, up to 7 with 12. The
  // front row is not touched.
  for (int k = 0; k < 5; ++k) std::swap(expected[3 + k], expected[8 + k]);
  EXPECT_EQ(hand->GetCardData(), expected);
  EXPECT_EQ(Label(hand->canvascontains->lbChi1), "1. Mậu thầu") << "relabelled only after the move";
  // The card data changes at the press, but the labels wait for the cards to arrive. Only after
  // 0.8 s does the ace-high straight count as the back row.
  Advance(0.8, 0.02);
  EXPECT_EQ(Label(hand->canvascontains->lbChi1), "1. Sảnh");
  EXPECT_EQ(Label(hand->canvascontains->lbChi2), "2. Mậu thầu");
}

TEST_F(MBTableTest, TheClockSubmitsOnceBelowPointNineEvenAfterTheHandIsFinished) {
  SeatPlayers({0, 1});
  Deal(FouledHand());
  PressButton();
  // The server's confirmation, not the button press, is what finishes the hand. It sends no
  // request itself, so the count stays at the one from the button.
  SendSeat("6c", 0);
  Advance(0.6, 0.02);
  EXPECT_TRUE(hand->isSortDone);
  EXPECT_EQ(hand->buttonMode, MBCardOnHand::ButtonMode::ReSort);
  EXPECT_EQ(CountSent("6a"), 1);
  // A fresh clock on a finished hand: after 3.9 s there are 1.1 s left, still above the limit, and
  // 0.3 s more brings it to 0.8 and triggers the send.
  hand->StartTimer(5);
  Advance(3.9, 0.05);
  EXPECT_EQ(CountSent("6a"), 1);
  EXPECT_EQ(hand->canvascontains->clockText->GetText(), "1");
  Advance(0.3, 0.05);
  EXPECT_EQ(CountSent("6a"), 2) << "the clock sends what is on the screen";
  EXPECT_EQ(LastCards("6a"), CardText(FouledHand()));
  // The clock runs out during these two seconds, and the count must not grow on the later frames
  // below the limit.
  Advance(2, 0.05);
  EXPECT_EQ(CountSent("6a"), 2);
}

TEST_F(MBTableTest, FinishingAndReopeningFollowTheServer) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  // Another seat's "6c" changes that seat's badge only; the own hand stays open for arranging.
  SendSeat("6c", 1);
  EXPECT_EQ(SpriteOf(Seat(1)->_action.Get() ? &Seat(1)->_action->GetNode() : nullptr), "xep_xong");
  EXPECT_FALSE(hand->isSortDone) << "another seat finished";
  SendSeat("6c", 0);
  Advance(0.6, 0.02);
  EXPECT_TRUE(hand->isSortDone);
  EXPECT_EQ(hand->cardLayerOrder, 14);
  PressButton();
  // The same button now asks to reopen. The hand opens again only when the server answers with
  // "6b" for the own seat.
  EXPECT_EQ(Sent().back(), "6b");
  SendSeat("6b", 0);
  Advance(0.6, 0.02);
  EXPECT_FALSE(hand->isSortDone);
  EXPECT_EQ(hand->buttonMode, MBCardOnHand::ButtonMode::SortDone);
  EXPECT_EQ(SpriteOf(&Seat(0)->_action->GetNode()), "dang_xep");
}

// --- room state ---------------------------------------------------------------------------------

TEST_F(MBTableTest, ARoomStateDuringArrangingDealsTheOwnCardsAgainAndReopensThem) {
  // No deal comes before this: the room state itself carries the own cards and the remaining 25
  // seconds, as for a player returning in the middle of arranging.
  SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 3 countdown: 25 roomData { roomStakes: 100 } onHandCards: '" +
                                                     CardText(StrongHand()) + "' " + Seats({0, 1}));
  Advance(1.0, 0.02);
  // The client asks on its own for the hand to be reopened, without a button press.
  EXPECT_EQ(Sent().back(), "6b");
  ASSERT_EQ(hand->cardMain.size(), 13u);
  EXPECT_EQ(hand->GetCardData(), Reversed(StrongHand()));
  EXPECT_TRUE(Shown(hand->canvascontains->clock));
  // 25 seconds less the one advanced; the tolerance of 0.2 covers the extra frames of settling.
  EXPECT_NEAR(hand->timeCountDown, 24, 0.2);
  EXPECT_EQ(hand->cardNotMain.size(), 13u);
  EXPECT_EQ(SpriteOf(&Seat(1)->_action->GetNode()), "dang_xep");
}

TEST_F(MBTableTest, ARoomStateWithoutAClockShowsOnlyTheSeatsAndBacks) {
  // With neither a countdown nor own cards, the other seat still gets its thirteen backs.
  SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 3 roomData { roomStakes: 100 } " + Seats({0, 1}));
  EXPECT_TRUE(hand->cardMain.empty());
  EXPECT_EQ(hand->cardNotMain.size(), 13u);
  EXPECT_FALSE(Shown(hand->canvascontains->clock));
}

// --- the result show ---------------------------------------------------------------------------------

TEST_F(MBTableTest, TheRowsShowOneByOneEveryFourSecondsAndTotalChiTimesStake) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  // The message decides the winners, not the cards: seat 1's three eights would beat seat 0's pair
  // of sevens, yet chi3 goes to seat 0.
  SendEmptyKey<mbpb::PB_MauBinh_Result>("6d", Hand(0, StrongHand()) + Hand(1, FouledHand()) +
                                                  "chi1 { winnerPosition: 0 loserPosition: 1 chiCount: 1 } "
                                                  "chi2 { winnerPosition: 1 loserPosition: 0 chiCount: 1 } "
                                                  "chi3 { winnerPosition: 0 loserPosition: 1 chiCount: 1 }");
  EXPECT_FALSE(Shown(hand->canvascontains->clock));
  Advance(0.9, 0.02);
  EXPECT_TRUE(table->shown.empty()) << "the first wait";
  Advance(0.2, 0.02);
  ASSERT_EQ(table->shown.size(), 1u);
  EXPECT_EQ(table->shown[0].name, "chi1");
  // One chi at a stake of 1000, with the loser listed before the winner.
  EXPECT_EQ(table->shown[0].totals, (std::vector<std::pair<std::int32_t, std::int64_t>>{{1, -1000}, {0, 1000}}));
  EXPECT_EQ(SpriteOf(hand->canvascontains->turnResult.Get()), "sochi1");
  EXPECT_EQ(SpriteOf(&Seat(0)->_rank->GetNode()), "thang");
  EXPECT_EQ(SpriteOf(&Seat(1)->_rank->GetNode()), "thua");
  ASSERT_TRUE(Seat(1)->branch);
  EXPECT_EQ(SpriteOf(Seat(1)->branch.Get()), "mau_thau") << "the other seat's back row, revealed";
  // Now 4.9 s after the result, just short of the second phase; the next 0.2 s crosses five
  // seconds.
  Advance(3.8, 0.02);
  EXPECT_EQ(table->shown.size(), 1u);
  Advance(0.2, 0.02);
  ASSERT_EQ(table->shown.size(), 2u);
  EXPECT_EQ(table->shown[1].name, "chi2");
  EXPECT_EQ(SpriteOf(&Seat(0)->_rank->GetNode()), "thua");
  Advance(4, 0.02);
  ASSERT_EQ(table->shown.size(), 3u);
  EXPECT_EQ(table->shown[2].name, "chi3");
  Advance(4, 0.02);
  EXPECT_FALSE(Shown(hand->canvascontains->turnResult)) << "the full reveal";
  EXPECT_FALSE(table->ShowRunning());
  // Seat 0 wins two rows and loses one, a net of one chi, so 1000 changes hands over the whole
  // show.
  EXPECT_EQ(table->ShownTotals(), (std::map<std::int32_t, std::int64_t>{{0, 1000}, {1, -1000}}));
  // The other seat's hand lies face up (screen order).
  const MB::BranchGroup* other = hand->Group(location::top);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(MBCardOnHand::GetCard(other->cards), Reversed(FouledHand()));
}

TEST_F(MBTableTest, SweepsFouledHandsAndInstantWinsBadgeTheirSeats) {
  // Sent in full because SeatPlayers() fixes the stake at 1000, while the sums below are worked
  // out at 100.
  SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 1 roomData { roomStakes: 100 } " + Seats({0, 1, 2}));
  Deal(StrongHand());
  const CardList sixPairs = Cards("2♠ 2♥ 4♠ 4♥ 6♠ 6♥ 8♠ 8♥ 10♠ 10♥ Q♠ Q♥ K♦");
  // No chi lines are sent, so the show has just three phases, in the order instant win, fouled
  // hands, sweep.
  SendEmptyKey<mbpb::PB_MauBinh_Result>(
      "6d", Hand(0, StrongHand()) + Hand(1, FouledHand()) + Hand(2, sixPairs) +
                "maubinh { position: 2 chiCount: 12 } maubinh { position: 0 chiCount: -6 } maubinh { position: 1 chiCount: -6 } "
                "binhlung { position: 0 chiCount: 6 } binhlung { position: 1 chiCount: -6 } "
                "sapHo { winnerPosition: 0 loserPosition: 1 chiCount: 6 }");
  Advance(1.1, 0.02);
  ASSERT_EQ(table->shown.size(), 1u);
  EXPECT_EQ(table->shown[0].name, "mauBinh");
  ASSERT_TRUE(Seat(2)->toi_trang);
  EXPECT_EQ(SpriteOf(Seat(2)->toi_trang.Get()), "luc_phe_bon");
  EXPECT_EQ(SpriteOf(Seat(2)->mau_binh.Get()), "mau_binh");
  EXPECT_FALSE(Seat(0)->toi_trang) << "a losing line shows no badge";
  Advance(4, 0.02);
  ASSERT_EQ(table->shown.size(), 2u);
  EXPECT_EQ(table->shown[1].name, "binhLung");
  EXPECT_EQ(SpriteOf(Seat(1)->toi_trang.Get()), "binh_lung");
  EXPECT_FALSE(Seat(0)->toi_trang) << "only the negative totals get the fouled badge";
  Advance(4, 0.02);
  ASSERT_EQ(table->shown.size(), 3u);
  EXPECT_EQ(table->shown[2].name, "sapHo");
  EXPECT_EQ(table->shown[2].totals, (std::vector<std::pair<std::int32_t, std::int64_t>>{{1, -600}, {0, 600}}));
  EXPECT_EQ(SpriteOf(Seat(0)->toi_trang.Get()), "thang_ca_3_chi");
  EXPECT_EQ(SpriteOf(Seat(1)->toi_trang.Get()), "sap_ca_3_chi");
  Advance(4, 0.02);
  EXPECT_FALSE(table->ShowRunning());
  // Seat 0: (-6 + 6 + 6) x 100 = 600. Seat 1: (-6 - 6 - 6) x 100 = -1800. Seat 2: 12 x 100 = 1200.
  // The three add up to zero.
  EXPECT_EQ(table->ShownTotals(), (std::map<std::int32_t, std::int64_t>{{0, 600}, {1, -1800}, {2, 1200}}));
}

TEST_F(MBTableTest, AJackpotWaitsForTheResultAndShowsBeforeTheInstantWins) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  auto jar = std::make_shared<Core::Model::ResponseJarBurn>();
  jar->name = "p1";
  jar->gold = 5000;
  // This goes straight to the logic and not through Raw(), so the table has to be settled by hand
  // before the jackpot can be checked.
  logic->DispathToClient("je", jar);
  Settle();
  ASSERT_TRUE(table->dataJar);
  SendEmptyKey<mbpb::PB_MauBinh_Result>("6d", Hand(0, StrongHand()) + Hand(1, FouledHand()) +
                                                  "chi1 { winnerPosition: 0 loserPosition: 1 chiCount: 1 }");
  Advance(0.9, 0.02);
  EXPECT_TRUE(table->dataJar) << "kept until the show's first phase";
  Advance(0.2, 0.02);
  // The jackpot is taken at the same moment the first phase starts, and it does not push the first
  // row back by a phase of its own.
  EXPECT_FALSE(table->dataJar);
  ASSERT_EQ(table->shown.size(), 1u) << "no instant win: the rows come at once";
  EXPECT_EQ(table->shown[0].name, "chi1");
}

TEST_F(MBTableTest, WhenEverySeatFouledEverySeatGetsTheBadge) {
  SeatPlayers({0, 1});
  Deal(FouledHand());
  // Both lines carry zero chi, so no total is negative, and yet both seats must be badged. Seat
  // 1's cards are properly ordered, so its badge comes from the message and not from its hand.
  SendEmptyKey<mbpb::PB_MauBinh_Result>("6d", Hand(0, FouledHand()) + Hand(1, StrongHand()) +
                                                  "binhlung { position: 0 chiCount: 0 } binhlung { position: 1 chiCount: 0 }");
  Advance(1.1, 0.02);
  ASSERT_EQ(table->shown.size(), 1u);
  EXPECT_EQ(SpriteOf(Seat(0)->toi_trang.Get()), "binh_lung");
  EXPECT_EQ(SpriteOf(Seat(1)->toi_trang.Get()), "binh_lung");
}

TEST_F(MBTableTest, TheEndStopsTheShowAndTheRestartClearsTheTable) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  SendEmptyKey<mbpb::PB_MauBinh_Result>("6d", Hand(0, StrongHand()) + Hand(1, FouledHand()) +
                                                  "chi1 { winnerPosition: 0 loserPosition: 1 chiCount: 1 } "
                                                  "chi2 { winnerPosition: 0 loserPosition: 1 chiCount: 1 }");
  // The first row is up and the second is due at about five seconds, so the end arrives between
  // two phases.
  Advance(1.5, 0.02);
  EXPECT_TRUE(table->ShowRunning());
  Raw("6e", {});
  EXPECT_FALSE(table->ShowRunning());
  // Long enough for the second row to have come if its timer had survived the end.
  Advance(5, 0.02);
  EXPECT_EQ(table->shown.size(), 1u) << "nothing more after the end";
  // The end only stops the show; it is the restart that takes away the cards, the backs and the
  // revealed row badge.
  SendM<ingame::PBRestartGame>("6f", Seats({0, 1}));
  EXPECT_TRUE(hand->cardMain.empty());
  EXPECT_TRUE(hand->cardNotMain.empty());
  EXPECT_FALSE(Shown(Seat(1)->branch));
}

TEST_F(MBTableTest, ASeatChangeWhileTheGameRunsLeavesTheHandsOnTheTable) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  // The newcomer joins the logic's player list at once but gets no place yet. Seating three now
  // would move seat 1 from top to right while its cards lie on the table, so that waits for the
  // restart.
  SendM<ingame::PBNewPlayer>("1", "position { position: 2 userId: 102 username: 'p2' }");
  EXPECT_EQ(hand->cardMain.size(), 13u);
  EXPECT_EQ(PlaceOf(1), location::top) << "the seats stay as the game began";
  EXPECT_EQ(logic->ListPlayerInGame.size(), 3u);
  Raw("6e", {});
  SendM<ingame::PBRestartGame>("6f", Seats({0, 1, 2}));
  EXPECT_TRUE(hand->cardMain.empty());
  EXPECT_EQ(PlaceOf(1), location::right);
  EXPECT_EQ(PlaceOf(2), location::top);
}

TEST_F(MBTableTest, AResultWithoutASettlementClosesTheArrangingOnly) {
  SeatPlayers({0, 1});
  Deal(StrongHand());
  // An empty payload holds no players and no chi lines. The arranging must still close, or the
  // clock could go on to submit a hand after the round.
  Raw("6d", {});
  EXPECT_FALSE(Shown(hand->canvascontains->clock));
  EXPECT_EQ(hand->buttonMode, MBCardOnHand::ButtonMode::Hidden);
  EXPECT_FALSE(table->ShowRunning());
}

}  // namespace
}  // namespace Orvane::Testing
