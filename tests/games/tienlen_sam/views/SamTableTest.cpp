/*
 * Drives the Sam table through the announce phase, play and the result by feeding it server
 * events, then checks the buttons, the announce ring, the recorded requests and the jackpot
 * dialog. Deal opens the announce phase, and a first player, an announcement or the result ends
 * it. A pressed button only records a request, so the tests deliver the server's answer
 * themselves. Commands mean different things in each direction: an incoming "2c" names the first
 * player, an outgoing one announces Sam. Dialogs are looked up anew with Existing after time has
 * passed, because a closed one is gone.
 */
#include <gtest/gtest.h>

#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "games/tienlen_sam/views/DialogAnnounceSam.h"
#include "games/tienlen_sam/views/SamTableFixture.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {
namespace {

using Sam::SamCardOnHand;
using Service::DialogAnnounceSamView;
using TLDL::TLCardOnHand;
using Table::PlayerView;

// Ten different ranks without a 4, 6 or 10, so the hand holds no pair. The 3 and the 9 form no
// combination together, and the 6 of hearts is free for another seat to play.
CardList TenCards() {
  return {&Card::SPADES_3, &Card::CLUBS_5, &Card::SPADES_7, &Card::CLUBS_8,  &Card::SPADES_9,
          &Card::CLUBS_J,  &Card::SPADES_Q, &Card::CLUBS_K, &Card::HEARTS_A, &Card::DIAMONDS_2};
}

// Gives an empty text for a missing node, a node without a button or a button without a caption,
// so a comparison fails with a message instead of crashing.
std::string CaptionOf(Engine::Node* button) {
  auto* b = button != nullptr ? button->GetComponent<Engine::Button>() : nullptr;
  return b != nullptr && b->Caption() != nullptr ? b->Caption()->GetText() : "";
}

// The phase borrows two buttons from normal play: the give-up button announces and sends "2c", and
// the unselect button cancels and sends "2d".
TEST_F(SamTableTest, AfterTheDealTheAnnounceButtonsSendTheirRequestsAndTheRingRuns) {
  Deal(TenCards());
  ASSERT_EQ(hand->HandCards().size(), 10u);
  EXPECT_TRUE(hand->isTurnAnounce);
  Engine::Node* announce = Button(TLCardOnHand::kGaveupButton);
  Engine::Node* cancel = Button(TLCardOnHand::kUnselectButton);
  EXPECT_EQ(CaptionOf(announce), SamCardOnHand::kAnnounceText);
  EXPECT_EQ(CaptionOf(cancel), SamCardOnHand::kCancelText);
  EXPECT_TRUE(hand->IsArmed(announce));
  EXPECT_TRUE(hand->IsArmed(cancel));
  EXPECT_FALSE(Button(TLCardOnHand::kThrowButton)->ActiveSelf());  // no play before the phase ends
  DialogAnnounceSamView* ring = DialogAnnounceSamView::Existing();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->Running());
  // Compared exactly although Settle has stepped the clock, so this is the length the countdown
  // started with and not the time left.
  EXPECT_FLOAT_EQ(ring->timeCountDown, static_cast<float>(kAnnounceSeconds));

  // Lifting a card keeps "Hủy" on the unselect button and arms no play.
  Tap(&Card::SPADES_9);
  EXPECT_EQ(CaptionOf(cancel), SamCardOnHand::kCancelText);
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Tap(&Card::SPADES_9);  // lowered again: "Hủy" stays armed
  EXPECT_TRUE(hand->IsArmed(cancel));

  Press(TLCardOnHand::kGaveupButton);
  Press(TLCardOnHand::kUnselectButton);
  // The whole list is compared, so lifting and lowering the card must have sent nothing.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"2c", "2d"}));
}

