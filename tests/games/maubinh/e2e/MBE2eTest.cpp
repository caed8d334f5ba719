// Mau Binh end to end: the real client (headless engine, real socket) at a
// Mau Binh table of the in-process test server, one seat arranged through the
// hand view (card drags, the row-swap button, the finish button, or the
// clock running out; some rounds come back from a room state mid-arranging),
// the other three by the hall's bots. Every round: the
// client's own cards are the referee's deal, every seat's finished badge
// follows the referee, the result show's totals are the referee's gold
// changes, the revealed hands are the referee's arrangements, and the own
// seat shows the hall's gold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "domain/cards/CardTestSupport.h"
#include "engine/Sprite.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "games/maubinh/logic/APIMBGame.h"
#include "games/maubinh/logic/MBGameplay.h"
#include "games/maubinh/rules/MBSpriteNames.h"
#include "games/maubinh/rules/MBUtil.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "games/maubinh/views/MBGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/maubinh/MauBinhReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using MB::MBCardOnHand;
using MB::MBGameplayPlaymate;
using Referee = TestServer::MauBinhReferee;

CardList Reversed(CardList cards) {
  std::reverse(cards.begin(), cards.end());
  return cards;
}

// How the scripted player treats a round.
enum class Play { Arrange, SwapRows, AsDealt, TimeOut, Rejoin };

