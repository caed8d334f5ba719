// The Sam jackpot and refused plays end to end: the real client (headless
// engine, real socket) at a table of the in-process test server, one seat
// played through the hand view's buttons and card taps by name, the others
// by the hall's bots. A won Sam at a jackpot table bursts the hall's jar: the
// own prize shows at once, another player's waits for the result. A play the
// referee refuses comes back as the error reply and the hand is whole again.

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>

#include "domain/cards/CardTestSupport.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "games/tienlen_sam/logic/APISamGame.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "games/tienlen_sam/logic/APITldlGame.h"
#include "games/tienlen_sam/logic/SamGameplay.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/views/DialogAnnounceSam.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eTable.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardDraggable.h"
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
using Sam::SamCardOnHand;
using Service::DialogJarBurnView;
using TestServer::SamReferee;
using TLDL::TLCardOnHand;

CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
  return cards;
}

int IndexOf(const Card* card) {
  return static_cast<int>(std::find(Card::cards.begin(), Card::cards.end(), card) - Card::cards.begin());
}

// The ten-card straight no other hand of DeckWithStraightAt can beat.
CardList Straight() { return Cards("3♠ 4♥ 5♦ 6♣ 7♠ 8♥ 9♦ 10♣ J♠ Q♥"); }

// A deck that deals the straight to the player at `holder` (seat order) and
// the other cards rank by rank, so every other hand holds pairs and triples
// and never ten ranks in a row.
std::vector<int> DeckWithStraightAt(std::size_t holder, std::size_t players) {
  const CardList straight = Straight();
  std::vector<int> rest;
  for (int i = 0; i < 52; ++i)
    if (std::find(straight.begin(), straight.end(), Card::cards[static_cast<std::size_t>(i)]) == straight.end())
      rest.push_back(i);
  std::stable_sort(rest.begin(), rest.end(), [](int a, int b) {
    return Card::cards[static_cast<std::size_t>(a)]->rank < Card::cards[static_cast<std::size_t>(b)]->rank;
  });
  std::vector<int> deck;
  std::size_t next = 0;
  for (std::size_t p = 0; p < players; ++p)
    for (std::size_t k = 0; k < SamReferee::kHandCards; ++k)
      deck.push_back(p == holder ? IndexOf(straight[k]) : rest[next++]);
  while (next < rest.size()) deck.push_back(rest[next++]);
  return deck;
}

class SamTableE2e : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 230;
  static constexpr std::int32_t kSam = 4;

  // A four-seat Sam table of `stake`; alice sits first, the bots fill the
  // other three seats. `firstDeck`: the first deal's deck.
  void Open(std::int32_t stake, std::optional<std::vector<int>> firstDeck = std::nullopt) {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kSam, .stakes = stake, .seed = 77});
    options.hall.referees[kSam] = [this, firstDeck] {
      auto made = std::make_unique<SamReferee>(std::chrono::seconds(20), std::chrono::seconds(10));
      made->nextDeck = firstDeck;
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
  std::size_t SeatIndex(int seat) const {
    const std::vector<int>& seats = referee->Seats();
    return static_cast<std::size_t>(std::find(seats.begin(), seats.end(), seat) - seats.begin());
  }
  Table::PlayerView* SeatView(int seat) const {
    Table::GroupUser* group = View()->GetPlayerInGameWithPosition(seat);
    return group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
  }
  bool Ended() const { return referee == nullptr || referee->CurrentPhase() == SamReferee::Phase::Ended; }
  bool Phase(SamReferee::Phase phase) const { return referee != nullptr && referee->CurrentPhase() == phase; }

  bool MyTurnSettled() const {
    SamCardOnHand* hand = Hand();
    if (Ended() || hand == nullptr || Logic() == nullptr) return false;
    Table::CardOnHands* cards = View()->cardOnHand.Get();
    return referee->Turn() == MySeat() && Logic()->IsMainTurn() && Logic()->QueuedEventCount() == 0 &&
           hand->HandCards() == referee->Hand(MySeat()) && hand->btnThrow && hand->btnThrow->ActiveSelf() &&
           (cards == nullptr || !cards->notAuthorizeDrag);
  }
  void Tap(const Card* card) { ASSERT_TRUE(TapCard(*app, *Hand(), card)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }
  std::size_t Moves() const { return app->RequestsOf("2b") + app->RequestsOf("2a"); }

  // The announcement phase's buttons are up (the deal animation is over).
  void AwaitAnnounceButtons() {
    ASSERT_TRUE(app->RunUntil(
        [&] {
          return Hand()->HandCards().size() == 10 && Hand()->IsArmed(Hand()->btnGaveup.Get()) &&
                 Service::DialogAnnounceSamView::Existing() != nullptr;
        },
        3000));
  }
  // Selects exactly `cards` by taps (a tap may complete a combination by itself).
  void Select(const CardList& cards) {
    for (const Card* card : cards) {
      if (Sorted(Hand()->SelectedCards()) == Sorted(cards)) break;
      const CardList selected = Hand()->SelectedCards();
      if (std::find(selected.begin(), selected.end(), card) == selected.end()) Tap(card);
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(Sorted(Hand()->SelectedCards()), Sorted(cards));
  }
  // Passes when it may, else plays its lowest card, until the round ends.
  void PassOrLeadToTheEnd() {
    while (true) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
      if (Ended()) return;
      const std::size_t sent = Moves();
      if (referee->Challenge().empty()) {
        Select({referee->Hand(MySeat()).front()});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
      } else {
        ASSERT_TRUE(Press(TLCardOnHand::kGaveupButton));
      }
      ASSERT_TRUE(app->RunUntil([&] { return Moves() > sent; }, 100));
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || referee->Turn() != MySeat(); }, 3000));
    }
  }
  std::int64_t BotChanges() const {
    std::int64_t sum = 0;
    for (const auto& change : referee->LastResult()->changes)
      if (change.seat != MySeat()) sum += change.amount;
    return sum;
  }
  bool ShowsHallGold() const {
    const auto gold = app->hall->Gold("alice");
    Table::GroupUser* me = View()->MainPlayer();
    return gold && me != nullptr && Table::GameplayView::ViewOf(*me)->golUser() == *gold;
  }

  std::unique_ptr<E2eClient> app;
  SamReferee* referee = nullptr;
};

