/*
 * Takes the exchange dialog, where gold buys phone cards, through a full client and a local hall,
 * and checks the discount figure and the merging of history rows without a client. The client test
 * presses controls by node path, waits for the answer with RunUntil, then compares texts, the last
 * request and the hall's gold. Its steps build on each other, with the balance going 200000,
 * 178000, 200000, 90000, 190000, so a step cannot be moved or dropped alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "foundation/util/Convert.h"
#include "screens/exchange/ExchangeDialogs.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

using API::Client::APIGeneric;
using Screens::DialogDoiThuongView;
using Screens::DialogInformationLuckyCardView;
using Screens::LuckyDataSource;
namespace Model = Core::Model;
namespace Convert = Util::Convert;

// The client is null until a test creates it, and the helpers use it unchecked, so they may be
// called only after that.
class ExchangeDialogTest : public ::testing::Test {
 protected:
  // An absent box and an empty one both read as "", which lets a wait for non-empty text mean that
  // a message has arrived.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::string AdminText() const {
    return app->Find("DialogMessageAdminView") != nullptr ? app->TextOf("DialogMessageAdminView/Content") : "";
  }
  // Closes whichever of the two boxes is open and does nothing when neither is. A failed ASSERT in
  // here ends only this helper, not the test that called it.
  void Dismiss() {
    // The second round catches a box that comes up during the 40 frames after the first.
    for (int round = 0; round < 2; ++round) {
      for (const char* view : {"DialogMessageView", "DialogMessageAdminView"}) {
        if (app->Find(view) != nullptr) {
          ASSERT_TRUE(app->Press(std::string(view) + "/ButtonNull"));
        }
      }
      app->Frames(40);
    }
  }
  // No message may be open beforehand, or the wait would end at once on the old text. The helper
  // closes its own message, so calls can follow one another.
  void ExpectRefusal(const char* control, const std::string& text) {
    ASSERT_TRUE(app->Press(control));
    ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
    EXPECT_EQ(MessageText(), text);
    Dismiss();
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(ExchangeDialogTest, ACardIsBoughtCancelledBoughtAgainDeliveredCopiedAndToppedUp) {
  E2eOptions options;
  options.render = true;
  options.hall = LocalScenarioHall({"cfg"}, 200000);
  app = std::make_unique<E2eClient>(std::move(options));
  app->Start();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  // The price list is built from cardItems, so the dialog is opened only once they have arrived.
  ASSERT_TRUE(app->RunUntil([] { return AppGlobal::Instance().cardItems.has_value(); }));
  // Taken before the first exchange and compared again after it: the account loses 22000 but the
  // sum stays, so the price must land somewhere within the hall.
  const std::int64_t total = app->hall->TotalGold();

  // Where the user meets it: the footer, on the price list.
  ASSERT_TRUE(app->WaitForNode("FooterMenuView/btnStore"));
  ASSERT_TRUE(app->Press("FooterMenuView/btnStore"));
  ASSERT_TRUE(app->WaitForNode("DialogDoiThuongView/tabLucky"));
  app->Frames(20);
  // The dialog opens on the price list, and the history tab cannot be found until its button is
  // pressed.
  EXPECT_EQ(app->Find("tabHistory"), nullptr);
  EXPECT_EQ(app->TextOf("btnViettel"), "VIETTEL");
  // The scenario's prices: 10000 for 12000 (no discount) ... 100000 for 110000.
  EXPECT_EQ(app->TextOf("price0/cardValue"), Convert::FormatMoney(10000) + " vnđ");
  EXPECT_EQ(app->TextOf("price0/goldCost"), Convert::FormatMoney(12000));
  EXPECT_EQ(app->TextOf("price0/sale"), "");
  EXPECT_EQ(app->TextOf("price3/sale"), "-8%");
  EXPECT_EQ(app->TextOf("value3"), Convert::ConvertShortcutMoney(100000));

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_exchange.png").empty());
  const auto submit = app->PixelOf(frame, "summitCard", {-80, -15});
  // Asks only that green leads red by more than 30, so the exact shade may change without failing
  // the test.
  EXPECT_GT(submit.g, submit.r + 30) << "the green exchange button";
  const auto row = app->PixelOf(frame, "price0", {-240, 0});
  EXPECT_GT(row.b, row.r) << "the first price row takes the blue background";

  // Carrier and value both needed, in that check; nothing is sent.
  ExpectRefusal("summitCard", DialogDoiThuongView::kPickFirst);
  ASSERT_TRUE(app->Press("btnViettel"));
  ExpectRefusal("summitCard", DialogDoiThuongView::kPickFirst);
  EXPECT_EQ(app->RequestsOf("co"), 0u);

  ASSERT_TRUE(app->Press("value1"));
  // value1 is the card worth 20000, which costs 22000. The label shows the cost, while the request
  // checked below carries the value.
  EXPECT_EQ(app->TextOf("lbGoldNeed"),
            std::string(DialogDoiThuongView::kChipNeed) + ": <color=yellow>" + Convert::FormatMoney(22000) + "</color> chip");
  ASSERT_TRUE(app->Press("summitCard"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Đổi thẻ thành công");
  auto request = app->LastRequest("co");
  ASSERT_TRUE(request.has_value());
  // A missing parameter falls back to 0, which cannot pass for the expected 1. The byte follows
  // the carrier button: 1 here, 2 for the second card when it is topped up.
  EXPECT_EQ(request->params.GetByte("t").ValueOr(0), 1);
  EXPECT_EQ(request->params.GetInt("v").ValueOr(0), 20000);
  EXPECT_EQ(app->hall->Gold("alice"), 178000);
  EXPECT_EQ(app->hall->TotalGold(), total);
  Dismiss();

  // The history: the pending exchange, cancelled from its row.
  ASSERT_TRUE(app->WaitForNode("DialogDoiThuongView/histories"));
  ASSERT_TRUE(app->Press("histories"));
  ASSERT_TRUE(app->WaitForNode("tabHistory/LR000001"));
  EXPECT_EQ(app->TextOf("LR000001/tel"), "Viettel");
  EXPECT_EQ(app->TextOf("LR000001/status"), "Chờ xử lý");
  EXPECT_EQ(app->TextOf("LR000001/info"), "Hủy bỏ");
  // An exchange that is still pending must not raise the badge; only the delivery further down
  // does.
  EXPECT_FALSE(APIGeneric::GetCASHOUT()->newCard);
  ASSERT_TRUE(app->Press("LR000001/info"));
  // The row changes only after the hall has answered, so the status is polled before the button
  // text and the gold are read.
  ASSERT_TRUE(app->RunUntil([&] { return app->TextOf("LR000001/status") == "Hủy bỏ"; }));
  EXPECT_EQ(app->TextOf("LR000001/info"), "");
  EXPECT_EQ(app->hall->Gold("alice"), 200000) << "the gold came back";
  ASSERT_TRUE(app->Press("LR000001"));
  app->Frames(5);
  EXPECT_EQ(app->Find("DialogInformationLuckyCardView"), nullptr) << "a cancelled row opens nothing";

  // Bought again and delivered: the badge, then the card.
  ASSERT_TRUE(app->Press("DialogDoiThuongView/lucky"));
  ASSERT_TRUE(app->Press("btnMobifone"));
  ASSERT_TRUE(app->Press("value3"));
  ASSERT_TRUE(app->Press("summitCard"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  Dismiss();
  // The fourth card costs 110000: 200000 - 110000 = 90000.
  EXPECT_EQ(app->hall->Gold("alice"), 90000);
  // The limit of 400 has to leave room for the delivery delay.
  ASSERT_TRUE(app->RunUntil([] { return APIGeneric::GetCASHOUT()->newCard; }, 400)) << "delivered after 5 s";
  // Clears any message that came with the delivery, so that it does not cover the history button.
  Dismiss();
  ASSERT_TRUE(app->Press("histories"));
  EXPECT_FALSE(APIGeneric::GetCASHOUT()->newCard) << "the history seen";
  ASSERT_TRUE(app->WaitForNode("tabHistory/LR000002"));
  EXPECT_EQ(app->TextOf("LR000002/status"), "Thành công");
  EXPECT_EQ(app->TextOf("LR000002/info"), "Xem");
  ASSERT_TRUE(app->Press("LR000002"));
  ASSERT_TRUE(app->WaitForNode("DialogInformationLuckyCardView/btnNap"));
  app->Frames(20);
  // Code and serial are kept in locals because the view is gone after the top-up, while both are
  // still needed for the later checks.
  const std::string code = app->TextOf("DialogInformationLuckyCardView/inputCode");
  const std::string serial = app->TextOf("DialogInformationLuckyCardView/inputSerial");
  ASSERT_EQ(code.size(), 14u) << code;  // 12 digits in groups of four
  EXPECT_EQ(code[4], '-');
  ASSERT_FALSE(serial.empty());

  ASSERT_TRUE(app->Press("btnCopyCode"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(MessageText(), DialogInformationLuckyCardView::kCopied);
  ASSERT_EQ(app->copiedTexts.size(), 1u);
  EXPECT_EQ(app->copiedTexts.back(), code) << "copied as shown, dashes and all";
  Dismiss();
  ASSERT_TRUE(app->Press("btnCopySerial"));
  ASSERT_TRUE(app->RunUntil([&] { return app->copiedTexts.size() == 2u; }));
  EXPECT_EQ(app->copiedTexts.back(), serial);
  Dismiss();

  // Used at once: sent without dashes, paid its face value.
  ASSERT_TRUE(app->Press("btnNap"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Nạp thẻ thành công, bạn nhận được 100000 Vàng");
  auto topUp = app->LastRequest("+c");
  ASSERT_TRUE(topUp.has_value());
  EXPECT_EQ(topUp->params.GetByte("t").ValueOr(0), 2);
  // Removing the two dashes turns the 14 characters shown into the 12 that are sent.
  std::string plain = code;
  std::erase(plain, '-');
  EXPECT_EQ(topUp->params.GetText("c").ValueOr(""), plain);
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogInformationLuckyCardView") == nullptr; }));
  // The card pays its face value, not its price: 90000 + 100000 = 190000, so the round trip has
  // cost 10000.
  EXPECT_EQ(app->hall->Gold("alice"), 190000);
  EXPECT_EQ(app->hall->TotalGold(), total) << "gold moved, none made or lost";
  Dismiss();

  // Checked at the very end, so it covers the showing, the copying and the top-up: neither form of
  // the code nor the serial may appear in the log.
  for (const std::string& secret : {code, plain, serial}) EXPECT_FALSE(app->Logged(secret)) << "logged: " << secret;
}

TEST(ExchangeFigures, DiscountInSinglePrecisionAndNoneForAZeroValue) {
  struct Case {
    std::int32_t value, cost;
    std::optional<int> discount;
  };
  // The rows fit a discount measured against 1.2 times the value: for 100000 at 110000 that is
  // 10000 / 120000 = 8.33 percent, cut to 8. A cost of 120000 gives zero and so no figure, and
  // 130000 gives -8.33, cut towards zero to -8. A value of zero or less has no discount.
  const Case cases[] = {
      {100000, 110000, 8},  // 8.33 truncated
      {100000, 120000, std::nullopt},
      {100000, 130000, -8},  // shown "--8%"
      {0, 5000, std::nullopt},
      {-10, 5000, std::nullopt},
      // Far past the int range: bounded, never an undefined conversion.
      {10, -2'000'000'000, static_cast<int>(static_cast<float>(INT_MAX / 2))},
      {20000, 22000, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogDoiThuongView::Discount(c.value, c.cost), c.discount) << c.value << "/" << c.cost;
}

// Status 2 is the delivered record here. It wins over others with the same code wherever it stands
// in the list, and otherwise the first record of the code is kept.
TEST(ExchangeFigures, OneRowPerCodeKeepsTheDeliveredRecord) {
  auto record = [](const char* code, std::int32_t status) {
    auto r = std::make_shared<Model::CardHistory>();
    r->code = code;
    r->status = status;
    return r;
  };
  const auto pendingA = record("A", 1), doneA = record("A", 2), pendingB = record("B", 1), cancelledC = record("C", 3),
             otherC = record("C", 1);
  // Five records become three rows in the order in which the codes first appear. doneA comes third
  // in the input but takes row 0, because pendingA had opened that place.
  const auto rows = LuckyDataSource::OnePerCode({pendingA, pendingB, doneA, cancelledC, otherC});
  ASSERT_EQ(rows.size(), 3u);
  // Shared pointers are compared, so the rows must hold the very records passed in and not copies
  // of them.
  EXPECT_EQ(rows[0], doneA) << "the delivered record of A, in A's place";
  EXPECT_EQ(rows[1], pendingB);
  EXPECT_EQ(rows[2], cancelledC) << "no delivered record: the first";
}

}  // namespace
}  // namespace Orvane::Testing
