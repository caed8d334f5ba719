// Phom end to end: the real client (headless engine, real socket) at a Phom
// table of the in-process test server, one seat played through the hand
// view's buttons and card taps by name, the other three by the hall's bots.
// At every own turn the client's hand, every seat's discards and melds, the
// turn and the clock must be the referee's; after every round the ranks and
// the own gold. Along the way: takes (by the button and by a tap on the
// marked discard), lay-downs, lay-offs, a pause and resume mid-round with
// its resynchronisation, and a room state resent mid-round (what a player
// who comes back to the table is sent), from which the table is rebuilt.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

#include "engine/controls/Image.h"
#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/logic/PhomGameplay.h"
#include "games/phom/rules/PhomArrangement.h"
#include "games/phom/views/PhomCardOnHand.h"
#include "games/phom/views/PhomGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/phom/PhomReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Phom::PhomCardOnHand;
using Phase = TestServer::PhomReferee::Phase;

std::multiset<const Card*> AsSet(const CardList& cards) { return {cards.begin(), cards.end()}; }

// The Phom referee, and on request a room state resent to a seat at the
// referee's next call (so it is sent from the server's own turn of work).
class ResendingReferee final : public TestServer::ITableReferee {
 public:
  explicit ResendingReferee(std::chrono::milliseconds turn) : inner(turn) {}
  std::vector<std::string> MoveCommands() const override { return inner.MoveCommands(); }
  bool SendTableState(TestServer::ITable& table, int seat) override { return inner.SendTableState(table, seat); }
  void StartRound(TestServer::ITable& table) override { inner.StartRound(table); }
  TestServer::MoveVerdict Move(TestServer::ITable& table, int seat, const std::string& cmd, const TestServer::KvObject& p) override {
    auto verdict = inner.Move(table, seat, cmd, p);
    Resend(table);
    return verdict;
  }
  void TurnTimedOut(TestServer::ITable& table, int seat) override {
    inner.TurnTimedOut(table, seat);
    Resend(table);
  }
  void BotTurn(TestServer::ITable& table, int seat) override {
    inner.BotTurn(table, seat);
    Resend(table);
  }

  TestServer::PhomReferee inner;
  std::atomic<int> resendTo{-1};
  std::atomic<int> resent{0};

 private:
  void Resend(TestServer::ITable& table) {
    const int seat = resendTo.exchange(-1);
    if (seat >= 0 && inner.SendTableState(table, seat)) ++resent;
  }
};

