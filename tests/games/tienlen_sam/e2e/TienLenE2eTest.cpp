// Tien Len end to end: the real client (headless engine, real socket) at a
// table of the in-process test server, one seat played through the hand
// view's buttons and card taps by name, the other three by the hall's bots;
// at every own turn the client's hand, table, turn, clock and the others'
// card counts must be the referee's, and after every round the own gold.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/Image.h"
#include "games/tienlen_sam/logic/APITldlGame.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eTable.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using TLDL::TLCardOnHand;

CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
  return cards;
}

class TienLenE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 200;

  E2eOptions Options(bool render) const {
    return TableOptions({.roomId = kRoom, .game = game, .seed = 2027, .render = render});
  }

  // game 2 is TLMN, 5 TLDL.
  void Open(bool render, std::int32_t gameCode = 2) {
    game = gameCode;
    auto options = Options(render);
    options.hall.referees[game] = [this] {
      auto referee = std::make_unique<TestServer::TienLenReferee>();
      this->referee = referee.get();
      return referee;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, game == 2 ? "btnTlmn" : "btnTldl",
                        [&] { return Hand() != nullptr && Table() != nullptr; }));
  }

  TLDL::TLDLGameplay* Logic() const { return TLDL::API::APITldlGame::GetTldlGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  TLCardOnHand* Hand() const { return HandScript<TLCardOnHand>(*app); }
  TLDL::TLDLGameplayPlaymate* Table() const { return TableController<TLDL::TLDLGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  const TestServer::TienLen::TienLenRound* Round() const { return referee != nullptr ? referee->Round() : nullptr; }

  // The own turn as both sides see it, with the deal and every earlier play landed.
  bool MyTurnSettled() const {
    const auto* round = Round();
    TLCardOnHand* hand = Hand();
    if (round == nullptr || round->Ended() || hand == nullptr || Logic() == nullptr) return false;
    return round->Turn() == MySeat() && Logic()->IsMainTurn() && Logic()->QueuedEventCount() == 0 &&
           hand->HandCards() == round->Hand(MySeat()) && hand->btnThrow && hand->btnThrow->ActiveSelf() &&
           (handView() == nullptr || !handView()->notAuthorizeDrag);
  }
  Table::CardOnHands* handView() const { return TableHandView(*app); }

  // What the client shows must be the referee's.
  void ExpectTableMatchesReferee() const {
    const auto* round = Round();
    const int me = MySeat();
    EXPECT_EQ(Hand()->HandCards(), round->Hand(me));
    EXPECT_EQ(Sorted(Logic()->Challenge()), Sorted(round->Challenge()));
    ASSERT_NE(Logic()->CurrentPlayer, nullptr);
    EXPECT_EQ(Logic()->CurrentPlayer->position, *round->Turn());
    EXPECT_EQ(Table()->countdown.Seat(app->engine.Time().time), *round->Turn());
    for (int seat : round->Seats()) {
      if (seat == me) continue;
      Table::GroupUser* group = View()->GetPlayerInGameWithPosition(seat);
      ASSERT_NE(group, nullptr) << seat;
      EXPECT_EQ(Table::GameplayView::ViewOf(*group)->_numberCardHand, static_cast<int>(round->Hand(seat).size()))
          << "seat " << seat;
    }
  }

  void Tap(const Card* card) { ASSERT_TRUE(TapCard(*app, *Hand(), card)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }

  // One own move through the controls: lead the lowest card, or the first
  // card of the engine's suggestion (the hand completes it), else pass.
  void PlayMyTurn() {
    const auto* round = Round();
    const std::size_t sent = Moves();
    auto arrived = [&] { return app->RunUntil([&] { return Moves() > sent; }, 100); };
    CardList hand = round->Hand(MySeat());
    CardList suggestion;
    if (!round->Challenge().empty()) suggestion = TLDL::Utils::TLMNSuggestion::best(hand, round->Challenge(), {});
    bool played = false;
    if (round->Challenge().empty() || !suggestion.empty()) {
      Tap(round->Challenge().empty() ? round->Hand(MySeat()).front() : suggestion.front());
      if (Hand()->IsArmed(Hand()->btnThrow.Get())) {
        ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
        played = arrived();
      }
      if (!played) {
        ASSERT_TRUE(Press(TLCardOnHand::kUnselectButton));
      }
    }
    if (!played) {
      ASSERT_FALSE(round->Challenge().empty()) << "a leader with nothing to play";
      ASSERT_TRUE(Press(TLCardOnHand::kGaveupButton));
      ASSERT_TRUE(arrived());
    }
    ++myMoves;
  }
  std::size_t Moves() const { return app->RequestsOf("tc") + app->RequestsOf("gu"); }

  // Plays the own turns until the round ends.
  void PlayRoundToItsEnd() {
    const auto* round = Round();
    while (true) {
      ASSERT_TRUE(app->RunUntil([&] { return round->Ended() || MyTurnSettled(); }, 6000));
      if (round->Ended()) return;
      ExpectTableMatchesReferee();
      PlayMyTurn();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(app->RunUntil([&] { return round->Ended() || round->Turn() != MySeat(); }, 3000));
    }
  }
  int PaperAround(const Engine::Sdl::Pixmap& frame, const Engine::Node& node, Engine::Vector2 local, int half) const {
    return PixelsAround(frame, node.LocalToWorld(local), half, Paper);
  }

  std::int32_t game = 2;
  std::unique_ptr<E2eClient> app;
  TestServer::TienLenReferee* referee = nullptr;
  int myMoves = 0;
};

class TienLenRoundsTest : public TienLenE2eTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(TienLenRoundsTest, TwentySeededRoundsThroughTheHandsControlsAgainstThreeBots) {
  Open(false, GetParam());
  std::int64_t feesBefore = app->hall->FeesCollected();
  for (int roundNo = 0; roundNo < 20; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return Round() != nullptr && !Round()->Ended() && Hand()->HandCards().size() == 13; }, 6000));
    PlayRoundToItsEnd();
    if (HasFatalFailure()) return;
    // The result: places, the result view, and the gold the hall moved.
    ASSERT_TRUE(referee->LastResult().has_value());
    EXPECT_EQ(GoldBalance(*referee->LastResult()), 0);
    ASSERT_TRUE(app->RunUntil([&] { return Service::DialogFinishView::Existing() != nullptr; }, 500));
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 500));
  }
  EXPECT_GT(myMoves, 20);
  EXPECT_GE(app->hall->FeesCollected(), feesBefore);
}

