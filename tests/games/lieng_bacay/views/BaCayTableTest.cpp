/*
 * Plays the phases of a Ba Cay game on the real table: seating, the contest for the banker,
 * betting, the deal, reveals and the finish. Each test first seats players with a room state, then
 * sends the commands of the phase and checks seats, labels, gold and requests. A press alone
 * seldom changes the game; the view waits for the server's answer, so tests send that answer
 * themselves. Rejoin tests skip the earlier phases and build the table from a single room state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "games/lieng_bacay/views/BaCayTableFixture.h"

namespace Orvane::Testing {
namespace {

using Table::location;

const CardList kOwn{&Card::SPADES_5, &Card::HEARTS_6, &Card::DIAMONDS_9};  // 10 points

// ---- seats ---------------------------------------------------------------------------------

TEST_F(BaCayTableTest, SeatsRunOnFromTheOwnOneOverTheSevenPlaces) {
  Waiting({0, 1});
  EXPECT_EQ(Seat(0)->location, location::main);
  EXPECT_EQ(Seat(1)->location, location::top2);  // a single other sits across
  Waiting({0, 1, 2, 3, 4, 5, 6});
  // Places depend on how many sit: seat 1 was at top2 with two players and moves to right1 with
  // seven.
  const location expected[] = {location::main, location::right1, location::right2, location::top1,
                               location::top2, location::left1,  location::left2};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(Seat(s)->location, expected[s]) << s;
  // The second room state replaces the two earlier seats; adding to them would give nine.
  EXPECT_EQ(view->listUser.size(), 7u);
}

// ---- contest and banker --------------------------------------------------------------------

TEST_F(BaCayTableTest, TheContestThrowsEachDrawAndNamesTheBanker) {
  Waiting({0, 1, 2});
  Send<bacay::PB_Bacay_SelectChuong>("3f", "hands { position: 0 card: '" + BaCayText({&Card::HEARTS_9}) +
                                               "' } hands { position: 1 card: '" + BaCayText({&Card::DIAMONDS_K}) +
                                               "' } hands { position: 2 card: '" + BaCayText({&Card::CLUBS_2}) +
                                               "' } chuongPosition: 1");
  EXPECT_EQ(hand->TurnSprite(), "text_thichuong");
  ASSERT_NE(hand->HandAt(location::right1), nullptr);
  EXPECT_EQ(hand->HandAt(location::right1)->cards.size(), 1u);  // the draw alone, no backs
  // The new banker is announced after the draws have been shown, so nothing may be there yet. The
  // 1.6 seconds below run the throw to its end.
  EXPECT_TRUE(table->announcements.empty());
  Advance(1.6, 0.02);
  ASSERT_EQ(table->announcements.size(), 1u);
  EXPECT_EQ(table->announcements[0], " Chương được chuyển cho người chơi p1 ");
  EXPECT_TRUE(SeatView(1)->_master->GetNode().ActiveSelf());
  EXPECT_FALSE(SeatView(0)->_master->GetNode().ActiveSelf());
  // A banker named directly moves the mark.
  Send<bacay::PB_Bacay_NewChuong>("3d", "position: 2");
  EXPECT_FALSE(SeatView(1)->_master->GetNode().ActiveSelf());
  EXPECT_TRUE(SeatView(2)->_master->GetNode().ActiveSelf());
  // Unlike the contest, a directly named banker is announced without any further wait.
  EXPECT_EQ(table->announcements.size(), 2u);
}

// ---- betting ---------------------------------------------------------------------------------

TEST_F(BaCayTableTest, TheBetButtonOpensTheSliderAndSendsTheChosenStake) {
  // Seat 2 is the banker, so the own user is one of those who bet.
  Waiting({0, 1, 2}, 2);
  StartBet(10);
  EXPECT_EQ(hand->TurnSprite(), "text_datcuoc");
  EXPECT_TRUE(hand->ClockShown());
  EXPECT_TRUE(hand->ButtonShown());
  EXPECT_EQ(hand->ButtonLabel(), "Cược");
  // Every seat but the banker starts with one stake taken from its gold.
  EXPECT_EQ(SeatView(0)->betgold, kStake);
  EXPECT_EQ(SeatView(0)->golUser(), kGold - kStake);
  EXPECT_EQ(SeatView(2)->golUser(), kGold);
  // The same button works in two steps: this press opens the slider, and the later one sends the
  // stake.
  PressAction();
  EXPECT_EQ(hand->ButtonLabel(), "Đặt cược");
  ASSERT_TRUE(Canvas2().groupSliderBet->ActiveSelf());
  struct Case {
    float value;
    std::int64_t money;
  };
  // The slider value is cut down to a step, and steps 0, 1, 2 and 3 mean 1, 2, 4 and 6 stakes. So
  // 1.9 counts as step 1 and gives 2000.
  for (Case c : {Case{0, kStake}, Case{1.9f, 2 * kStake}, Case{3, 6 * kStake}}) {
    // Whole numbers are switched off so that 1.9 reaches the table code as a fraction.
    Canvas2().sliderBet->SetWholeNumbers(false);
    Canvas2().sliderBet->SetValue(c.value);
    EXPECT_EQ(hand->GetCurrentMoney(), c.money) << c.value;
  }
  Canvas2().sliderBet->SetWholeNumbers(true);
  // Step 2 is four stakes, 4 * 1000, shown with a thousands separator.
  Canvas2().sliderBet->SetValue(2);
  EXPECT_EQ(Canvas2().goldbet->GetText(), "4,000");
  PressAction();
  ASSERT_NE(LastRequest(), nullptr);
  // "3b" has two meanings by direction: from the server it opens the betting, and as a request it
  // places a bet. The confirmation comes back as "3c".
  EXPECT_EQ(LastRequest()->cmd, "3b");
  EXPECT_EQ(LastRequest()->params.GetInt("$").ValueOr(0), 4000);
  EXPECT_TRUE(hand->ButtonShown());  // until the server confirms
  Send<bacay::PB_Bacay_Bet>("3c", "position: 0 amount: 4000");
  EXPECT_FALSE(hand->ButtonShown());
  EXPECT_TRUE(hand->isRaise);
  EXPECT_EQ(SeatView(0)->betgold, 4000);
  // The confirmed bet replaces the opening stake and is not added to it: 100000 - 4000 leaves
  // 96000, not 95000.
  EXPECT_EQ(SeatView(0)->golUser(), kGold - 4000);
  // A bet of 0 is the table stake.
  Send<bacay::PB_Bacay_Bet>("3c", "position: 1 amount: 0");
  EXPECT_EQ(SeatView(1)->betgold, kStake);
}

TEST_F(BaCayTableTest, ThePotTakesOneRequestAndShowsFiveStakesPerPayment) {
  Waiting({0, 1, 2}, 2);
  StartBet();
  Send<ingame::PBRestartGame>("3i", Seats({0, 1, 2}));
  StartBet();  // shown in two games without a payment: still one tap handler
  Engine::Node* pot = &Canvas2().chicken->GetNode();
  Press(pot);
  // The betting phase was opened twice, so a tap handler added each time would send two requests
  // here.
  EXPECT_EQ(SentCount("3m"), 1);
  // The byte is the seat that paid, here the own one.
  SendByte("3p", 0);
  EXPECT_EQ(hand->goldChicken, 5 * kStake);
  EXPECT_EQ(Canvas2().chicken->Caption()->GetText(), "5,000");
  // The opening stake and the payment both come off: 100000 - 1000 - 5000 = 94000.
  EXPECT_EQ(SeatView(0)->golUser(), kGold - kStake - 5 * kStake);
  Press(pot);
  EXPECT_EQ(SentCount("3m"), 1);  // paid: the pot answers no more
  SendByte("3p", 1);
  // Another seat's payment adds five more stakes to the same pot.
  EXPECT_EQ(hand->goldChicken, 10 * kStake);
}

TEST_F(BaCayTableTest, SideBetsAreOfferedFromThePanelAndAnsweredOnTheSeat) {
  Waiting({0, 1, 2, 3}, 3);
  StartBet();
  Press(&Canvas2().boder->GetNode());
  auto& panel = *Canvas2().generaboder;
  ASSERT_EQ(panel._boder.size(), 2u);  // seats 1 and 2; not the banker
  EXPECT_EQ(hand->ButtonLabel(), "Xong");
  // Slots are looked up by seat position, not by their order in the panel.
  const BaCay::Boder* slot = panel.Slot(2);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->buttonGroup->btn1->Caption()->GetText(), "5K");
  EXPECT_EQ(slot->buttonGroup->btn2->Caption()->GetText(), "10K");
  Press(&slot->buttonGroup->btn2->GetNode());
  ASSERT_EQ(LastRequest()->cmd, "3k");
  EXPECT_EQ(LastRequest()->params.GetByte("i").ValueOr(0), 2);
  EXPECT_EQ(LastRequest()->params.GetInt("$").ValueOr(0), 10000);
  Send<bacay::PB_Bacay_BienGioi>("3k", "inviter: 0 invitee: 2 amount: 10000");
  EXPECT_FALSE(panel.Slot(2)->buttonGroup->GetNode().ActiveSelf());
  // The offer already takes the amount from the inviter, before any answer: 100000 - 1000 - 10000
  // = 89000.
  EXPECT_EQ(SeatView(0)->golUser(), kGold - kStake - 10000);
  Send<bacay::PB_Bacay_BienGioi>("3l", "inviter: 0 invitee: 2 amount: 10000 accepted: true");
  EXPECT_TRUE(SeatView(2)->InviteBoder());
  EXPECT_EQ(SeatView(2)->betgoldboder, 10000);
  // The invitee pays only on acceptance, and ends at the same 89000.
  EXPECT_EQ(SeatView(2)->golUser(), kGold - kStake - 10000);
  // Seat 1 offers to the own user, who accepts on seat 1's buttons.
  Send<bacay::PB_Bacay_BienGioi>("3k", "inviter: 1 invitee: 0 amount: 5000");
  ASSERT_TRUE(SeatView(1)->_acceptBoder->ActiveInHierarchy());
  Press(&SeatView(1)->yesb->GetNode());
  ASSERT_EQ(LastRequest()->cmd, "3l");
  // The fallback 9 differs from the expected seat, so a missing parameter fails the check.
  EXPECT_EQ(LastRequest()->params.GetByte("i").ValueOr(9), 1);
  EXPECT_TRUE(LastRequest()->params.GetBool("a").ValueOr(false));
  // Done closes the panel; opening again in the same game adds no slot.
  PressAction();
  EXPECT_FALSE(panel.GetNode().ActiveSelf());
  Press(&Canvas2().boder->GetNode());
  // Still two slots: the panel reuses those it made for this game.
  EXPECT_EQ(panel._boder.size(), 2u);
}

// ---- deal, reveals, finish -------------------------------------------------------------------

TEST_F(BaCayTableTest, TheOwnCardsAreTurnedOneByOneAndShowTheirPoints) {
  Waiting({0, 1, 2}, 2);
  StartBet();
  Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '" + BaCayText(kOwn) + "'");
  EXPECT_EQ(hand->TurnSprite(), "text_nambai");
  for (location lc : {location::main, location::right1, location::right2}) {
    ASSERT_NE(hand->HandAt(lc), nullptr);
    EXPECT_EQ(hand->HandAt(lc)->cards.size(), 3u);  // three backs each
  }
  auto& ui = *hand->uiView;
  // The large own cards stay hidden until the deal has run, which the 1.3 seconds below cover.
  EXPECT_FALSE(ui.groupCardMain->ActiveSelf());
  Advance(1.3, 0.02);
  ASSERT_TRUE(ui.groupCardMain->ActiveSelf());
  // A press asks the server to turn that card and sends its text. The card counts as shown once
  // the server's reveal arrives.
  Press(&ui.cardMain[1]->GetNode());
  ASSERT_EQ(LastRequest()->cmd, "3c");
  EXPECT_EQ(LastRequest()->params.GetText("c").ValueOr(""), BaCayText({kOwn[1]}));
  for (const Card* c : kOwn) Send<bacay::PB_Bacay_Reveal>("3j", "position: 0 cards: '" + BaCayText({c}) + "'");
  Send<bacay::PB_Bacay_Reveal>("3j", "position: 0 cards: '" + BaCayText({kOwn[0]}) + "'");  // again: nothing
  // The list keeps the order of the reveals, and the repeated first card has not become a fourth
  // entry.
  EXPECT_EQ(hand->GetCardOnHandUser(location::main), kOwn);
  EXPECT_EQ(table->shownPoints[0], 10);
  // The last card needs time to turn before its face shows and the large cards go away.
  Advance(1.2, 0.02);
  EXPECT_EQ(ui.ShownSprite(2), kOwn[2]->getCardstring());
  EXPECT_FALSE(ui.groupCardMain->ActiveSelf());
  // Another seat shows all three; the finish shows the rest.
  Send<bacay::PB_Bacay_Reveal>("3g", "position: 1 cards: '" + BaCayText({&Card::SPADES_7, &Card::HEARTS_8, &Card::CLUBS_9}) + "'");
  // 7 + 8 + 9 = 24, so 4 points.
  EXPECT_EQ(table->shownPoints[1], 4);
  Send<bacay::PB_Bacay_Finish>("3h", "hands { position: 2 remainCards: '" +
                                         BaCayText({&Card::SPADES_A, &Card::HEARTS_A, &Card::CLUBS_A}) + "' }");
  EXPECT_EQ(hand->TurnSprite(), "text_ketthucvan");
  // The finish turns the cards seat 2 had not shown; three aces make 3 points.
  EXPECT_EQ(table->shownPoints[2], 3);
  EXPECT_FALSE(hand->isRaise);
}

TEST_F(BaCayTableTest, TheRevealAllButtonAsksTheServer) {
  Waiting({0, 1}, 1);
  StartBet();
  Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '" + BaCayText(kOwn) + "'");
  Advance(1.3, 0.02);
  Press(&hand->uiView->btnRevealAll->GetNode());
  EXPECT_EQ(LastRequest()->cmd, "3a");
  // The server answers the request with the full hand in one message, which closes the large cards
  // without a further wait.
  Send<bacay::PB_Bacay_Reveal>("3g", "position: 0 cards: '" + BaCayText(kOwn) + "'");
  EXPECT_FALSE(hand->uiView->groupCardMain->ActiveSelf());
  EXPECT_EQ(table->shownPoints[0], 10);
}

// ---- the rebuild from a room state ---------------------------------------------------------------

TEST_F(BaCayTableTest, ARejoinDuringTheDealPlacesTheCardsFaceUpAndAsksForTheReveal) {
  // State 3 covers both betting and dealing, and the countdown that is sent tells them apart. Here
  // the deal countdown of 6 seconds selects the deal, as betCountdown selects betting in the next
  // test.
  const std::string state =
      "state: 3 roomData { roomStakes: 1000 } chuongPosition: 1 dealCardToFinishCountdown: 6 "
      "players { position { " + Player(0) + " } betAmount: 2000 onHandCards: '" + BaCayText(kOwn) +
      "' bienGiois { inviter: 0 invitee: 2 amount: 5000 accepted: true } } "
      "players { position { " + Player(1) + " } } "
      "players { position { " + Player(2) + " } revealedCards: '" + BaCayText({&Card::CLUBS_4}) + "' }";
  Send<bacay::PB_Bacay_RoomState>("30", state);
  EXPECT_EQ(hand->TurnSprite(), "text_nambai");
  EXPECT_EQ(hand->ClockText(), "6");
  ASSERT_NE(hand->HandAt(location::main), nullptr);
  EXPECT_EQ(hand->HandAt(location::main)->cards[0].data, kOwn[0]);
  // The own hand is placed face up at once, without the throw and the turning of a normal deal.
  EXPECT_FALSE(hand->HandAt(location::main)->cards[0].flip);
  EXPECT_EQ(table->shownPoints[0], 10);
  // The request goes out by itself during the rebuild, with no button pressed.
  EXPECT_EQ(SentCount("3a"), 1);
  // One face and two backs on seat 2; seat 1 (the banker) has no stake badge.
  ASSERT_NE(hand->HandAt(Seat(2)->location), nullptr);
  EXPECT_EQ(hand->HandAt(Seat(2)->location)->cards.size(), 3u);
  EXPECT_EQ(SeatView(0)->betgold, 2000);
  EXPECT_FALSE(SeatView(1)->_placebet->GetNode().ActiveSelf());
  // The own accepted side bet shows on the invitee's seat.
  EXPECT_TRUE(SeatView(2)->InviteBoder());
  EXPECT_EQ(SeatView(2)->betgoldboder, 5000);
  // A second room state replaces the hands rather than stacking them.
  Send<bacay::PB_Bacay_RoomState>("30", state);
  // Counted by hand, since HandAt would still find a hand if two lay on the same place.
  int mainHands = 0;
  for (const auto& h : hand->contains) mainHands += h.location == location::main ? 1 : 0;
  EXPECT_EQ(mainHands, 1);
}

TEST_F(BaCayTableTest, ARejoinDuringBettingOrTheFinishShowsThatPhase) {
  Send<bacay::PB_Bacay_RoomState>("30", "state: 3 roomData { roomStakes: 1000 } chuongPosition: 1 betCountdown: 7 "
                                        "players { position { " + Player(0) + " } } players { position { " + Player(1) + " } }");
  EXPECT_EQ(hand->TurnSprite(), "text_datcuoc");
  EXPECT_EQ(hand->ButtonLabel(), "Cược");
  EXPECT_TRUE(Canvas2().chicken->GetNode().ActiveSelf());
  EXPECT_EQ(SeatView(0)->betgold, kStake);  // no stake sent: the table stake
  // State 4 is the finish, and its clock takes the seconds left until the restart.
  Send<bacay::PB_Bacay_RoomState>("30", "state: 4 roomData { roomStakes: 1000 } chuongPosition: 1 finishedToRestartCountDown: 4 "
                                        "players { position { " + Player(0) + " } } players { position { " + Player(1) + " } }");
  EXPECT_EQ(hand->TurnSprite(), "text_ketthucvan");
  EXPECT_EQ(hand->ClockText(), "4");
}

TEST_F(BaCayTableTest, TheClockCountsDownOnRealTimeAndStops) {
  hand->StartTimer(5);
  std::vector<std::string> shown;
  // 80 steps of 0.1 seconds are 8 seconds, well past the 5 on the clock, so the run also shows
  // what happens after zero.
  for (int i = 0; i < 80; ++i) {
    Step(1, 0.1);
    // Records a text only when it changes, which leaves one entry per displayed second.
    if (shown.empty() || shown.back() != hand->ClockText()) shown.push_back(hand->ClockText());
  }
  // The first sample is taken after 0.1 seconds and still reads 5, and the text never goes below
  // 0.
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  // The counter itself does run below zero, although the text stays at 0.
  EXPECT_LT(hand->timeCountDown, 0);
}

// ---- seats during a game, receipts ------------------------------------------------------------------

TEST_F(BaCayTableTest, APlayerSittingDownDuringAGameLeavesTheCardsOnTheTable) {
  Waiting({0, 1}, 1);
  StartBet();
  Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '" + BaCayText(kOwn) + "'");
  Send<ingame::PBNewPlayer>("1", "position { " + Player(3) + " }");
  // The newcomer causes the seats to be redrawn, which must not sweep away the dealt hands or the
  // banker mark.
  EXPECT_NE(hand->HandAt(location::main), nullptr);
  EXPECT_NE(Seat(3), nullptr);
  EXPECT_TRUE(SeatView(1)->_master->GetNode().ActiveSelf());
  // A restart clears the table.
  Send<ingame::PBRestartGame>("3i", Seats({0, 1, 3}));
  EXPECT_TRUE(hand->contains.empty());
}

}  // namespace
}  // namespace Orvane::Testing
