// Tien Len (TLMN, TLDL) and Sam end to end, the rounds off the straight road:
//   - the link is cut mid-round and stays down a while as the bots play on;
//     the client resumes its session within the window, shows the table the
//     referee holds and plays the round to its result;
//   - the own player leaves a running round through the table's back control
//     (the leave takes effect at the round's end: back to the lobby with the
//     settled gold), comes back into a hand that a second player and the bots
//     play on, rebuilt from the room state over the socket, while that other
//     player goes mid-round; then plays a fresh round.
// The real client (headless engine, real socket) at a table of the
// in-process test server; the own seat plays through the hand's buttons and
// card taps by name, the others are the hall's bots and a raw second client.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "core/api/Facades.h"
#include "core/dialogs/StandardDialogs.h"
#include "games/tienlen_sam/logic/APISamGame.h"
#include "games/tienlen_sam/logic/APITldlGame.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "games/tienlen_sam/views/DialogAnnounceSam.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "platform/realtime/RealtimeTestSupport.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eLink.h"
#include "support/e2e/E2eRawPlayer.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/sam/SamReferee.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using TLDL::TLCardOnHand;
using namespace std::chrono_literals;

CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
  return cards;
}

enum class Shed { TLMN, TLDL, Sam };

struct ShedGame {
  Shed shed;
  std::int32_t code;
  const char* button;
  const char* name;
  std::int32_t room;
};
// Names the game in test listings (instead of the struct's bytes).
void PrintTo(const ShedGame& game, std::ostream* out) { *out << game.name; }

const ShedGame kGames[] = {
    {Shed::TLMN, 2, "btnTlmn", "TLMN", 220},
    {Shed::TLDL, 5, "btnTldl", "TLDL", 221},
    {Shed::Sam, 4, "btnSam", "Sam", 222},
};

// The referee's side of a round, asked the same way for both games.
class RefereeSide {
 public:
  virtual ~RefereeSide() = default;
  virtual std::unique_ptr<TestServer::ITableReferee> Make(std::chrono::milliseconds turnLimit) = 0;
  // A round runs and its hands are dealt (Sam: its announcement phase too).
  virtual bool Running() const = 0;
  virtual bool Announcing() const { return false; }
  virtual std::optional<int> Turn() const = 0;
  virtual CardList Hand(int seat) const = 0;
  virtual CardList Challenge() const = 0;
  virtual std::vector<int> Seats() const = 0;
  virtual std::optional<TestServer::RoundResult> LastResult() const = 0;
  virtual CardList Suggest(const CardList& hand, const CardList& challenge) const = 0;
  virtual std::size_t Dealt() const = 0;
  bool InRound(int seat) const {
    const std::vector<int> seats = Seats();
    return Running() && std::find(seats.begin(), seats.end(), seat) != seats.end();
  }
};

class TienLenSide final : public RefereeSide {
 public:
  std::unique_ptr<TestServer::ITableReferee> Make(std::chrono::milliseconds turnLimit) override {
    auto made = std::make_unique<TestServer::TienLenReferee>(turnLimit);
    referee = made.get();
    return made;
  }
  const TestServer::TienLen::TienLenRound* Round() const { return referee != nullptr ? referee->Round() : nullptr; }
  bool Running() const override { return Round() != nullptr && !Round()->Ended(); }
  std::optional<int> Turn() const override { return Round() != nullptr ? Round()->Turn() : std::nullopt; }
  CardList Hand(int seat) const override { return Round()->Hand(seat); }
  CardList Challenge() const override { return Round() != nullptr ? Round()->Challenge() : CardList{}; }
  std::vector<int> Seats() const override { return Round() != nullptr ? Round()->Seats() : std::vector<int>{}; }
  std::optional<TestServer::RoundResult> LastResult() const override {
    return referee != nullptr ? referee->LastResult() : std::nullopt;
  }
  CardList Suggest(const CardList& hand, const CardList& challenge) const override {
    CardList cards = hand;
    return TLDL::Utils::TLMNSuggestion::best(cards, challenge, {});
  }
  std::size_t Dealt() const override { return 13; }
  TestServer::TienLenReferee* referee = nullptr;
};