class MBE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 1150;
  static constexpr std::int32_t kMauBinh = 11;
  static constexpr int kPlaySeconds = 12;

  void Open(bool render) {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kMauBinh, .seed = 1811, .render = render});
    options.hall.config.mutable_mbconfig()->set_playseconds(kPlaySeconds);
    options.hall.referees[kMauBinh] = [this] {
      auto made = std::make_unique<Referee>(std::chrono::seconds(kPlaySeconds), std::chrono::seconds(2));
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    if (!render) AddBadgeNames();
    ASSERT_TRUE(PlayNow(*app, "btnMb", [&] { return Hand() != nullptr && Table() != nullptr; }));
  }

  // Without drawing there is no art: the badge names the table asks for, as
  // pictures without pixels, so the test can read which badge a seat shows.
  void AddBadgeNames() {
    Engine::SpriteAtlas* badges = app->engine.Atlases().Get("badges");
    if (badges == nullptr) {
      app->engine.Atlases().Register(std::make_shared<Engine::SpriteAtlas>("badges"));
      badges = app->engine.Atlases().Get("badges");
    }
    for (int i = 1; i <= 13; ++i)
      for (std::string_view name : {MB::Utils::MBSpriteNames::ConvertNameSpriteRank(i), MB::Utils::MBSpriteNames::ConvertNameSpriteChiMB(i),
                                    MB::Utils::MBSpriteNames::ConvertNameSpriteToiTrangMB(i)})
        if (!name.empty() && badges->GetSprite(name) == nullptr) badges->AddSprite(std::string(name), {150, 48});
  }

  MB::MBGameplay* Logic() const { return MB::API::APIMBGame::GetMBGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  MBCardOnHand* Hand() const { return HandScript<MBCardOnHand>(*app); }
  MBGameplayPlaymate* Table() const { return TableController<MBGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  Table::PlayerView* SeatView(int position) const {
    Table::GroupUser* seat = View()->GetPlayerInGameWithPosition(position);
    return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  }
  static std::string SpriteOf(const Engine::Node* node) {
    if (node == nullptr || !node->ActiveSelf()) return "none";
    const auto* image = node->GetComponent<Engine::Image>();
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->name : "none";
  }

  // Frames without waiting for the network between them: for the long
  // timed stretches (the show, a clock running out), where a few frames'
  // delay in hearing the server changes nothing.
  bool Fast(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (predicate()) return true;
      app->Frame();
    }
    return predicate();
  }

  // The deal has landed and the hand is open for arranging.
  bool Arranging() const {
    MBCardOnHand* hand = Hand();
    return referee != nullptr && referee->CurrentPhase() == Referee::Phase::Arranging && hand != nullptr &&
           hand->cardMain.size() == 13 && hand->buttonMode == MBCardOnHand::ButtonMode::SortDone &&
           Logic()->QueuedEventCount() == 0;
  }
  void DragCard(int from, int to) {
    Engine::Node* a = Hand()->GetCardMain(from);
    Engine::Node* b = Hand()->GetCardMain(to);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Engine::Vector2 start = a->LocalToWorld(a->LocalRect().Center());
    const Engine::Vector2 end = b->LocalToWorld(b->LocalRect().Center()) + Engine::Vector2{8, 8};
    app->engine.GetInput().InjectDrag(start, end, 6);
    app->Frames(3);
  }
  // Drags cards one onto another until the screen shows `target` (screen order).
  void ArrangeTo(const CardList& target) {
    for (int i = 0; i < 13; ++i) {
      const CardList now = Hand()->GetCardData();
      if (now[static_cast<std::size_t>(i)] == target[static_cast<std::size_t>(i)]) continue;
      const auto it = std::find(now.begin(), now.end(), target[static_cast<std::size_t>(i)]);
      ASSERT_NE(it, now.end());
      DragCard(static_cast<int>(it - now.begin()), i);
      ASSERT_EQ(Hand()->GetCardData()[static_cast<std::size_t>(i)], target[static_cast<std::size_t>(i)]) << "drag to " << i;
    }
  }

  // One round, from the deal to the gold.
  void PlayRound(Play play) {
    ASSERT_TRUE(app->RunUntil([&] { return Arranging(); }, 3000));
    const int me = MySeat();
    ASSERT_GE(me, 0);
    const CardList dealt = referee->Dealt(me);
    EXPECT_EQ(Hand()->GetCardData(), Reversed(dealt)) << "the deal laid out front row first";
    const std::size_t sentBefore = app->RequestsOf("6a");
    CardList submitted = dealt;  // data order
    if (play == Play::Rejoin) {
      // The table comes back from the server's room state, as on a return
      // to a running game: the own cards go back into the arranging view,
      // the client reopens the hand and the clock goes on from the server's.
      const std::size_t reopened = app->RequestsOf("6b");
      std::string bytes;
      referee->TableState(100, me).SerializeToString(&bytes);
      Realtime::KvObject payload;
      payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
      ASSERT_TRUE(app->hall->PushTo("alice", "60", payload));
      ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("6b") > reopened && Arranging(); }, 600));
      EXPECT_EQ(Hand()->GetCardData(), Reversed(dealt));
      EXPECT_FALSE(referee->Done(me));
      EXPECT_NEAR(Hand()->timeCountDown, referee->TableState(100, me).countdown(), 1.5);
      ++rejoins;
      play = Play::Arrange;
    }
    switch (play) {
      case Play::Arrange:
        submitted = Referee::BotArrangement(dealt);
        ArrangeTo(Reversed(submitted));
        if (HasFatalFailure()) return;
        EXPECT_FALSE(Hand()->binhLung);
        break;
      case Play::SwapRows: {
        ASSERT_TRUE(app->PressNode(*Hand()->canvascontains->swapchi));
        CardList screen = Reversed(dealt);
        for (int k = 0; k < 5; ++k) std::swap(screen[static_cast<std::size_t>(3 + k)], screen[static_cast<std::size_t>(8 + k)]);
        submitted = Reversed(screen);
        app->Frames(60);
        break;
      }
      case Play::AsDealt:
      case Play::TimeOut:
      case Play::Rejoin:
        break;
    }
    EXPECT_EQ(Hand()->GetCardData(), Reversed(submitted));
    if (play != Play::TimeOut) {
      ASSERT_TRUE(app->PressNode(*Hand()->btn1));
      ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("6a") > sentBefore; }, 200));
    } else {
      ++timeOuts;
    }
    // The bots finished long ago; the own badge turns when the server says so.
    if (play == Play::TimeOut) {
      // The own clock runs out and submits; the server hears it before its own time-out.
      ASSERT_TRUE(Fast([&] { return Hand()->timeCountDown < 0; }, (kPlaySeconds + 1) * 50));
    }
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() != Referee::Phase::Arranging; }, 300));
    EXPECT_TRUE(referee->TimedOut().empty()) << "the client's clock submits before the server's time-out";
    EXPECT_EQ(referee->Arrangement(me), submitted);
    if (play == Play::TimeOut) {
      EXPECT_GT(app->RequestsOf("6a"), sentBefore) << "the clock sent the arrangement";
    }
    if (MB::Utils::MBUtil::IsBinhLung(submitted).value_or(false)) ++fouled;

    // The show runs to its end; the server then ends the round.
    const int rounds = referee->Rounds();
    // The show starts when the result comes over the socket: wait for it.
    ASSERT_TRUE(app->RunUntil([&] { return Table()->ShowRunning(); }, 200));
    ASSERT_TRUE(Fast([&] { return referee->CurrentPhase() == Referee::Phase::None || referee->Rounds() != rounds; }, 3000));
    ASSERT_TRUE(app->RunUntil([&] { return !Table()->ShowRunning(); }, 200));
    if (expectInstantBadge) {
      // The badge of the show's first phase stays until the restart.
      EXPECT_EQ(SpriteOf(SeatView(me)->toi_trang.Get()), "luc_phe_bon");
      EXPECT_EQ(SpriteOf(SeatView(me)->mau_binh.Get()), "mau_binh");
    }
    const auto& score = *referee->LastScore();
    if (score.message.maubinh_size() > 0) ++instantWins;
    std::map<std::int32_t, std::int64_t> changes;
    for (const auto& c : referee->LastResult()->changes) changes[c.seat] = c.amount;
    std::map<std::int32_t, std::int64_t> shown;
    for (const auto& [seat, amount] : Table()->ShownTotals())
      if (amount != 0) shown[seat] = amount;
    EXPECT_EQ(shown, changes) << "the show's totals are the gold changes";
    std::int64_t sum = 0;
    for (const auto& [seat, amount] : changes) sum += amount;
    EXPECT_EQ(sum, 0);
    // Every other hand lies face up as the referee has it.
    for (int seat : referee->Seats()) {
      if (seat == me) continue;
      Table::GroupUser* group = View()->GetPlayerInGameWithPosition(seat);
      ASSERT_NE(group, nullptr);
      const MB::BranchGroup* cards = Hand()->Group(group->location);
      ASSERT_NE(cards, nullptr);
      EXPECT_EQ(MBCardOnHand::GetCard(cards->cards), Reversed(referee->Arrangement(seat))) << "seat " << seat;
    }
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 500));
  }

  // The next deal gives the own seat (the first) six pairs; the others get a
  // seeded shuffle of the rest.
  void StackSixPairs() {
    ASSERT_EQ(MySeat(), referee->Seats().front());
    const CardList six = Cards("2♠ 2♥ 4♠ 4♥ 6♠ 6♥ 8♠ 8♥ 10♠ 10♥ Q♠ Q♥ K♦");
    std::vector<int> deck;
    for (const Card* c : six)
      deck.push_back(static_cast<int>(std::find(Card::cards.begin(), Card::cards.end(), c) - Card::cards.begin()));
    for (int i : TestServer::ShuffledDeck(77))
      if (std::find(deck.begin(), deck.end(), i) == deck.end()) deck.push_back(i);
    referee->nextDeck = deck;
  }


  std::unique_ptr<E2eClient> app;
  Referee* referee = nullptr;
  int fouled = 0, instantWins = 0, timeOuts = 0, rejoins = 0;
  bool expectInstantBadge = false;
};