class PhomE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 150;
  static constexpr std::int32_t kPhom = 1;

  void Open(bool render) {
    // Drawn tables stay on their result a little longer, to be looked at.
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kPhom, .seed = 2029,
                                       .countdown = Realtime::Milliseconds(render ? 4000 : 1000),
                                       .render = render, .onlyRoom = true});
    options.hall.referees[kPhom] = [this] {
      auto made = std::make_unique<ResendingReferee>(std::chrono::seconds(20));
      wrapper = made.get();
      referee = &made->inner;
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, "btnPhom", [&] { return Hand() != nullptr && Table() != nullptr; }));
    roomStates = Phom::PhomGameObserver::Instance().onRoomState.Subscribe([this](const auto&) { ++roomStatesSeen; });
  }

  Phom::PhomGameplay* Logic() const { return Phom::API::APIPhomGame::GetPhomGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  PhomCardOnHand* Hand() const { return HandScript<PhomCardOnHand>(*app); }
  Phom::PhomGameplayPlaymate* Table() const { return TableController<Phom::PhomGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  bool Ended() const { return referee == nullptr || referee->CurrentPhase() == Phase::Ended; }
  static const char* ButtonOf(Phase phase) {
    switch (phase) {
      case Phase::Draw: return PhomCardOnHand::kPickButton;
      case Phase::Discard: return PhomCardOnHand::kThrowButton;
      case Phase::Reveal: return PhomCardOnHand::kRevealButton;
      case Phase::Send: return PhomCardOnHand::kSkipSendButton;
      case Phase::Ended: break;
    }
    return "";
  }
  bool Quiet() const {
    return Logic() != nullptr && Logic()->QueuedEventCount() == 0 && Phom::PhomGameObserver::Instance().Waiting() == 0;
  }
  bool MyTurnSettled() const {
    PhomCardOnHand* hand = Hand();
    if (Ended() || hand == nullptr || Logic() == nullptr || Table()->pauseGame) return false;
    const Phase phase = referee->CurrentPhase();
    return referee->Turn() == MySeat() && Logic()->IsMainTurn() && Quiet() &&
           AsSet(hand->HandCards()) == AsSet(referee->Hand(MySeat())) && hand->IsShown(ButtonOf(phase));
  }

  void ExpectTableMatchesReferee() const {
    const int me = MySeat();
    EXPECT_EQ(AsSet(Hand()->HandCards()), AsSet(referee->Hand(me)));
    ASSERT_NE(Logic()->CurrentPlayer, nullptr);
    EXPECT_EQ(Logic()->CurrentPlayer->position, *referee->Turn());
    EXPECT_EQ(Table()->countdown.Seat(app->engine.Time().time), *referee->Turn());
    for (const auto& player : Logic()->ListPlayerInGame) {
      const int s = player->position;
      const auto* shown = Table()->Seat(s);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->discards, referee->Discards(s)) << "seat " << s;
      EXPECT_EQ(Table()->Objects(s)->discards.size(), referee->Discards(s).size()) << "seat " << s;
      ASSERT_EQ(shown->melds.size(), referee->Melds(s).size()) << "seat " << s;
      for (std::size_t m = 0; m < shown->melds.size(); ++m) {
        EXPECT_EQ(AsSet(shown->melds[m].cards), AsSet(referee->Melds(s)[m])) << "seat " << s << " meld " << m;
        EXPECT_EQ(shown->melds[m].key, referee->MeldIds(s)[m]);
        EXPECT_EQ(Table()->Objects(s)->melds[m].size(), referee->Melds(s)[m].size());
      }
    }
  }

  void Tap(Engine::Node& node) { TapNode(*app, node, 10); }
  void TapCard(const Card* card) { ASSERT_TRUE(Testing::TapCard(*app, *Hand(), card, 10)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }
  std::size_t Moves() const {
    std::size_t n = 0;
    for (const char* cmd : {"1a", "1b", "1c", "1d", "1e"}) n += app->RequestsOf(cmd);
    return n;
  }

  // The card the hand would give up: the highest in no meld of the
  // arrangement, never one taken from a discard.
  const Card* CardToDiscard() const {
    const auto arranged = PhomCardOnHand::Arrange(Hand()->HandCards(), Hand()->takenCards);
    CardList pool;
    for (const Card* c : arranged.rest)
      if (std::find(Hand()->takenCards.begin(), Hand()->takenCards.end(), c) == Hand()->takenCards.end()) pool.push_back(c);
    if (pool.empty())
      for (const Card* c : Hand()->HandCards())
        if (std::find(Hand()->takenCards.begin(), Hand()->takenCards.end(), c) == Hand()->takenCards.end()) pool.push_back(c);
    return *std::max_element(pool.begin(), pool.end(), [](const Card* a, const Card* b) {
      return Phom::Utils::PhomArrangement::GetMark(CardList{a}) < Phom::Utils::PhomArrangement::GetMark(CardList{b});
    });
  }

  void PlayMyTurn() {
    const std::size_t sent = Moves();
    const Phase phase = referee->CurrentPhase();
    switch (phase) {
      case Phase::Draw:
        if (Table()->TakeableDiscard() != nullptr && takes % 2 == 1) {
          // The marked discard taken by a tap on it.
          ASSERT_TRUE(Hand()->IsArmed(PhomCardOnHand::kTakeButton));
          Tap(Table()->TakeableDiscard()->GetNode());
          ++takes;
        } else if (Hand()->IsArmed(PhomCardOnHand::kTakeButton)) {
          ASSERT_NE(Table()->TakeableDiscard(), nullptr) << "the discard the rules let the hand take is marked";
          ASSERT_TRUE(Press(PhomCardOnHand::kTakeButton));
          ++takes;
        } else {
          EXPECT_EQ(Table()->TakeableDiscard(), nullptr);
          ASSERT_TRUE(Press(PhomCardOnHand::kPickButton));
        }
        break;
      case Phase::Discard: {
        TapCard(CardToDiscard());
        ASSERT_TRUE(Hand()->IsArmed(PhomCardOnHand::kThrowButton));
        ASSERT_TRUE(Press(PhomCardOnHand::kThrowButton));
        break;
      }
      case Phase::Reveal:
        ASSERT_TRUE(Hand()->IsArmed(PhomCardOnHand::kRevealButton));
        ASSERT_TRUE(Press(PhomCardOnHand::kRevealButton));
        ++reveals;
        break;
      case Phase::Send: {
        const CardList sendable = referee->Sendable(MySeat());
        EXPECT_EQ(AsSet(Hand()->cardsCanSend), AsSet(sendable));
        // The turn lifted the cards that may be laid off.
        EXPECT_EQ(AsSet(Hand()->SelectedCards()), AsSet(sendable));
        if (Hand()->IsArmed(PhomCardOnHand::kSendButton)) {
          ASSERT_TRUE(Press(PhomCardOnHand::kSendButton));
          ++sends;
        } else {
          ASSERT_TRUE(Press(PhomCardOnHand::kSkipSendButton));
        }
        break;
      }
      case Phase::Ended:
        return;
    }
    ASSERT_TRUE(app->RunUntil([&] { return Moves() > sent; }, 100)) << "the request went out";
    ASSERT_TRUE(app->RunUntil([&] { return Ended() || referee->Turn() != MySeat() || referee->CurrentPhase() != phase; }, 500))
        << "the referee accepted the move";
    ++myMoves;
  }

  void PlayRoundToItsEnd(int roundNo) {
    int ownTurns = 0;
    while (true) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
      if (Ended()) return;
      ExpectTableMatchesReferee();
      if (HasFatalFailure()) return;
      if (roundNo == kRejoinRound && ownTurns == 2) ResendRoomState();
      PlayMyTurn();
      if (HasFatalFailure()) return;
      if (roundNo == kPauseRound && ownTurns == 1) PauseAndResume();
      ++ownTurns;
    }
  }

  // The application goes to the background while the bots play on; after
  // the return the backlog replays slowly and the table says it is in step.
  void PauseAndResume() {
    // Paused while the hub is idle: a pacing timer still running at the
    // pause keeps its period and may end the resync before the return
    // (when its queue runs empty), which is not the case looked at here.
    ASSERT_TRUE(app->RunUntil([&] { return Quiet() && !Phom::PhomGameObserver::Instance().Pacing(); }, 500));
    app->engine.InjectApplicationPause(true);
    app->Frames(1);
    ASSERT_TRUE(Table()->pauseGame);
    EXPECT_EQ(Phom::PhomGameObserver::Instance().delayTime, Phom::PhomGameplayPlaymate::kResyncDelayMs);
    const std::size_t noticesBefore = Table()->notices.size();
    app->Frames(100);
    app->engine.InjectApplicationPause(false);
    ASSERT_TRUE(app->RunUntil([&] { return !Table()->pauseGame && Quiet(); }, 3000));
    ASSERT_GT(Table()->notices.size(), noticesBefore);
    ASSERT_FALSE(Table()->notices.empty());
    EXPECT_EQ(Table()->notices.back(), Phom::PhomGameplayPlaymate::kResyncDone);
    // The player closes the messages (they wait in a queue, one after another).
    for (int i = 0; i < 4 && app->RunUntil([&] { return app->Find("DialogMessageView/ButtonNull") != nullptr; }, 50); ++i) {
      ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
      app->Frames(30);
    }
    EXPECT_EQ(app->Find("DialogMessageView"), nullptr);
    ++pauses;
  }

  // The server resends the whole table to the own seat, as to a player who
  // comes back; the table is rebuilt from it and must still be the referee's.
  void ResendRoomState() {
    const int before = roomStatesSeen;
    wrapper->resendTo = MySeat();
    ASSERT_TRUE(app->RunUntil([&] { return roomStatesSeen > before; }, 3000));
    ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
    if (!Ended()) ExpectTableMatchesReferee();
    ++rejoins;
  }

  void ExpectResultMatchesReferee() {
    ASSERT_TRUE(app->RunUntil([&] { return Quiet() && !Table()->results.empty(); }, 1000));
    std::map<int, int> shown;
    for (const auto& line : Table()->results) shown[line.position] = line.rank;
    EXPECT_EQ(shown, referee->Ranks());
    EXPECT_EQ(GoldBalance(*referee->LastResult()), 0);
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 500));
  }

  int SeatsWithMelds() const {
    int n = 0;
    for (int s = 0; s < 4; ++s) n += Table()->Objects(s)->melds.empty() ? 0 : 1;
    return n;
  }

  static constexpr int kPauseRound = 3;
  static constexpr int kRejoinRound = 5;

  std::unique_ptr<E2eClient> app;
  ResendingReferee* wrapper = nullptr;
  TestServer::PhomReferee* referee = nullptr;
  Engine::Subscription roomStates;
  int roomStatesSeen = 0;
  int myMoves = 0, takes = 0, reveals = 0, sends = 0, pauses = 0, rejoins = 0;
};

