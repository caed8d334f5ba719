// The real table with Xoc Dia registered, headless: the game logic is fed
// fake server events, requests land in a recording socket, and the test
// taps chips and areas by name through injected input.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/oe.pb.h"
#include "games/dice/logic/XocDiaGameObserver.h"
#include "games/dice/logic/XocDiaGameplay.h"
#include "games/dice/views/OECardOnHand.h"
#include "games/dice/views/SeatBets.h"
#include "games/dice/views/XocDiaGameplayPlaymate.h"
#include "games/dice/views/XocDiaModule.h"
#include "games/dice/views/XocDiaWidgets.h"
#include "network/model/DataGameConfig.h"
#include "support/table/GameTableFixture.h"
#include "table/view/PlayerView.h"
#include "testserver/xocdia/XocDiaReferee.h"

namespace Orvane::Testing {
namespace {

namespace oe = ::v2::game::message::protobuf::ingame::oe;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Xocdia::BetType;
using Xocdia::BetValue;
using Xocdia::ResultType;

// Runs the Xoc Dia table on the shared table fixture and drives it from both sides. Server
// messages go in through Bytes, Byte, Bare and RoomState, which all end in Deliver; player actions
// go in through Tap, and the requests they cause are counted with Sent. Deliver and Tap both
// advance the engine before returning, so a test can check widgets, seats and gold on the very
// next line. RoomState comes first in the tests that need seats, since it fills the table that
// later messages change.
class XocDiaTableTest
    : public GameTableFixture<Xocdia::XocDiaGameplay, Xocdia::OECardOnHand, Xocdia::XocDiaGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 9;

  GameTableRoom Room() const override { return {kRoom, 9, kMe, "me"}; }
  void RegisterGame() override { Xocdia::RegisterXocDia(); }
  // The observer is reached through a shared Instance(), so it does not go away with the fixture
  // and has to be ended explicitly between tests.
  void EndGame() override { Xocdia::XocDiaGameObserver::Instance().EndGame(); }
  // The art's names the Xoc Dia table draws with (headless: sizes only).
  void AddArt(Engine::Engine& art) override {
    // The names matter more than the sizes: the stack test compares sprite names such as
    // chip4_nho, so a name missing here would show up as a wrong or empty entry there.
    auto chips = std::make_shared<Engine::SpriteAtlas>("chips");
    for (const char* name : {"chip1_nho", "chip2_nho", "chip3_nho", "chip4_nho", "chip1", "chip2", "chip3", "chip4", "chip1_on",
                             "chip2_on", "chip3_on", "chip4_on", "coin_red", "coin_white", "trang_ls", "3trang_ls",
                             "2trang_ls", "3do_ls", "do_ls", "plate", "bowl"})
      chips->AddSprite(name, {40, 40});
    art.Atlases().Register(chips);
  }
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = "oe";
    table.gameCode = 9;
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    table.gameConfig->oeConfig = std::make_shared<Core::Model::OEConfig>();
    table.gameConfig->oeConfig->betSeconds = 15;
    table.gameConfig->oeConfig->masterTimeSeconds = 5;
    // Same amount as RoomState's default ownGold, so the user's account and the own seat agree
    // unless a test changes them. At stake 100 it is exactly 500 stakes, the limit the bank test
    // works around.
    table.mainUser->gold = 50000;
  }

