/*
 * Exercises a pooled player seat and the widgets around it: name and picture, gold, turn ring,
 * floating receipts, chat, side bets and point badges. The fixture takes one seat from the pool,
 * puts it on the canvas and gives it a separate layer for floating numbers; the tests call the
 * seat directly, move time with Step or Advance, and then read texts, sprites and positions. Image
 * requests are held by the services, so a test decides when a picture arrives and in what order.
 * The null audio backend counts plays, and the turn logic's flag can silence the countdown. The
 * anchor test at the end is plain arithmetic and uses no fixture.
 */
#include <gtest/gtest.h>

#include "engine/backend/AudioBackend.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "games/dice/views/SeatBets.h"
#include "table/support/TableTestSupport.h"
#include "table/view/PlayerView.h"
#include "table/view/SeatAnchors.h"
#include "table/view/SeatWidgets.h"
#include "table/view/TableOverlays.h"

namespace Orvane::Testing {
namespace {

using Table::PlayerView;

// Just the turn flag and the bet keep state here; the other overrides do nothing or give a fixed
// answer. The flag is public so a test can change it while a timer is already running.
class TurnLogic : public Core::Model::IGameplay {
 public:
  bool mainTurn = true;
  void EnterGameplay() override {}
  void ExitGameplay() override {}
  void ProcessEvents(const std::string&, const Core::Model::ISocketResponse&) override {}
  void DispathToClient(const std::string&, std::shared_ptr<Core::Model::DataModel>) override {}
  bool IsClientListening() const override { return true; }
  void SetIsClientListening(bool) override {}
  std::int32_t betAmount() const override { return bet; }
  void SetBetAmount(std::int32_t v) override { bet = v; }
  bool IsMainTurn() const override { return mainTurn; }
  void SetIsMainTurn(bool v) override { mainTurn = v; }
  bool IsMainPlayerInGame() const override { return true; }
  void SetIsMainPlayerInGame(bool) override {}
  bool IsUncategoryCards(const Core::Model::CardList&) override { return false; }
  Core::Model::CardList GetSuggestCard(const Core::Model::CardList&, const Core::Model::CardList&,
                                       const Core::Model::CardList&) override {
    return {};
  }
  std::int32_t bet = 0;
};

std::shared_ptr<Core::Model::DataPlayerController> Player(int id, const char* user, const char* full, std::int64_t gold,
                                                          int position = 0) {
  auto p = std::make_shared<Core::Model::DataPlayerController>();
  p->id = id;
  p->userName = user;
  p->fullName = full;
  p->gold = gold;
  // The side bet reply identifies a seat by this position and not by the player's id, which is why
  // that test passes 3 for player 1.
  p->position = position;
  p->avatar = "";
  return p;
}

class SeatTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    audio = std::make_shared<Engine::NullAudioBackend>();
    engine->SetAudioBackend(audio);
    // The services take the address of a fixture member, so the object outlives SetUp and a test
    // can change it later through the same instance.
    services.gameLogic = &logic;
    Engine::Node* node = Pool::PoolManager::Instance()->GetObjectFromPool("Player", true);
    node->SetParent(Canvas(), false);
    layer = Canvas()->AddChild("canvasMCommand");
    seat = node->GetComponent<PlayerView>();
    // Floating numbers land in this layer and not among the seat's own children, which lets a test
    // count them with ChildCount.
    seat->canvasMCommand = layer;
    Step();
  }
  // Lists the sprite names in child order, so a test compares a whole row at once. A child without
  // a sprite becomes "?" and shows up as a readable mismatch; a child without an Image component
  // is not allowed for, since its pointer is used directly.
  std::vector<std::string> FloatingSprites(const Table::MBonus& bonus) const {
    std::vector<std::string> names;
    for (const auto& child : bonus.M_Group->Children()) {
      const auto* image = child->GetComponent<Engine::Image>();
      names.push_back(image->GetSprite() != nullptr ? image->GetSprite()->name : "?");
    }
    return names;
  }

  std::shared_ptr<Engine::NullAudioBackend> audio;
  TurnLogic logic;
  PlayerView* seat = nullptr;
  Engine::Node* layer = nullptr;
};