TEST_F(SamTableE2e, AWonSamBurstsTheJarForAnotherSeatAtTheResultAndForTheOwnSeatAtOnce) {
  // The first deal gives the straight to the bot on the second seat: it
  // announces and lays its whole hand down.
  Open(1000, DeckWithStraightAt(1, 4));
  ASSERT_TRUE(app->RunUntil([&] { return Phase(SamReferee::Phase::Announcing); }, 6000));
  ASSERT_EQ(referee->Seats().size(), 4u);
  ASSERT_EQ(SeatIndex(MySeat()), 0u) << "alice sits first";
  const int botSeat = referee->Seats()[1];
  const std::int64_t jarBefore = app->hall->Jar();
  const std::int64_t totalBefore = app->hall->TotalGold();
  const std::int64_t goldBefore = *app->hall->Gold("alice");

  // The bot's burst is held back: no dialog until the result names its hand.
  // (The burst and the result arrive together; the table's state is read
  // the moment the burst has been handled.)
  bool burst = false, dialogAtBurst = false, heldAtBurst = false;
  Engine::Subscription watch = Sam::SamGameObserver::Instance().onJarBurn.Subscribe([&](const auto&) {
    burst = true;
    dialogAtBurst = DialogJarBurnView::Existing() != nullptr;
    heldAtBurst = Table()->userJar.has_value() &&
                  Table()->userJar->location == View()->GetPlayerInGameWithPosition(botSeat)->location;
  });
  ASSERT_TRUE(app->RunUntil([&] { return burst; }, 3000));
  EXPECT_FALSE(dialogAtBurst) << "another player's prize waits for the result";
  EXPECT_TRUE(heldAtBurst);
  ASSERT_TRUE(app->RunUntil([&] { return DialogJarBurnView::Existing() != nullptr; }, 500));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(referee->Ranks().at(1), SamReferee::kSamWon);
  ASSERT_TRUE(referee->LastJackpot().has_value());
  const std::int64_t botPrize = referee->LastJackpot()->gold;
  EXPECT_EQ(botPrize, SamReferee::kJackpotStakes * 1000);
  DialogJarBurnView* shown = DialogJarBurnView::Existing();
  EXPECT_EQ(shown->data->name, SeatView(botSeat)->namePlayer());
  EXPECT_EQ(shown->data->gold, Util::Convert::ConvertShortcutM_Money(botPrize));
  EXPECT_FALSE(Table()->userJar.has_value());
  EXPECT_EQ(app->hall->Jar(), jarBefore - botPrize);
  // The bot's prize left the hall's jar for the bot's purse; alice paid her
  // Sam stakes and the winner the fee, nothing else moved.
  EXPECT_EQ(*app->hall->Gold("alice"), goldBefore - SamReferee::kSamStakes * 1000);
  EXPECT_EQ(app->hall->TotalGold(), totalBefore - botPrize - BotChanges());
  ASSERT_TRUE(app->RunUntil([&] { return ShowsHallGold(); }, 500));

  // The next deal gives alice the straight; the bot's dialog closes first.
  referee->nextDeck = DeckWithStraightAt(0, 4);
  ASSERT_TRUE(app->RunUntil([&] { return Phase(SamReferee::Phase::Announcing); }, 6000));
  ASSERT_EQ(Sorted(referee->Hand(MySeat())), Sorted(Straight()));
  AwaitAnnounceButtons();
  ASSERT_TRUE(app->RunUntil([&] { return DialogJarBurnView::Existing() == nullptr; }, 500));
  const std::int64_t jar2 = app->hall->Jar();
  const std::int64_t total2 = app->hall->TotalGold();
  const std::int64_t gold2 = *app->hall->Gold("alice");
  ASSERT_TRUE(Press(TLCardOnHand::kGaveupButton));  // "Báo sâm"
  ASSERT_TRUE(app->RunUntil([&] { return MyTurnSettled(); }, 3000));
  ASSERT_EQ(referee->SamSeat(), MySeat());
  Select(Straight());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Hand()->IsArmed(Hand()->btnThrow.Get()));
  // The own prize shows the moment it arrives, before the result is handled.
  // (Watched before the press: the answer may come within the press's frames.)
  burst = dialogAtBurst = false;
  bool resultAtBurst = true;
  watch = Sam::SamGameObserver::Instance().onJarBurn.Subscribe([&](const auto&) {
    burst = true;
    dialogAtBurst = DialogJarBurnView::Existing() != nullptr;
    resultAtBurst = Logic()->HandPhase() != Sam::SamGameplay::Phase::Playing;
  });
  ASSERT_TRUE(Press(TLCardOnHand::kThrowButton));
  ASSERT_TRUE(app->RunUntil([&] { return burst; }, 3000));
  EXPECT_TRUE(dialogAtBurst) << "the own prize shows at once";
  EXPECT_FALSE(resultAtBurst) << "the burst comes before the result";
  ASSERT_NE(DialogJarBurnView::Existing(), nullptr);
  ASSERT_TRUE(referee->LastJackpot().has_value());
  const std::int64_t prize = referee->LastJackpot()->gold;
  EXPECT_EQ(referee->LastJackpot()->seat, MySeat());
  shown = DialogJarBurnView::Existing();
  EXPECT_EQ(shown->data->name, SeatView(MySeat())->namePlayer());
  EXPECT_EQ(shown->data->gold, Util::Convert::ConvertShortcutM_Money(prize));
  EXPECT_FALSE(Table()->userJar.has_value());
  ASSERT_TRUE(app->RunUntil([&] { return Logic()->HandPhase() != Sam::SamGameplay::Phase::Playing; }, 500));
  EXPECT_NE(DialogJarBurnView::Existing(), nullptr) << "the result keeps the own prize up";

  // Gold: the prize came out of the jar into alice's account; the round's
  // changes and fee sum to zero as ever, so the hall gained only what the
  // bots paid.
  ASSERT_TRUE(Ended());
  std::int64_t sum = referee->LastResult()->fee;
  for (const auto& change : referee->LastResult()->changes) sum += change.amount;
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(app->hall->Jar(), jar2 - prize);
  std::int64_t ownChange = 0;
  for (const auto& change : referee->LastResult()->changes)
    if (change.seat == MySeat()) ownChange = change.amount;
  EXPECT_EQ(*app->hall->Gold("alice"), gold2 + prize + ownChange);
  EXPECT_EQ(app->hall->TotalGold(), total2 - BotChanges());
  ASSERT_TRUE(app->RunUntil([&] { return ShowsHallGold(); }, 500)) << "the own seat shows the hall's gold";
}