  // Hides the fixture's Deliver and adds the waiting: the message is handed over, the queued
  // events are run out, and one more step lets the widgets follow. Without this, checks placed
  // right after a message would read the state before it.
  void Deliver(const Core::Network::Socket::ServerResponse& response) {
    GameTableFixture::Deliver(response);
    RunOutEvents(50);
    Step();
  }
  void Bytes(const std::string& cmd, std::vector<std::uint8_t> bytes) {
    Deliver(ServerEventRaw(cmd, Realtime::KvObject().PutByteArray("", std::move(bytes))));
  }
  void Byte(const std::string& cmd, std::uint8_t value) { Deliver(ServerEventRaw(cmd, Realtime::KvObject().PutByte("", value))); }
  void Bare(const std::string& cmd) { Deliver(ServerEventRaw(cmd, Realtime::KvObject())); }
  // Seats 0 (own) .. n-1, the state, the seat blocks, the banker.
  void RoomState(std::initializer_list<int> seats, int state, std::string blocks = "", int banker = -1,
                 std::int64_t ownGold = 50000) {
    // Builds the full table message the client gets on joining. It can be sent again within a
    // test, as the bank test does to come back as the banker.
    oe::PB_OE_RoomState message;
    message.set_stakes(100);
    message.set_state(state);
    // States from 4 upwards carry 9 seconds left; lower ones carry -1, meaning no countdown is
    // running.
    message.set_countdown(state >= 4 ? 9 : -1);
    for (int s : seats) {
      auto* p = message.add_positions();
      p->set_position(s);
      // Seat 0 gets kMe itself, which makes it the own seat; seat 3 gets kMe + 3. The tests that
      // add players later keep to the same numbering, so ids stay unique.
      p->set_userid(kMe + s);
      p->set_username("p" + std::to_string(s));
      p->set_gold(s == 0 ? ownGold : 1000000);
    }
    // The seat blocks are raw bytes carried in a string, so a caller whose blocks contain zero
    // bytes must pass a string built with an explicit length.
    message.set_players(blocks);
    message.set_masterposition(banker);
    std::string raw;
    message.SerializeToString(&raw);
    Bytes("50", std::vector<std::uint8_t>(raw.begin(), raw.end()));
  }
  Xocdia::XD_UI& Ui() const { return *hand->uiController; }
  Xocdia::AreaBet& Area(BetType type) const { return *Ui().GetAreaBet(type); }
  // Lists the stack from its first image to its last. An image without a sprite becomes an empty
  // name, so it fails the comparison instead of crashing the test.
  std::vector<std::string> SpriteNames(BetType type) const {
    std::vector<std::string> out;
    for (const auto* sprite : Area(type).StackSprites()) out.push_back(sprite != nullptr ? sprite->name : "");
    return out;
  }
  std::size_t Sent(const std::string& cmd) const { return static_cast<std::size_t>(CountSent(cmd)); }
  // Clicks through the input system at the node's own origin, so hit testing and the control's
  // handler both take part. False means the node is absent or hidden. True means just that the
  // click was injected, not that anything reacted, so callers check the effect themselves.
  bool Tap(const std::string& name) {
    Engine::Node* node = Canvas()->FindDeep(name);
    if (node == nullptr || !node->ActiveInHierarchy()) return false;
    engine->GetInput().InjectClick(node->LocalToWorld({0, 0}));
    Step(2);
    return true;
  }
};

// Follows one bet from the chip row to the request, then the two refusals. The count of "5a"
// requests stays at 1 after the first bet, which shows that both refusals stop on the client.
TEST_F(XocDiaTableTest, ChipsAreWorthTheStakeTimesOneFiveTenTwentyAndBetsAreCheckedAgainstTheOwnGold) {
  RoomState({0, 1, 2}, 1);
  EXPECT_EQ(Xocdia::XocDiaGameplayPlaymate::CalculatorGoldView(100), (std::vector<std::string>{"100", "500", "1000", "2000"}));
  Bare("5b");
  ASSERT_TRUE(Ui().chips[0]->GetNode().ActiveInHierarchy());
  std::vector<std::string> captions;
  for (const auto& chip : Ui().chips) captions.push_back(chip->Caption()->GetText());
  // The row shortens thousands, so the 1000 and 2000 computed above appear as 1K and 2K.
  EXPECT_EQ(captions, (std::vector<std::string>{"100", "500", "1K", "2K"}));
  EXPECT_EQ(Ui().goldSelect, 100);  // the row opens with the first chip

  ASSERT_TRUE(Tap("Chip3"));
  ASSERT_TRUE(Tap("AreaTHREE_WHITE"));
  // Exactly one request after two taps: choosing a chip sends nothing, choosing an area does.
  ASSERT_EQ(Sent("5a"), 1u);
  // The same byte is given to the referee in the last test of this suite, where it is accepted as
  // X10 on THREE_WHITE.
  EXPECT_EQ(std::get<Realtime::ExtensionRequest>(socket->requests.back()).params.GetByte("").ValueOr(0), 0x1D);

  // More than the own gold: a message, nothing sent.
  logic->MainPlayer()->gold = 1999;
  // Chip4 is worth 20 * 100 = 2000, one more than the 1999 just set, so this tests the edge of the
  // gold check.
  ASSERT_TRUE(Tap("Chip4"));
  ASSERT_TRUE(Tap("AreaODD"));
  EXPECT_EQ(Sent("5a"), 1u);
  EXPECT_EQ(Ui().messages.back(), Xocdia::XD_UI::kNoGold);
  // No chip selected at all.
  Ui().goldSelect = -1;
  // Called directly, because goldSelect was forced to -1 and tapping a chip would select one
  // again.
  Ui().OnBetOE(BetType::EVEN);
  EXPECT_EQ(Sent("5a"), 1u);
  EXPECT_EQ(Ui().messages.back(), Xocdia::XD_UI::kNoChip);
}

