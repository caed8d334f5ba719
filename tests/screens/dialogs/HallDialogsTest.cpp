// The settings, create-room, daily-gift and support dialogs, headless,
// pressed by control name.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/shell/CoreUiBridge.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/sound/SoundManager.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "screens/dialogs/DialogCreateRoom.h"
#include "screens/dialogs/DialogDailyGift.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/dialogs/DialogSupport.h"
#include "screens/support/ScreensTestSupport.h"

namespace Orvane::Testing {
namespace {

using Service::DialogCreateRoom;
using Service::DialogCreateRoomView;
using Service::DialogService;

class HallDialogsTest : public ScreensTest {
 protected:
  // The result is compared by address with On() and Off(), which works as long as the atlas hands
  // out the same sprite for the same name.
  const Engine::Sprite* SwitchPicture(const char* name) const {
    Engine::Node* node = Named(name);
    auto* image = node != nullptr ? node->GetComponent<Engine::Image>() : nullptr;
    return image != nullptr ? image->GetSprite() : nullptr;
  }
  const Engine::Sprite* On() { return engine.Atlases().GetSprite("ui", "toggle_on"); }
  const Engine::Sprite* Off() { return engine.Atlases().GetSprite("ui", "toggle_off"); }
  std::string TextOf(Engine::Node* node) const {
    auto* text = node != nullptr ? node->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }
  // The dialog is given no options here, so what the switches show comes from AppSession or from
  // the defaults. Set the option before calling this.
  void OpenSetup() {
    DialogService::Show(std::make_shared<Service::DialogSetup>());
    Step(2);
  }
};

// ---- settings ---------------------------------------------------------------------

TEST_F(HallDialogsTest, SettingsShowTheOptionDefaultsAndSoundTogglesBackAndForth) {
  // A freshly made option object plays the first run: sound on, vibration off.
  AppSession::SetOption(std::make_shared<AppGameOption>());
  OpenSetup();
  EXPECT_EQ(SwitchPicture("btnSound"), On()) << "first run: sound on";
  EXPECT_EQ(SwitchPicture("btnVibrate"), Off()) << "first run: vibration off";
  EXPECT_EQ(calls.banner1Shown, 1);

  Press("btnSound");
  EXPECT_EQ(SwitchPicture("btnSound"), Off());
  // One press has to reach three places: the picture, the stored option and the SoundManager. The
  // second press checks that all three come back.
  EXPECT_FALSE(AppSession::Option()->isEnableSoundEffect) << "stored back at once";
  EXPECT_FALSE(Core::SoundManager::IsSfxOn());
  Press("btnSound");
  EXPECT_EQ(SwitchPicture("btnSound"), On());
  EXPECT_TRUE(AppSession::Option()->isEnableSoundEffect);
  EXPECT_TRUE(Core::SoundManager::IsSfxOn());
}

TEST_F(HallDialogsTest, VibrationSurvivesClosingAndReopeningAndEachPressTogglesOnce) {
  AppSession::SetOption(std::make_shared<AppGameOption>());
  OpenSetup();
  Engine::Node* view = Named("DialogSetupView");
  ASSERT_NE(view, nullptr);
  // Off and on again: still one handler per switch.
  view->SetActive(false);
  // The view pointer must not be used after this step, because the node has left the tree.
  Step();
  EXPECT_EQ(Named("DialogSetupView"), nullptr) << "a disabled settings view closes itself";
  OpenSetup();
  // Two handlers would switch vibration on and off again within one press, so finding it enabled
  // also shows that just one ran.
  Press("btnVibrate");
  EXPECT_TRUE(AppSession::Option()->isEnableVibrate);
  Press("btnClose");
  Step();
  EXPECT_EQ(Named("DialogSetupView"), nullptr);
  // The view has closed twice by now, so the check asks for at least one hiding and not for an
  // exact number.
  EXPECT_GE(calls.banner1Hidden, 1);

  OpenSetup();
  EXPECT_EQ(SwitchPicture("btnVibrate"), On()) << "read afresh from the saved options";
}

// With no option object there is nothing to read or store to, yet the sound switch must start on
// and still follow a press.
TEST_F(HallDialogsTest, SettingsBeforeTheSavedOptionsShowTheDefaultsWithoutFailing) {
  ASSERT_EQ(AppSession::Option(), nullptr);
  OpenSetup();
  EXPECT_EQ(SwitchPicture("btnSound"), On());
  Press("btnSound");
  EXPECT_EQ(SwitchPicture("btnSound"), Off());
}

// ---- create room ------------------------------------------------------------------

TEST_F(HallDialogsTest, CreateRoomOffersTheStakesTheGoldAllows) {
  // The limits belong to the lower step: exactly 2000 gold still starts at stake 10, and one more
  // piece moves the first button to 100. Gold 0 is handled like the lowest step.
  struct Case {
    std::int64_t gold;
    std::int32_t firstStake;
  } cases[] = {{2000, 10}, {2001, 100}, {10001, 500}, {20001, 1000}, {100001, 2000}, {0, 10}};
  for (const Case& c : cases) {
    // The earlier dialog is not closed between cases, so each round refills the buttons with
    // another list.
    DialogService::Show(std::make_shared<DialogCreateRoom>(c.gold));
    Step();
    EXPECT_EQ(TextOf(Named("btnRoom0")), Util::Convert::ConvertShortcutMoney(c.firstStake)) << c.gold;
  }
  // Refilled six times: still one handler per stake button.
  auto* button = Named("btnRoom0")->GetComponent<Engine::Button>();
  // Handlers left over from earlier fills would send one request each for a single press.
  EXPECT_EQ(button->onClick.Count(), 1u);
}

// The position sent is not the button's index. With 2000 gold btnRoom0 sends 10 while btnRoom1
// sends 1, and with 100001 gold the list starts at a higher stake, so btnRoom5 sends 9.
TEST_F(HallDialogsTest, AStakePressSendsTheStakesPositionInTheServersTable) {
  struct Case {
    std::int64_t gold;
    const char* button;
    std::int32_t position;
  } cases[] = {{2000, "btnRoom0", 10}, {2000, "btnRoom1", 1}, {2000, "btnRoom3", 3}, {100001, "btnRoom5", 9}};
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison with a single "pls" counts this press alone.
    socket->requests.clear();
    DialogService::Show(std::make_shared<DialogCreateRoom>(c.gold));
    Step();
    Press(c.button);
    ASSERT_EQ(SentCommands(), std::vector<std::string>{"pls"}) << c.button;
    const auto& request = std::get<Realtime::ExtensionRequest>(socket->requests.back());
    const auto position = request.params.GetByte("i");
    ASSERT_TRUE(position.HasValue()) << request.params.Dump();
    EXPECT_EQ(position.Value(), c.position) << c.gold << " " << c.button;
  }
}

TEST_F(HallDialogsTest, ButtonsPastTheLastStakeAreHidden) {
  // A template with eight stake buttons: from 2000 only six stakes are left.
  engine.Templates().Register("Dialog/DialogCreateTable", [](Engine::Node& root) {
    root.StretchToParent();
    for (int i = 0; i < 8; ++i) {
      // The buttons start at x = -500 and step by 140, so the eighth stands at 480; being 120
      // wide, they keep a gap of 20.
      Engine::Node* b = Service::AddDialogButton(root, "btnRoom" + std::to_string(i), "btn_orange",
                                                 {-500.0f + 140.0f * static_cast<float>(i), 0}, {120, 60});
      (void)b;
    }
  });
  // The template has to be registered before this call, as the view takes its buttons from it. The
  // gold is above 100000, so the list runs from 2000 to 100000 and fills btnRoom0 to btnRoom5.
  DialogService::Show(std::make_shared<DialogCreateRoom>(500000));
  Step();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Shown("btnRoom" + std::to_string(i)), i < 6) << i;
  EXPECT_EQ(TextOf(Named("btnRoom5")), Util::Convert::ConvertShortcutMoney(100000));
}