class SamSide final : public RefereeSide {
 public:
  using Phase = TestServer::SamReferee::Phase;
  std::unique_ptr<TestServer::ITableReferee> Make(std::chrono::milliseconds turnLimit) override {
    auto made = std::make_unique<TestServer::SamReferee>(turnLimit, std::chrono::seconds(5));
    referee = made.get();
    return made;
  }
  Phase CurrentPhase() const { return referee != nullptr ? referee->CurrentPhase() : Phase::None; }
  bool Running() const override { return CurrentPhase() == Phase::Announcing || CurrentPhase() == Phase::Playing; }
  bool Announcing() const override { return CurrentPhase() == Phase::Announcing; }
  std::optional<int> Turn() const override { return referee != nullptr ? referee->Turn() : std::nullopt; }
  CardList Hand(int seat) const override { return referee->Hand(seat); }
  CardList Challenge() const override { return referee != nullptr ? referee->Challenge() : CardList{}; }
  std::vector<int> Seats() const override { return referee != nullptr ? referee->Seats() : std::vector<int>{}; }
  std::optional<TestServer::RoundResult> LastResult() const override {
    return referee != nullptr ? referee->LastResult() : std::nullopt;
  }
  CardList Suggest(const CardList& hand, const CardList& challenge) const override {
    return Sam::Utils::SamSuggestion::best(hand, challenge, {});
  }
  std::size_t Dealt() const override { return TestServer::SamReferee::kHandCards; }
  TestServer::SamReferee* referee = nullptr;
};

class ShedRoundsTest : public ::testing::TestWithParam<ShedGame> {
 protected:
  const ShedGame& Game() const { return GetParam(); }
  bool IsSam() const { return Game().shed == Shed::Sam; }

