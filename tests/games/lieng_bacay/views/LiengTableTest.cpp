// The real table with Lieng registered, headless: the game logic is fed fake
// server events, requests land in a recording socket, and the test presses
// the buttons and moves the raise slider by name through injected input.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/lieng.pb.h"
#include "games/lieng_bacay/logic/LiengGameObserver.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"
#include "games/lieng_bacay/views/LiengCardOnHand.h"
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"
#include "games/lieng_bacay/views/LiengModule.h"
#include "games/lieng_bacay/views/LiengTableWidgets.h"
#include "support/table/GameTableFixture.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {
namespace {

namespace lpb = ::v2::game::message::protobuf::ingame::lieng;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;
using Lieng::LiengCardOnHand;
using Lieng::LiengGameplayPlaymate;
using Table::location;

// Three cards of one rank, marked "Sáp" when they are the own hand.
const CardList kSap = {&Card::SPADES_7, &Card::HEARTS_7, &Card::DIAMONDS_7};
// Three face cards of mixed suits, named "Liêng" at the showdown, where they beat kDiem.
const CardList kLieng = {&Card::CLUBS_J, &Card::HEARTS_Q, &Card::DIAMONDS_K};
// 9 + 8 + 5 = 22, and the last digit gives the points.
const CardList kDiem = {&Card::SPADES_9, &Card::HEARTS_8, &Card::DIAMONDS_5};  // 2 points

// Nothing answers a request by itself here: a press leaves a request in the socket, and the table
// moves on when the test sends the matching server event. Command codes depend on direction.
// Incoming, 4a is the deal, 4b a raise, 4c a call and 4d a fold; outgoing, 4a is a raise, 4b a
// call and 4c a fold.
class LiengTableTest : public GameTableFixture<Lieng::LiengGameplay, LiengCardOnHand, LiengGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 8;
  static constexpr std::int32_t kStake = 1000;

  GameTableRoom Room() const override { return {kRoom, 8, kMe, "p0"}; }
  void RegisterGame() override { Lieng::RegisterLieng(); }
  void EndGame() override { Lieng::LiengGameObserver::Instance().EndGame(); }
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = "lieng";
    table.gameCode = 8;
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    table.gameConfig->liengConfig = std::make_shared<Core::Model::LiengConfig>();
    table.gameConfig->liengConfig->turnTimeSeconds = 12;
  }

  // A fatal assertion in the base SetUp ends just that function, so the failure has to be checked
  // here before an event is sent to a half-built table. The room state then supplies the stake of
  // 1000 that the tests count on.
  void SetUp() override {
    GameTableFixture::SetUp();
    if (HasFatalFailure()) return;
    Send<lpb::PB_Lieng_RoomState>("40", "roomData { roomStakes: 1000 } state: 1");
  }

  // Delivers one server event of type T, runs the queued events, then moves time on by 0.3 in
  // steps of 0.02, so that checks after it see the handled event and not a queued one.
  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    Deliver<T>(cmd, text);
    RunOutEvents(200);
    Advance(0.3, 0.02);
  }
  static std::string Seats(std::initializer_list<int> seats, std::int64_t gold = 50000) { return SeatsText(seats, gold); }
  // Starts a hand as the server does: the restart seats the players with their gold, then the deal
  // brings the own cards and the seat that acts first. The other hands are not in the message.
  // Bets start at the stake, so three seats make a pot of 3,000.
  void Deal(std::initializer_list<int> seats, const CardList& mine, int first = 0, std::int64_t gold = 50000) {
    Send<ingame::PBRestartGame>("4z", Seats(seats, gold));
    Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + CardText(mine) + "' nextPosition: " + std::to_string(first));
    Advance(1.0, 0.02);  // the cards land
  }
  Engine::Node* Find(const char* name) const { return Canvas()->FindDeep(name); }
  // A node that doesn't exist counts as not shown, so a false result doesn't tell a hidden node
  // from a missing one.
  bool Shown(const char* name) const {
    Engine::Node* node = Find(name);
    return node != nullptr && node->ActiveInHierarchy();
  }
  // Requires the button to be visible before clicking it. The assertions return from Press alone,
  // so a test carries on after a failed press unless it checks for one.
  void Press(const char* name) {
    Engine::Node* button = Find(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->ActiveInHierarchy()) << name;
    Click(button);
    Step();
  }
  // Reads the amount from the latest raise request, using the outgoing 4a. Empty means no raise
  // was sent; -1 means one was sent without a readable amount.
  std::optional<std::int32_t> LastRaise() const {
    const Realtime::ExtensionRequest* request = LastSentRequest("4a");
    if (request == nullptr) return std::nullopt;
    return request->params.GetInt("b").ValueOr(-1);
  }
  Table::PlayerView* Seat(int position) const { return table->SeatOf(position); }
  // Looks the seat up without a null check, so the position must be an occupied one.
  std::int64_t BetOf(int position) const { return Seat(position)->GameData<Lieng::LiengSeat>().bet; }
};