TEST_F(MBE2eTest, TwentySeededRoundsWithAFouledHandAnInstantWinATimeOutAndRoomStateReturns) {
  Open(false);
  const Play plan[] = {Play::Arrange, Play::AsDealt, Play::SwapRows, Play::TimeOut, Play::Rejoin};
  for (int roundNo = 0; roundNo < 20; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr; }, 3000));
    const bool instant = roundNo == 6;
    if (instant) {
      // The stacked deck deals from the next round on: wait for the one running to end first.
      ASSERT_TRUE(Fast([&] { return referee->CurrentPhase() == Referee::Phase::None; }, 3000));
      StackSixPairs();
      if (HasFatalFailure()) return;
    }
    expectInstantBadge = instant;
    PlayRound(instant ? Play::AsDealt : plan[roundNo % 5]);
    if (HasFatalFailure()) return;
    if (instant) {
      EXPECT_GT(referee->LastScore()->chi[0], 0);
    }
  }
  EXPECT_GT(fouled, 0);
  EXPECT_GT(instantWins, 0);
  EXPECT_EQ(timeOuts, 4);
  EXPECT_EQ(rejoins, 4);
  std::printf("Mau Binh end to end: %d fouled own hands, %d rounds with instant wins, %d time-outs, %d room-state returns\n",
              fouled, instantWins, timeOuts, rejoins);
}

