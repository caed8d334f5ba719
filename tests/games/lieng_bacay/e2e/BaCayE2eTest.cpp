// Ba Cay end to end: the real client (headless engine, real socket) at a Ba
// Cay table of the in-process test server, one seat played through the
// table's controls by name (stakes through the bet button and slider, the
// pot, side bets offered from the panel and answered on the seats, cards
// turned one by one or all at once), the other three by the hall's bots. At
// every phase what the client shows (banker, stakes, pot, own cards, points,
// gold) must be what the referee holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "games/lieng_bacay/logic/APIBaCay.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"
#include "games/lieng_bacay/views/BaCayCardOnHand.h"
#include "games/lieng_bacay/views/BaCayGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/bacay/BaCayReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Phase = TestServer::BaCayReferee::Phase;
using Table::location;

// Takes a copy, so the caller's hand keeps its order. Used where client and referee must hold the
// same cards but may list them differently.
CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

// The hall's side of a player who comes back mid-round: the referee's room
// state for that seat, sent to the player's session.
class PushToPlayer final : public TestServer::ITable {
 public:
  // Keeps a reference to the hall, which must outlive this object, and its own copy of the seated
  // players. Rejoin creates one for a single push and lets it go afterwards.
  PushToPlayer(TestServer::HallService& hall, std::string user, std::int32_t stake, std::vector<TestServer::RoundPlayer> seated)
      : hall_(hall), user_(std::move(user)), stake_(stake), seated_(std::move(seated)) {}
  std::int32_t RoomId() const override { return 0; }
  std::int32_t Stake() const override { return stake_; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return 0; }
  const std::vector<TestServer::RoundPlayer>& Players() const override { return seated_; }
  std::vector<TestServer::RoundPlayer> Seated() const override { return seated_; }
  // The seat is ignored: whatever the referee sends, to one seat or to all, goes to this one user.
  // That is enough for a room state meant for a single player.
  void SendTo(int, const std::string& cmd, const TestServer::KvObject& params) override { hall_.PushTo(user_, cmd, params); }
  void SendToAll(const std::string& cmd, const TestServer::KvObject& params) override { hall_.PushTo(user_, cmd, params); }
  void StartTurn(int, std::chrono::milliseconds) override {}
  std::optional<int> TurnSeat() const override { return std::nullopt; }
  // Drops the work, so sending the state through this table cannot start a second set of timers
  // beside those of the round in play.
  void Schedule(std::chrono::milliseconds, std::function<void(ITable&)>) override {}
  std::chrono::milliseconds BotThink() const override { return {}; }
  void EndRound(const TestServer::RoundResult&) override {}

 private:
  TestServer::HallService& hall_;
  std::string user_;
  std::int32_t stake_;
  std::vector<TestServer::RoundPlayer> seated_;
};

