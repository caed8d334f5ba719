/*
 * Drives the chat and menu dialogs the way a player would: each is shown through DialogService,
 * its nodes are clicked, and the outcome is read from what the fake services recorded. Sent chat
 * is visible right after the click, while the tests step the engine before they expect a closed
 * view to be gone.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "table/dialogs/DialogFixture.h"
#include "table/dialogs/DialogGameplayChat.h"
#include "table/dialogs/JarAndMenuDialogs.h"

namespace Orvane::Testing {
namespace {

using Core::Model::DataChat;
using Service::DialogGameplayChat;
using Service::DialogGameplayChatView;

class ChatDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    services.gameCode = 8;
    services.mainUser = std::make_shared<Core::Model::UserInfo>();
    services.mainUser->userName = "me";
    services.mainUser->fullName = "Tôi";
    // The set for code 3 is a decoy: with gameCode 8 just the two lines of the second set may
    // become buttons.
    services.chatMessages = std::make_shared<Core::Model::DataChatMessage>(
        std::vector<std::shared_ptr<Core::Model::ChatMessage>>{
            std::make_shared<Core::Model::ChatMessage>(3, std::vector<std::string>{"Phom only"}),
            std::make_shared<Core::Model::ChatMessage>(8, std::vector<std::string>{"Nhanh lên!", "Chơi hay quá"})});
  }
  // The step after Show comes before the lookup of the view. The returned pointer is good only
  // while that dialog stays open, so tests that reopen it take a new one.
  DialogGameplayChatView* Open(std::optional<DialogGameplayChat::ChatLines> history = std::nullopt) {
    Service::DialogService::Show(std::make_shared<DialogGameplayChat>(services.ChatMessages(), std::move(history)));
    Step();
    return DialogGameplayChatView::Existing();
  }
  std::vector<std::string> History(DialogGameplayChatView* view) const {
    std::vector<std::string> lines;
    for (const auto& child : view->parentChatHs->Children()) lines.push_back(child->GetComponent<Engine::Text>()->GetText());
    return lines;
  }
};

TEST_F(ChatDialogTest, PresetTextsOfTheSelectedGameAreSentByATap) {
  DialogGameplayChatView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->parentChat->ChildCount(), 2u);
  EXPECT_TRUE(view->tab1->ActiveSelf());
  EXPECT_FALSE(view->tab2->ActiveSelf());
  // Child 1 is the second preset, so the match below also shows that buttons keep the order of the
  // list.
  Click(view->parentChat->Child(1));
  EXPECT_EQ(services.sentChat, std::vector<std::string>{"Chơi hay quá"});
  Step();
  EXPECT_EQ(DialogGameplayChatView::Existing(), nullptr);
}

TEST_F(ChatDialogTest, WithoutPresetTextsThereAreNoPresetButtons) {
  // Two ways to have no presets: no message table at all, then an empty table with a game code it
  // does not list. Open reads the services again each time, so the second call sees the change.
  services.chatMessages.reset();
  DialogGameplayChatView* view = Open();
  EXPECT_EQ(view->parentChat->ChildCount(), 0u);
  services.gameCode = 99;
  services.chatMessages = std::make_shared<Core::Model::DataChatMessage>();
  view = Open();
  EXPECT_EQ(view->parentChat->ChildCount(), 0u);
}

TEST_F(ChatDialogTest, TheSendButtonSendsTypedTextOnly) {
  struct Case {
    const char* typed;
    bool sent;
  } cases[] = {{"", false}, {"Nhập nội dung", false}, {"xin chào cả bàn", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    services.sentChat.clear();
    DialogGameplayChatView* view = Open();
    view->txtMessage->SetText(c.typed);
    Click(&view->btnSend->GetNode());
    EXPECT_EQ(services.sentChat.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(services.sentChat[0], c.typed);
    }
    Step();
    EXPECT_EQ(DialogGameplayChatView::Existing(), nullptr);
  }
}

TEST_F(ChatDialogTest, AnEmoticonTravelsAsItsCode) {
  DialogGameplayChatView* view = Open();
  // Tabs are counted from zero here, so 1 shows tab2.
  view->ShowTab(1);
  EXPECT_TRUE(view->tab2->ActiveSelf());
  ASSERT_EQ(view->parentEmo->ChildCount(), Table::EmoticonNames().size());
  Engine::Node* third = view->parentEmo->Child(2);
  // Copied before the click, since a sent line closes the dialog and the node may go with it.
  const std::string code = third->Name();
  Step();
  Click(third);
  ASSERT_EQ(services.sentChat.size(), 1u);
  EXPECT_EQ(services.sentChat[0], code);
  EXPECT_EQ(services.sentChat[0].rfind("icon", 0), 0u);
}

TEST_F(ChatDialogTest, HistoryColoursNamesAndLeavesEmoticonsOut) {
  DialogGameplayChatView* view = Open(DialogGameplayChat::ChatLines{
      std::make_shared<DataChat>("chào", "Tôi"),
      std::make_shared<DataChat>("icon4", "Lan"),
      std::make_shared<DataChat>("hay icon", "Lan"),
  });
  // Three entries give two lines: "icon4" is dropped as an emoticon, while "hay icon" stays
  // because the word is not at its start. "Tôi" is the own user's fullName, hence green.
  auto lines = History(view);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "<color=green>Tôi</color>: chào");
  EXPECT_EQ(lines[1].rfind("<color=", 0), 0u);
  EXPECT_EQ(lines[1].find("<color=green>"), std::string::npos);
  EXPECT_NE(lines[1].find("</color>: hay icon"), std::string::npos);

  // Lines arriving while the dialog is open; markup from players is not read.
  services.SetChatMessage(std::make_shared<DataChat>("<size=90>big</size>", "<color=red>Kẻ xấu"));
  // Read without a step: the new line must be appended during the SetChatMessage call.
  lines = History(view);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].find("<size"), std::string::npos);
  EXPECT_EQ(lines[2].find("<color=red>"), std::string::npos);
  // Rich text has to stay on for the dialog's own colour tags, so players' markup must be removed
  // from the string itself.
  EXPECT_TRUE(view->parentChatHs->Child(2)->GetComponent<Engine::Text>()->RichText());
}

TEST_F(ChatDialogTest, OtherPlayersGetTheOtherSevenColours) {
  std::set<std::string> colours;
  DialogGameplayChat::ChatLines many;
  // One name throughout, so more than three colours can appear only if the colour is chosen per
  // line and not per player.
  for (int i = 0; i < 60; ++i) many.push_back(std::make_shared<DataChat>("x", "Lan"));
  DialogGameplayChatView* view = Open(many);
  // The cut stops before '>', giving keys such as "<color=green"; the lookup below therefore has
  // no '>' either.
  for (const std::string& line : History(view)) colours.insert(line.substr(0, line.find('>')));
  EXPECT_GT(colours.size(), 3u);
  EXPECT_EQ(colours.count("<color=green"), 0u);
}

TEST_F(ChatDialogTest, TheDialogStopsListeningWhenClosed) {
  DialogGameplayChatView* view = Open();
  Click(&view->areaOut->GetNode());
  Step();
  EXPECT_EQ(DialogGameplayChatView::Existing(), nullptr);
  // Nothing is asserted afterwards; the test passes if the late line reaches no closed view and
  // the call returns normally.
  services.SetChatMessage(std::make_shared<DataChat>("late", "Lan"));
}

using MenuTest = DialogTest;

TEST_F(MenuTest, MenuButtonsOpenTheirDialogsAndExitAsksFirst) {
  Service::DialogService::Show(std::make_shared<Service::DialogMenu>());
  Step();
  auto* menu = Service::DialogMenuView::Existing();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(services.Count("ShowBanner1"), 1);
  Click(&menu->btnNotify->GetNode());
  Click(&menu->btnSetup->GetNode());
  EXPECT_EQ(services.Count("ShowAnnouncements"), 1);
  EXPECT_EQ(services.Count("ShowSetup"), 1);
  // Opening the other dialogs must leave this same menu in place, not a rebuilt one.
  ASSERT_EQ(Service::DialogMenuView::Existing(), menu);

  Click(&menu->btnClose->GetNode());
  auto* confirm = Service::DialogConfirmView::Existing();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->labelTitle->GetText(), "Xác nhận thoát");
  // Declining keeps both the application and the menu; the same button is then pressed again to
  // take the other answer.
  confirm->OnClickButton(confirm->buttonFalse.Get());
  Step();
  EXPECT_FALSE(engine->QuitRequested());
  EXPECT_EQ(Service::DialogMenuView::Existing(), menu);

  Click(&menu->btnClose->GetNode());
  confirm = Service::DialogConfirmView::Existing();
  confirm->OnClickButton(confirm->buttonTrue.Get());
  Step(2);
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(MenuTest, ATapOutsideClosesTheMenuAndItsBanner) {
  Service::DialogService::Show(std::make_shared<Service::DialogMenu>());
  Step();
  auto* menu = Service::DialogMenuView::Existing();
  // Calls the close handler directly instead of injecting a tap.
  menu->OnDestroyCall();
  Step();
  EXPECT_EQ(Service::DialogMenuView::Existing(), nullptr);
  // A lower bound, so hiding the banner more than once is accepted.
  EXPECT_GE(services.Count("HideBanner1"), 1);
}

}  // namespace
}  // namespace Orvane::Testing
