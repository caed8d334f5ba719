// Sam end to end: the real client (headless engine, real socket) at a Sam
// table of the in-process test server, one seat played through the hand
// view's buttons and card taps by name (announcing Sam in some rounds), the
// other three by the hall's bots; at every own turn the client's hand, table,
// turn and clock must be the referee's, and after every round the own gold.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "domain/cards/CardTestSupport.h"
#include "engine/controls/Image.h"
#include "games/tienlen_sam/logic/APISamGame.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/views/DialogAnnounceSam.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/sam/SamReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Sam::SamCardOnHand;
using TLDL::TLCardOnHand;

// Takes its list by value, so the caller's order survives. Two lists sorted this way compare equal
// whenever they hold the same cards, however each side had arranged them.
CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
  return cards;
}

// Open() must run before the other helpers, since they reach through `app` and `referee`. Helpers
// that use ASSERT_* return only from themselves on failure, so a caller that goes on to use their
// effect checks HasFatalFailure() first.
class SamE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 210;
  static constexpr std::int32_t kSam = 4;

  void Open(bool render) {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kSam, .seed = 2028, .render = render});
    // The factory hands ownership to its caller and keeps only a raw pointer, so the tests can
    // read the referee's state directly. Until it has run, `referee` is null, which is why the
    // waits test for that first.
    options.hall.referees[kSam] = [this] {
      auto made = std::make_unique<TestServer::SamReferee>(std::chrono::seconds(20), std::chrono::seconds(5));
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, "btnSam", [&] { return Hand() != nullptr && Table() != nullptr; }));
  }

  Sam::SamGameplay* Logic() const { return Sam::API::APISamGame::GetSamGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  SamCardOnHand* Hand() const { return HandScript<SamCardOnHand>(*app); }
  Sam::SamGameplayPlaymate* Table() const { return TableController<Sam::SamGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  // A missing referee counts as ended, so callers may dereference `referee` once this returns
  // false.
  bool Ended() const { return referee == nullptr || referee->CurrentPhase() == TestServer::SamReferee::Phase::Ended; }
  Table::CardOnHands* HandView() const { return TableHandView(*app); }

  // The referee can be ahead of the client, so its turn alone is not enough. The client must also
  // have drained its event queue, hold the same hand in the same order and show the throw button,
  // with dragging allowed if there is a hand view.
  bool MyTurnSettled() const {
    SamCardOnHand* hand = Hand();
    if (Ended() || hand == nullptr || Logic() == nullptr) return false;
    return referee->Turn() == MySeat() && Logic()->IsMainTurn() && Logic()->QueuedEventCount() == 0 &&
           hand->HandCards() == referee->Hand(MySeat()) && hand->btnThrow && hand->btnThrow->ActiveSelf() &&
           (HandView() == nullptr || !HandView()->notAuthorizeDrag);
  }
  // Call this only after MyTurnSettled() has held: it dereferences the referee's turn, which must
  // have a value. The hands are compared in order, the cards to beat in any order.
  void ExpectTableMatchesReferee() const {
    EXPECT_EQ(Hand()->HandCards(), referee->Hand(MySeat()));
    EXPECT_EQ(Sorted(Logic()->Challenge()), Sorted(referee->Challenge()));
    ASSERT_NE(Logic()->CurrentPlayer, nullptr);
    EXPECT_EQ(Logic()->CurrentPlayer->position, *referee->Turn());
    EXPECT_EQ(Table()->countdown.Seat(app->engine.Time().time), *referee->Turn());
  }
  void Tap(const Card* card) { ASSERT_TRUE(TapCard(*app, *Hand(), card)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }
  // Sums both request kinds, so a rise over an earlier reading shows that the client sent a move,
  // whichever kind it was.
  std::size_t Moves() const { return app->RequestsOf("2b") + app->RequestsOf("2a"); }

  // The announcement phase through its buttons: announce or decline.
  void Announce(bool announce) {
    ASSERT_TRUE(app->RunUntil(
        [&] {
          return Hand()->HandCards().size() == 10 && Hand()->IsArmed(Hand()->btnGaveup.Get()) &&
                 Service::DialogAnnounceSamView::Existing() != nullptr;
        },
        3000));
    // In this phase the give-up button announces Sam and the unselect button declines; during play
    // the same two buttons pass and clear the selection.
    ASSERT_TRUE(Press(announce ? TLCardOnHand::kGaveupButton : TLCardOnHand::kUnselectButton));
    // Declining makes the condition true at once, so there is no wait. Announcing waits until the
    // referee has left the phase, because the caller reads SamSeat() next.
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() != TestServer::SamReferee::Phase::Announcing || !announce; }, 500));
  }

  // The next deal gives the own seat a ten-card straight, 3 to Q, that no
  // other hand can beat (theirs are dealt rank by rank, so each holds pairs
  // and triples, never ten ranks in a row).
  CardList StackUnbeatableStraight() {
    const CardList straight = Cards("3♠ 4♥ 5♦ 6♣ 7♠ 8♥ 9♦ 10♣ J♠ Q♥");
    auto indexOf = [](const Card* c) {
      return static_cast<int>(std::find(Card::cards.begin(), Card::cards.end(), c) - Card::cards.begin());
    };
    // The 42 cards outside the straight: three each of the ranks 3 to Q and four each of the other
    // three ranks. Sorted by rank, any ten neighbours span at most four ranks.
    std::vector<int> rest;
    for (int i = 0; i < 52; ++i)
      if (std::find(straight.begin(), straight.end(), Card::cards[static_cast<std::size_t>(i)]) == straight.end()) rest.push_back(i);
    std::stable_sort(rest.begin(), rest.end(), [](int a, int b) {
      return Card::cards[static_cast<std::size_t>(a)]->rank < Card::cards[static_cast<std::size_t>(b)]->rank;
    });
    const std::vector<int>& seats = referee->Seats();
    // The place in the referee's seat list, not the seat number, decides which block of the deck
    // the own hand takes.
    const auto own = static_cast<std::size_t>(std::find(seats.begin(), seats.end(), MySeat()) - seats.begin());
    // The deck is laid out one whole hand after another. With four seats and `own` at 1, places
    // 0-9 take rest[0..9], 10-19 the straight, 20-39 rest[10..29], and the last 12 cards fill
    // 40-51, so all 52 appear once.
    std::vector<int> deck;
    std::size_t next = 0;
    for (std::size_t i = 0; i < seats.size(); ++i) {
      for (std::size_t k = 0; k < TestServer::SamReferee::kHandCards; ++k)
        deck.push_back(i == own ? indexOf(straight[k]) : rest[next++]);
    }
    while (next < rest.size()) deck.push_back(rest[next++]);
    // The caller keeps the returned straight to recognise the deal when it arrives.
    referee->nextDeck = deck;
    return straight;
  }

  // Leads the whole hand at once: taps every card the selection does not
  // hold yet (a tap may complete a combination by itself), then throws.
  void ThrowWholeHand() {
    const CardList hand = referee->Hand(MySeat());
    for (const Card* card : hand) {
      if (Sorted(Hand()->SelectedCards()) == Sorted(hand)) break;
      // Read afresh for every card, because the previous tap may have selected more than one.
      const CardList selected = Hand()->SelectedCards();
      if (std::find(selected.begin(), selected.end(), card) == selected.end()) Tap(card);
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(Sorted(Hand()->SelectedCards()), Sorted(hand));
    ASSERT_TRUE(Hand()->IsArmed(Hand()->btnThrow.Get()));
    const std::size_t sent = Moves();
    ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
    // A successful press does not yet prove a move went out; the request count does.
    ASSERT_TRUE(app->RunUntil([&] { return Moves() > sent; }, 100));
    ++myMoves;
  }

  // Leads or answers with one tap where it can, and passes otherwise. The stacked hand goes out
  // whole, but only on a lead, when there is nothing to beat.
  void PlayMyTurn() {
    if (throwWholeHand && referee->Challenge().empty()) {
      ThrowWholeHand();
      return;
    }
    const std::size_t sent = Moves();
    auto arrived = [&] { return app->RunUntil([&] { return Moves() > sent; }, 100); };
    const CardList hand = referee->Hand(MySeat());
    CardList suggestion;
    if (!referee->Challenge().empty()) suggestion = Sam::Utils::SamSuggestion::best(hand, referee->Challenge(), {});
    bool played = false;
    if (referee->Challenge().empty() || !suggestion.empty()) {
      // Only one card is tapped, even when the suggestion has several; whether the selection then
      // makes a legal throw is read from the throw button.
      Tap(referee->Challenge().empty() ? hand.front() : suggestion.front());
      if (Hand()->IsArmed(Hand()->btnThrow.Get())) {
        ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
        played = arrived();
      }
      // Clears whatever the tap selected before falling back to a pass.
      if (!played) {
        ASSERT_TRUE(Press(TLCardOnHand::kUnselectButton));
      }
    }
    if (!played) {
      // Passing needs cards to beat, so a leader whose throw did not go out is a test failure.
      ASSERT_FALSE(referee->Challenge().empty()) << "a leader with nothing to play";
      ASSERT_TRUE(Press(TLCardOnHand::kGaveupButton));
      ASSERT_TRUE(arrived());
    }
    ++myMoves;
  }

  void PlayRoundToItsEnd() {
    while (true) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
      if (Ended()) return;
      ExpectTableMatchesReferee();
      PlayMyTurn();
      if (HasFatalFailure()) return;
      // Waits for the turn to leave the own seat; otherwise the next pass of the loop could find
      // the old turn still settled and play it twice.
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || referee->Turn() != MySeat(); }, 3000));
    }
  }


  std::unique_ptr<E2eClient> app;
  TestServer::SamReferee* referee = nullptr;
  // Counts passes as well as throws.
  int myMoves = 0;
  bool throwWholeHand = false;
};