// --- refused plays -----------------------------------------------------------------------------

// What both shedding fixtures offer the refusal round.
template <class F>
concept RefusalTable = requires(F& f, const CardList& cards) {
  { f.RefereeHand() } -> std::convertible_to<CardList>;
  { f.RefereeChallenge() } -> std::convertible_to<CardList>;
  { f.RefereeTurn() } -> std::convertible_to<std::optional<int>>;
  f.RefuseNextPlay();
  { f.RefusalPending() } -> std::convertible_to<bool>;
  { f.Suggest(cards, cards) } -> std::convertible_to<CardList>;
  { f.PlayCommand() } -> std::convertible_to<const char*>;
  { f.PassCommand() } -> std::convertible_to<const char*>;
  { f.RefusalReason() } -> std::convertible_to<std::string>;
  { f.PendingThrow() } -> std::convertible_to<bool>;
};

// Own turns are passed (or led with the lowest card) until one where the
// hand can play; that play is refused once by the referee. The error reply
// must bring the selected cards back down into a whole hand that still has
// the turn, and the same play made again through the controls goes through.
template <RefusalTable F>
void RefusedPlayComesBackAndTheRoundPlaysOn(F& f) {
  for (int turns = 0; turns < 40; ++turns) {
    ASSERT_TRUE(f.app->RunUntil([&] { return f.Ended() || f.MyTurnSettled(); }, 6000));
    ASSERT_FALSE(f.Ended()) << "the round ended before the own seat could play";
    const CardList hand = f.RefereeHand();
    const CardList challenge = f.RefereeChallenge();
    const CardList suggestion = challenge.empty() ? CardList{hand.front()} : f.Suggest(hand, challenge);
    if (suggestion.empty()) {
      const std::size_t passes = f.app->RequestsOf(f.PassCommand());
      ASSERT_TRUE(f.Press(TLCardOnHand::kGaveupButton));
      ASSERT_TRUE(f.app->RunUntil([&] { return f.app->RequestsOf(f.PassCommand()) > passes; }, 100));
      ASSERT_TRUE(f.app->RunUntil([&] { return f.Ended() || f.RefereeTurn() != f.MySeat(); }, 3000));
      continue;
    }
    std::vector<Engine::Vector3> down;
    for (const auto& card : f.Hand()->_cardsPlayer) down.push_back(card->GetNode().LocalPosition());
    f.Tap(suggestion.front());
    if (::testing::Test::HasFatalFailure()) return;
    const CardList picks = f.Hand()->SelectedCards();
    ASSERT_FALSE(picks.empty());
    ASSERT_TRUE(f.Hand()->IsArmed(f.Hand()->btnThrow.Get()));

    f.RefuseNextPlay();
    const std::size_t sent = f.app->RequestsOf(f.PlayCommand());
    ASSERT_TRUE(f.Press(TLCardOnHand::kThrowButton));
    ASSERT_TRUE(f.app->RunUntil([&] { return f.app->RequestsOf(f.PlayCommand()) > sent; }, 100));
    // The error reply: the picks come down, the hand is whole, the turn stays.
    ASSERT_TRUE(f.app->RunUntil([&] { return f.Hand()->SelectedCards().empty() && !f.PendingThrow(); }, 200));
    EXPECT_FALSE(f.RefusalPending()) << "the referee refused the play";
    f.app->Frames(30);
    EXPECT_EQ(f.Hand()->HandCards(), hand);
    EXPECT_EQ(f.RefereeHand(), hand);
    EXPECT_EQ(f.RefereeTurn(), f.MySeat());
    ASSERT_EQ(f.Hand()->_cardsPlayer.size(), down.size());
    for (std::size_t i = 0; i < down.size(); ++i) {
      const Engine::Vector3 at = f.Hand()->_cardsPlayer[i]->GetNode().LocalPosition();
      EXPECT_NEAR(at.x, down[i].x, 0.5f) << i;
      EXPECT_NEAR(at.y, down[i].y, 0.5f) << "card " << i << " is back in its slot";
    }
    EXPECT_FALSE(f.Hand()->IsArmed(f.Hand()->btnThrow.Get()));

    // The reason shows in a message over the table; closing it gives the hand back.
    Service::DialogMessageView* reason = Service::DialogMessageView::Existing();
    ASSERT_NE(reason, nullptr) << "the refusal's reason is shown";
    EXPECT_EQ(reason->labelContent->GetText(), f.RefusalReason());
    Engine::Node* close = reason->GetNode().FindDeep("ButtonNull");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(f.app->PressNode(*close));
    ASSERT_TRUE(f.app->RunUntil([&] { return Service::DialogMessageView::Existing() == nullptr; }, 100));

    // Usable again: the same play through the controls is taken this time.
    f.Tap(suggestion.front());
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Sorted(f.Hand()->SelectedCards()), Sorted(picks));
    ASSERT_TRUE(f.Hand()->IsArmed(f.Hand()->btnThrow.Get()));
    ASSERT_TRUE(f.Press(TLCardOnHand::kThrowButton));
    ASSERT_TRUE(f.app->RunUntil([&] { return f.RefereeHand().size() == hand.size() - picks.size(); }, 200));
    ASSERT_TRUE(f.app->RunUntil([&] { return f.Ended() || f.RefereeTurn() != f.MySeat(); }, 3000));
    ASSERT_TRUE(f.app->RunUntil([&] { return f.Ended() || f.Hand()->HandCards() == f.RefereeHand(); }, 500));
    return;
  }
  FAIL() << "no own turn with a play in 40 turns";
}

