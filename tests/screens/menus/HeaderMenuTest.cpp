// The header bar, headless, pressed by control name.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/GameUtil.h"
#include "core/app/UserHandler.h"
#include "core/events/DataHandlers.h"
#include "engine/Sprite.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/support/ScreensTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::HallDialog;
using Screens::HallDialogs;
using Screens::HeaderMenuView;

// Checks the header bar's labels, avatar, layouts, badges and dialog openers without a server. A
// test usually signs a user in first, then calls Bar(), which fetches the view and runs two frames
// so that its labels are filled, and then reads controls by name below Root(). Data reaches the
// bar in two ways here: change events, whose effect is checked at once, and values it has to find
// again on a later frame or press. The hall dialogs are not inspected as nodes; the tests count
// the openings recorded for them and read the recorded arguments.
class HeaderMenuTest : public ScreensTest {
 protected:
  // The same object goes to UserHandler and to AppGlobal, so a later change through the returned
  // pointer is seen by readers of either. Call it before Bar() when the name matters, since the
  // name label does not follow later changes.
  std::shared_ptr<Core::Model::UserInfo> SignIn(std::optional<std::string> fullName, std::string userName,
                                                std::int64_t gold) {
    auto user = std::make_shared<Core::Model::UserInfo>();
    user->id = 4711;
    user->fullName = std::move(fullName);
    user->userName = std::move(userName);
    user->gold = gold;
    Core::UserHandler::SetSelf(user);
    AppGlobal::Instance().mUserInfo = user;
    return user;
  }
  HeaderMenuView* Bar() {
    HeaderMenuView* bar = HeaderMenuView::Instance();
    Step(2);  // its first frame
    return bar;
  }
  Engine::Node* Root() const { return Named("HeaderMenuView"); }
  std::string TextOf(const std::string& name) const {
    Engine::Node* node = Named(name, Root());
    auto* text = node != nullptr ? node->GetComponent<Engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }
  std::size_t HandlersOf(const std::string& name) const {
    Engine::Node* node = Named(name, Root());
    auto* button = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    return button != nullptr ? button->onClick.Count() : 0;
  }
};

TEST_F(HeaderMenuTest, ShowsTheUserAndTheInitialWhenThereIsNoPicture) {
  // An empty full name and an absent one both fall back to the user name. The initial is the upper
  // case of the first character, not of the first byte: "đ" takes two bytes in UTF-8 and has to
  // become "Đ". With both names empty there is no first character, and the initial stays empty as
  // well.
  struct Case {
    std::optional<std::string> fullName;
    std::string userName;
    std::string shown;
    std::string initial;
  } cases[] = {
      {"đức anh", "duc01", "đức anh", "Đ"},
      {"", "ươn", "ươn", "Ư"},
      {std::nullopt, "bob", "bob", "B"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SignIn(c.fullName, c.userName, 12'345'678);
    HeaderMenuView* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TextOf("lbUserName"), c.shown);
    EXPECT_EQ(TextOf("lbUserId"), "ID: 4711");
    EXPECT_EQ(TextOf("lbGold"), Util::Convert::FormatMoney(12'345'678));
    EXPECT_EQ(TextOf("name"), c.initial) << c.userName;
    EXPECT_FALSE(Named("imgAvatar", Root())->ActiveSelf()) << "no picture: the letter shows";
    // Each case needs a bar built for its own user, because an existing bar keeps the old name.
    Root()->Destroy();
    Step();
  }
}

TEST_F(HeaderMenuTest, APictureReplacesTheInitialWithACentredSpriteOfItsSize) {
  SignIn("An", "an", 1000);
  HeaderMenuView* bar = Bar();
  EXPECT_EQ(TextOf("name"), "A");
  // The sides differ so that a swapped or fixed sprite size would fail the checks below.
  bar->ShowAvatar(std::make_shared<Engine::Texture>(300, 120));
  ASSERT_NE(bar->avatar, nullptr);
  EXPECT_FLOAT_EQ(bar->avatar->size.x, 300);
  EXPECT_FLOAT_EQ(bar->avatar->size.y, 120);
  EXPECT_FLOAT_EQ(bar->avatar->pivot.x, 0.5f);
  EXPECT_TRUE(Named("imgAvatar", Root())->ActiveSelf());
  // The letter is emptied, not just covered, while a picture shows.
  EXPECT_EQ(TextOf("name"), "");
  // A later failure falls back to the letter.
  bar->ShowAvatar(nullptr);
  EXPECT_FALSE(Named("imgAvatar", Root())->ActiveSelf());
  EXPECT_EQ(TextOf("name"), "A");
  // The profile opens with the avatar shown so far.
  bar->ShowAvatar(std::make_shared<Engine::Texture>(64, 64));
  bar->OnClickProfileCallBack(nullptr);
  ASSERT_EQ(OpenedCount(HallDialog::Profile), 1u);
  // Compares pointers: the profile has to receive the very sprite the bar holds, not an equal one.
  EXPECT_EQ(opened[HallDialog::Profile][0].avatar.get(), bar->avatar.get());
}