// The answer is fed in directly: false is a refusal and 2 is the code that brings up the question.
// The question appears with or without the configuration, which decides only whether ButtonTrue
// opens the top-up.
TEST_F(HallDialogsTest, NotEnoughGoldOffersTheTopUpOnlyOnceItsConfigurationExists) {
  DialogCreateRoomView::OnCreateRoomAnswer(false, 2);
  Step();
  EXPECT_EQ(calls.interstitialRule, 1);
  Engine::Node* confirm = Named("DialogConfirmView");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(TextOf(confirm->FindDeep("Content")), DialogCreateRoomView::kTopupQuestion);
  Press("ButtonTrue", confirm);
  EXPECT_EQ(OpenedCount(Screens::HallDialog::TopUp), 0u) << "no configuration yet";

  // Set only after the first press, since the first half of the test depends on the configuration
  // being absent.
  AppGlobal::Instance().topupConfig = std::make_shared<Core::Model::TopupConfig>();
  DialogCreateRoomView::OnCreateRoomAnswer(false, 2);
  Step();
  Press("ButtonTrue", Named("DialogConfirmView"));
  EXPECT_EQ(OpenedCount(Screens::HallDialog::TopUp), 1u);

  // Another refusal asks nothing.
  DialogCreateRoomView::OnCreateRoomAnswer(false, 5);
  Step();
  EXPECT_EQ(Named("DialogConfirmView"), nullptr);
}