TEST_F(SamTableTest, ThePhaseEndClosesTheRingAndTheOwnTurnPlaysAndPassesWithSamRequests) {
  Deal(TenCards());
  // Naming a first player is what ends the announce phase; here it also gives the own seat the
  // lead.
  Lead(0);
  EXPECT_EQ(DialogAnnounceSamView::Existing(), nullptr);
  EXPECT_FALSE(hand->isTurnAnounce);
  for (const char* b : {TLCardOnHand::kThrowButton, TLCardOnHand::kGaveupButton, TLCardOnHand::kUnselectButton})
    EXPECT_TRUE(Button(b)->ActiveSelf()) << b;
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kGaveupButton)));  // the leader cannot pass
  // Two cards that form no Sam combination never arm the throw button.
  Tap(&Card::SPADES_3);
  Tap(&Card::SPADES_9);
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  EXPECT_EQ(CaptionOf(Button(TLCardOnHand::kUnselectButton)), TLCardOnHand::kUnselectText);
  // Lowers both cards. Without this the next tap would lower the 3 and leave the 9 lifted.
  Press(TLCardOnHand::kUnselectButton);
  // A run with the ace low... not in this hand; a plain single then.
  Tap(&Card::SPADES_3);
  ASSERT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  ASSERT_EQ(Sent().back(), "2b");
  // std::get throws if the last request is of another kind. A missing "c" reads as an empty text
  // and fails the comparison.
  const auto& request = std::get<Realtime::ExtensionRequest>(socket->requests.back());
  EXPECT_EQ(request.params.GetText("c").ValueOr(""), SamCardText({&Card::SPADES_3}));

  // The events carry the turn on: the throw of seat 0 passes it to seat 1, whose 6 of hearts
  // passes it back. Now there is a card to beat, so passing becomes possible.
  Play(0, {&Card::SPADES_3}, 1);
  Play(1, {&Card::HEARTS_6}, 0);
  // The own turn over a card: the give-up button reads "Bỏ lượt" again and sends "2a".
  Engine::Node* pass = Button(TLCardOnHand::kGaveupButton);
  EXPECT_EQ(CaptionOf(pass), TLCardOnHand::kGaveupText);
  ASSERT_TRUE(hand->IsArmed(pass));
  Press(TLCardOnHand::kGaveupButton);
  EXPECT_EQ(Sent().back(), "2a");
}

TEST_F(SamTableTest, AnAnnouncementClosesTheRingMarksTheSeatAndEndsTheOwnPhase) {
  Deal(TenCards());
  Send<sam::PB_Sam_Announce>("2b", "announcePosition: 2");
  Settle();
  EXPECT_EQ(DialogAnnounceSamView::Existing(), nullptr);
  // Stops the test here if no announcer was stored, because the next line dereferences it.
  ASSERT_TRUE(view->playerAnnoumceSam.has_value());
  // Seat 2 of four sits opposite the own seat 0, hence the top.
  EXPECT_EQ(view->playerAnnoumceSam->location, Table::location::top);
  EXPECT_FALSE(hand->isTurnAnounce);
  EXPECT_EQ(CaptionOf(Button(TLCardOnHand::kGaveupButton)), TLCardOnHand::kGaveupText);
  // The announcer also takes over the turn countdown, without a first player event.
  EXPECT_EQ(table->countdown.Seat(Now()), 2);
  // A restart forgets the announcer.
  Send<ingame::PBRestartGame>("2h", Seats({0, 1, 2, 3}));
  Settle();
  EXPECT_FALSE(view->playerAnnoumceSam.has_value());
}

TEST_F(SamTableTest, AnOwnCancelHidesTheAnnounceButtons) {
  Deal(TenCards());
  // The server's event hides the buttons here; no button is pressed in this test.
  Send<sam::PB_Sam_Cancel>("2i", "cancelPosition: 0");
  Settle();
  EXPECT_FALSE(Button(TLCardOnHand::kGaveupButton)->ActiveSelf());
  EXPECT_FALSE(Button(TLCardOnHand::kUnselectButton)->ActiveSelf());
  EXPECT_NE(DialogAnnounceSamView::Existing(), nullptr);  // the phase runs on for the others
}

TEST_F(SamTableTest, ARoomStateDuringThePhaseResumesTheRingOverTheSecondsLeft) {
  // No deal comes first, so this state alone must bring the hand, the announce captions and the
  // ring. Its 7 seconds take the place of the configured 15.
  Send<sam::PB_Sam_RoomState>("20", "state: 3 announceSamCountdownSeconds: 7 onHandCards: '" + SamCardText(TenCards()) +
                                        "' players { position { position: 0 userId: 100 username: 'me' } cardNum: 10 }" +
                                        " players { position { position: 1 userId: 101 username: 'p1' } cardNum: 10 }");
  Settle();
  DialogAnnounceSamView* ring = DialogAnnounceSamView::Existing();
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(ring->timeCountDown, 7.f);
  EXPECT_EQ(CaptionOf(Button(TLCardOnHand::kGaveupButton)), SamCardOnHand::kAnnounceText);
  EXPECT_EQ(hand->HandCards().size(), 10u);
}