class SamRefusalE2e : public SamTableE2e {
 public:
  using SamTableE2e::app;
  using SamTableE2e::Ended;
  using SamTableE2e::Hand;
  using SamTableE2e::MySeat;
  using SamTableE2e::MyTurnSettled;
  using SamTableE2e::Press;
  using SamTableE2e::Tap;
  CardList RefereeHand() const { return referee->Hand(MySeat()); }
  CardList RefereeChallenge() const { return referee->Challenge(); }
  std::optional<int> RefereeTurn() const { return referee->Turn(); }
  void RefuseNextPlay() { referee->refuseNextPlay = true; }
  bool RefusalPending() const { return referee->refuseNextPlay; }
  CardList Suggest(const CardList& hand, const CardList& challenge) const {
    return Sam::Utils::SamSuggestion::best(hand, challenge, {});
  }
  const char* PlayCommand() const { return "2b"; }
  std::string RefusalReason() const { return "Bài đánh không chặn được"; }
  const char* PassCommand() const { return "2a"; }
  bool PendingThrow() const { return Logic()->PendingThrow().has_value(); }
};

TEST_F(SamRefusalE2e, ARefusedPlayComesBackAsTheErrorReplyAndTheHandPlaysOn) {
  Open(100);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app->RunUntil([&] { return Phase(SamReferee::Phase::Announcing); }, 6000));
  AwaitAnnounceButtons();
  ASSERT_TRUE(Press(TLCardOnHand::kUnselectButton));  // "Hủy": no Sam
  RefusedPlayComesBackAndTheRoundPlaysOn(*this);
}