TEST_F(HallDialogsTest, TheHeadersDecipherToTheirTitles) {
  DialogService::Show(std::make_shared<DialogCreateRoom>(1000));
  // A null support record must not keep the dialog from showing its header.
  DialogService::Show(std::make_shared<Service::DialogSupport>(nullptr));
  Step(2);
  // Both dialogs are open and each has a titleHeader, so the lookup is limited to one view.
  EXPECT_EQ(TextOf(Named("titleHeader", Named("DialogCreateRoomView"))), "TẠO BÀN");
  EXPECT_EQ(TextOf(Named("titleHeader", Named("DialogSupportView"))), "HỖ TRỢ");
}

// ---- daily gift -------------------------------------------------------------------

TEST_F(HallDialogsTest, TheDailyGiftMarksTheDaysReached) {
  struct Case {
    std::int32_t dayNumber;
    int marked;
  } cases[] = {{-1, 0}, {2, 3}, {6, 5}};
  // dayNumber counts from zero: 2 marks the first three cells, -1 marks none, and 6 would mean
  // seven but stops at the five cells there are.
  for (const Case& c : cases) {
    auto gift = std::make_shared<Core::Model::DataDailyGift>();
    gift->rewards = std::vector<std::int32_t>{1000, 2000, 3000, 5000, 10000};
    gift->dayNumber = c.dayNumber;
    gift->message = "Quà hôm nay";
    // Through the shell's dialog, as the server's push opens it.
    Core::AppServices::SetDialogs(std::make_shared<Core::CoreUiDialogs>());
    // From the second case on, the view of the case before is still open and is filled again, so
    // cells left over from it would raise the child count above five.
    Core::AppServices::Dialogs().ShowDailyGift(gift);
    Step(2);
    Engine::Node* view = Named("DialogDailyGiftView");
    ASSERT_NE(view, nullptr);
    Engine::Node* parent = view->FindDeep("dayParent");
    ASSERT_EQ(parent->ChildCount(), 5u) << "a refill keeps only the new series";
    int marked = 0;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
      Engine::Node* cell = parent->Child(i);
      // The comparison adds 0 or 1, so marked becomes the number of cells on the yellow picture.
      marked += cell->GetComponent<Engine::Image>()->GetSprite() == engine.Atlases().GetSprite("ui", "btn_yellow");
      EXPECT_EQ(TextOf(cell->FindDeep("day")), "Ngày " + std::to_string(i + 1));
    }
    EXPECT_EQ(marked, c.marked) << c.dayNumber;
    EXPECT_EQ(TextOf(parent->Child(4)->FindDeep("gold")), Util::Convert::ConvertShortcutMoney(10000));
    EXPECT_EQ(TextOf(view->FindDeep("message")), "Quà hôm nay");
  }
  // One press after three openings is enough to leave no view, so the openings did not stack up.
  Press("summit");
  Step();
  EXPECT_EQ(Named("DialogDailyGiftView"), nullptr);
}

// ---- support ----------------------------------------------------------------------

TEST_F(HallDialogsTest, SupportDialsThePhoneAndOpensTheChatOnlyWhenSafe) {
  // The phone and the page are judged separately: in the last row the phone is dialled although
  // the page is refused, and in the middle row neither opens.
  struct Case {
    const char* phone;
    const char* page;
    std::vector<std::string> opened;
  } cases[] = {
      {"19001234", "https://m.me/orvane", {"tel:19001234", "https://m.me/orvane"}},
      {"1900; reboot", "file:///etc/passwd", {}},
      {"+84123", "javascript:alert(1)", {"tel:+84123"}},
  };
  for (const Case& c : cases) {
    // Without this the links of the row before would be counted again, and the empty list of the
    // second row could not match.
    openedUrls.clear();
    DialogService::Show(std::make_shared<Service::DialogSupport>(
        std::make_shared<Core::Model::DataSupportInfo>(std::string(c.phone), std::string(c.page))));
    Step(2);
    Press("btnCall");
    Press("btnChat");
    EXPECT_EQ(openedUrls, c.opened) << c.phone;
  }
  Press("btnClose");
  Step();
  EXPECT_EQ(Named("DialogSupportView"), nullptr);
  EXPECT_GE(calls.banner1Hidden, 1);
}

}  // namespace
}  // namespace Orvane::Testing