// Plays rounds at a real table and compares the client with the referee behind it. Open starts the
// client and hall and keeps a pointer to the referee. PlayRound then goes through betting, answers
// to offers, the deal, the reveal and the result. The phases act through the controls and wait
// until the referee has taken the action, because messages travel over a socket and arrive some
// frames later. The counters record which actions really happened, so the long test can tell a
// full run from one that skipped them.
class BaCayE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 310;
  static constexpr std::int32_t kBaCay = 3;
  static constexpr std::int32_t kStake = 1000;

  void Open(bool render) {
    // Drawn runs keep the result up long enough for its last cards to turn.
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kBaCay, .stakes = kStake, .seed = 2031,
                                       .countdown = Realtime::Milliseconds(render ? 4000 : 1000),
                                       .render = render});
    // The hall calls this when it needs a referee for the game. The hall takes ownership; the test
    // keeps a plain pointer, taken before the object is handed over, and uses it to read the truth
    // of the round. It stays null until then, which is why the waits for a round check it first.
    options.hall.referees[kBaCay] = [this] {
      TestServer::BaCayReferee::Timing timing;
      timing.contest = std::chrono::seconds(2);
      timing.betting = std::chrono::seconds(5);
      timing.dealToFinish = std::chrono::seconds(4);
      auto made = std::make_unique<TestServer::BaCayReferee>(timing);
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    // Entering the table takes several frames; the controls used later hang on canvasContains, so
    // its presence is part of being ready.
    ASSERT_TRUE(PlayNow(*app, "btnBaCay",
                        [&] { return Hand() != nullptr && Table() != nullptr && Hand()->canvasContains; }));
  }

  // These lookups are repeated on each call instead of being stored, so a test never holds on to a
  // screen object from before a change.
  BaCay::BaCayGameplay* Logic() const { return BaCay::API::APIBaCay::GetBaCayGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  BaCay::BaCayCardOnHand* Hand() const { return HandScript<BaCay::BaCayCardOnHand>(*app); }
  BaCay::BaCayGameplayPlaymate* Table() const { return TableController<BaCay::BaCayGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  // Null when nobody is shown at that position, so callers check before reading.
  Table::PlayerView* SeatView(int position) const {
    Table::GroupUser* seat = View()->GetPlayerInGameWithPosition(position);
    return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  }
  // True when the client has worked off its queued events and no message box is open. Most waits
  // combine it with a referee phase: the referee may already be ahead while the client still has
  // its messages queued, and comparing then would fail for no good reason.
  bool Quiet() const {
    return Logic() != nullptr && Logic()->QueuedEventCount() == 0 &&
           app->engine.FindObjectOfType<Service::DialogMessageView>() == nullptr;
  }
  // False for a missing or hidden node, so an assertion on it also proves that the control was on
  // screen.
  bool PressNode(Engine::Node* node) { return node != nullptr && node->ActiveInHierarchy() && app->PressNode(*node); }
  bool PressAction() { return PressNode(Hand()->button.Get()); }

  // --- the phases, played through the controls -------------------------------------------------------

  void Bet(int round) {
    // The round number picks the actions, so a seeded run repeats them: a stake in rounds 0, 3, 6,
    // the pot in 1, 5, 9, a side bet in 2, 7, 12, and so on. Some rounds combine two, such as 9
    // with stake and pot, or 17 with pot and side bet.
    const int me = MySeat();
    // The banker places no stake, and the pot and side bets are left out for it here too.
    if (me == referee->Banker()) return;
    if (round % 3 == 0) {
      ASSERT_EQ(Hand()->ButtonLabel(), "Cược");
      // The first press opens the slider and changes the label; the second one places the stake.
      // Checking the label between them makes sure that the slider is up before its value is set.
      ASSERT_TRUE(PressAction());
      ASSERT_EQ(Hand()->ButtonLabel(), "Đặt cược");
      // Even rounds move one step and odd rounds two, so round 0 stakes 2 * 1000 * 1 = 2000 and
      // round 3 stakes 4000.
      const int steps = 1 + round % 2;
      Hand()->slider->SetValue(static_cast<float>(steps));
      ASSERT_TRUE(PressAction());
      ASSERT_TRUE(app->RunUntil([&] { return referee->Bet(me) == 2 * kStake * steps; }, 100));
      // The client hides its button after the stake is taken. Waiting for that keeps the next
      // action from meeting the old button.
      ASSERT_TRUE(app->RunUntil([&] { return !Hand()->ButtonShown(); }, 100));
      ++raises;
    }
    if (round % 4 == 1) {
      ASSERT_TRUE(PressNode(&Hand()->canvasContains->chicken->GetNode()));
      ASSERT_TRUE(app->RunUntil([&] { return referee->InChicken(me); }, 100));
    }
    if (round % 5 == 2) {
      ASSERT_TRUE(PressNode(&Hand()->canvasContains->boder->GetNode()));
      auto& panel = *Hand()->canvasContains->generaboder;
      for (const BaCay::Boder& slot : panel._boder) {
        // Passes over the banker, and over slots without a button or with a hidden one, since no
        // offer can be made there.
        if (slot.indexUser == referee->Banker() || !slot.buttonGroup || !slot.buttonGroup->GetNode().ActiveSelf()) continue;
        // Copied because frames run during the wait below and the slot may change meanwhile.
        const int other = slot.indexUser;
        ASSERT_TRUE(PressNode(&slot.buttonGroup->btn1->GetNode()));
        ASSERT_TRUE(app->RunUntil(
            [&] {
              const auto& bets = referee->SideBets();
              return std::any_of(bets.begin(), bets.end(), [&](const auto& b) { return b.inviter == me && b.invitee == other; });
            },
            100));
        ++offers;
        // One offer per round is enough, and stopping here avoids walking on through a panel that
        // the offer may have changed.
        break;
      }
      // The action button reads this while it serves to finish with the panel; pressing it then
      // gives the button back to the stake.
      if (Hand()->ButtonLabel() == "Xong") {
        ASSERT_TRUE(PressAction());
      }
    }
  }

  // Offers the bots made to the own seat: yes in even rounds, no in odd.
  void AnswerOffers(int round) {
    // Looks at every seat for a visible offer and answers it on the spot. There may be none, as
    // this depends on what the bots did.
    for (const Table::GroupUser& seat : View()->listUser) {
      Table::PlayerView* v = Table::GameplayView::ViewOf(seat);
      if (v == nullptr || !v->_acceptBoder || !v->_acceptBoder->ActiveInHierarchy()) continue;
      Engine::Node* answer = round % 2 == 0 ? &v->yesb->GetNode() : &v->nob->GetNode();
      // Counted before the press, because the proof of an answer is one more "3l" request than
      // before.
      const std::size_t before = app->RequestsOf("3l");
      // Both places are read before the press for the failure text: if the button lies over the
      // answer, the coordinates show it.
      const Engine::Vector2 at = answer->LocalToWorld({0, 0});
      const Engine::Vector2 bt = Hand()->button->LocalToWorld({0, 0});
      ASSERT_TRUE(PressNode(answer)) << "seat at " << static_cast<int>(seat.location) << " answer " << at.x << "," << at.y
                                     << " button " << bt.x << "," << bt.y;
      ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("3l") > before; }, 100));
      ++answers;
    }
  }

  // Used after the deal, when the stakes no longer change, and again after a rejoin, when they
  // have been rebuilt from one message.
  void ExpectStakesMatchReferee() {
    std::int64_t pot = 0;
    for (int seat : referee->Seats()) {
      // Stands before the banker is skipped, because the banker may be in the pot too. A seat pays
      // 5 * 1000, so three seats in it make 15,000.
      if (referee->InChicken(seat)) pot += 5 * kStake;
      if (seat == referee->Banker()) continue;
      Table::PlayerView* v = SeatView(seat);
      ASSERT_NE(v, nullptr) << seat;
      EXPECT_EQ(v->betgold, referee->Bet(seat)) << "seat " << seat;
    }
    EXPECT_EQ(Hand()->goldChicken, pot);
    // A rejoin runs this method a second time in the same round, so the counter can rise twice;
    // the test asks just for more than zero.
    if (pot > 0) ++potRounds;
    EXPECT_EQ(Table()->posMater, referee->Banker());
  }

  void Reveal(int round) {
    const int me = MySeat();
    auto& ui = *Hand()->uiView;
    // The own cards must be on screen before one can be pressed, which comes some frames after the
    // referee has dealt.
    ASSERT_TRUE(app->RunUntil([&] { return ui.groupCardMain->ActiveSelf() && Quiet(); }, 200));
    if (round % 2 == 0) {
      ASSERT_TRUE(PressNode(&ui.cardMain[0]->GetNode()));
      // The referee first, then the client: the press has to reach the hall and the answer has to
      // come back before the hand shows the card.
      ASSERT_TRUE(app->RunUntil([&] { return referee->Shown(me).size() == 1; }, 100));
      ASSERT_TRUE(app->RunUntil([&] { return Hand()->GetCardOnHandUser(location::main).size() == 1; }, 100));
      EXPECT_EQ(Hand()->GetCardOnHandUser(location::main), referee->Shown(me));
    } else {
      ASSERT_TRUE(PressNode(&ui.btnRevealAll->GetNode()));
      // Odd rounds turn all three cards at once, and the client then shows the points for the own
      // seat.
      ASSERT_TRUE(app->RunUntil([&] { return referee->Shown(me).size() == 3; }, 100));
      ASSERT_TRUE(app->RunUntil([&] { return Table()->shownPoints.count(me) == 1; }, 100));
    }
  }

  // What the hall sends a returning player, pushed mid-round: the table is
  // rebuilt from it and the round plays on.
  void Rejoin() {
    const int me = MySeat();
    std::vector<TestServer::RoundPlayer> seated;
    // Built from the players the client shows; the last value marks everyone except the own user
    // as a bot.
    for (const auto& p : Logic()->listPlayerInGame())
      seated.push_back({p->position, p->id, p->userName.value_or(""), p->gold, p->id != Logic()->userInfo->id});
    PushToPlayer push(*app->hall, "alice", kStake, seated);
    // Taken before the push, so that a request caused by the rebuild can be told from the earlier
    // ones.
    const std::size_t sentAll = app->RequestsOf("3a");
    // Without this the wait below could end at once on the text left from before the push.
    Table()->phaseSprite.clear();  // set again by the rebuild
    referee->SendTableState(push, me);
    ASSERT_TRUE(app->RunUntil([&] { return Table()->phaseSprite == "text_nambai" && Quiet(); }, 200));
    // Compares all three placed cards, turned or not, with the referee's hand. This is stricter
    // than GetCardOnHandUser, which Reveal found to list one card after one was turned.
    const BaCay::BaCayCardHand* own = Hand()->HandAt(location::main);
    ASSERT_NE(own, nullptr);
    CardList placed;
    for (const auto& c : own->cards) placed.push_back(c.data);
    EXPECT_EQ(Sorted(placed), Sorted(referee->Hand(me)));
    EXPECT_EQ(Table()->shownPoints[me], TestServer::BaCayReferee::Points(referee->Hand(me)));
    // A player with no card shown is expected to ask once more after the rebuild. In both rejoin
    // rounds Reveal has already shown one card or three, so the count must stay as it was.
    EXPECT_EQ(app->RequestsOf("3a"), sentAll + (referee->Shown(me).empty() ? 1u : 0u));
    ExpectStakesMatchReferee();
    for (int seat : referee->Seats()) {
      if (seat == me) continue;
      // Hands are found by place on screen and not by seat number, so the seat is first translated
      // through the view.
      const BaCay::BaCayCardHand* theirs = Hand()->HandAt(View()->GetPlayerInGameWithPosition(seat)->location);
      ASSERT_NE(theirs, nullptr);
      EXPECT_EQ(theirs->cards.size(), 3u);
    }
    ++rejoins;
  }

  void ExpectResultMatchesReferee() {
    // By the end every hand is open, so the points of all seats can be compared, the bots'
    // included.
    for (int seat : referee->Seats())
      EXPECT_EQ(Table()->shownPoints[seat], TestServer::BaCayReferee::Points(referee->Hand(seat))) << "seat " << seat;
    EXPECT_EQ(Sorted(Hand()->GetCardOnHandUser(location::main)), Sorted(referee->Hand(MySeat())));
  }

  void PlayRound(int round) {
    // Needs the referee to be betting and the client to show it. The limit is long because a whole
    // pause between rounds may lie before it.
    ASSERT_TRUE(app->RunUntil(
        [&] { return referee != nullptr && referee->CurrentPhase() == Phase::Betting && Table()->phaseSprite == "text_datcuoc" && Quiet(); },
        3000))
        << Describe();
    Bet(round);
    // An assertion that fails inside a helper leaves just that helper. These checks stop the round
    // as well; otherwise later steps would wait for phases that cannot come and bury the first
    // error.
    if (HasFatalFailure()) return;
    AnswerOffers(round);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Dealt && Quiet(); }, 600));
    ExpectStakesMatchReferee();
    Reveal(round);
    if (HasFatalFailure()) return;
    // Covers two different rejoins: in round 7 all three cards are already shown and the seat may
    // have a side bet, in round 16 one card is shown.
    if (round == 7 || round == 16) Rejoin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app->RunUntil(
        [&] { return referee->CurrentPhase() == Phase::Ended && Table()->phaseSprite == "text_ketthucvan" && Quiet(); }, 600));
    ExpectResultMatchesReferee();
    // Fatal, because the next line reads the value.
    ASSERT_TRUE(referee->LastResult().has_value());
    // The gold of the round has to balance: what some seats win must be accounted for by the
    // others.
    EXPECT_EQ(GoldBalance(*referee->LastResult()), 0);
    for (const auto& b : referee->SideBets()) sideBets += b.accepted ? 1 : 0;
    // The check goes on from the referee to the hall, so the gold on the seat is also the gold in
    // the account after the round.
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 300));
  }

  // Printed when a round does not start in time, so it must work at any moment: each part tests
  // for a missing referee, table or hand and prints a substitute such as -1.
  std::string Describe() const {
    std::string out = "referee phase " + std::to_string(referee != nullptr ? static_cast<int>(referee->CurrentPhase()) : -1);
    out += ", phase '" + (Table() != nullptr ? Table()->phaseSprite : std::string("no table")) + "'";
    out += ", queued " + std::to_string(Logic() != nullptr ? static_cast<long>(Logic()->QueuedEventCount()) : -1L);
    out += app->engine.FindObjectOfType<Service::DialogMessageView>() != nullptr ? ", a message shown" : "";
    out += ", screen " + app->ActiveScreen();
    out += ", players " + std::to_string(Logic() != nullptr ? Logic()->ListPlayerInGame.size() : 0u);
    out += ", hands " + std::to_string(Hand() != nullptr ? Hand()->contains.size() : 0u);
    out += ", clock '" + (Hand() != nullptr ? Hand()->ClockText() : std::string()) + "'";
    out += ", listening " + std::to_string(Logic() != nullptr && Logic()->IsClientListening());
    return out;
  }

  // Wide ranges rather than exact colours, so shading and soft edges still count. A grey such as
  // 200, 200, 200 fails on its blue part, while 220, 180, 60 passes.
  static bool Yellow(Engine::Sdl::Rgba c) { return c.r > 190 && c.g > 150 && c.b < 120; }
  static bool Green(Engine::Sdl::Rgba c) { return c.g > 130 && c.r < 110 && c.b < 130; }

  std::unique_ptr<E2eClient> app;
  // Owned by the hall inside app, so it must not be deleted here or used once app is gone.
  TestServer::BaCayReferee* referee = nullptr;
  int raises = 0, offers = 0, answers = 0, sideBets = 0, potRounds = 0, rejoins = 0;
};