TEST_F(SamE2eTest, TwentySeededRoundsWithAnnouncementsThroughTheHandsControlsAgainstThreeBots) {
  Open(false);
  int announced = 0, samWon = 0, samFailed = 0, expectedAnnouncements = 0;
  CardList stacked;
  for (int roundNo = 0; roundNo < 20; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->CurrentPhase() == TestServer::SamReferee::Phase::Announcing; }, 6000));
    // The stacked deal lands in the round after the one it was set in, or,
    // when that round had already been dealt, the one after it.
    const bool unbeatable = !stacked.empty() && Sorted(referee->Hand(MySeat())) == Sorted(stacked);
    // Cleared once recognised, so the stacked deal is expected a single time.
    if (unbeatable) stacked.clear();
    throwWholeHand = unbeatable;
    // Rounds 1, 5, 9, 13 and 17 announce whatever the cards. The stacked deal adds a sixth
    // announcement if it lands in round 10, but none in round 9, which announces already; hence
    // the lower bound of 5 below.
    const bool announce = roundNo % 4 == 1 || unbeatable;
    if (announce) ++expectedAnnouncements;
    Announce(announce);
    if (HasFatalFailure()) return;
    if (announce) {
      ++announced;
      EXPECT_EQ(referee->SamSeat(), MySeat());
      ASSERT_TRUE(app->RunUntil([&] { return Service::DialogAnnounceSamView::Existing() == nullptr; }, 500));
    }
    PlayRoundToItsEnd();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(referee->LastResult().has_value());
    EXPECT_EQ(GoldBalance(*referee->LastResult()), 0);
    // The hands are read after the round has ended: an announcer with no cards left has won the
    // Sam, any other has failed it.
    if (announce) (referee->Hand(MySeat()).empty() ? samWon : samFailed) += 1;
    if (unbeatable) {
      EXPECT_TRUE(referee->Hand(MySeat()).empty()) << "an unbeatable announced hand wins the Sam";
      const std::vector<int>& seats = referee->Seats();
      const auto own = static_cast<std::size_t>(std::find(seats.begin(), seats.end(), MySeat()) - seats.begin());
      // Ranks() runs parallel to Seats(), so it is indexed by place in that list.
      EXPECT_EQ(referee->Ranks().at(own), TestServer::SamReferee::kSamWon);
    }
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 500));
    if (roundNo == 8) stacked = StackUnbeatableStraight();
  }
  EXPECT_EQ(announced, expectedAnnouncements);
  EXPECT_GE(announced, 5);
  EXPECT_GT(samFailed, 0);
  EXPECT_GT(samWon, 0);
  EXPECT_GT(myMoves, 20);
  std::printf("Sam end to end: %d announcements, %d won, %d failed\n", announced, samWon, samFailed);
}