// The name is cut after ten characters, counted as letters and not as UTF-8 bytes: "Đặng Văn T" is
// ten with its two spaces, then three dots follow. The seat keeps the full name for namePlayer,
// and the initial comes from the full name, not from the user name "anhtuan".
TEST_F(SeatTest, BindingShowsNameGoldAndTheInitialWithoutAPicture) {
  seat->SetDataPlayerController(Player(5, "anhtuan", "Đặng Văn Thành Long", 25000));
  EXPECT_EQ(seat->_name->GetText(), "Đặng Văn T...");
  EXPECT_EQ(seat->_gold->GetText(), "25K");
  ASSERT_EQ(services.imageRequests.size(), 1u);
  // Answering the request with null is how a missing picture looks to the seat: it hides the
  // avatar node and falls back to the initial.
  services.imageRequests[0].second(nullptr);
  EXPECT_EQ(seat->_initial->GetText(), "Đ");
  EXPECT_FALSE(seat->_avatar->GetNode().ActiveSelf());
  EXPECT_EQ(seat->namePlayer(), "Đặng Văn Thành Long");
}

TEST_F(SeatTest, ALatePictureForAnEarlierPlayerIsIgnored) {
  seat->SetDataPlayerController(Player(1, "first", "", 100));
  // Binding again does not withdraw the first request, so two callbacks are now pending on the
  // same seat and the seat has to tell them apart by itself.
  seat->SetDataPlayerController(Player(2, "second", "", 200));
  ASSERT_EQ(services.imageRequests.size(), 2u);
  auto texture = std::make_shared<Engine::Texture>(64, 64);
  services.imageRequests[0].second(texture);  // the first player's picture arrives late
  EXPECT_EQ(seat->spAvatarProfile, nullptr);
  services.imageRequests[1].second(texture);
  ASSERT_NE(seat->spAvatarProfile, nullptr);
  EXPECT_EQ(seat->_avatar->GetSprite(), seat->spAvatarProfile.get());
  EXPECT_EQ(seat->_initial->GetText(), "");
  // A seat that is gone takes no picture either.
  seat->SetDataPlayerController(Player(3, "third", "", 300));
  seat->GetNode().DestroyImmediate();
  // No assertion follows because the seat no longer exists; the callback has to return without
  // touching it.
  services.imageRequests[2].second(texture);
}

// A seat whose player id equals the main user's id (9) takes over that user's gold when a change
// is dispatched, both in its label and in the bound player data. Rebinding to id 4 must end this,
// otherwise the main user's 99999 would overwrite the other player's 700.
TEST_F(SeatTest, TheOwnSeatFollowsTheOwnGoldUntilRebound) {
  services.mainUser = std::make_shared<Core::Model::UserInfo>();
  services.mainUser->id = 9;
  auto own = Player(9, "me", "", 1000);
  seat->SetDataPlayerController(own);
  services.mainUser->gold = 50000;
  services.mainUser->DispatchDataChanged();
  EXPECT_EQ(seat->_gold->GetText(), "50K");
  EXPECT_EQ(own->gold, 50000);
  auto other = Player(4, "other", "", 700);
  seat->SetDataPlayerController(other);
  services.mainUser->gold = 99999;
  services.mainUser->DispatchDataChanged();
  EXPECT_EQ(other->gold, 700);
  EXPECT_EQ(seat->_gold->GetText(), "700");
}

// The two arguments drive different things. The ring empties over the second one, so it is full at
// the start and at 0 after 5.05 s, while the sound is timed from the first one, so it is still
// silent then and has played once by 7.05 s.
TEST_F(SeatTest, TheTurnRingAndItsSoundOnTheOwnTurn) {
  seat->StartTimer(20, 5);
  EXPECT_FLOAT_EQ(seat->_countdown->FillAmount(), 1);
  EXPECT_FLOAT_EQ(seat->timeCountDown, 5);
  Advance(5.05);
  EXPECT_FLOAT_EQ(seat->_countdown->FillAmount(), 0);
  EXPECT_EQ(audio->Plays(), 0);
  Advance(2.0);  // 0.35 x 20 = 7 s after the start
  EXPECT_EQ(audio->Plays(), 1);
  EXPECT_EQ(audio->LastClip(), "Countdown");
}

TEST_F(SeatTest, TheTurnSoundIsQuietWhenTheTurnPassedOrTheRingStopped) {
  // A turn of length zero starts no countdown, and -1 is the value that marks an idle timer.
  seat->StartTimer(0, 5);
  EXPECT_FLOAT_EQ(seat->timeCountDown, -1);
  seat->StartTimer(10, 0);
  Advance(1);
  // With a length of 10 the sound is due after 3.5 s. Stopping at 1 s has to cancel it, and the 4
  // s that follow run well past the due moment to prove that it did.
  seat->StopTimer();
  EXPECT_FLOAT_EQ(seat->timeCountDown, -1);
  EXPECT_FLOAT_EQ(seat->_countdown->FillAmount(), 0);
  Advance(4);
  seat->StartTimer(10, 0);
  // The flag changes after StartTimer, so the seat has to read it when the sound falls due. A
  // check made at the start alone would still let the sound play at 3.5 s.
  logic.mainTurn = false;
  Advance(4);
  EXPECT_EQ(audio->Plays(), 0);
}

