/*
 * Buys gold packs through the store tab of a full client and follows purchases from the store
 * through IAPTable to the hall, where they end as credited gold. IAPTable is used through static
 * calls, so the fixture resets it before and after each test. A receipt leaves as an "iapG"
 * request, and the purchase stays pending in the store until that request could be sent. The last
 * test runs the sandbox store alone, with a listener that chooses the answer.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/app/AppGlobal.h"

#include "foundation/util/Convert.h"
#include "platform/kits/StoreKit.h"
#include "screens/topup/IAPTable.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

namespace Kits = Platform::Kits;
using Screens::IAPTable;

// Nests JSON as text twice: the order data is dumped into "json", and that object is dumped again
// into "Payload". A reader therefore parses three times to reach the order id.
std::string Receipt(const std::string& order, const std::string& product) {
  const nlohmann::json data = {{"orderId", order}, {"productId", product}, {"purchaseToken", "t0k3n-" + order}};
  const nlohmann::json payload = {{"json", data.dump()}, {"signature", "sandbox"}};
  return nlohmann::json{{"Payload", payload.dump()}}.dump();
}

class StoreTabTest : public ::testing::Test {
 protected:
  void SetUp() override { IAPTable::Reset(); }
  void TearDown() override { IAPTable::Reset(); }
  // With logIn false the client runs without a game server, which lets a test call IAPTable before
  // any connection exists.
  void Start(std::shared_ptr<Kits::IStoreKit> store, bool logIn = true) {
    E2eOptions options;
    options.render = true;
    options.hall = LocalScenarioHall({"cfg", "p3"}, 1000);
    options.kits.store = std::move(store);
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    if (logIn) {
      ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    }
  }
  void OpenStoreTab() {
    ASSERT_TRUE(app->Press("HeaderMenuView/btnTopup"));
    ASSERT_TRUE(app->WaitForNode("DialogNapVangView/tab2"));
    app->Frames(20);
    ASSERT_TRUE(app->Press("tab2"));
    ASSERT_TRUE(app->WaitForNode("tabInApp/iap0"));
  }
  std::string AdminText() const {
    return app->Find("DialogMessageAdminView") != nullptr ? app->TextOf("DialogMessageAdminView/Content") : "";
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(StoreTabTest, TheDesktopSandboxStoreSellsAPackAndTheHallCreditsItOnce) {
  Start(nullptr);  // the desktop's own (sandbox) store
  const std::int64_t total = app->hall->TotalGold();
  OpenStoreTab();
  EXPECT_EQ(app->TextOf("iap0/itemCost"), Util::Convert::ConvertShortcutMoney(20000) + " vnđ");
  EXPECT_EQ(app->TextOf("iap0/goldAmound"), Util::Convert::ConvertShortcutMoney(25000));
  // The literal pins the format itself: the comparison above would still hold if converter and
  // dialog changed together.
  EXPECT_EQ(app->TextOf("iap0/itemCost"), "20K vnđ");
  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_topup_store.png").empty());
  const auto pack = app->PixelOf(frame, "iap1", {-100, -50});
  EXPECT_GT(pack.g, pack.r + 30) << "the green pack button";

  ASSERT_TRUE(app->Press("iap0"));
  ASSERT_TRUE(app->RunUntil([&] { return !AdminText().empty(); }));
  EXPECT_EQ(AdminText(), "Mua gói thành công, bạn nhận được 25000 Vàng");
  // 1000 at login plus the 25000 of the pack.
  EXPECT_EQ(app->hall->Gold("alice"), 26000);
  EXPECT_EQ(app->hall->TotalGold(), total) << "paid from the house";
  auto request = app->LastRequest("iapG");
  ASSERT_TRUE(request.has_value());
  const std::string receipt = request->params.GetText("r").ValueOr("");
  ASSERT_FALSE(receipt.empty());
  EXPECT_FALSE(app->Logged(receipt));
  // The token is also looked for by itself, since a log line could carry it without the rest of
  // the receipt.
  EXPECT_FALSE(app->Logged(nlohmann::json::parse(receipt).value("purchaseToken", std::string("?"))));
}

TEST_F(StoreTabTest, APurchaseStaysPendingUntilItsReceiptReachedAConnectedServer) {
  auto store = std::make_shared<Kits::FakeStoreKit>();
  store->products = {{"orvane.gold.20k", "20.000 đ"}, {"orvane.gold.50k", "50.000 đ"}};
  Start(store, false);

  // Before the store answered: only a log line.
  IAPTable::BuyProductID("orvane.gold.20k");
  EXPECT_TRUE(app->Logged("BuyProductID FAIL. Not initialized."));
  EXPECT_TRUE(store->requestedPurchases.empty());

  // Paid while no game server is connected: kept by the store.
  const Kits::StorePurchase paid{"orvane.gold.50k", "SANDBOX.7", Receipt("SANDBOX.7", "orvane.gold.50k"), "sandbox"};
  EXPECT_EQ(IAPTable::ProcessPurchase(paid), Kits::PurchaseProcessing::Pending);

  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  OpenStoreTab();
  ASSERT_TRUE(store->initialized);
  IAPTable::BuyProductID("orvane.gold.unknown");
  EXPECT_TRUE(app->Logged("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
  ASSERT_TRUE(app->Press("iap1"));
  ASSERT_EQ(store->requestedPurchases, std::vector<std::string>{"orvane.gold.50k"});

  // Unreadable receipts are never taken as claimed.
  for (const std::string& bad : {std::string("{not json"), std::string(R"({"Payload": ""})"),
                                 std::string(R"({"Payload": "{\"json\": 5}"})"), std::string("[]")}) {
    // The four break at different depths: no JSON at all, an empty payload, a number where the
    // order text belongs, and an array instead of an object.
    store->Deliver({"orvane.gold.20k", "bad", bad, ""});
  }
  EXPECT_EQ(store->pending.size(), 4u);
  EXPECT_EQ(app->RequestsOf("iapG"), 0u);

  // The paid one, handed over again once the server is there.
  store->pending.clear();
  store->Deliver(paid);
  // The four bad receipts were cleared first, so an empty list here means this purchase completed.
  // The test runs no frames after the delivery, so completion follows the sending and not the
  // hall's answer.
  EXPECT_TRUE(store->pending.empty()) << "complete once sent";
  ASSERT_TRUE(app->RunUntil([&] { return app->hall->Gold("alice") == 66000; }));
  // The same order again: the hall refuses it, nothing more is credited.
  store->Deliver(paid);
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("iapG") == 2u; }));
  // Seeing the request alone would prove nothing about the gold; these frames leave the hall time
  // to answer.
  app->Frames(20);
  EXPECT_EQ(app->hall->Gold("alice"), 66000);
}

TEST(SandboxStore, APendingPurchaseIsHandedOverAgainAtTheNextStart) {
  struct Listener final : Kits::IStoreListener {
    std::vector<std::string> seen;
    Kits::PurchaseProcessing answer = Kits::PurchaseProcessing::Pending;
    void OnInitialized(const std::vector<Kits::StoreProduct>&) override {}
    void OnInitializeFailed(const std::string&) override {}
    Kits::PurchaseProcessing ProcessPurchase(const Kits::StorePurchase& purchase) override {
      seen.push_back(purchase.productId);
      return answer;
    }
    void OnPurchaseFailed(const std::string& productId, const std::string&) override { seen.push_back("failed " + productId); }
  } listener;
  Kits::SandboxStoreKit store;
  store.Initialize({"a", "b"}, &listener);
  store.Purchase("a");
  store.Purchase("zzz");
  // Only the ids given to Initialize can be bought: "zzz" fails and leaves nothing pending, so the
  // count below is 1.
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"a", "failed zzz"}));
  EXPECT_EQ(store.PendingCount(), 1u);
  listener.answer = Kits::PurchaseProcessing::Complete;
  store.Initialize({"a", "b"}, &listener);
  // The last entry was "failed zzz", so "a" at the end can only come from the second Initialize,
  // and Complete then removes the purchase.
  EXPECT_EQ(listener.seen.back(), "a");
  EXPECT_EQ(store.PendingCount(), 0u);
}

}  // namespace
}  // namespace Orvane::Testing