TEST_F(SamE2eTest, TheAnnouncementRingAndTheResultDrawnOffScreen) {
  Open(true);
  ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->CurrentPhase() == TestServer::SamReferee::Phase::Announcing; }, 6000));
  ASSERT_TRUE(app->RunUntil(
      [&] {
        return Hand()->HandCards().size() == 10 && Hand()->IsArmed(Hand()->btnGaveup.Get()) &&
               Service::DialogAnnounceSamView::Existing() != nullptr;
      },
      3000));
  app->Frames(20);
  const Engine::Sdl::Pixmap ring = app->Capture();
  EXPECT_FALSE(app->WritePng("sam_e2e_announce.png").empty());
  // The ring is drawn green (full) around its centre; the buttons read "Báo sâm" and "Hủy".
  auto* view = Service::DialogAnnounceSamView::Existing();
  ASSERT_TRUE(view->circle);
  const Engine::Rect r = view->circle->GetNode().LocalRect();
  // A point on the vertical middle line, close to one edge of the rect: for x = y = -50 and a size
  // of 100 it is (0, 42).
  const Engine::Vector2 edge = view->circle->GetNode().LocalToWorld({r.x + r.width * 0.5f, r.y + r.height * 0.92f});
  // Asking for low red as well as high green keeps white or yellow pixels from counting as the
  // ring.
  EXPECT_GT(PixelsAround(ring, edge, 3, [](Engine::Sdl::Rgba c) { return c.g > 150 && c.r < 120; }), 10);
  EXPECT_GT(PixelsAround(ring, Hand()->_cardsPlayer.back()->GetNode().LocalToWorld({0, 0}), 6, Paper), 100);

  Announce(false);
  PlayRoundToItsEnd();
  if (HasFatalFailure()) return;
  // The cards left over appear on the client some time after the referee ends the round.
  ASSERT_TRUE(app->RunUntil([&] { return Hand()->_ThrowCard.size() > 0; }, 500));
  app->Frames(30);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("sam_e2e_result.png").empty());
  // The others' remaining cards lie face up beside their seats.
  std::size_t remaining = 0;
  // The own seat is left out, so the total must equal the number of cards the client laid out for
  // the other players.
  for (int seat : referee->Seats())
    if (seat != MySeat()) remaining += referee->Hand(seat).size();
  EXPECT_EQ(Hand()->_ThrowCard.size(), remaining);
  for (const auto& card : Hand()->_ThrowCard)
    EXPECT_GT(PixelsAround(result, card->GetNode().LocalToWorld({-20, 0}), 4, Paper), 20);
}

}  // namespace
}  // namespace Orvane::Testing