// The first argument is the new balance and the second the text that floats up. Three calls in the
// same frame queue their floats at about 0.06, 1.26 and 2.46 s, while the gold label does not
// wait.
TEST_F(SeatTest, ReceiptsFloatOneAfterAnotherEach1_2SecondsApart) {
  seat->SetDataPlayerController(Player(1, "a", "", 0));
  const double start = Now();
  seat->ShowMCommand("1500", "1.5K", {10, 20}, nullptr);
  seat->ShowMCommand("1000", "-500", {10, 20}, nullptr);
  seat->ShowMCommand("3000", "2K", {10, 20}, nullptr);
  // The label already shows the last balance, 3,000, before a single number has floated.
  EXPECT_EQ(seat->_gold->GetText(), "3,000");
  std::vector<double> shownAt;
  Engine::Ref<Table::MBonus> last;
  // Steps of 0.01 s keep the measured times within the tolerance of 0.02. The 3 s window reaches
  // past the third number at 2.46 s but ends before a fourth could follow at 3.66 s.
  while (Now() - start < 3.0) {
    Step(1, 0.01);
    // A number counts as new when the seat's reference differs from the one seen last, so the many
    // frames during which the same number stays up add nothing to the list.
    if (seat->m_money && seat->m_money != last) {
      last = seat->m_money;
      shownAt.push_back(Now() - start);
      EXPECT_EQ(layer->ChildCount(), 1u);  // each number replaces the previous one
    }
  }
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_NEAR(shownAt[0], 0.06, 0.02);
  EXPECT_NEAR(shownAt[1], 1.26, 0.02);
  EXPECT_NEAR(shownAt[2], 2.46, 0.02);
}