// SetTotalGold adds its argument to the running total, so the calls build on each other: 3700,
// then 2000, then 50,000, then 5,000,000,000. The stack is redrawn from the new total, taking the
// largest chip that still fits.
TEST_F(XocDiaTableTest, TheStackShowsTheGreedyChipsOfTheTotalAtMostTwenty) {
  RoomState({0, 1}, 1);
  Xocdia::AreaBet& odd = Area(BetType::ODD);
  odd.SetTotalGold(3700);
  // 3700 = 2000 + 1000 + 500 + 100 + 100, which gives five chips with the largest first.
  EXPECT_EQ(SpriteNames(BetType::ODD), (std::vector<std::string>{"chip4_nho", "chip3_nho", "chip2_nho", "chip1_nho", "chip1_nho"}));
  // Kept to compare addresses after the stack shrinks; equal pointers prove that the image was not
  // rebuilt.
  const Engine::Node* first = odd.zoneXeng->Child(0);
  odd.SetTotalGold(-1700);
  EXPECT_EQ(SpriteNames(BetType::ODD), (std::vector<std::string>{"chip4_nho"}));
  EXPECT_EQ(odd.zoneXeng->Child(0), first);  // reused in place
  // The stack went from five images to one, so four wait in the pool for the next stack that
  // grows.
  EXPECT_EQ(Ui().pools->IdleStackImages(), 4u);
  odd.SetTotalGold(48000);  // 50,000: 25 chips of X20
  EXPECT_EQ(odd.StackSprites().size(), 20u);
  // Beyond 32 bits the stack and the label still count right.
  odd.SetTotalGold(5'000'000'000 - 50000);
  EXPECT_EQ(odd.StackSprites().size(), 20u);
  // The total is above 4,294,967,296, so a sum or a label held in 32 bits would wrap and show a
  // different number.
  EXPECT_EQ(odd.totalGoldUI->GetText(), "5,000,000,000");
  odd.BankSell();
  // The resets leave different texts: a sale and a reset of the own bet write "00", while
  // ResetGame writes "0" and also empties the stack.
  EXPECT_EQ(odd.totalGoldUI->GetText(), "00");
  odd.ResetBetGoldMain();
  EXPECT_EQ(odd.goldUI->GetText(), "00");
  odd.ResetGame();
  EXPECT_EQ(odd.totalGoldUI->GetText(), "0");
  EXPECT_EQ(odd.zoneXeng->ChildCount(), 0u);
}

// Plays six results in a row on one table, so each case also proves that the highlights of the
// case before it are gone.
TEST_F(XocDiaTableTest, TheResultTurnsTheCoinsHighlightsTheWinnersAndAddsAHistoryRow) {
  RoomState({0, 1}, 1);
  // For results 1 to 5 the number of white coins is 5 minus the result: 4, 3, 2, 1, 0. An even
  // count lights EVEN, an odd one ODD, and the counts 4, 3, 1 and 0 light one more area. Result 9
  // lights nothing.
  struct Case {
    int result;
    int whites;
    std::vector<BetType> lit;
  };
  const Case cases[] = {
      {1, 4, {BetType::EVEN, BetType::ALL_WHITE}}, {2, 3, {BetType::ODD, BetType::THREE_WHITE}},
      {3, 2, {BetType::EVEN}}, {4, 1, {BetType::ODD, BetType::THREE_RED}}, {5, 0, {BetType::EVEN, BetType::ALL_RED}},
      {9, 0, {}},
  };
  for (const Case& c : cases) {
    Bare("5a");  // the shake resets the widgets
    EXPECT_TRUE(Ui().bowl->ActiveSelf());
    Byte("5j", static_cast<std::uint8_t>(c.result));
    EXPECT_FALSE(Ui().bowl->ActiveSelf()) << c.result;
    EXPECT_EQ(Ui().WhiteCoins(), c.whites) << c.result;
    // Goes through all six areas and not just the expected ones, so an area lit by mistake fails
    // as well.
    for (BetType type : {BetType::ODD, BetType::EVEN, BetType::ALL_WHITE, BetType::ALL_RED, BetType::THREE_WHITE, BetType::THREE_RED})
      EXPECT_EQ(Area(type).Highlighted(), std::find(c.lit.begin(), c.lit.end(), type) != c.lit.end())
          << c.result << " " << Xocdia::Utils::ToString(type);
  }
  const auto cells = Ui().HistoryCells();
  // Fatal on purpose, since the lines below index into the columns.
  ASSERT_EQ(cells.size(), 5u);
  for (const auto& column : cells) EXPECT_EQ(column.size(), 6u);
  // The third result delivered was 3, so the third cell of the third column holds 3.
  EXPECT_EQ(cells[2][2], 3);
  for (const auto& column : cells) EXPECT_EQ(column.back(), 0);  // 9: a row of blanks
  // Six rows are there already, so 25 more would make 31; the history stops at 24.
  for (int i = 0; i < 25; ++i) Byte("5j", 1);
  for (const auto& column : Ui().HistoryCells()) EXPECT_EQ(column.size(), 24u);
}

// One betting phase told through its totals at stake 100. Every message moves gold between an area
// and a seat, so the later numbers depend on the earlier ones and the steps cannot be reordered.
TEST_F(XocDiaTableTest, BetsRefundsAndTheSaleOfASideMoveTheAreasAndTheSeats) {
  // Seat 1 has ODD x5 and EVEN x4 on the table when the own user joins.
  RoomState({0, 1, 2}, 4, std::string("\x01\x02\x00\x29\x00\x22", 6));
  // The same view is read again after the refund below, so it has to survive the messages in
  // between.
  Table::PlayerView* seat1 = table->SeatOf(1);
  ASSERT_NE(seat1, nullptr);
  EXPECT_EQ(Area(BetType::ODD).totalGold, 500);
  EXPECT_EQ(Area(BetType::EVEN).totalGold, 400);
  EXPECT_EQ(seat1->GameData<Xocdia::SeatBets>().bets.size(), 2u);
  EXPECT_EQ(hand->TurnName(), "text_datcuoc");
  EXPECT_TRUE(hand->InputOn());

  // Seat 2 bets X10 on ODD and X5 on THREE_RED, doubles (nothing), and a
  // bet of type 7 has no area; the own bet X1 on EVEN comes back accepted.
  Bytes("5u", {0x12, 0x19, 0x12, 0x16, 0x22, 0x12, 0x0F});
  // 500 from seat 1 plus 10 * 100 from seat 2. The entry of type 7 must be skipped without
  // disturbing the others.
  EXPECT_EQ(Area(BetType::ODD).totalGold, 1500);
  EXPECT_EQ(Area(BetType::THREE_RED).totalGold, 500);
  Bytes("5c", {0x0A});
  // The area total counts everyone, 400 + 100, while gold holds the own share of 100. The own gold
  // falls by the same 100.
  EXPECT_EQ(Area(BetType::EVEN).totalGold, 500);
  EXPECT_EQ(Area(BetType::EVEN).gold, 100);
  EXPECT_EQ(logic->GoldMainPlayer(), 49900);

  // Seat 1 takes its bets back.
  Bytes("5u", {0x41});
  // Seat 1's 500 leaves ODD and its 400 leaves EVEN, which keeps seat 2's 1000 and the own 100.
  EXPECT_EQ(Area(BetType::ODD).totalGold, 1000);
  EXPECT_EQ(Area(BetType::EVEN).totalGold, 100);
  EXPECT_TRUE(seat1->GameData<Xocdia::SeatBets>().bets.empty());

  // The banker sells the odd side: only odd bets go back.
  Bare("5g");
  // Read before the sale, so the check below measures the refund alone and needs no knowledge of
  // the bets already taken off.
  const std::int64_t seat2Gold = table->SeatOf(2)->golUser();
  Bare("5h");
  EXPECT_EQ(Area(BetType::ODD).totalGold, 0);
  EXPECT_EQ(Area(BetType::THREE_RED).totalGold, 500);
  EXPECT_EQ(Area(BetType::EVEN).totalGold, 100);
  EXPECT_TRUE(Ui().sellOdd->ActiveSelf());
  EXPECT_FALSE(Ui().sellEven->ActiveSelf());
  // Seat 2 gets back its X10 on ODD and nothing for THREE_RED, whose 500 stays on the table.
  EXPECT_EQ(table->SeatOf(2)->golUser(), seat2Gold + 1000);
  EXPECT_FALSE(hand->ClockShown());

  // A balance hands the own even bet back.
  Bytes("5x", {0x00, 0x01, 0x00, 0x0A});
  EXPECT_EQ(Area(BetType::EVEN).totalGold, 0);
  EXPECT_EQ(Area(BetType::EVEN).gold, 0);
  EXPECT_EQ(logic->GoldMainPlayer(), 50000);
}

// Checks both sides of the limit of 500 * 100 = 50,000 gold, then the way from asking for the bank
// to holding it, passing it on and leaving it empty.
TEST_F(XocDiaTableTest, TheBankIsOfferedFromFiveHundredStakesAndTheBankerChoosesAfterTheClose) {
  services.mainUser->gold = 49999;
  RoomState({0, 1}, 1, "", -1, 49999);
  Bare("5b");
  EXPECT_FALSE(Canvas()->FindDeep("btnRequestBank")->ActiveSelf());
  // A new shake comes between the two openings, so the button is decided afresh with the raised
  // gold.
  Bare("5a");
  // The own gold lives in the seated player and in the user's account; both are raised so that
  // they agree.
  logic->MainPlayer()->gold = 50000;
  services.mainUser->gold = 50000;
  Bare("5b");
  EXPECT_TRUE(Canvas()->FindDeep("btnRequestBank")->ActiveSelf());
  ASSERT_TRUE(Tap("btnRequestBank"));
  EXPECT_EQ(Sent("5h"), 1u);
  Bare("5r");
  EXPECT_FALSE(Canvas()->FindDeep("btnRequestBank")->ActiveSelf());
  EXPECT_EQ(Ui().messages.back(), Xocdia::XocDiaGameplayPlaymate::kBankRequested);

  // Joining during the close as the banker: the three sale buttons.
  RoomState({0, 1}, 5, "", 0);
  // The banker's seat in the message is 0, the own one, which turns the player from better into
  // banker: sale buttons appear and betting input goes off.
  EXPECT_TRUE(table->isTheBank);
  EXPECT_EQ(hand->ButtonText(0), Xocdia::OECardOnHand::kSellOddText);
  EXPECT_EQ(hand->ButtonText(1), Xocdia::OECardOnHand::kSellEvenText);
  EXPECT_EQ(hand->ButtonText(2), Xocdia::OECardOnHand::kGatherAllText);
  EXPECT_EQ(hand->TurnName(), "text_chocaican");
  EXPECT_FALSE(hand->InputOn());
  // A second call must not attach a second action to the buttons, or the tap below would send two
  // "5f" requests.
  hand->ShowButtonMasterOE();  // twice: still one action each
  Advance(3);                  // the message box closes by itself
  ASSERT_TRUE(Tap("Button 2"));
  EXPECT_EQ(Sent("5f"), 1u);
  // The bank passes to seat 1: the own player bets again.
  Byte("5q", 1);
  EXPECT_FALSE(table->isTheBank);
  EXPECT_EQ(Ui().messages.back(), std::string(Xocdia::XocDiaGameplayPlaymate::kNewBanker) + "p1");
  Bare("5t");
  EXPECT_EQ(logic->TheBankPosition(), -1);
}

// Seats are listed in ring order and placed by their index in that list, so a player leaving moves
// those behind.
TEST_F(XocDiaTableTest, SeatsFollowTheRingAndALeaverClosesTheGap) {
  RoomState({0, 1, 2, 3, 4}, 1);
  ASSERT_EQ(view->listUser.size(), 5u);
  // Reads the position when called, so it gives the place after the last message rather than a
  // saved one.
  auto at = [&](std::size_t k) { return view->listUser[k].obj->LocalPosition(); };
  Deliver(ServerEvent("pe", FromText<ingame::PBPlayerExit>("position: 2")));
  ASSERT_EQ(view->listUser.size(), 4u);
  // With seat 2 gone the list is 0, 1, 3, 4, so index 2 now belongs to seat 3 and sits at x = 0.85
  // * 640 = 544.
  EXPECT_EQ(Table::GameplayView::ViewOf(view->listUser[2])->positionUser(), 3);
  EXPECT_FLOAT_EQ(at(2).x, 0.85f * 640);
  EXPECT_FLOAT_EQ(at(2).y, 0);
  // A chat from a seat nobody holds is dropped; an entry on a held seat makes no second seat.
  Deliver(ServerEvent("1", FromText<ingame::PBNewPlayer>("position { position: 1 userId: 555 username: 'dup' }")));
  EXPECT_EQ(view->listUser.size(), 4u);
  // Seats 5 to 8 join the four that remain. Seat 2 stays free, which gives 8 rather than 9.
  for (int s = 5; s < 9; ++s)
    Deliver(ServerEvent("1", FromText<ingame::PBNewPlayer>("position { position: " + std::to_string(s) + " userId: " +
                                                          std::to_string(kMe + s) + " }")));
  EXPECT_EQ(view->listUser.size(), 8u);
}

// The waits add up to 1.2, 14.2, 15.2 and 16.2 seconds. The extra 0.2 keeps each check away from
// the moment the number changes, where adding up frames of 0.05 could fall either way.
TEST_F(XocDiaTableTest, TheClockCountsDownInRealTimeAndEndsOnAnEmptyFace) {
  hand->ShowClock(true);
  hand->StartTimer(15);
  Step();
  EXPECT_EQ(hand->ClockText(), "15");
  Advance(1.2, 0.05);
  EXPECT_EQ(hand->ClockText(), "14");
  Advance(13.0, 0.05);
  EXPECT_EQ(hand->ClockText(), "1");
  Advance(1.0, 0.05);
  EXPECT_EQ(hand->ClockText(), "");  // its last second is empty
  Advance(1.0, 0.05);
  EXPECT_LT(hand->timeCountDown, 0);  // the clock has ended
  hand->StartTimer(0);
  Step();
  EXPECT_EQ(hand->ClockText(), "");
  hand->StartTimer(9);
  hand->StopTimer();
  Advance(2.0, 0.05);
  // Two seconds pass after the stop, enough to reach 7 on a running clock.
  EXPECT_EQ(hand->ClockText(), "9");  // stopped: the face keeps its text
  hand->ShowTurn(true, "text_datcuoc");
  hand->ShowTurn(false, "");
  EXPECT_FALSE(hand->TurnShown());
  // Hiding the turn image does not clear its name, so TurnName alone cannot tell whether a turn is
  // shown; TurnShown does.
  EXPECT_EQ(hand->TurnName(), "text_datcuoc");
}

// A referee's table without a hall: phases run when the test says.
class RefereeTable final : public TestServer::ITable {
 public:
  // Six players with a million gold each; seat 0 is the one not played by a bot, which makes it
  // the client's seat in the test below.
  RefereeTable() {
    for (int s = 0; s < 6; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), 1'000'000, s != 0});
  }
  std::int32_t RoomId() const override { return 9; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return 606; }
  const std::vector<TestServer::RoundPlayer>& Players() const override { return players_; }
  std::vector<TestServer::RoundPlayer> Seated() const override { return players_; }
  // Nothing runs on its own. Work is stored with its delay until RunBefore picks it up, so no real
  // time passes and the round cannot move between two checks.
  void Schedule(std::chrono::milliseconds delay, std::function<void(TestServer::ITable&)> fn) override {
    due.emplace_back(delay, std::move(fn));
  }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(100); }
  // Keeps what seat 0 would receive and drops the rest. A later message with the same command
  // replaces the earlier one.
  void SendTo(int seat, const std::string& cmd, const TestServer::KvObject& params) override {
    if (seat == 0) last[cmd] = params;
  }
  void SendToAll(const std::string& cmd, const TestServer::KvObject& params) override { last[cmd] = params; }
  void StartTurn(int, std::chrono::milliseconds) override {}
  std::optional<int> TurnSeat() const override { return std::nullopt; }
  void EndRound(const TestServer::RoundResult&) override { due.clear(); }
  // Runs what is due before `until` (in order of delay), once.
  void RunBefore(std::chrono::milliseconds until) {
    // A stable sort keeps work with equal delays in the order it was scheduled.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The list is moved out first because a function that runs may call Schedule, and growing the
    // list while looping over it would invalidate the loop. Work added that way waits for the next
    // RunBefore, even if its delay is short.
    auto now = std::move(due);
    due.clear();
    for (auto& [delay, fn] : now) {
      if (delay < until) {
        fn(*this);
      } else {
        // Goes back with its full delay; there is no clock to subtract from. After a call with
        // 4000, an entry of 9000 still counts as 9000.
        due.emplace_back(delay, std::move(fn));
      }
    }
  }
  std::vector<std::pair<std::chrono::milliseconds, std::function<void(TestServer::ITable&)>>> due;
  std::map<std::string, TestServer::KvObject> last;

 private:
  std::vector<TestServer::RoundPlayer> players_;
};