TEST_F(LiengTableTest, SeatsGoRoundTheOwnSeatAndAWatcherSeesEveryoneAboveTheEmptyBottom) {
  struct Case {
    std::initializer_list<int> seats;
    std::vector<std::pair<int, location>> expected;
  };
  // The first seat listed is the own one and goes to the bottom. A lone opponent sits at the top,
  // while two go to right1 and right2. In the last case the count from seat 2 wraps past 4, so
  // seat 0 comes third and lands at the top.
  const Case cases[] = {
      {{0, 3}, {{0, location::bottom}, {3, location::top}}},
      {{0, 1, 2}, {{0, location::bottom}, {1, location::right1}, {2, location::right2}}},
      {{2, 3, 4, 0}, {{2, location::bottom}, {3, location::right1}, {4, location::right2}, {0, location::top}}},
  };
  for (const Case& c : cases) {
    // The own user sits on the first seat listed.
    services.mainUser->id = kMe + *c.seats.begin();
    // The own seat follows from the user id, so the table is entered again after the id changes.
    // No room state follows this entry, which is why the stake is set by hand before listening
    // starts.
    logic->EnterGameplay();
    logic->SetBetAmount(kStake);
    logic->SetIsClientListening(true);
    Send<ingame::PBRestartGame>("4z", Seats(c.seats));
    for (const auto& [seat, lc] : c.expected) EXPECT_EQ(table->LocationOf(seat), lc) << seat;
    EXPECT_EQ(view->listUser.size(), c.expected.size());
  }
  // This id belongs to none of the seated players, so there is no own seat and seat 0 starts at
  // right1.
  services.mainUser->id = 999;  // a watcher
  logic->EnterGameplay();
  logic->SetBetAmount(kStake);
  logic->SetIsClientListening(true);
  Send<ingame::PBRestartGame>("4z", Seats({0, 1, 2, 3, 4}));
  const location order[] = {location::right1, location::right2, location::top, location::left1, location::left2};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(table->LocationOf(s), order[s]) << s;
  EXPECT_EQ(BetOf(4), kStake) << "every badge starts at the stake";
}

TEST_F(LiengTableTest, TheDealShowsTheOwnFacesBacksElsewhereThePotAndTheOwnTurnButtons) {
  Deal({0, 1, 2}, kSap);
  EXPECT_EQ(hand->ShownCards(location::bottom), kSap);
  // A null card stands for one lying face down.
  EXPECT_EQ(hand->ShownCards(location::right1), (CardList{nullptr, nullptr, nullptr}));
  const auto* own = hand->HandAt(location::bottom);
  ASSERT_NE(own, nullptr);
  for (std::size_t i = 1; i < own->card.size(); ++i)
    EXPECT_NEAR(own->card[i]->GetNode().LocalPosition().x - own->card[i - 1]->GetNode().LocalPosition().x, 35, 0.5);
  EXPECT_EQ(Seat(0)->GameData<Lieng::LiengSeat>().kind, "Sáp") << "the own hand is marked when it lands";
  EXPECT_TRUE(hand->TotalGoldShown());
  // Three seats at the stake of 1,000.
  EXPECT_EQ(hand->TotalGoldText(), "3,000");
  EXPECT_TRUE(Shown(LiengCardOnHand::kRaiseButton));
  EXPECT_TRUE(Shown(LiengCardOnHand::kCallButton));
  EXPECT_TRUE(Shown(LiengCardOnHand::kFoldButton));
  EXPECT_EQ(table->countdown.Seat(Now()), 0);

  Press(LiengCardOnHand::kCallButton);
  Press(LiengCardOnHand::kFoldButton);
  // Outgoing codes: 4b is the call and 4c the fold.
  EXPECT_EQ(socket->Commands(), (std::vector<std::string>{"4b", "4c"}));
  // The table changes when the server answers, not on the press.
  EXPECT_TRUE(Shown(LiengCardOnHand::kCallButton));
  Send<lpb::PB_Lieng_Call>("4c", "position: 0 betAmount: 1000 nextPosition: 1");
  EXPECT_FALSE(Shown(LiengCardOnHand::kCallButton)) << "another seat's turn";
  EXPECT_EQ(table->countdown.Seat(Now()), 1);
}

