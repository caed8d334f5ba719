/*
 * Walks the gold transfer form from an agency row of the top-up dialog to a finished transfer,
 * then to a refusal by the hall, and over to the exchange dialog and back. The form checks for
 * missing fields, then the reason, then that both receivers match; the amount is checked while
 * typing and again on submit. Only a form that passes sends a "tg" request. The balance runs
 * through the whole session, so later figures depend on earlier steps. Parsing and fee are tested
 * apart through static functions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/AppGlobal.h"
#include "screens/exchange/TransferGold.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DialogTransferGoldView;

class TransferGoldTest : public ::testing::Test {
 protected:
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::string AdminText() const {
    return app->Find("DialogMessageAdminView") != nullptr ? app->TextOf("DialogMessageAdminView/Content") : "";
  }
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
  // Dismisses the message before returning, so the next call cannot match an old one.
  void ExpectMessage(const std::string& text) {
    ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 100)) << text;
    EXPECT_EQ(MessageText(), text);
    Dismiss();
  }
  // Controls have the same names in different rows, so the search starts at the row. A missing row
  // or button is reported and gives false instead of a null dereference.
  bool PressIn(const std::string& row, const char* control) {
    Engine::Node* node = app->Find(row);
    Engine::Node* button = node != nullptr ? node->FindDeep(control) : nullptr;
    EXPECT_NE(button, nullptr) << row << "/" << control;
    return button != nullptr && app->PressNode(*button);
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(TransferGoldTest, FromAnAgencyRowTheFormRefusesInOrderThenSendsGoldAndItsFee) {
  E2eOptions options;
  options.render = true;
  options.hall = LocalScenarioHall({"cfg", "p3", "ag"}, 1'000'000);
  app = std::make_unique<E2eClient>(std::move(options));
  app->Start();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  // The agency list comes as a push after login; the dialog is opened only once it has arrived.
  ASSERT_TRUE(app->RunUntil([] { return AppGlobal::Instance().agency.has_value(); }));
  const std::int64_t total = app->hall->TotalGold();

  // The top-up dialog's agency tab.
  ASSERT_TRUE(app->Press("HeaderMenuView/btnTopup"));
  ASSERT_TRUE(app->WaitForNode("DialogNapVangView/tab3"));
  app->Frames(20);
  ASSERT_TRUE(app->Press("tab3"));
  ASSERT_TRUE(app->WaitForNode("tabAgency/agency_daily.vang"));
  EXPECT_EQ(app->TextOf("agency_daily.vang/stt"), "0") << "rows count from 0";
  EXPECT_EQ(app->TextOf("agency_daily.vang/agency"), "Đại lý Vàng");
  EXPECT_EQ(app->TextOf("agency_bob/stt"), "1");
  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_topup_agencies.png").empty());
  const auto transfer = app->PixelOf(frame, "agency_daily.vang/btnTransfer", {-40, -12});
  EXPECT_GT(transfer.g, transfer.r + 30) << "the green transfer button";

  // A page link only for http(s).
  ASSERT_TRUE(PressIn("agency_bob", "btnfb"));
  EXPECT_TRUE(app->openedUrls.empty()) << "a file: link is not opened";
  ASSERT_TRUE(PressIn("agency_daily.vang", "btnfb"));
  ASSERT_EQ(app->openedUrls.size(), 1u);
  EXPECT_EQ(app->openedUrls.back(), "https://example.org/daily.vang");

  ASSERT_TRUE(PressIn("agency_daily.vang", "btnTransfer"));
  ASSERT_TRUE(app->WaitForNode("DialogTransferGoldView/btnTransfer"));
  app->Frames(20);
  // The row fills both receiver fields, so only an edit makes them differ.
  EXPECT_EQ(app->TextOf("inputTKNhan1"), "daily.vang");
  EXPECT_EQ(app->TextOf("inputTKNhan2"), "daily.vang");
  EXPECT_NE(app->TextOf("textQuyDinh").find("<color=yellow>2%</color>"), std::string::npos);

  // The checks in their order.
  ASSERT_TRUE(app->Type("inputTKNhan2", ""));
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
  ExpectMessage(DialogTransferGoldView::kFillAll);
  ASSERT_TRUE(app->Type("inputTKNhan2", "Daily.vang"));
  ASSERT_TRUE(app->Type("inputGold", "300000"));
  // The fee follows the typed amount before any submit: 300000 x 2 / 100 = 6000.
  EXPECT_EQ(app->TextOf("Cost"), "6,000");
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
  // The receivers already differ in case here, yet the missing reason is reported, so it is
  // checked first.
  ExpectMessage(DialogTransferGoldView::kNoReason);
  ASSERT_TRUE(app->Type("inputReason", "mua vàng"));
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
  // The comparison is case-sensitive: Daily.vang is not daily.vang.
  ExpectMessage(DialogTransferGoldView::kReceiversDiffer);
  ASSERT_TRUE(app->Type("inputTKNhan2", "daily.vang"));
  // One below the minimum of 200000, and one too large for a 32-bit integer.
  for (const char* amount : {"199999", "3000000000"}) {
    SCOPED_TRACE(amount);
    ASSERT_TRUE(app->Type("inputGold", amount));
    // Typing alone already raises the message, so it is dismissed before the submit raises it a
    // second time.
    ExpectMessage(DialogTransferGoldView::kCheckAmount);  // the fee's own check
    EXPECT_EQ(app->TextOf("Cost"), "");
    ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
    ExpectMessage(DialogTransferGoldView::kCheckAmount);
  }
  EXPECT_EQ(app->RequestsOf("tg"), 0u);

  ASSERT_TRUE(app->Type("inputGold", "200000"));
  EXPECT_EQ(app->TextOf("Cost"), "4,000");
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Bạn đã chuyển vàng thành công cho người chơi daily.vang");
  auto request = app->LastRequest("tg");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->params.GetInt("$").ValueOr(0), 200000);
  EXPECT_EQ(request->params.GetText("m").ValueOr(""), "mua vàng");
  // The fee is paid on top: 200000 + 4000 leave alice, and 796000 remain.
  EXPECT_EQ(app->hall->Gold("alice"), 1'000'000 - 204'000);
  EXPECT_EQ(app->hall->Gold("daily.vang"), 1'200'000);
  EXPECT_EQ(app->hall->TotalGold(), total) << "the fee went to the house's fees";
  // Success empties the form, so the next transfer fills in each field anew.
  for (const char* field : {"inputTKNhan1", "inputTKNhan2", "inputGold", "inputReason", "Cost"})
    EXPECT_EQ(app->TextOf(field), "") << field;
  Dismiss();

  // The server's refusal.
  ASSERT_TRUE(app->Type("inputTKNhan1", "nobody"));
  ASSERT_TRUE(app->Type("inputTKNhan2", "nobody"));
  ASSERT_TRUE(app->Type("inputGold", "250000"));
  ASSERT_TRUE(app->Type("inputReason", "thử"));
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnTransfer"));
  ExpectMessage("Tài khoản nhận không tồn tại");
  // Neither the 250000 nor its fee was taken.
  EXPECT_EQ(app->hall->Gold("alice"), 796'000);

  // The agency button: the exchange dialog on its agency tab, whose row
  // brings the transfer back and closes it.
  ASSERT_TRUE(app->Press("DialogTransferGoldView/btnAgency"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogTransferGoldView") == nullptr; }));
  ASSERT_TRUE(app->WaitForNode("DialogDoiThuongView/tabAgency"));
  ASSERT_TRUE(app->WaitForNode("DialogDoiThuongView/agency_bob"));
  app->Frames(20);
  ASSERT_TRUE(PressIn("DialogDoiThuongView/agency_bob", "btnTransfer"));
  ASSERT_TRUE(app->WaitForNode("DialogTransferGoldView/btnTransfer"));
  // The form names bob and not the earlier receiver, so the name comes from the row just pressed.
  EXPECT_EQ(app->TextOf("inputTKNhan1"), "bob");
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogDoiThuongView") == nullptr; }));
}

TEST(TransferFigures, AmountsAreReadIn64BitsAndTheFeeTruncated) {
  // Accepted are plain digits from 200000 to 2147483647, the largest signed 32-bit value. 2e5
  // equals 200000 as a number and is still refused, like a sign, a fraction or a leading space.
  const std::pair<const char*, std::optional<std::int32_t>> amounts[] = {
      {"200000", 200000},       {"199999", std::nullopt},    {"2147483647", 2147483647},
      {"2147483648", std::nullopt}, {"3000000000", std::nullopt}, {"99999999999", std::nullopt},
      {"", std::nullopt},       {"2e5", std::nullopt},       {"200000.5", std::nullopt},
      {"-200000", std::nullopt}, {" 200000", std::nullopt},
  };
  for (const auto& [text, amount] : amounts) EXPECT_EQ(DialogTransferGoldView::ParseAmount(text), amount) << text;
  EXPECT_EQ(DialogTransferGoldView::Fee(200000, 2), 4000);
  // 2147483647 x 3 = 6442450941 needs 64 bits; divided by 100 and truncated it gives 64424509.
  EXPECT_EQ(DialogTransferGoldView::Fee(2147483647, 3), 64424509);  // no 32-bit product
  EXPECT_EQ(DialogTransferGoldView::Fee(200050, 3), 6001);          // 6001.5 truncated
  EXPECT_EQ(DialogTransferGoldView::Fee(300000, 0), 0);
}

}  // namespace
}  // namespace Orvane::Testing