TEST_F(HeaderMenuTest, AGoldChangeShowsAtOnceANameChangeOnlyOnTheNextScreen) {
  auto user = SignIn("An", "an", 1000);
  HeaderMenuView* bar = Bar();
  user->gold = 15'000'000;
  user->fullName = "Bình";
  // One event carries both changes, so the handler has the new name at hand and still has to leave
  // the name label alone.
  user->onDataChanged.Invoke(*user);
  EXPECT_EQ(TextOf("lbGold"), Util::Convert::FormatMoney(15'000'000));
  EXPECT_NE(TextOf("lbGold").find('M'), std::string::npos) << "ten million and more in millions";
  EXPECT_EQ(TextOf("lbUserName"), "An");
  EXPECT_EQ(bar->GetGold(), 15'000'000);
  EXPECT_EQ(HeaderMenuView::CurrentGold(), 15'000'000);
}

TEST_F(HeaderMenuTest, WithoutAUserTheBarShowsNothingAndItsGoldIsZero) {
  HeaderMenuView* bar = Bar();
  EXPECT_EQ(TextOf("lbUserName"), "");
  // With no user to ask, the getter has to give 0 instead of reading through a null pointer.
  EXPECT_EQ(bar->GetGold(), 0);
}

TEST_F(HeaderMenuTest, EachLayoutSwitchesOnlyTheObjectsItNames) {
  SignIn("An", "an", 1000);
  // Chosen before the lobby layout runs, whose game label is compared with Util::GetNameGame()
  // below.
  AppGlobal::Instance().SelectedGame = &GameType::TLMN;
  HeaderMenuView* bar = Bar();
  const char* hallObjects[] = {"btnSound", "btnBack", "UserInfo", "btnTopup", "btnInbox"};

  // The table layout runs first on a new bar. The lobby layout then works on the same bar, so it
  // has to hide the room info again as well as show its own objects.
  bar->ShowInGameplay({});
  EXPECT_TRUE(Shown("btnBack", Root()));
  EXPECT_TRUE(Shown("roomInfo", Root()));
  EXPECT_FALSE(Shown("btnTopup", Root())) << "the table layout names only back and the room";

  bar->ShowInLobby();
  for (const char* name : hallObjects) EXPECT_TRUE(Shown(name, Root())) << name;
  EXPECT_FALSE(Shown("roomInfo", Root()));
  EXPECT_EQ(TextOf("lbNameGame"), Util::GetNameGame());
  EXPECT_FALSE(Shown("btnSupport", Root()));
  EXPECT_FALSE(Shown("btnJar", Root()));
}

TEST_F(HeaderMenuTest, RoomInfoShowsTheGameInWhiteAndTheStakeAndRoomInColour) {
  HeaderMenuView* bar = Bar();
  // The room number comes before the stake in the call but after it in the label. The game code is
  // turned to upper case, "tlmn" to "TLMN".
  bar->ShowRoomInfo("tlmn", 12, 5000);
  EXPECT_EQ(TextOf("lblGameType"), "<color=white>TLMN</color>");
  EXPECT_EQ(TextOf("lblBetAmount"), "Bet: <color=orange>" + Util::Convert::ConvertShortcutMoney(5000) +
                                        "</color> || Id: <color=teal>12</color>");
}

TEST_F(HeaderMenuTest, TheJackpotButtonNeedsAJackpotRecordOfZeroOrMore) {
  struct Case {
    // No record and a negative amount both hide the button; -1 and 0 sit on either side of the
    // limit, so an empty jackpot still shows it.
    std::optional<std::int32_t> jar;
    bool shown;
  } cases[] = {{std::nullopt, false}, {-1, false}, {0, true}, {250000, true}};
  for (const Case& c : cases) {
    // Set on every round, null included, so that no record is carried over from the case before.
    Core::JarHandler::SetSelf(c.jar ? std::make_shared<Core::Model::DataJar>(*c.jar) : nullptr);
    HeaderMenuView* bar = Bar();
    bar->ShowJarButton();
    // The second call would add a second handler if the bar bound the button without checking.
    bar->ShowJarButton();
    EXPECT_EQ(Shown("btnJar", Root()), c.shown);
    if (c.shown) {
      EXPECT_EQ(HandlersOf("btnJar"), 1u) << "bound once";
    }
    Root()->Destroy();
    Step();
  }
}