TEST_F(LiengTableTest, TheSliderRaisesTwiceTheStakePerStepCappedAtTheOwnGoldLessTheLastBet) {
  Deal({0, 1}, kDiem, 1, 9000);
  // betAmount is the seat's whole bet, not what it adds. Seat 1 goes from 1,000 to 4,000, so the
  // pot grows by 3,000, from 2,000 to 5,000.
  Send<lpb::PB_Lieng_Raise>("4b", "position: 1 betAmount: 4000 nextPosition: 0 raiseDisabled: false");
  EXPECT_EQ(table->toalRaise, 4000);
  EXPECT_EQ(hand->TotalGoldText(), "5,000");
  EXPECT_EQ(BetOf(1), 4000);
  ASSERT_TRUE(Shown(LiengCardOnHand::kRaiseButton));
  Press(LiengCardOnHand::kRaiseButton);
  ASSERT_TRUE(hand->SliderShown());
  // The slider opens on step 1: 2 x 1,000 x 1 = 2,000.
  EXPECT_EQ(Find(Lieng::SliderBetLieng::kLabel)->GetComponent<Engine::Text>()->GetText(), "2,000");
  Find(Lieng::SliderBetLieng::kBar)->GetComponent<Engine::Slider>()->SetValue(2);
  EXPECT_EQ(Find(Lieng::SliderBetLieng::kLabel)->GetComponent<Engine::Text>()->GetText(), "4,000");
  Press(Lieng::SliderBetLieng::kRaiseButton);
  EXPECT_EQ(LastRaise(), 4000);
  // Step 4 would be 8,000, but 9,000 gold less the last bet of 4,000 leaves 5,000, and that is
  // what gets sent.
  Find(Lieng::SliderBetLieng::kBar)->GetComponent<Engine::Slider>()->SetValue(4);  // 8,000 > 9,000 - 4,000
  Press(Lieng::SliderBetLieng::kRaiseButton);
  EXPECT_EQ(LastRaise(), 5000);
  EXPECT_TRUE(hand->SliderShown()) << "the slider waits for the server's answer";
  // The new bet is the level of 4,000 plus the raise of 5,000, which takes in the seat's whole
  // 9,000.
  Send<lpb::PB_Lieng_Raise>("4b", "position: 0 betAmount: 9000 nextPosition: 1 raiseDisabled: true");
  EXPECT_FALSE(hand->SliderShown());
  EXPECT_EQ(BetOf(0), 9000);

  // Nothing left to raise with: no request at all.
  Send<lpb::PB_Lieng_Call>("4c", "position: 1 betAmount: 9000 nextPosition: 0 raiseDisabled: true");
  EXPECT_FALSE(Shown(LiengCardOnHand::kRaiseButton)) << "raising is barred";
  const std::size_t before = socket->requests.size();
  // The button is hidden, so the handler is called directly. The last bet of 9,000 equals the own
  // gold, which leaves 0 to raise with.
  table->OnClickRaise(2000);
  EXPECT_EQ(socket->requests.size(), before);

  EXPECT_EQ(Lieng::SliderBetLieng::MoneyFor(1500, 1), 3000);
  // Step 0 gives the stake itself, not zero.
  EXPECT_EQ(Lieng::SliderBetLieng::MoneyFor(1500, 0), 1500);
  // A position between steps is cut down, not rounded: 2.7 counts as 2, giving 4,000 where
  // rounding would give 6,000.
  EXPECT_EQ(Lieng::SliderBetLieng::MoneyFor(1000, 2.7f), 4000);
  EXPECT_EQ(Lieng::SliderBetLieng::MoneyFor(2000000000, 5), 20000000000LL) << "64-bit";
}