TEST_F(PhomE2eTest, TwentySeededRoundsThroughTheHandsControlsAgainstThreeBots) {
  Open(false);
  for (int roundNo = 0; roundNo < 20; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && !Ended(); }, 6000));
    PlayRoundToItsEnd(roundNo);
    if (HasFatalFailure()) return;
    ExpectResultMatchesReferee();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(reveals, 20);
  EXPECT_GT(takes, 1);
  EXPECT_GT(sends, 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(rejoins, 1);
  std::printf("Phom end to end: %d own moves, %d takes, %d lay-offs\n", myMoves, takes, sends);
}

TEST_F(PhomE2eTest, MeldsLaidOutAndTheResultDrawnOffScreen) {
  Open(true);
  // Play rounds; at the first own turn with melds of two seats on the table
  // (nothing moves while the table waits for the own move), look.
  bool captured = false;
  for (int roundNo = 0; roundNo < 6 && !captured; ++roundNo) {
  ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && !Ended() && Table()->results.empty(); }, 6000));
  while (!Ended()) {
    ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
    if (Ended()) break;
    if (!captured && SeatsWithMelds() >= 2) {
      app->Frames(40);  // the last flights land
      const Engine::Sdl::Pixmap frame = app->Capture();
      EXPECT_FALSE(app->WritePng("phom_e2e_melds.png").empty());
      // Every meld card lies face up (paper white) where the table put it:
      // the left edge of each card stays uncovered by the next one.
      int cards = 0;
      for (int s = 0; s < 4; ++s)
        for (const auto& meld : Table()->Objects(s)->melds)
          for (const auto& c : meld) {
            if (!c) continue;
            EXPECT_GT(PixelsAround(frame, c->GetNode().LocalToWorld({c->GetNode().LocalRect().x + 6, 0}), 3, Paper), 10);
            ++cards;
          }
      EXPECT_GE(cards, 6);
      if (!Hand()->_cardsPlayer.empty()) {
        EXPECT_GT(PixelsAround(frame, Hand()->_cardsPlayer.back()->GetNode().LocalToWorld({0, 0}), 6, Paper), 100);
      }
      captured = true;
    }
    PlayMyTurn();
    if (HasFatalFailure()) return;
  }
  if (!captured) {
    ASSERT_TRUE(app->RunUntil([&] { return Quiet() && !Table()->results.empty(); }, 1000));
  }
  }
  EXPECT_TRUE(captured);
  ASSERT_TRUE(app->RunUntil([&] { return Quiet() && !Table()->results.empty(); }, 1000));
  app->Frames(20);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("phom_e2e_result.png").empty());
  ASSERT_FALSE(Table()->results.empty()) << "still the result, not the next deal";
  std::size_t remaining = 0;
  for (const auto& line : Table()->results) {
    const int s = line.position;
    if (s == MySeat()) continue;
    EXPECT_EQ(Table()->Objects(s)->remaining.size(), line.cards.size()) << "seat " << s;
    remaining += Table()->Objects(s)->remaining.size();
    for (const auto& c : Table()->Objects(s)->remaining)
      EXPECT_GT(PixelsAround(result, c->GetNode().LocalToWorld({c->GetNode().LocalRect().x + 6, 0}), 3, Paper), 10);
  }
  EXPECT_GT(remaining, 0u);
  // The winner's seat shows its finishing image.
  for (const Table::GroupUser& g : View()->listUser) {
    Table::PlayerView* seat = Table::GameplayView::ViewOf(g);
    if (seat == nullptr || referee->Ranks().count(seat->positionUser()) == 0) continue;
    EXPECT_TRUE(seat->_rank->GetNode().ActiveSelf()) << "seat " << seat->positionUser();
  }
}

}  // namespace
}  // namespace Orvane::Testing