TEST_F(HeaderMenuTest, HandlersStaySingleAcrossADisableAndEnable) {
  SignIn("An", "an", 1000);
  HeaderMenuView* bar = Bar();
  bar->ShowInWorldGame();
  Engine::Node* root = Root();
  // If enabling bound the handlers again without removing the old ones, three cycles would leave
  // four on each button instead of one.
  for (int cycle = 0; cycle < 3; ++cycle) {
    root->SetActive(false);
    Step();
    root->SetActive(true);
    Step();
  }
  for (const char* name : {"btnBack", "btnUserInfo", "btnTopup", "btnInbox", "btnSound", "btnSupport"})
    EXPECT_EQ(HandlersOf(name), 1u) << name;
  Press("btnUserInfo", Root());
  // One press, one profile: a doubled handler would also show up here as two openings.
  EXPECT_EQ(OpenedCount(HallDialog::Profile), 1u);
}

TEST_F(HeaderMenuTest, TheInboxBadgeFollowsTheMailbox) {
  SignIn("An", "an", 1000);
  auto inbox = Core::InboxHandler::Self();
  Bar()->ShowInWorldGame();
  // The badge is found by position, so it has to stay the first child of the inbox button.
  Engine::Node* badge = Named("btnInbox", Root())->Child(0);
  EXPECT_FALSE(badge->ActiveSelf());
  auto message = std::make_shared<Core::Model::DataMessage>();
  message->id = 1;
  message->seen = false;
  // No frame runs before the checks, so the badge has to change during this call.
  Core::InboxHandler::UpdateInbox(Core::Model::DataInbox::Messages{message});
  EXPECT_EQ(badge->ActiveSelf(), Core::InboxHandler::IsNewInbox());
  EXPECT_TRUE(badge->ActiveSelf());
  message->seen = true;
  // The same message object is sent again with its flag changed; the update has to look at the
  // flag, not only at whether the message is new.
  Core::InboxHandler::UpdateInbox(Core::Model::DataInbox::Messages{message});
  EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(HeaderMenuTest, TheLoginSupportButtonWaitsForTheSupportData) {
  Bar()->ShowInLogin();
  Step(5);
  EXPECT_FALSE(Shown("btnSupport", Root()));
  auto meta = std::make_shared<Core::Model::DataMetaInfo>();
  AppGlobal::SetMetadata(meta);
  Step(5);
  EXPECT_FALSE(Shown("btnSupport", Root())) << "meta data without support data";
  // Filled in after the meta data was handed over and without any event, so the bar has to keep
  // looking on later frames, not just test once.
  meta->supportInfo = std::make_shared<Core::Model::DataSupportInfo>(std::string("1900"), std::string("https://x.y"));
  Step(2);
  EXPECT_TRUE(Shown("btnSupport", Root()));
  Press("btnSupport", Root());
  Step();
  EXPECT_NE(Named("DialogSupportView"), nullptr);
}

TEST_F(HeaderMenuTest, OpenersWaitForTheirData) {
  SignIn("An", "an", 1000);
  HeaderMenuView* bar = Bar();
  bar->ShowInWorldGame();
  Press("btnTopup", Root());
  bar->OnLeaderBoardCallBack(nullptr);
  bar->onFreeCoinCallBack(nullptr);
  bar->OnSupportClickCallBack(nullptr);
  Step();
  // The presses and callbacks above ran without data; each has to return quietly instead of
  // opening an empty dialog.
  EXPECT_EQ(OpenedCount(HallDialog::TopUp), 0u);
  EXPECT_EQ(OpenedCount(HallDialog::LeaderBoard), 0u);
  EXPECT_EQ(OpenedCount(HallDialog::FreeCoin), 0u);
  EXPECT_EQ(Named("DialogSupportView"), nullptr);

  AppGlobal& global = AppGlobal::Instance();
  global.topupConfig = std::make_shared<Core::Model::TopupConfig>();
  // An empty list is enough: the opener asks whether the boards have arrived, not whether they
  // have entries.
  global.boards = std::vector<std::shared_ptr<Core::Model::DataLeaderBoardItem>>{};
  global.freeCoin = std::make_shared<Core::Model::DataFreeCoin>();
  // The bar is not told about the new data, so the openers have to read it at the moment of the
  // press.
  Press("btnTopup", Root());
  bar->OnLeaderBoardCallBack(nullptr);
  bar->onFreeCoinCallBack(nullptr);
  EXPECT_EQ(OpenedCount(HallDialog::TopUp), 1u);
  EXPECT_EQ(OpenedCount(HallDialog::LeaderBoard), 1u);
  EXPECT_EQ(OpenedCount(HallDialog::FreeCoin), 1u);

  Press("btnSound", Root());
  EXPECT_EQ(OpenedCount(HallDialog::Announcement), 1u);
  bar->OnSettingsClickCallBack(nullptr);
  bar->OnSettingClickCallBack(nullptr);
  // Both callbacks lead to the same dialog, one opening each.
  EXPECT_EQ(OpenedCount(HallDialog::Menu), 2u) << "the table's menu, by name";
}

}  // namespace
}  // namespace Orvane::Testing