TEST_F(SamTableTest, TheRingEmptiesOverTheSecondsLeftThroughItsColoursThenCloses) {
  // A phase of 15 seconds with 7 of them left.
  auto data = std::make_shared<Service::DialogAnnounceSam>(15.f, 7.f);
  data->ShowDialog();
  Step();
  DialogAnnounceSamView* ring = DialogAnnounceSamView::Existing();
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->circle);
  bool sawYellow = false, sawRed = false;
  FrameStepper step(*engine, 0.05);
  const double start = Now();
  // The ring is fetched again on each step because it goes away when it closes, and the pointer
  // taken above must not be used after that.
  const bool closed = step.Until([&] {
    DialogAnnounceSamView* live = DialogAnnounceSamView::Existing();
    if (live == nullptr) return true;
    const Engine::Color c = live->circle->GetColor();
    const float fill = live->circle->FillAmount();
    // A nearly empty ring is left out, and the yellow check stays 0.05 inside both of its limits,
    // so samples close to a colour change do not count. A colour once seen stays noted.
    if (fill < DialogAnnounceSamView::kRedBelow && fill > 0.05f) sawRed = sawRed || (c.r > 0.8f && c.g < 0.3f);
    if (fill > DialogAnnounceSamView::kRedBelow + 0.05f && fill < DialogAnnounceSamView::kYellowBelow - 0.05f)
      sawYellow = sawYellow || (c.r > 0.9f && c.g > 0.7f);
    return false;
  }, 400);
  ASSERT_TRUE(closed);
  // Accepts 7.3 to 7.7 seconds: the 7 left plus about half a second until the ring is gone, not
  // the full 15.
  EXPECT_NEAR(Now() - start, 7.5, 0.2);
  EXPECT_TRUE(sawYellow);
  EXPECT_TRUE(sawRed);
}

TEST_F(SamTableTest, ARingWithoutLengthShowsWithoutCountdownAndDestroyStopsARunningRing) {
  std::make_shared<Service::DialogAnnounceSam>(0.f, 0.f)->ShowDialog();
  Step();
  DialogAnnounceSamView* ring = DialogAnnounceSamView::Existing();
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->Running());
  EXPECT_TRUE(ring->bg_circle->ActiveSelf());
  Advance(2.0, 0.05);
  EXPECT_NE(DialogAnnounceSamView::Existing(), nullptr);  // nothing closes it but the table
  Service::DialogAnnounceSam::DestroyUI();
  Step();
  EXPECT_EQ(DialogAnnounceSamView::Existing(), nullptr);

  std::make_shared<Service::DialogAnnounceSam>(15.f, 0.f)->ShowDialog();
  Step();
  // The first ring was destroyed above, so its pointer must be replaced before it is used again.
  ring = DialogAnnounceSamView::Existing();
  ASSERT_NE(ring, nullptr);
  ring->StopTimer();
  // Read after StopTimer, so that a tween still running would change the value during the
  // following second.
  const float fill = ring->circle->FillAmount();
  Advance(1.0, 0.05);
  EXPECT_FLOAT_EQ(ring->circle->FillAmount(), fill);  // the tween stopped where it stood (at 0)
  EXPECT_FALSE(ring->Running());
}

TEST(SamRankTest, EachResultRankHasItsPicture) {
  // The listed ranks include gaps such as 2 and 13 and a negative one. They must give an empty
  // text and not null, which EXPECT_STREQ tells apart.
  const std::pair<int, const char*> cases[] = {{1, "hoa"},       {10, "thang_sam"}, {11, "thang_sam"}, {12, "thang"},
                                               {20, "thua"},     {21, "thua_sam"},  {22, "thua_sam"},  {0, ""},
                                               {2, ""},          {-1, ""},          {13, ""}};
  for (auto [rank, name] : cases) EXPECT_STREQ(Sam::SamRank::ConvertNameSprite(rank), name) << rank;
}

TEST_F(SamTableTest, TheFinishClosesTheRingAndHidesTheButtons) {
  Deal(TenCards());
  // The result arrives with the phase still open and no first player named, so it must close the
  // ring by itself. Only two of the four seats have an entry.
  Send<sam::PB_Sam_Finish>("2g", "hands { position: 0 rank: 20 cards: '" + SamCardText(TenCards()) +
                                     "' } hands { position: 1 rank: 10 }");
  Settle();
  EXPECT_EQ(DialogAnnounceSamView::Existing(), nullptr);
  for (const char* b : {TLCardOnHand::kThrowButton, TLCardOnHand::kGaveupButton, TLCardOnHand::kUnselectButton})
    EXPECT_FALSE(Button(b)->ActiveSelf()) << b;
}

// --- the jackpot ------------------------------------------------------------------------------------

// What happens between a burst and the result: the result then shows seat 2
// with a won Sam (rank 10).
enum class Between { Nothing, Announcement, PhaseEnd, CancelByWinner, CancelByOther };

// With both flags false the burst is not shown at all, either because it was dropped on the way or
// because its name matches no seat.
struct JarCase {
  const char* what;
  const char* name;  // whose burst
  Between between;
  bool shownAtOnce;
  bool shownAtResult;
};