TEST_F(MBE2eTest, AnArrangedHandAndTheRowByRowResultDrawnOffScreen) {
  Open(true);
  ASSERT_TRUE(app->RunUntil([&] { return Arranging(); }, 3000));
  ArrangeTo(Reversed(Referee::BotArrangement(referee->Dealt(MySeat()))));
  if (HasFatalFailure()) return;
  app->Frames(40);
  const Engine::Sdl::Pixmap arranged = app->Capture();
  EXPECT_FALSE(app->WritePng("mb_e2e_arranged.png").empty());
  // The thirteen faces lie on the table in their three rows; the row labels read their types.
  for (int i = 0; i < 13; ++i) {
    Engine::Node* card = Hand()->GetCardMain(i);
    EXPECT_GT(PixelsAround(arranged, card->LocalToWorld({-45, -20}), 4, Paper), 60) << "card " << i;
  }
  EXPECT_EQ(Hand()->canvascontains->lbChi1->GetText().rfind("1. ", 0), 0u);
  EXPECT_FALSE(Hand()->binhLung);

  ASSERT_TRUE(app->PressNode(*Hand()->btn1));
  ASSERT_TRUE(app->RunUntil([&] { return Table()->ShowRunning() && !Table()->shown.empty(); }, 800));
  app->Frames(20);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("mb_e2e_result.png").empty());
  ASSERT_EQ(Table()->shown.front().name, "chi1");
  // The back row of every other seat is turned face up (its left strips are
  // paper, where a back is red), and labelled with its type.
  for (int seat : referee->Seats()) {
    if (seat == MySeat()) continue;
    Table::GroupUser* group = View()->GetPlayerInGameWithPosition(seat);
    ASSERT_NE(group, nullptr);
    const MB::BranchGroup* cards = Hand()->Group(group->location);
    ASSERT_NE(cards, nullptr);
    int paper = 0;
    for (int k = 8; k < 13; ++k)
      paper += PixelsAround(result, cards->cards[static_cast<std::size_t>(k)]->GetNode().LocalToWorld({-45, -20}), 3, Paper);
    EXPECT_GT(paper, 80) << "seat " << seat;
    int frontPaper = 0;
    for (int k = 0; k < 3; ++k)
      frontPaper += PixelsAround(result, cards->cards[static_cast<std::size_t>(k)]->GetNode().LocalToWorld({-45, -20}), 3, Paper);
    EXPECT_LT(frontPaper, 30) << "seat " << seat << ": the front row is still face down";
    ASSERT_TRUE(SeatView(seat)->branch);
    EXPECT_TRUE(SeatView(seat)->branch->ActiveSelf());
  }
  // The banner of the back row stands over the table.
  EXPECT_TRUE(Hand()->canvascontains->turnResult->ActiveSelf());
}

TEST_F(MBE2eTest, LeavingWhileArrangingTakesEffectAtTheRoundsEnd) {
  Open(false);
  ASSERT_TRUE(app->RunUntil([&] { return Arranging(); }, 3000));
  const int me = MySeat();
  const auto goldBefore = app->hall->Gold("alice");
  ASSERT_TRUE(goldBefore.has_value());
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("lr") == 1; }, 200));
  // The leave is registered; the hand stays on the table and its clock submits it.
  EXPECT_EQ(referee->CurrentPhase(), Referee::Phase::Arranging);
  ASSERT_TRUE(Fast([&] { return Hand() == nullptr || Hand()->timeCountDown < 0; }, (kPlaySeconds + 1) * 50));
  ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() != Referee::Phase::Arranging; }, 300));
  EXPECT_TRUE(referee->TimedOut().empty());
  const int rounds = referee->Rounds();
  ASSERT_TRUE(Fast([&] { return referee->CurrentPhase() == Referee::Phase::None || referee->Rounds() != rounds; }, 3000));
  ASSERT_TRUE(app->WaitForScreen("LobbyScene"));
  std::int64_t change = 0;
  for (const auto& c : referee->LastResult()->changes)
    if (c.seat == me) change = c.amount;
  EXPECT_EQ(*app->hall->Gold("alice"), *goldBefore + change) << "the round was settled with the leaver in it";
}

}  // namespace
}  // namespace Orvane::Testing