TEST_F(LiengTableTest, AFoldChangesTheBadgeButNotThePotAndTheShowdownNamesTheBestHand) {
  Deal({0, 1, 2}, kDiem);
  Send<lpb::PB_Lieng_Raise>("4b", "position: 0 betAmount: 3000 nextPosition: 1");
  // The fold repeats the 1,000 seat 1 already had in, so the pot stays at 3,000 + 1,000 + 1,000 =
  // 5,000.
  Send<lpb::PB_Lieng_Fold>("4d", "position: 1 betAmount: 1000 nextPosition: 2");
  EXPECT_EQ(hand->TotalGoldText(), "5,000");
  EXPECT_EQ(table->toalRaise, 3000) << "a fold leaves the bet level";
  EXPECT_EQ(Seat(1)->GameData<Lieng::LiengSeat>().action, 4);
  // The showdown arrives inside the last call, in its finish part. It lists hands for seats 0 and
  // 2 but not for seat 1, which folded.
  Send<lpb::PB_Lieng_Call>("4c", "position: 2 betAmount: 3000 finish { hands { position: 0 cards: '" + CardText(kDiem) +
                                     "' } hands { position: 2 cards: '" + CardText(kLieng) + "' } }");
  EXPECT_EQ(hand->ShownCards(location::right2), kLieng);
  EXPECT_EQ(hand->ShownCards(location::right1), (CardList{nullptr, nullptr, nullptr})) << "the folded hand stays down";
  EXPECT_EQ(table->showdownWinner, 2);
  EXPECT_EQ(Seat(2)->GameData<Lieng::LiengSeat>().kind, "Liêng");
  EXPECT_EQ(Seat(0)->GameData<Lieng::LiengSeat>().kind, "2 điểm");
  EXPECT_NE(table->ResultText().find("Thắng - p2: Liêng"), std::string::npos) << table->ResultText();
  EXPECT_TRUE(Shown(LiengGameplayPlaymate::kResultNode));
  EXPECT_FALSE(Shown(LiengCardOnHand::kCallButton));
  // The finish also resets the bet level, ready for the next hand.
  EXPECT_EQ(table->toalRaise, 0);
  EXPECT_GT(hand->FlyingCoins(), 0);
  Advance(2.0, 0.05);
  EXPECT_EQ(hand->FlyingCoins(), 0) << "the coins land and go";

  // The next hand's restart clears the table.
  Send<ingame::PBRestartGame>("4z", Seats({0, 1, 2}));
  EXPECT_TRUE(hand->cardOnHand.empty());
  EXPECT_FALSE(hand->TotalGoldShown());
  EXPECT_FALSE(Shown(LiengGameplayPlaymate::kResultNode));
}

TEST_F(LiengTableTest, ARoomStateRebuildsTheHandOnceAndASeatChangeKeepsTheHandOnTheTable) {
  // A room state for a hand in progress, with cards, bets and the clock. The bet of 3,000,000,000
  // is above the signed 32-bit limit of 2,147,483,647, so a narrower step on the way would spoil
  // it.
  const std::string state = "roomData { roomStakes: 1000 } state: 3 " + Seats({0, 1}) +
                            "players { position { position: 0 userId: 100 username: 'p0' gold: 50000 } onHandCards: '" +
                            CardText(kSap) + "' betAmount: 3000000000 action: 1 } "
                            "players { position { position: 1 userId: 101 username: 'p1' gold: 50000 } betAmount: 0 action: 2 } "
                            "countDown { position: 0 seconds: 7 }";
  Send<lpb::PB_Lieng_RoomState>("40", state);
  // Sent twice on purpose: the second state must replace the hands, not add two more.
  Send<lpb::PB_Lieng_RoomState>("40", state);
  EXPECT_EQ(hand->cardOnHand.size(), 2u) << "one hand per seat";
  EXPECT_EQ(hand->ShownCards(location::bottom), kSap);
  EXPECT_EQ(BetOf(0), 3000000000LL);
  EXPECT_EQ(BetOf(1), kStake) << "a bet of 0 shows the stake";
  EXPECT_EQ(table->LocationOf(1), location::top);
  EXPECT_EQ(hand->TotalGoldText(), "3000M") << "the pot in 64 bits";
  EXPECT_TRUE(Shown(LiengCardOnHand::kRaiseButton));
  // The 7 comes from the message's countdown, not from the 12 seconds of turn time in the
  // configuration.
  EXPECT_EQ(table->countdown.SecondsLeft(Now()), 7);

  // Seat 3 joins in mid-hand without cards, so the count stays at two hands.
  Send<ingame::PBNewPlayer>("1", "position { position: 3 userId: 103 username: 'p3' }");
  EXPECT_EQ(hand->cardOnHand.size(), 2u) << "a newcomer does not wipe the hand";
  EXPECT_TRUE(hand->TotalGoldShown());
}

TEST_F(LiengTableTest, EventsForSeatsNobodyShowsAreSkipped) {
  Deal({0, 1}, kSap);
  // The logic drops what names an empty seat; the table never sees it.
  Send<lpb::PB_Lieng_Call>("4c", "position: 4 betAmount: 1000 nextPosition: 1");
  // Still the two opening stakes: the call from empty seat 4 adds nothing.
  EXPECT_EQ(hand->TotalGoldText(), "2,000");
  // A shown hand of a seat without cards shows nothing and breaks nothing.
  hand->FinishCard(kLieng, location::left2);
  // Asking for a showdown at a place without cards must not create a third hand.
  EXPECT_EQ(hand->cardOnHand.size(), 2u);
}

}  // namespace
}  // namespace Orvane::Testing
