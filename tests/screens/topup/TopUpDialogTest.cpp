/*
 * Plays the top-up dialog against the local scenario's hall: a refused room join offers it, then
 * cards, gift codes and SMS rows are tried in one long session whose balance carries on from step
 * to step. Input the dialog can reject itself draws a plain message and sends nothing; a card or
 * code that passes goes to the hall, which answers with an admin message on success or a plain one
 * on refusal. Messages must be dismissed between steps, because the waits look for any open text.
 * The two figure tests call the dialog's static calculations without a client.
 */
#include <gtest/gtest.h>

#include "foundation/util/Convert.h"
#include "screens/hall/HallDialogs.h"
#include "screens/topup/TopUpDialog.h"
#include "support/e2e/E2eClient.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DialogNapVangView;

// The local hall's own scenario file: its top-up configuration push, its
// scratch cards and gift codes.
TestServer::HallSettings LocalScenarioHall(std::int64_t aliceGold) {
  TestServer::Scenario scenario;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns the hall. After a failed load the test is marked failed and still continues.
  EXPECT_TRUE(TestServer::LoadScenario(std::string(ORVANE_SOURCE_DIR) + "/tools/testserver/scenarios/local.json",
                                       scenario, error))
      << error;
  TestServer::HallSettings hall = scenario.hall.value_or(TestServer::HallService::LocalPlay());
  for (auto& account : hall.accounts)
    if (account.userName == "alice") account.gold = aliceGold;
  // Only the pushes the top-up reads: the daily gift and the announcements
  // open dialogs of their own over the lobby.
  std::erase_if(hall.afterLogin, [](const TestServer::HallPush& push) {
    return push.cmd != "cfg" && push.cmd != "p3" && push.cmd != "p5";
  });
  return hall;
}

class TopUpDialogTest : public ::testing::Test {
 protected:
  // Empty while the dialog is absent, so RunUntil can poll it until an answer arrives.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::string AdminText() const {
    return app->Find("DialogMessageAdminView") != nullptr ? app->TextOf("DialogMessageAdminView/Content") : "";
  }
  // Presses the messages away, also the shell's own notice of a server
  // refusal, which comes half a second later.
  void Dismiss() {
    // The first round presses what is open and then runs 40 frames, in which the late notice can
    // appear; the second round presses that one.
    for (int round = 0; round < 2; ++round) {
      for (const char* view : {"DialogMessageView", "DialogMessageAdminView"}) {
        if (app->Find(view) != nullptr) {
          ASSERT_TRUE(app->Press(std::string(view) + "/ButtonNull"));
        }
      }
      app->Frames(40);
    }
    // A view still closing would hand its old text to the next wait, so both must be gone before
    // returning.
    ASSERT_TRUE(app->RunUntil(
        [&] { return app->Find("DialogMessageView") == nullptr && app->Find("DialogMessageAdminView") == nullptr; },
        200));
  }
  // Presses submit and waits for the plain message it answers with.
  void ExpectRefusal(const char* control, const std::string& text) {
    // No plain message may be open here, or its text would end the wait before the new one comes;
    // the Dismiss at the end keeps this true for the next call.
    ASSERT_TRUE(app->Press(control));
    ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
    EXPECT_EQ(MessageText(), text);
    Dismiss();
  }

  std::unique_ptr<E2eClient> app;
};