TEST_F(BaCayE2eTest, TwentySeededRoundsWithContestsStakesSideBetsThePotAndARejoin) {
  Open(false);
  // The stake falls due in 7 of the 20 rounds, the pot in 5 and the side bet in 4, less those in
  // which the own seat is banker. How many remain depends on the play, so the checks below ask for
  // more than zero.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PlayRound(round);
    if (HasFatalFailure()) return;
  }
  const std::size_t contestsSeen = Table()->announcements.size();
  EXPECT_GE(contestsSeen, 1u);  // the first round's contest, and every change of banker
  EXPECT_GT(raises, 0);
  EXPECT_GT(offers, 0);
  EXPECT_GT(sideBets, 0);
  EXPECT_GT(potRounds, 0);
  // Exact, because rounds 7 and 16 rejoin whoever the banker is.
  EXPECT_EQ(rejoins, 2);
  std::printf("Ba Cay end to end: %zu banker announcements, %d raises, %d offers, %d answers, %d side bets, %d pot rounds\n",
              contestsSeen, raises, offers, answers, sideBets, potRounds);
}

TEST_F(BaCayE2eTest, ABettingRoundAndTheResultDrawnOffScreen) {
  Open(true);
  // A round in which the own seat bets (the banker places no stake).
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(app->RunUntil(
        [&] { return referee != nullptr && referee->CurrentPhase() == Phase::Betting && Table()->phaseSprite == "text_datcuoc" && Quiet(); },
        3000));
    // Leaves the loop in the middle of the betting phase, so the steps below still have its time
    // to act.
    if (referee->Banker() != MySeat()) break;
    // Waits for the end of this round; otherwise the next pass would find the same betting phase
    // and use up the six tries at once.
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Ended; }, 1500));
  }
  // The loop can also run out, so the condition is checked once more before any button is pressed.
  ASSERT_NE(referee->Banker(), MySeat());
  // One press opens the slider and leaves it open, so the picture shows it; the stake itself is
  // not placed.
  ASSERT_TRUE(PressAction());
  ASSERT_TRUE(PressNode(&Hand()->canvasContains->chicken->GetNode()));
  ASSERT_TRUE(app->RunUntil([&] { return referee->InChicken(MySeat()) && Quiet(); }, 100));
  // Gives the button and the phase image time to reach their final look before the picture is
  // taken.
  app->Frames(30);
  const Engine::Sdl::Pixmap betting = app->Capture();
  EXPECT_FALSE(app->WritePng("bacay_e2e_betting.png").empty());
  // The pot button is drawn yellow, the bet button green, the phase image above the pot.
  EXPECT_GT(PixelsAround(betting, Hand()->canvasContains->chicken->GetNode().LocalToWorld({-40, 0}), 6, Yellow), 60);
  // Sampled 60 to the left of the centre, on the button's surface rather than on its caption.
  EXPECT_GT(PixelsAround(betting, Hand()->button->LocalToWorld({-60, 0}), 6, Green), 60);
  EXPECT_TRUE(Hand()->canvasContains->groupSliderBet->ActiveInHierarchy());
  EXPECT_EQ(Hand()->TurnSprite(), "text_datcuoc");

  ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Dealt && Quiet(); }, 600));
  ASSERT_TRUE(app->RunUntil([&] { return Hand()->uiView->groupCardMain->ActiveSelf() && Quiet(); }, 200));
  ASSERT_TRUE(PressNode(&Hand()->uiView->btnRevealAll->GetNode()));
  // Waits for Ended without looking at the phase image; the 60 frames that follow leave time for
  // it and for the turning cards.
  ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Ended && Quiet(); }, 600));
  app->Frames(60);  // the last cards turn
  // The state is compared before the picture is, so a wrong card is reported as such and not as a
  // missing colour.
  ExpectResultMatchesReferee();
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("bacay_e2e_result.png").empty());
  EXPECT_EQ(Hand()->TurnSprite(), "text_ketthucvan");
  // Every seat's three cards lie face up.
  int faces = 0;
  for (const BaCay::BaCayCardHand& h : Hand()->contains)
    for (const BaCay::BaCayCard& c : h.cards) {
      // A card lying face down would make the pixel check below meaningless, so the test ends
      // here.
      ASSERT_TRUE(c.flip);
      EXPECT_GT(PixelsAround(result, c.card->GetNode().LocalToWorld({0, -30}), 5, Paper), 40);
      ++faces;
    }
  // The loops visit just the hands that exist, so a missing hand would go unnoticed without this
  // count: four seats give 12 faces.
  EXPECT_EQ(faces, 3 * static_cast<int>(referee->Seats().size()));
}

}  // namespace
}  // namespace Orvane::Testing