// The own burst shows at once. Another seat's burst waits in userJar for the result, and is
// dropped if an announcement comes, a first player is named or that same seat cancels.
TEST_F(SamTableTest, AJackpotBurstShowsAtOnceForTheOwnSeatAndWaitsForTheResultForAnother) {
  const JarCase cases[] = {
      {"own burst", "p0", Between::Nothing, true, false},
      {"other seat, then the result", "p2", Between::Nothing, false, true},
      {"other seat, then an announcement", "p2", Between::Announcement, false, false},
      {"other seat, then the end of the phase", "p2", Between::PhaseEnd, false, false},
      {"other seat, then its own cancellation", "p2", Between::CancelByWinner, false, false},
      {"other seat, then another seat's cancellation", "p2", Between::CancelByOther, false, true},
      {"a name nobody at the table has", "zz", Between::Nothing, false, false},
  };
  for (const JarCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Deal restarts the game on the same table, so each case also relies on the one before it
    // leaving no held burst and no open dialog.
    Deal(TenCards());
    // Handed straight to the game logic as a ready object, unlike the other events, which are
    // delivered from message text.
    logic->DispathToClient("je", std::make_shared<Core::Model::ResponseJarBurn>(std::string(c.name), 1500000));
    Settle();
    auto* shown = Service::DialogJarBurnView::Existing();
    EXPECT_EQ(shown != nullptr, c.shownAtOnce);
    if (shown != nullptr) {
      // The name is compared with what the seat's view displays, which ties the dialog to the
      // right player. The amount is shortened, so 1500000 reads "1.5M".
      EXPECT_EQ(shown->data->name, Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(0))->namePlayer());
      EXPECT_EQ(shown->data->gold, "1.5M");
      EXPECT_FALSE(table->userJar.has_value()) << "nothing left held back";
      Advance(3.05);
    }
    // A burst is held exactly when it was not shown and its name belongs to a seat. The
    // std::string is needed because comparing two char pointers would compare addresses.
    EXPECT_EQ(table->userJar.has_value(), !c.shownAtOnce && std::string(c.name) != "zz");
    switch (c.between) {
      case Between::Nothing:
        break;
      case Between::Announcement:
        Send<sam::PB_Sam_Announce>("2b", "announcePosition: 1");
        break;
      case Between::PhaseEnd:
        Lead(1);
        break;
      case Between::CancelByWinner:
        // The burst of "p2" belongs to seat 2, so this cancellation drops it, while the one by
        // seat 1 below leaves it held.
        Send<sam::PB_Sam_Cancel>("2i", "cancelPosition: 2");
        break;
      case Between::CancelByOther:
        Send<sam::PB_Sam_Cancel>("2i", "cancelPosition: 1");
        break;
    }
    Settle();
    EXPECT_EQ(Service::DialogJarBurnView::Existing(), nullptr) << "nothing shown before the result";
    // Seat 2 wins with rank 10 in every case, so whether the dialog appears depends only on a
    // burst still being held. The own burst was used up earlier and must not show a second time.
    Send<sam::PB_Sam_Finish>("2g", "hands { position: 0 rank: 21 cards: '" + SamCardText(TenCards()) +
                                       "' } hands { position: 1 rank: 21 } hands { position: 2 rank: 10 } "
                                       "hands { position: 3 rank: 21 }");
    Settle();
    shown = Service::DialogJarBurnView::Existing();
    EXPECT_EQ(shown != nullptr, c.shownAtResult);
    if (shown != nullptr) {
      EXPECT_EQ(shown->data->name, Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(2))->namePlayer());
      EXPECT_EQ(shown->data->gold, "1.5M");
    }
    // The result empties the held burst whether or not it was shown, so nothing carries over into
    // the next game.
    EXPECT_FALSE(table->userJar.has_value());
    EXPECT_FALSE(table->dataJar.has_value() && table->userJar.has_value());
    // The dialog closes by itself within this time, and the check after it makes sure the next
    // case starts without one.
    Advance(3.05);
    EXPECT_EQ(Service::DialogJarBurnView::Existing(), nullptr);
  }
}

TEST_F(SamTableTest, TheResultLeavesNoActionBadgeOnTheOwnSeatEither) {
  Deal(TenCards());
  Send<sam::PB_Sam_Announce>("2b", "announcePosition: 0");
  Settle();
  PlayerView* own = Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(0));
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->_action);
  // The badge must be visible first, so that the last check proves the result removed it and not
  // that it was never there.
  ASSERT_TRUE(own->_action->GetNode().ActiveSelf());
  // The own seat wins with an empty card text, so the badge has to go even when the result lists
  // no cards for it.
  Send<sam::PB_Sam_Finish>("2g", "hands { position: 0 rank: 10 cards: '' } hands { position: 1 rank: 21 }");
  Settle();
  EXPECT_FALSE(own->_action->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace Orvane::Testing
