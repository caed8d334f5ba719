/*
 * Checks the dialog that gives gold for a gift code, a like, a share and a rating, using a full
 * client with fake advert and social kits. One test starts at the footer and follows the hall's
 * balance from reward to reward; the other opens the dialog with records of its own and checks
 * which rows appear. StartAs has to run first, because it creates the client that the helpers use.
 * The kits are shared with that client, so a test can set their answers and read the calls they
 * recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/AppGlobal.h"
#include "engine/controls/Image.h"
#include "platform/kits/AdvertKit.h"
#include "platform/kits/SocialKit.h"
#include "screens/adverts/AdsScript.h"
#include "screens/freecoin/FreeCoinDialog.h"
#include "screens/hall/HallDialogs.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DialogFreeCoinView;
namespace Kits = Platform::Kits;
namespace Model = Core::Model;

// The kits exist before the client and are handed over as shared pointers, so the test and the
// client work on the same objects.
class FreeCoinDialogTest : public ::testing::Test {
 protected:
  // Returns once the footer is there, so a test can press its buttons straight away. A failed
  // ASSERT leaves only this function.
  void StartAs(TestServer::HallSettings hall) {
    E2eOptions options;
    options.render = true;
    options.hall = std::move(hall);
    options.kits.adverts = adverts;
    options.kits.social = social;
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    ASSERT_TRUE(app->WaitForNode("FooterMenuView"));
  }
  // Gives "" when the box is absent, so waiting for non-empty text is waiting for the message.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::string AdminText() const {
    return app->Find("DialogMessageAdminView") != nullptr ? app->TextOf("DialogMessageAdminView/Content") : "";
  }
  // An open box would cover the dialog, so this runs after each answer and before the next press.
  // The second round picks up a box that follows the first.
  void Dismiss() {
    for (int round = 0; round < 2; ++round) {
      for (const char* view : {"DialogMessageView", "DialogMessageAdminView"}) {
        if (app->Find(view) != nullptr) {
          ASSERT_TRUE(app->Press(std::string(view) + "/ButtonNull"));
        }
      }
      app->Frames(40);
    }
  }
  // Looks for an exact entry, such as "ShowBanner:" followed by the banner's number; neither order
  // nor repetition is checked.
  bool Called(const std::vector<std::string>& calls, const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Opens the dialog with a free-coin record of the test's own.
  void OpenWith(std::shared_ptr<Model::DataFreeCoin> freeCoin) {
    // Goes through the registry of openers and not the footer, so the dialog gets this record as
    // its argument.
    ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::FreeCoin, Screens::HallDialogArgs::Of(freeCoin)));
    ASSERT_TRUE(app->WaitForNode("DialogFreeCoinView/btnClose"));
    app->Frames(2);
  }

  std::shared_ptr<Kits::FakeAdvertKit> adverts = std::make_shared<Kits::FakeAdvertKit>();
  std::shared_ptr<Kits::FakeSocialKit> social = std::make_shared<Kits::FakeSocialKit>();
  std::unique_ptr<E2eClient> app;
};

// The balance is traced through the rewards: 1000 + 20000 for the code = 21000, + 1000 for the
// like = 22000, + 2000 for the share = 24000, + 3000 for the rating = 27000. The video reward is
// only read from its label and never collected.
TEST_F(FreeCoinDialogTest, FromTheFooterEveryRewardIsPaidByTheHouseAndLikeAndShareOnlyOnce) {
  StartAs(LocalScenarioHall({"cfg", "p5"}, 1000));
  // The amounts on the rows come from this record, so the footer button is pressed only after it
  // has arrived.
  ASSERT_TRUE(app->RunUntil([] { return AppGlobal::Instance().freeCoin != nullptr; }));
  const std::int64_t total = app->hall->TotalGold();
  ASSERT_TRUE(app->Press("FooterMenuView/btnFreeCoin"));
  ASSERT_TRUE(app->WaitForNode("DialogFreeCoinView/btnLike"));
  app->Frames(20);  // past the opening animation
  EXPECT_EQ(app->TextOf("goldLike"), "Thưởng: 1000 vàng");
  EXPECT_EQ(app->TextOf("goldShare"), "Thưởng: 2000 vàng");
  EXPECT_EQ(app->TextOf("goldRate"), "Thưởng: 3000 vàng");
  EXPECT_EQ(app->TextOf("goldWatch"), "Thưởng: 500 vàng");
  EXPECT_TRUE(Called(adverts->calls, "ShowBanner:" + std::to_string(Screens::AdsScript::kBannerBottom)));

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_freecoin.png").empty());
  const auto gift = app->PixelOf(frame, "btnGift", {-80, -15});
  EXPECT_GT(gift.g, gift.r + 30) << "the green gift-code button";
  const auto like = app->PixelOf(frame, "btnLike", {-80, -15});
  EXPECT_GT(like.b, like.r + 30) << "an offered like is blue, not grey";

  // The gift code: an empty field is refused here, and every press brings
  // an interstitial a second later.
  adverts->SetInterstitialLoaded(Screens::AdsScript::kInterstitial, true);
  ASSERT_TRUE(app->Press("btnGift"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(MessageText(), DialogFreeCoinView::kNoGiftCode);
  EXPECT_EQ(app->RequestsOf("gc"), 0u);
  const std::string interstitial = "ShowInterstitial:" + std::to_string(Screens::AdsScript::kInterstitial);
  // The refusal shows well before the second is over, so the interstitial must not have been
  // called yet.
  EXPECT_FALSE(Called(adverts->calls, interstitial));
  // Enough frames to carry the client just past the one-second delay.
  app->Frames(52);
  EXPECT_TRUE(Called(adverts->calls, interstitial)) << "one second after the press";
  Dismiss();

  ASSERT_TRUE(app->Type("code", "NOPE"));
  ASSERT_TRUE(app->Press("btnGift"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(MessageText(), "Mã quà tặng không hợp lệ");
  EXPECT_EQ(app->TextOf("code"), "NOPE") << "a refused code stays to be corrected";
  Dismiss();
  ASSERT_TRUE(app->Type("code", "ORVANE"));
  ASSERT_TRUE(app->Press("btnGift"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Bạn nhận được 20000 Vàng");
  EXPECT_EQ(app->hall->Gold("alice"), 21000);
  // An accepted code empties the field, in contrast to the refused one above.
  ASSERT_TRUE(app->RunUntil([&] { return app->TextOf("code").empty(); }));
  Dismiss();

  // Like: the page opens, the server pays once, the button greys.
  ASSERT_TRUE(app->Press("btnLike"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(MessageText(), "Cảm ơn bạn đã thích trang. Bạn nhận được 1000 Vàng");
  // Searches the list instead of comparing it whole, so other opened pages would not matter.
  EXPECT_NE(std::find(app->openedUrls.begin(), app->openedUrls.end(), "https://example.org/orvane"),
            app->openedUrls.end());
  EXPECT_EQ(app->hall->Gold("alice"), 22000);
  EXPECT_TRUE(AppGlobal::Instance().freeCoin->freeCoinUserDetails->likefb);
  Dismiss();
  ASSERT_TRUE(app->Press("btnLike"));
  app->Frames(20);
  // The count covers both presses: one request in total means the client itself holds the second
  // one back.
  EXPECT_EQ(app->RequestsOf("fcl"), 1u) << "a taken like sends nothing";

  // Share: a cancelled share sends nothing; a done one is paid once.
  social->shareAnswer = {Kits::SocialOutcome::Cancelled, ""};
  ASSERT_TRUE(app->Press("btnShare"));
  app->Frames(20);
  EXPECT_EQ(app->RequestsOf("fcs"), 0u);
  // The fake kit's answer must be set before the press. This press also shows that the cancelled
  // share did not use up the reward.
  social->shareAnswer = {Kits::SocialOutcome::Done, ""};
  ASSERT_TRUE(app->Press("btnShare"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(app->hall->Gold("alice"), 24000);
  Dismiss();
  ASSERT_TRUE(app->Press("btnShare"));
  app->Frames(20);
  EXPECT_EQ(app->RequestsOf("fcs"), 1u);

  // Rate: reported whatever happens; the server pays it once.
  ASSERT_TRUE(app->Press("btnRate"));
  // Paid, and the server's thanks shown (it would cover the dialog if it came late).
  ASSERT_TRUE(app->RunUntil([&] { return app->hall->Gold("alice") == 27000 && !AdminText().empty(); }));
  EXPECT_EQ(app->RequestsOf("fcr"), 1u);
  Dismiss();
  EXPECT_EQ(app->hall->TotalGold(), total) << "every reward came from the house";

  ASSERT_TRUE(app->Press("DialogFreeCoinView/btnClose"));
  // Looked up with no frame in between, so the close button has to remove the view at once.
  EXPECT_EQ(app->Find("DialogFreeCoinView"), nullptr);
  EXPECT_TRUE(Called(adverts->calls, "HideBanner:" + std::to_string(Screens::AdsScript::kBannerBottom)));
}

TEST_F(FreeCoinDialogTest, TheConfigurationDecidesWhichRowsShow) {
  // One client serves all rows of the table, so the request counts and opened pages below add up
  // over the rows.
  StartAs(LocalScenarioHall({"cfg"}));
  struct Case {
    const char* what;
    bool config, details, likeTaken;
    std::int32_t video;
    bool disableGift, disableRate;
  };
  const Case cases[] = {
      {"no configuration: only the gift code", false, false, false, 0, false, false},
      {"no user details: like and share grey", true, false, false, 0, false, false},
      {"like taken, video 0 still offered", true, true, true, 0, false, false},
      {"video -1, gift code and rating switched off", true, true, false, -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays null in the first row, which is how a missing configuration reaches the dialog.
    std::shared_ptr<Model::FreeCoiinConfig> config;
    if (c.config) {
      config = std::make_shared<Model::FreeCoiinConfig>();
      config->fbLikeGoldAmount = 10;
      config->rewardVidGoldAmount = c.video;
      config->disableGiftCode = c.disableGift;
      config->disableRateApp = c.disableRate;
    }
    // Only the first flag varies with the row; the other two stay false.
    auto details = c.details ? std::make_shared<Model::FreeCoinUserDetails>(c.likeTaken, false, false) : nullptr;
    OpenWith(std::make_shared<Model::DataFreeCoin>(config, details));
    // The gift code does not need a configuration: it shows in the first row too, and only its own
    // switch hides it.
    EXPECT_EQ(app->Find("gGiftCode") != nullptr, !c.disableGift);
    EXPECT_EQ(app->Find("gLike") != nullptr, c.config);
    EXPECT_EQ(app->Find("gRateApp") != nullptr, c.config && !c.disableRate);
    // Zero is a valid amount and keeps the row with a label of 0; only a negative amount such as
    // -1 hides it.
    EXPECT_EQ(app->Find("gWatchVideo") != nullptr, c.config && c.video >= 0);
    if (c.config && c.video >= 0) {
      EXPECT_EQ(app->TextOf("goldWatch"), "Thưởng: 0 vàng");
    }
    if (c.config) {
      // Without user details the like is treated as taken. The second and third rows are therefore
      // grey, and the last one, with details and no like yet, is not.
      const bool grey = !c.details || c.likeTaken;
      auto* image = app->Find("btnLike")->GetComponent<Engine::Image>();
      ASSERT_NE(image, nullptr);
      // A red share below one half counts as grey. Comparing it with the flag checks both
      // directions, so an offered like that looks grey fails as well.
      EXPECT_EQ(image->GetColor().r < 0.5f, grey);
      if (grey) {
        ASSERT_TRUE(app->Press("btnLike"));
        app->Frames(10);
        // The zero holds over the whole table because the offered like of the last row is never
        // pressed.
        EXPECT_EQ(app->RequestsOf("fcl"), 0u) << "a grey like does nothing";
        EXPECT_TRUE(app->openedUrls.empty());
      }
    }
    ASSERT_TRUE(app->Press("DialogFreeCoinView/btnClose"));
    // The old view must be gone before the next row opens, or Find could return a row of the
    // previous dialog.
    ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogFreeCoinView") == nullptr; }, 20));
  }
}

}  // namespace
}  // namespace Orvane::Testing
