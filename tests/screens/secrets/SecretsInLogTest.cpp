// One run through the dialogs that take secrets: a log in, a password
// change, a scratch card, a store purchase, an exchanged card used at once.
// Afterwards not one captured log line holds any of them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "screens/topup/IAPTable.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

class SecretsInLogTest : public ::testing::Test {
 protected:
  std::string MessageText(const char* view = "DialogMessageView") const {
    return app->Find(view) != nullptr ? app->TextOf(std::string(view) + "/Content") : "";
  }
  void Dismiss() {
    for (int round = 0; round < 2; ++round) {
      // Either view can be holding the message, so both are tried in each round; the second round
      // catches one that appears while the first closes.
      for (const char* view : {"DialogMessageView", "DialogMessageAdminView"}) {
        if (app->Find(view) != nullptr) {
          ASSERT_TRUE(app->Press(std::string(view) + "/ButtonNull"));
        }
      }
      app->Frames(40);
    }
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(SecretsInLogTest, NoPasswordCardCodeSerialReceiptOrSessionReachesTheLog) {
  // Shared by the whole process, so it is cleared before the client starts.
  Screens::IAPTable::Reset();
  E2eOptions options;
  options.hall = LocalScenarioHall({"cfg", "p3"}, 300000);
  // The exchanged card is delivered a second later, which is why the test waits for newCard
  // further down.
  options.hall.exchangeDelivery = Realtime::Milliseconds{1000};
  app = std::make_unique<E2eClient>(std::move(options));
  app->Start();
  // Grows with each secret as the run types or receives it; the loop at the end searches the log
  // for every entry.
  std::vector<std::string> secrets = {"alice123"};
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  secrets.push_back(AppGlobal::UserSessionId());

  // The password, changed from the profile.
  ASSERT_TRUE(app->Press("HeaderMenuView/btnUserInfo"));
  ASSERT_TRUE(app->WaitForNode("DialogInfoView/btnChangePassword"));
  app->Frames(20);
  ASSERT_TRUE(app->Press("btnChangePassword"));
  ASSERT_TRUE(app->WaitForNode("DialogChangePasswordView/inputOldPassword"));
  app->Frames(20);
  ASSERT_TRUE(app->Type("inputOldPassword", "alice123"));
  ASSERT_TRUE(app->Type("inputNewPassword", "Pa55-m0i-r4t-kin"));
  secrets.push_back("Pa55-m0i-r4t-kin");
  ASSERT_TRUE(app->Press("btnSummit"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogChangePasswordView") == nullptr; }));
  Dismiss();
  if (app->Find("DialogInfoView") != nullptr) {
    ASSERT_TRUE(app->Press("DialogInfoView/btnClose"));
  }

  // A scratch card, then a store pack, in the top-up dialog.
  ASSERT_TRUE(app->Press("HeaderMenuView/btnTopup"));
  ASSERT_TRUE(app->WaitForNode("DialogNapVangView/tab0"));
  app->Frames(20);
  ASSERT_TRUE(app->Press("btnViettel"));
  ASSERT_TRUE(app->Type("inputCode", "111122223333"));
  ASSERT_TRUE(app->Type("inputSerial", "SV0001"));
  secrets.insert(secrets.end(), {"111122223333", "SV0001"});
  ASSERT_TRUE(app->Press("summitCard"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText("DialogMessageAdminView").empty(); }));
  // Dismissed right away, because the store purchase waits on the same view and would otherwise
  // take this message for its own answer.
  Dismiss();
  ASSERT_TRUE(app->Press("tab2"));
  ASSERT_TRUE(app->WaitForNode("tabInApp/iap0"));
  ASSERT_TRUE(app->Press("iap0"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("iapG") == 1u; }));
  // What the client sent as the receipt, read from the recorded request. The purchase token inside
  // is added on its own as well, since it could be logged without the rest.
  const std::string receipt = app->LastRequest("iapG")->params.GetText("r").ValueOr("");
  secrets.push_back(receipt);
  // A receipt without a token yields ?, which then fails the length check at the end, and an empty
  // receipt makes parse throw. Neither passes unnoticed.
  secrets.push_back(nlohmann::json::parse(receipt).value("purchaseToken", std::string("?")));
  // The hall's answer comes over the socket; its message goes before the close.
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText("DialogMessageAdminView").empty(); }));
  Dismiss();
  ASSERT_TRUE(app->Press("DialogNapVangView/btnClose"));

  // A phone card from the exchange, used at once.
  ASSERT_TRUE(app->Press("FooterMenuView/btnStore"));
  ASSERT_TRUE(app->WaitForNode("DialogDoiThuongView/value0"));
  app->Frames(20);
  // The exchange's own button, once nothing (the top-up dialog going, a
  // loading panel) lies over it.
  ASSERT_TRUE(app->RunUntil(
      [&] {
        // The ray goes through the button's centre. The wait ends when the topmost node hit there
        // belongs to the button; any other node on top means that it is still covered.
        Engine::Node* button = app->Find("DialogDoiThuongView/btnViettel");
        if (button == nullptr) return false;
        Engine::Node* top = app->engine.GetInput().Raycast(button->LocalToWorld(button->LocalRect().Center()));
        return top != nullptr && top->IsChildOf(button);
      },
      300));
  ASSERT_TRUE(app->Press("DialogDoiThuongView/btnViettel"));
  ASSERT_TRUE(app->Press("value0"));
  ASSERT_TRUE(app->Press("summitCard"));
  ASSERT_TRUE(app->RunUntil([] { return API::Client::APIGeneric::GetCASHOUT()->newCard; }, 400));
  Dismiss();
  ASSERT_TRUE(app->Press("histories"));
  ASSERT_TRUE(app->WaitForNode("tabHistory/LR000001"));
  ASSERT_TRUE(app->RunUntil([&] { return app->TextOf("LR000001/info") == "Xem"; }));
  ASSERT_TRUE(app->Press("LR000001"));
  ASSERT_TRUE(app->WaitForNode("DialogInformationLuckyCardView/btnNap"));
  app->Frames(20);
  std::string code = app->TextOf("DialogInformationLuckyCardView/inputCode");
  std::string serial = app->TextOf("DialogInformationLuckyCardView/inputSerial");
  ASSERT_FALSE(code.empty());
  secrets.insert(secrets.end(), {code, serial});
  // Both values are listed as shown and then without dashes, because a search for one form does
  // not find the other: 12-34 is not part of 1234.
  std::erase(code, '-');
  std::erase(serial, '-');
  secrets.insert(secrets.end(), {code, serial});
  ASSERT_TRUE(app->Press("btnNap"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText("DialogMessageAdminView").empty(); }));
  Dismiss();

  // Without this, an empty log would let all the checks below pass.
  ASSERT_TRUE(app->Logged("OnInitialized: PASS")) << "the run's log is captured";
  for (const std::string& secret : secrets) {
    // SV0001 has exactly 6 characters and just passes. A shorter string could turn up by chance in
    // an unrelated line.
    ASSERT_GE(secret.size(), 6u) << "a secret long enough to be told apart";
    EXPECT_FALSE(app->Logged(secret)) << "in the log: " << secret;
  }
  // Comes to 375000. The exact sum shows that the payments and the exchange went through, so the
  // log was searched after completed steps and not after refused ones.
  EXPECT_EQ(app->hall->Gold("alice"), 300000 + 52000 + 25000 - 12000 + 10000);
}

}  // namespace
}  // namespace Orvane::Testing