// Lets the referee play into the betting phase, then gives its room state to the client, which has
// seen none of the earlier messages. Every total, seat bet and gold amount must therefore come
// from that one message.
TEST_F(XocDiaTableTest, ARoomStateMidRoundRebuildsTheRefereesBetsOnEveryAreaAndSeat) {
  TestServer::XocDiaReferee referee;
  RefereeTable round;
  referee.StartRound(round);
  round.RunBefore(std::chrono::milliseconds(4000));  // the shake: betting opens
  ASSERT_EQ(referee.CurrentPhase(), TestServer::XocDiaReferee::Phase::Betting);
  round.RunBefore(std::chrono::milliseconds(9000));  // the bots' bets
  // With no bets the comparisons below would hold on an empty table and prove nothing.
  ASSERT_FALSE(referee.Bets().empty());
  ASSERT_TRUE(referee.Move(round, 0, "5a", TestServer::KvObject().PutByte("", 0x1D)).accepted);  // X10 on THREE_WHITE
  ASSERT_TRUE(referee.SendTableState(round, 0));
  // at() throws if the referee sent no room state to seat 0, so an empty message can never be
  // delivered by accident.
  Deliver(ServerEventRaw("50", round.last.at("50")));

  for (BetType type : {BetType::ODD, BetType::EVEN, BetType::ALL_WHITE, BetType::ALL_RED, BetType::THREE_WHITE, BetType::THREE_RED})
    EXPECT_EQ(Area(type).totalGold, referee.AreaTotal(type)) << Xocdia::Utils::ToString(type);
  EXPECT_EQ(Area(BetType::THREE_WHITE).gold, 1000);
  EXPECT_EQ(view->listUser.size(), 6u);
  for (int seat = 0; seat < 6; ++seat) {
    Table::PlayerView* shown = table->SeatOf(seat);
    ASSERT_NE(shown, nullptr) << seat;
    // Rebuilt as the referee's pairs so that one comparison covers type, multiple and order.
    std::vector<std::pair<BetType, std::int32_t>> bets;
    for (const auto& bet : shown->GameData<Xocdia::SeatBets>().bets) bets.emplace_back(bet.type, bet.times);
    EXPECT_EQ(bets, referee.SeatBets(seat)) << seat;
    EXPECT_EQ(shown->golUser(), referee.FreeGold(seat)) << seat;
  }
  EXPECT_EQ(logic->GoldMainPlayer(), referee.FreeGold(0));
  EXPECT_EQ(hand->TurnName(), "text_datcuoc");
  EXPECT_TRUE(hand->ClockShown());
  EXPECT_EQ(hand->ClockText(), "10");
}

}  // namespace
}  // namespace Orvane::Testing