INSTANTIATE_TEST_SUITE_P(Variants, TienLenRoundsTest, ::testing::Values(2, 5),
                         [](const auto& info) { return info.param == 2 ? std::string("TLMN") : std::string("TLDL"); });

TEST_F(TienLenE2eTest, ATldlRoundInProgressAndItsResultDrawnOffScreen) {
  Open(true, 5);
  ASSERT_TRUE(app->RunUntil([&] { return Round() != nullptr && !Round()->Ended() && Hand()->HandCards().size() == 13; }, 6000));
  const auto* round = Round();
  // The first own turn that faces cards on the table: the round in progress.
  bool drawn = false;
  while (!drawn) {
    ASSERT_TRUE(app->RunUntil([&] { return round->Ended() || MyTurnSettled(); }, 6000));
    ASSERT_FALSE(round->Ended()) << "the round ended before the own seat faced a play";
    ExpectTableMatchesReferee();
    if (round->Challenge().empty()) {
      PlayMyTurn();
      ASSERT_TRUE(app->RunUntil([&] { return round->Ended() || round->Turn() != MySeat(); }, 3000));
      continue;
    }
    app->Frames(60);
    const Engine::Sdl::Pixmap frame = app->Capture();
    EXPECT_FALSE(app->WritePng("tienlen_e2e_round.png").empty());
    // The own cards show their faces; the cards to beat lie face up on the table.
    const auto& cards = Hand()->_cardsPlayer;
    ASSERT_FALSE(cards.empty());
    EXPECT_GT(PaperAround(frame, cards.back()->GetNode(), {0, 0}, 6), 100);
    const auto& onTable = Hand()->dictThrowCard[Table()->turn];
    ASSERT_FALSE(onTable.empty());
    EXPECT_GT(PaperAround(frame, onTable.back()->GetNode(), {0, 0}, 5), 60);
    drawn = true;
  }
  PlayRoundToItsEnd();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app->RunUntil([&] { return Service::DialogFinishView::Existing() != nullptr; }, 500));
  app->Frames(30);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("tienlen_e2e_result.png").empty());
  // The remaining cards of the other seats, face up beside them.
  std::size_t remaining = 0;
  for (int seat : round->Seats())
    if (seat != MySeat()) remaining += round->Hand(seat).size();
  EXPECT_EQ(Hand()->_ThrowCard.size(), remaining);
  for (const auto& card : Hand()->_ThrowCard) EXPECT_GT(PaperAround(result, card->GetNode(), {-20, 0}, 4), 30);
}

}  // namespace
}  // namespace Orvane::Testing