class TienLenRefusalE2e : public ::testing::Test {
 public:
  static constexpr std::int32_t kRoom = 240;

  void Open() {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = 2, .seed = 31});
    options.hall.referees[2] = [this] {
      auto made = std::make_unique<TestServer::TienLenReferee>();
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, "btnTlmn", [&] { return Hand() != nullptr; }));
  }
  TLDL::TLDLGameplay* Logic() const { return TLDL::API::APITldlGame::GetTldlGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  TLCardOnHand* Hand() const { return HandScript<TLCardOnHand>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  const TestServer::TienLen::TienLenRound* Round() const { return referee != nullptr ? referee->Round() : nullptr; }
  bool Ended() const { return Round() == nullptr || Round()->Ended(); }
  bool MyTurnSettled() const {
    TLCardOnHand* hand = Hand();
    if (Ended() || hand == nullptr || Logic() == nullptr) return false;
    Table::CardOnHands* cards = View()->cardOnHand.Get();
    return Round()->Turn() == MySeat() && Logic()->IsMainTurn() && Logic()->QueuedEventCount() == 0 &&
           hand->HandCards() == Round()->Hand(MySeat()) && hand->btnThrow && hand->btnThrow->ActiveSelf() &&
           (cards == nullptr || !cards->notAuthorizeDrag);
  }
  void Tap(const Card* card) { ASSERT_TRUE(TapCard(*app, *Hand(), card)); }
  bool Press(const char* button) { return PressHandButton(*app, *Hand(), button); }
  CardList RefereeHand() const { return Round()->Hand(MySeat()); }
  CardList RefereeChallenge() const { return Round()->Challenge(); }
  std::optional<int> RefereeTurn() const { return Round()->Turn(); }
  void RefuseNextPlay() { referee->refuseNextPlay = true; }
  bool RefusalPending() const { return referee->refuseNextPlay; }
  CardList Suggest(const CardList& hand, const CardList& challenge) const {
    CardList cards = hand;  // the search sorts the hand it is given
    return TLDL::Utils::TLMNSuggestion::best(cards, challenge, {});
  }
  const char* PlayCommand() const { return "tc"; }
  std::string RefusalReason() const { return "Bài không chặn được"; }
  const char* PassCommand() const { return "gu"; }
  bool PendingThrow() const { return Logic()->PendingThrow().has_value(); }

  std::unique_ptr<E2eClient> app;
  TestServer::TienLenReferee* referee = nullptr;
};

TEST_F(TienLenRefusalE2e, ARefusedPlayComesBackAsTheErrorReplyAndTheHandPlaysOn) {
  Open();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app->RunUntil([&] { return !Ended() && Hand()->HandCards().size() == 13; }, 6000));
  RefusedPlayComesBackAndTheRoundPlaysOn(*this);
}

}  // namespace
}  // namespace Orvane::Testing