TEST_F(TopUpDialogTest, TheLobbysOfferOpensTheCardTabAndAScratchCardBuysGoldOnce) {
  E2eOptions options;
  options.render = true;
  options.hall = LocalScenarioHall(1000);  // room 105 needs 5 x 10000
  app = std::make_unique<E2eClient>(std::move(options));
  app->Start();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  ASSERT_TRUE(app->EnterLobby("btnPhom"));
  app->Frames(2);
  const std::int64_t total = app->hall->TotalGold();

  // Where the user meets it: the refused join's offer.
  ASSERT_TRUE(app->Press("105"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogConfirmView") != nullptr; }));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  // Closes only the messages; the confirm dialog with the offer stays and is pressed next.
  Dismiss();
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonTrue"));
  ASSERT_TRUE(app->WaitForNode("DialogNapVangView/tab0"));
  app->Frames(2);
  EXPECT_NE(app->Find("tab1"), nullptr) << "the SMS tab of the configuration";
  EXPECT_NE(app->Find("tab2"), nullptr) << "the store tab of the configuration";
  ASSERT_NE(app->Find("tabCard"), nullptr) << "the first tab is selected";
  EXPECT_EQ(app->Find("tabSms"), nullptr);

  // The scenario's card values: 10000→10000, 20000→20000, 50000→52000.
  EXPECT_EQ(app->TextOf("card0/cardAmount"), Util::Convert::FormatMoney(10000) + " VND");
  EXPECT_EQ(app->TextOf("card2/goldAmount"), Util::Convert::FormatMoney(52000));
  // (52000 - 50000) x 100 / 50000 = 4.
  EXPECT_EQ(app->TextOf("card2/sale"), "+4%");
  EXPECT_EQ(app->TextOf("card0/sale"), "") << "equal amounts leave the bonus label alone";

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_topup.png").empty());
  const auto submit = app->PixelOf(frame, "summitCard", {-70, -15});
  EXPECT_GT(submit.g, submit.r + 30) << "the green submit button";
  const auto video = app->PixelOf(frame, "watchVideo", {-90, -15});
  EXPECT_GT(video.r, 150) << "the yellow video button";
  EXPECT_GT(video.g, 120);
  const auto close = app->PixelOf(frame, "DialogNapVangView/btnClose", {-20, -10});
  EXPECT_GT(close.r, close.g + 30);

  // The refusals in their order; none sends anything.
  ExpectRefusal("summitCard", DialogNapVangView::kNoTelco);
  // The network is checked first, so it is chosen before the next refusal can be reached; with
  // only the code typed, the missing serial is what remains.
  ASSERT_TRUE(app->Press("btnViettel"));
  ASSERT_TRUE(app->Type("inputCode", "111122223333"));
  ExpectRefusal("summitCard", DialogNapVangView::kCardMissing);
  EXPECT_EQ(app->RequestsOf("+c"), 0u);

  // A card the house does not know: the server's text.
  ASSERT_TRUE(app->Type("inputSerial", "SV9999"));
  ExpectRefusal("summitCard", "Thẻ không hợp lệ hoặc đã được sử dụng");
  EXPECT_EQ(app->hall->Gold("alice"), 1000);

  // Only the serial is typed again, since a refused card leaves the code in its field.
  ASSERT_TRUE(app->Type("inputSerial", "SV0001"));
  ASSERT_TRUE(app->Press("summitCard"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Nạp thẻ thành công, bạn nhận được 52000 Vàng");
  ASSERT_TRUE(app->RunUntil([&] { return app->TextOf("inputCode").empty() && app->TextOf("inputSerial").empty(); }))
      << "a top-up clears both card fields";
  auto request = app->LastRequest("+c");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->params.GetByte("t").ValueOr(0), 1);
  EXPECT_EQ(app->hall->Gold("alice"), 1000 + 52000);
  EXPECT_EQ(app->hall->TotalGold(), total) << "the gold came from the house";
  Dismiss();

  // The same card again is refused and moves nothing.
  ASSERT_TRUE(app->Type("inputCode", "111122223333"));
  ASSERT_TRUE(app->Type("inputSerial", "SV0001"));
  ExpectRefusal("summitCard", "Thẻ không hợp lệ hoặc đã được sử dụng");
  EXPECT_EQ(app->hall->Gold("alice"), 53000);

  // A gift code from the same field.
  ASSERT_TRUE(app->Type("inputCode", ""));
  ExpectRefusal("btnGiftCode", DialogNapVangView::kNoGiftCode);
  ASSERT_TRUE(app->Type("inputCode", "ORVANE"));
  ASSERT_TRUE(app->Press("btnGiftCode"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  // The code adds 20000 to the 53000.
  EXPECT_EQ(app->hall->Gold("alice"), 73000);
  EXPECT_EQ(app->hall->TotalGold(), total);
  ASSERT_TRUE(app->RunUntil([&] { return app->TextOf("inputCode").empty(); }));
  Dismiss();

  // The SMS tab: plain rows (a desktop has no SIM card), the SMS handed over.
  ASSERT_TRUE(app->Press("tab1"));
  ASSERT_NE(app->Find("tabSms"), nullptr);
  EXPECT_EQ(app->Find("tabCard"), nullptr);
  EXPECT_EQ(app->TextOf("sms0/gold"), Util::Convert::FormatMoney(7000));
  EXPECT_EQ(app->TextOf("sms0/shortCode"), "200 rub");
  ASSERT_TRUE(app->Press("sms0"));
  ASSERT_EQ(app->openedUrls.size(), 1u);
  // The body is "OV NAP alice" with its spaces percent-encoded, so the user's name goes out with
  // the SMS.
  EXPECT_EQ(app->openedUrls.front(), "sms:8700?body=OV%20NAP%20alice");

  ASSERT_TRUE(app->Press("DialogNapVangView/btnClose"));
  EXPECT_EQ(app->Find("DialogNapVangView"), nullptr);
  // The card code, both serials and the password were all entered above, and none may reach the
  // log, whether accepted or refused.
  for (const char* secret : {"111122223333", "SV0001", "SV9999", "alice123"})
    EXPECT_FALSE(app->Logged(secret)) << "logged: " << secret;
}

TEST_F(TopUpDialogTest, WithoutTheConfigurationOrFreeCoinItOpensWithNoTabsAndNoVideo) {
  app = std::make_unique<E2eClient>();  // the default hall pushes neither
  app->Start();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  Screens::HallDialogArgs args;
  // A null pointer of the configuration's type: the argument is present but has no configuration
  // behind it.
  args.data = std::shared_ptr<Core::Model::TopupConfig>();
  ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::TopUp, args));
  ASSERT_TRUE(app->WaitForNode("DialogNapVangView/btnClose"));
  // Absence can only be judged after the dialog has had frames in which to build its tabs.
  app->Frames(3);
  EXPECT_EQ(app->Find("tab0"), nullptr);
  EXPECT_EQ(app->Find("tab1"), nullptr);
  EXPECT_EQ(app->Find("tabCard"), nullptr) << "no tab is shown";
  EXPECT_EQ(app->Find("watchVideo"), nullptr) << "no reward to offer";
  ASSERT_TRUE(app->Press("DialogNapVangView/btnClose"));
  EXPECT_EQ(app->Find("DialogNapVangView"), nullptr);
}

TEST(TopUpFigures, BonusIsComputedIn64BitsAndOnlyPositiveForAPricedCard) {
  struct Case {
    std::int64_t card, gold;
    std::optional<std::int64_t> bonus;
  };
  // The bonus is (gold - card) x 100 / card: for 100000 and 50'000'000 the product is
  // 4,990,000,000, beyond a 32-bit integer, and the result 49900. For 3 and 4 it is 100 / 3, cut
  // to 33.
  const Case cases[] = {
      {100000, 120000, 20},
      {100000, 100000, std::nullopt},           // equal: no bonus text
      {100000, 90000, std::nullopt},            // below its price: no bonus text
      {0, 5000, std::nullopt},                  // no price: no division
      {-5, 5000, std::nullopt},
      {100000, 50'000'000, 49900},              // (gold - card) x 100 passes 32 bits
      {100000, 2'000'000'000, 1999900},
      {3, 4, 33},                               // truncated
  };
  for (const Case& c : cases) EXPECT_EQ(DialogNapVangView::Bonus(c.card, c.gold), c.bonus) << c.card << "/" << c.gold;
}

TEST(TopUpFigures, SmsPriceCaptionsByGold) {
  // Each step includes its lower bound, so both sides are tested: 3499 still reads 100 rub and
  // 3500 already 140. 5000 and 90000 share the last caption.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "50 rub"},     {1999, "50 rub"},  {2000, "100 rub"},
                                                        {3499, "100 rub"}, {3500, "140 rub"}, {4999, "140 rub"},
                                                        {5000, "200 rub"}, {90000, "200 rub"}};
  // STREQ compares the text; EXPECT_EQ would compare the addresses of two C strings.
  for (const auto& [gold, caption] : cases) EXPECT_STREQ(DialogNapVangView::SmsPriceCaption(gold), caption) << gold;
}

}  // namespace
}  // namespace Orvane::Testing