  // `bots`: the seats the hall's bots fill up to with the own player.
  void Open(std::chrono::milliseconds turnLimit = 20s, int bots = 4) {
    if (IsSam())
      side = std::make_unique<SamSide>();
    else
      side = std::make_unique<TienLenSide>();
    E2eOptions options = TableOptions({.roomId = Game().room, .game = Game().code,
                                       .seed = 2041 + static_cast<std::uint64_t>(Game().code),
                                       .fillTo = bots});
    options.hall.referees[Game().code] = [this, turnLimit] { return side->Make(turnLimit); };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, Game().button, [&] { return Hand() != nullptr && Table() != nullptr; }));
  }

  // --- the client's side ------------------------------------------------------------
  Shedding::SheddingSeats* Seats() const {
    if (IsSam()) return Sam::API::APISamGame::GetSamGameplay();
    return TLDL::API::APITldlGame::GetTldlGameplay();
  }
  std::size_t Queued() const {
    if (IsSam()) return Sam::API::APISamGame::GetSamGameplay()->QueuedEventCount();
    return TLDL::API::APITldlGame::GetTldlGameplay()->QueuedEventCount();
  }
  CardList LogicChallenge() const {
    if (IsSam()) return Sam::API::APISamGame::GetSamGameplay()->Challenge();
    return TLDL::API::APITldlGame::GetTldlGameplay()->Challenge();
  }
  bool LogicMyTurn() const {
    if (IsSam()) return Sam::API::APISamGame::GetSamGameplay()->IsMainTurn();
    return TLDL::API::APITldlGame::GetTldlGameplay()->IsMainTurn();
  }
  Table::GameplayView* View() const { return TableView(*app); }
  TLCardOnHand* Hand() const { return HandScript<TLCardOnHand>(*app); }
  TLDL::TLDLGameplayPlaymate* Table() const { return TableController<TLDL::TLDLGameplayPlaymate>(*app); }
  Table::CardOnHands* HandView() const { return TableHandView(*app); }
  int MySeat() const { return OwnSeat(Seats()); }
  bool AtTable() const { return app->Scene() == EScene::GameplayScene && Hand() != nullptr && Table() != nullptr; }

  // The own turn as both sides see it, with every earlier event landed.
  bool MyTurnSettled() const {
    if (!AtTable() || Seats() == nullptr || !side->InRound(MySeat()) || side->Announcing()) return false;
    TLCardOnHand* hand = Hand();
    return side->Turn() == MySeat() && LogicMyTurn() && Queued() == 0 && hand->HandCards() == side->Hand(MySeat()) &&
           hand->btnThrow && hand->btnThrow->ActiveSelf() && (HandView() == nullptr || !HandView()->notAuthorizeDrag);
  }

  // What the client shows of the running round must be the referee's: the
  // own hand, the cards to beat, whose turn it is and its clock, the others'
  // card counts. `own`: the own seat plays this round.
  ::testing::AssertionResult TableAgrees(bool own) const {
    if (!AtTable() || Seats() == nullptr) return ::testing::AssertionFailure() << "not at the table";
    if (Queued() != 0) return ::testing::AssertionFailure() << Queued() << " events still queued";
    const auto turn = side->Turn();
    if (!turn) return ::testing::AssertionFailure() << "no turn runs";
    if (own && Hand()->HandCards() != side->Hand(MySeat())) return ::testing::AssertionFailure() << "the own hand differs";
    if (Sorted(LogicChallenge()) != Sorted(side->Challenge()))
      return ::testing::AssertionFailure() << "the cards to beat differ";
    if (Seats()->CurrentPlayer == nullptr || Seats()->CurrentPlayer->position != *turn)
      return ::testing::AssertionFailure() << "the turn is not seat " << *turn;
    if (Table()->countdown.Seat(app->engine.Time().time) != *turn)
      return ::testing::AssertionFailure() << "the clock runs for seat " << Table()->countdown.Seat(app->engine.Time().time)
                                           << ", the turn is seat " << *turn;
    // Sam shows no card count of the other seats (only the one-card warning).
    for (int seat : IsSam() ? std::vector<int>{} : side->Seats()) {
      if (seat == MySeat()) continue;
      Table::GroupUser* group = View()->GetPlayerInGameWithPosition(seat);
      if (group == nullptr) return ::testing::AssertionFailure() << "no seat view for seat " << seat;
      const int shown = Table::GameplayView::ViewOf(*group)->_numberCardHand;
      if (shown != static_cast<int>(side->Hand(seat).size()))
        return ::testing::AssertionFailure() << "seat " << seat << " shows " << shown << " cards, holds "
                                             << side->Hand(seat).size();
    }
    return ::testing::AssertionSuccess();
  }

  // --- the own moves, through the controls --------------------------------------------
  void Tap(const Card* card) { ASSERT_TRUE(TapCard(*app, *Hand(), card)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }
  std::size_t Moves() const {
    return IsSam() ? app->RequestsOf("2b") + app->RequestsOf("2a") : app->RequestsOf("tc") + app->RequestsOf("gu");
  }

  // Sam: the announcement phase, declined through its button.
  void Decline() {
    ASSERT_TRUE(app->RunUntil(
        [&] {
          return AtTable() && Hand()->HandCards().size() == side->Dealt() && Hand()->IsArmed(Hand()->btnGaveup.Get()) &&
                 Service::DialogAnnounceSamView::Existing() != nullptr;
        },
        3000));
    ASSERT_TRUE(Press(TLCardOnHand::kUnselectButton));
  }

  // Lead the lowest card, or the first card of the engine's suggestion (the
  // hand completes it), else pass.
  void PlayMyTurn() {
    const std::size_t sent = Moves();
    auto arrived = [&] { return app->RunUntil([&] { return Moves() > sent; }, 100); };
    const CardList hand = side->Hand(MySeat());
    const CardList challenge = side->Challenge();
    const CardList suggestion = challenge.empty() ? CardList{} : side->Suggest(hand, challenge);
    bool played = false;
    if (challenge.empty() || !suggestion.empty()) {
      Tap(challenge.empty() ? hand.front() : suggestion.front());
      if (HasFatalFailure()) return;
      if (Hand()->IsArmed(Hand()->btnThrow.Get())) {
        ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
        played = arrived();
      }
      if (!played) {
        ASSERT_TRUE(Press(TLCardOnHand::kUnselectButton));
      }
    }
    if (!played) {
      ASSERT_FALSE(challenge.empty()) << "a leader with nothing to play";
      ASSERT_TRUE(Press(TLCardOnHand::kGaveupButton));
      ASSERT_TRUE(arrived());
    }
    ++myMoves;
  }

  // Plays the own turns of the running round, checking the table at each,
  // until the round ends (or `stopAfter` own moves were made).
  void PlayOn(int stopAfter = -1) {
    for (int moves = 0; stopAfter < 0 || moves < stopAfter; ++moves) {
      ASSERT_TRUE(app->RunUntil([&] { return !side->Running() || MyTurnSettled(); }, 8000));
      if (!side->Running()) return;
      EXPECT_TRUE(TableAgrees(true));
      PlayMyTurn();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(app->RunUntil([&] { return !side->Running() || side->Turn() != MySeat(); }, 3000));
    }
  }

  // The next round's deal on the own hand (Sam: its announcement declined).
  void WaitForMyDeal() {
    ASSERT_TRUE(app->RunUntil(
        [&] { return side->InRound(MySeat()) && AtTable() && Hand()->HandCards().size() == side->Dealt(); }, 8000));
    if (IsSam()) Decline();
  }

  // The round's gold: balanced, and the own seat and the own user show the hall's.
  void ExpectSettled() {
    const auto result = side->LastResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(GoldBalance(*result), 0);
    const auto gold = app->hall->Gold("alice");
    ASSERT_TRUE(gold.has_value());
    EXPECT_TRUE(app->RunUntil([&] { return API::Client::APIUser::GetUserInformation()->gold == *gold; }, 500))
        << "the own user holds the hall's gold " << *gold;
  }
  void ExpectSeatShowsGold() {
    const auto gold = app->hall->Gold("alice");
    ASSERT_TRUE(gold.has_value());
    EXPECT_TRUE(app->RunUntil(
        [&] {
          Table::GroupUser* me = AtTable() ? View()->MainPlayer() : nullptr;
          return me != nullptr && Table::GameplayView::ViewOf(*me)->golUser() == *gold;
        },
        500))
        << "the own seat shows the hall's gold " << *gold;
  }

  // --- a second person at the table: a raw client that never plays ------------------
  void SeatBob() {
    ASSERT_TRUE(
        SeatRawPlayer(*app, bob, "bob", "bob123", static_cast<std::uint8_t>(Game().code), Game().room));
    ASSERT_TRUE(app->RunUntil([&] { return BobSeat() >= 0; }, 200));
  }
  std::size_t BobGot(const std::string& cmd) { return ResponsesOf(*bob, cmd); }
  int BobSeat() const { return HallSeatOf("bob"); }
  int HallSeatOf(const std::string& user) const {
    const auto room = app->hall->Room(Game().room);
    if (!room) return -1;
    for (const auto& seat : room->seats)
      if (seat.userName == user) return seat.position;
    return -1;
  }
  // The seats the client shows are the hall's. A player who watches a running
  // hand (the room state lists it as pending) sees its own seat apart from the
  // players', as a watcher.
  ::testing::AssertionResult SeatsAgree() const {
    const auto room = app->hall->Room(Game().room);
    if (!room || !AtTable()) return ::testing::AssertionFailure() << "no table";
    const int own = HallSeatOf("alice");
    for (int position = 0; position < 4; ++position) {
      if (position == own && side->Running() && !side->InRound(position)) {
        const auto& watchers = View()->listUserView;
        const bool watching = std::any_of(watchers.begin(), watchers.end(), [](const Table::GroupUser& seat) {
          const auto* view = Table::GameplayView::ViewOf(seat);
          return view != nullptr && view->username() == "alice";
        });
        if (!watching) return ::testing::AssertionFailure() << "the own seat is not shown as a watcher";
        continue;
      }
      const auto held = std::find_if(room->seats.begin(), room->seats.end(),
                                     [&](const TestServer::SeatView& s) { return s.position == position; });
      Table::GroupUser* shown = View()->GetPlayerInGameWithPosition(position);
      if ((held != room->seats.end()) != (shown != nullptr))
        return ::testing::AssertionFailure() << "seat " << position << (shown ? " is shown but empty" : " is held but not shown");
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<RefereeSide> side;
  std::unique_ptr<E2eClient> app;
  std::unique_ptr<Realtime::Testing::TestClient> bob;
  int myMoves = 0;
};

TEST_P(ShedRoundsTest, ALinkCutMidRoundResumesWithinTheWindowAndTheRoundPlaysToItsResult) {
  Open();
  WaitForMyDeal();
  if (HasFatalFailure()) return;
  // Mid-round: two own moves made, the others to play.
  PlayOn(2);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(side->Running()) << "the round ended before the cut";
  const std::size_t dialogsBefore = app->FindAll("DialogMessageView").size();

  // The link goes down and stays down for two seconds while the table
  // plays on without the client; then the client's next retry resumes.
  const std::size_t movesBefore = Moves();
  const auto turnBefore = side->Turn();
  const CardList challengeBefore = side->Challenge();
  ASSERT_TRUE(CutLinkFor(*app, 2s));
  EXPECT_EQ(app->server->ResumedSessions(), 1u);
  EXPECT_EQ(app->Scene(), EScene::GameplayScene) << "a resumed session stays at its table";
  EXPECT_EQ(Moves(), movesBefore);
  EXPECT_TRUE(!side->Running() || side->Turn() != turnBefore || side->Challenge() != challengeBefore)
      << "the table played on while the link was down";

  // The client shows what the referee holds.
  if (side->Running()) {
    EXPECT_TRUE(app->RunUntil([&] { return !side->Running() || TableAgrees(true); }, 3000)) << TableAgrees(true).message();
  }
  // A second cut right under an own move: the server has it, its answer
  // comes after the resume and the hand settles on it.
  if (side->Running()) {
    ASSERT_TRUE(app->RunUntil([&] { return !side->Running() || MyTurnSettled(); }, 8000));
    if (side->Running()) {
      PlayMyTurn();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(CutLinkFor(*app, 1s));
      EXPECT_EQ(app->server->ResumedSessions(), 2u);
      EXPECT_TRUE(app->RunUntil([&] { return !side->Running() || TableAgrees(true); }, 3000)) << TableAgrees(true).message();
    }
  }
  // Then the round is played out through the hand's buttons.
  if (side->Running()) {
    PlayOn();
    if (HasFatalFailure()) return;
  }
  ExpectSettled();
  ExpectSeatShowsGold();
  EXPECT_EQ(app->FindAll("DialogMessageView").size(), dialogsBefore) << "no notice for a link that came back";
  EXPECT_EQ(app->RequestsOf("login"), 1u) << "the resumed session needs no new login";

  // The next round is dealt and played as any other.
  WaitForMyDeal();
  if (HasFatalFailure()) return;
  PlayOn();
  if (HasFatalFailure()) return;
  ExpectSettled();
  std::printf("%s link cut: %d own moves over two rounds\n", Game().name, myMoves);
}

TEST_P(ShedRoundsTest, LeavingMidRoundThenComingBackIntoARunningHandAndPlayingOnWhenAnotherPlayerGoes) {
  // Short turns: bob never plays, his clock runs out each time. The bots
  // leave him a seat.
  Open(4s, 3);
  WaitForMyDeal();
  if (HasFatalFailure()) return;
  PlayOn(1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(side->Running());
  const int me = MySeat();
  const std::int64_t goldBefore = *app->hall->Gold("alice");
  // Bob sits down; he plays from the next round.
  SeatBob();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app->RunUntil([&] { return SeatsAgree(); }, 200)) << SeatsAgree().message();

  // --- the own player leaves the running round through the back control.
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("lr") == 1; }, 200));
  // The leave is registered: still a player of this round, which goes on.
  EXPECT_TRUE(AtTable());
  if (side->Running()) {
    PlayOn();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(app->WaitForScreen("LobbyScene", 3000)) << "the leave takes effect at the round's end";
  std::int64_t change = 0;
  const auto left = side->LastResult();
  ASSERT_TRUE(left.has_value());
  for (const auto& c : left->changes)
    if (c.seat == me) change = c.amount;
  EXPECT_EQ(*app->hall->Gold("alice"), goldBefore + change) << "the round was settled with the leaver in it";
  ExpectSettled();

  // --- bob and the bots play the next hand; the own player comes back into it.
  const int bobSeat = BobSeat();
  ASSERT_GE(bobSeat, 0);
  ASSERT_TRUE(app->RunUntil([&] { return side->Running() && !side->Announcing() && side->Turn().has_value(); }, 3000))
      << "bob and the bots play on";
  ASSERT_TRUE(app->RunUntil([&] { return app->Find(std::to_string(Game().room)) != nullptr; }, 1500));
  ASSERT_TRUE(app->Press(std::to_string(Game().room)));
  ASSERT_TRUE(app->RunUntil([&] { return AtTable() && Seats() != nullptr && Queued() == 0; }, 3000));
  ASSERT_TRUE(side->Running()) << "the hand is still on";
  EXPECT_FALSE(side->InRound(MySeat())) << "a newcomer watches the running hand";
  // Rebuilt from the room state: the seats, the cards to beat, the turn and
  // its clock, the others' card counts (the bots may act meanwhile; once the
  // client has caught up, at the latest on bob's long turn, it agrees).
  EXPECT_TRUE(app->RunUntil([&] { return !side->Running() || (!side->Announcing() && TableAgrees(false)); }, 1500))
      << TableAgrees(false).message();
  EXPECT_TRUE(SeatsAgree()) << SeatsAgree().message();
  ASSERT_TRUE(app->RunUntil([&] { return !side->Running(); }, 12000)) << "the watched hand ends";

  // --- a fresh round for the own player; bob goes in the middle of it.
  WaitForMyDeal();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(side->InRound(bobSeat));
  PlayOn(1);
  if (HasFatalFailure()) return;
  bob.reset();  // his client closes: his seat stays in the round, his turns run out
  ASSERT_TRUE(app->RunUntil([&] { return app->server->KnownSessions() == 1; }, 200));
  if (side->Running()) {
    PlayOn();
    if (HasFatalFailure()) return;
  }
  ExpectSettled();
  ExpectSeatShowsGold();
  // His seat empties at the round's end; the table rebinds its seats to the hall's.
  EXPECT_TRUE(app->RunUntil([&] { return BobSeat() < 0 && SeatsAgree(); }, 500)) << SeatsAgree().message();
  EXPECT_EQ(app->Scene(), EScene::GameplayScene);
  std::printf("%s leave and rejoin: %d own moves\n", Game().name, myMoves);
}

INSTANTIATE_TEST_SUITE_P(Games, ShedRoundsTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane::Testing