// A leading minus selects the "tru" sprites and anything else the "cong" sprites. The bare prefix
// is the sign itself and is put first even when the text has none: "05" gives cong, cong0, cong5,
// with its leading zero kept.
TEST_F(SeatTest, FloatingGoldDrawsItsCharactersFromTheSignTone) {
  struct Case {
    const char* text;
    std::vector<std::string> sprites;
  } cases[] = {
      {"-2.5K", {"tru", "tru2", "trucham", "tru5", "truK"}},
      {"1.5K", {"cong", "cong1", "congcham", "cong5", "congK"}},
      {"05", {"cong", "cong0", "cong5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Table::MBonus* bonus = Table::MBonus::Create(c.text, {0, 100}, layer);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(FloatingSprites(*bonus), c.sprites);
    // The number starts 35 below the point asked for, 100 - 35 = 65, and rises from there.
    EXPECT_EQ(bonus->GetNode().LocalPosition(), Engine::Vector3(0, 65, 0));
    // Back in the pool; the next use starts from an empty row.
    Pool::GameObjectExtension::DestroyAndReturnToPool(&bonus->GetNode(), "M_Money");
  }
}

TEST_F(SeatTest, AFloatingNumberRisesAndGoesAway) {
  Table::MBonus* bonus = Table::MBonus::Create("+100", {0, 0}, layer);
  // The node goes away during the test, so it is held by a Ref, which then tests false; a plain
  // pointer would give no sign of that.
  Engine::Ref<Engine::Node> node(&bonus->GetNode());
  Advance(1.0);
  // Asked for at y = 0, the number started at -35, so any higher value shows that it has risen.
  EXPECT_GT(node->LocalPosition().y, -35);
  Advance(1.1);
  EXPECT_FALSE(node);
}

TEST_F(SeatTest, ChatTextsShowBubblesEmoticonsShowStickers) {
  seat->ShowChat({}, {}, "icon3", nullptr);
  Engine::Node* sticker = seat->GetNode().FindDeep("EmoticonSticker");
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sticker->GetComponent<Engine::Image>()->GetSprite(), engine->Atlases().GetSprite("emoticons", "icon3"));

  // The word "icon" inside a longer text does not make it an emoticon; this one has to appear as a
  // bubble.
  seat->ShowChat({}, {}, "hello icon", nullptr);
  Advance(1.0);
  seat->ShowChat({}, {}, "<color=red>again</color>", nullptr);
  // Counts the seat's direct children by name, since several bubbles can be up at the same time.
  auto bubbles = [&] {
    int n = 0;
    for (const auto& child : seat->GetNode().Children()) n += child->Name() == "Chat Content" ? 1 : 0;
    return n;
  };
  EXPECT_EQ(bubbles(), 2);
  // The clock is now at 2.05 s. The bubble shown at 0 s is gone, the one shown at 1 s stays until
  // 3 s, and the sticker from the start has left too.
  Advance(1.05);
  EXPECT_EQ(bubbles(), 1);  // the first went 2 s after its own showing
  EXPECT_EQ(seat->GetNode().FindDeep("EmoticonSticker"), nullptr);
  Advance(1.0);
  EXPECT_EQ(bubbles(), 0);
}

// A "(Clone)" suffix is dropped before the lookup. A name that matches no sprite still yields a
// sticker object, but its image has no sprite and is disabled, so callers do not get null for
// unknown codes.
TEST_F(SeatTest, StickerNamesAreSpriteNamesOnly) {
  struct Case {
    const char* code;
    const char* sprite;  // null: nothing shown
  } cases[] = {{"icon5(Clone)", "icon5"}, {"icon../../etc", nullptr}, {"iconunknown", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Table::EmoticonSticker* sticker = Table::EmoticonSticker::Create(c.code, Canvas());
    ASSERT_NE(sticker, nullptr);
    auto* image = sticker->GetComponent<Engine::Image>();
    EXPECT_EQ(image->GetSprite(), c.sprite ? engine->Atlases().GetSprite("emoticons", c.sprite) : nullptr);
    EXPECT_EQ(image->Enabled(), c.sprite != nullptr);
  }
}

TEST_F(SeatTest, SideBetTextAndBadgePlaces) {
  struct Money {
    std::int64_t value;
    const char* text;
  } money[] = {{1500, "1.5K"}, {999, "999"}, {0, "0"}, {2500000, "2.5M"}, {-1500, "-1,500"}};
  // Shortening starts at a thousand and applies to positive amounts here: 1500 becomes 1.5K, 999
  // stays as it is, and -1500 is written out with a separator as -1,500. Text that is not a number
  // counts as 0.
  for (const Money& m : money) EXPECT_EQ(PlayerView::ConvertShortcutMoney(m.value), m.text);
  EXPECT_EQ(PlayerView::ConvertShortcutMoney("abc"), "0");

  // The border's place depends on the seat's side and on whether the bet badge is up. At the top
  // it sits at -120 alone and moves 40 further, to -160, once the badge is shown; at the main seat
  // it goes the other way, to 120.
  seat->ShowPlaceBetBoder(true, Table::location::top);
  EXPECT_EQ(seat->_placebetboder->GetNode().LocalPosition(), Engine::Vector3(0, -120, 0));
  seat->ShowPlaceBet(true, Table::location::top);
  seat->ShowPlaceBetBoder(true, Table::location::top);
  EXPECT_EQ(seat->_placebetboder->GetNode().LocalPosition(), Engine::Vector3(0, -160, 0));
  seat->ShowPlaceBet(true, Table::location::main);
  seat->ShowPlaceBetBoder(true, Table::location::main);
  EXPECT_EQ(seat->_placebetboder->GetNode().LocalPosition(), Engine::Vector3(0, 120, 0));
  seat->ShowChicken(true, Table::location::right1);
  EXPECT_EQ(seat->_chicken->GetNode().LocalPosition(), Engine::Vector3(-80, 80, 0));

  seat->ResetPlayer();
  EXPECT_EQ(seat->_placebet->GetNode().LocalPosition(), Engine::Vector3(0, 0, 0));
  EXPECT_FALSE(seat->_placebet->GetNode().ActiveSelf());
  // A reset also puts the card count back to a full hand of 13.
  EXPECT_EQ(seat->_numberCardHand, 13);
}

TEST_F(SeatTest, XocDiaStakesNeverShowNegativeGold) {
  seat->SetDataPlayerController(Player(1, "a", "", 1000));
  seat->UpdateUIGoldOE(400);
  EXPECT_EQ(seat->_gold->GetText(), "600");
  // Stakes add up: 1000 - 400 = 600, then 600 - 5000 = -4400. The label stops at 0, but the seat
  // keeps the true value, which GetGoldOEReset returns.
  seat->UpdateUIGoldOE(5000);
  EXPECT_EQ(seat->_gold->GetText(), "0");
  EXPECT_EQ(seat->GetGoldOEReset(), -4400);
  // The seat stores data of a type chosen by the game. The reference belongs to that stored
  // object, so it must not be used after ResetPlayer drops it.
  auto& stakes = seat->GameData<Xocdia::SeatBets>();
  stakes.AddTimes(static_cast<Xocdia::SeatBets::BetType>(1), 2);
  stakes.AddTimes(static_cast<Xocdia::SeatBets::BetType>(1), 3);
  stakes.AddTimes(static_cast<Xocdia::SeatBets::BetType>(2), 1);
  // Stakes of the same type are merged into one entry, 2 + 3 = 5, so three calls leave two
  // entries.
  ASSERT_EQ(seat->GameData<Xocdia::SeatBets>().bets.size(), 2u);
  EXPECT_EQ(seat->GameData<Xocdia::SeatBets>().bets[0].times, 5);
  // A reset seat forgets the game's data.
  seat->ResetPlayer();
  EXPECT_EQ(seat->FindGameData<Xocdia::SeatBets>(), nullptr);
}

TEST_F(SeatTest, SideBetOfferAnswersForTheOfferingSeat) {
  std::vector<std::pair<int, bool>> replies;
  // The handler is static and so shared by all seats, and this one captures a local list by
  // reference. It is therefore taken out again at the end, before the list goes out of scope.
  PlayerView::SetReplyBoderHandler([&](int position, bool accept) { replies.emplace_back(position, accept); });
  seat->SetDataPlayerController(Player(1, "a", "", 1000, 3));
  seat->ShowAcceptBoder(true, Table::location::left);
  EXPECT_TRUE(seat->_acceptBoder->ActiveSelf());
  // The group blocks raycasts while the offer is open, and answering it has to switch that off
  // together with the panel.
  EXPECT_TRUE(seat->_groupRaycast->blocksRaycasts);
  Click(&seat->yesb->GetNode());
  EXPECT_EQ(replies, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_FALSE(seat->_acceptBoder->ActiveSelf());
  EXPECT_FALSE(seat->_groupRaycast->blocksRaycasts);
  PlayerView::SetReplyBoderHandler(nullptr);
}

// Points are limited to 0 through 99: 150 shows as 9 and 9, and -3 as a single 0. The single-digit
// case right after 150 also proves that a reused badge hides the tens digit its last user left on.
TEST_F(SeatTest, PointBadgesShowOneOrTwoDigitsAndAreReusedClean) {
  struct Case {
    int point;
    bool tens;
    const char* tensSprite;
    const char* unitSprite;
  } cases[] = {{7, false, nullptr, "7"}, {10, true, "1", "0"}, {25, true, "2", "5"}, {150, true, "9", "9"},
               {-3, false, nullptr, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    auto* badge = Table::GameplayPlayerPoint::Create(c.point, {5, 5}, layer);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->tens->GetNode().ActiveSelf(), c.tens);
    if (c.tens) {
      EXPECT_EQ(badge->tens->GetSprite()->name, c.tensSprite);
    }
    EXPECT_EQ(badge->unit->GetSprite()->name, c.unitSprite);
    badge->DestroyMe();  // the same pooled badge serves the next case
  }
  // Without a parent there is nowhere to put the badge, so Create returns null.
  EXPECT_EQ(Table::GameplayPlayerPoint::Create(5, {0, 0}, nullptr), nullptr);
  seat->ShowPoint(12);
  ASSERT_TRUE(seat->mark);
  EXPECT_EQ(seat->mark->GetNode().LocalPosition(), Engine::Vector3(75, -15, 0));
}

// An offset is half the parent's size times the fraction times the direction: 1280 / 2 x 0.5 x -1
// = -320 across and 720 / 2 x 0.25 x -1 = -90 for the right player's height. The first entry of a
// name wins, so the second "Top player" has no effect. Names are case-sensitive, and an unknown
// one gives the origin, which a caller cannot tell from a centred anchor.
TEST(SeatAnchorTest, AnchorsByNameAndDirection) {
  Table::PositionScriptableObject anchors{{
      {"Top player", 0.5f, 0.5f, -1, -1},
      {"Top player", 0.1f, 0.1f, 1, 1},
      {"Right player", 0.5f, 0.25f, 1, -1},
  }};
  EXPECT_EQ(anchors.GetPositionByName("Top player", Engine::Vector2{1280, 720}), Engine::Vector3(-320, -180, 0));
  EXPECT_EQ(anchors.GetPositionByName("Right player", Engine::Vector2{1280, 720}), Engine::Vector3(320, -90, 0));
  EXPECT_EQ(anchors.GetPositionByName("Missing", Engine::Vector2{1280, 720}), Engine::Vector3(0, 0, 0));
  EXPECT_EQ(anchors.GetPositionByName("top player", Engine::Vector2{1280, 720}), Engine::Vector3(0, 0, 0));
}

}  // namespace
}  // namespace Orvane::Testing
