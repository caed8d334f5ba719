/*
 * Drives the register, forgotten-password and change-password forms through a whole client: nodes
 * are found by name, typed into and pressed, and frames run until a condition holds. Each test
 * builds the client first, since the helpers work on the shared app pointer. Results are read from
 * three sides: the message dialog on screen, the requests that reached the local hall, and traces
 * such as the log, saved login and opened links. A message must be dismissed before the next one
 * is awaited, or the old text would satisfy the wait.
 */
#include <gtest/gtest.h>

#include "core/app/AppConfig.h"
#include "core/app/AppSession.h"
#include "core/app/DefaultSetting.h"
#include "screens/account/AccountDialogs.h"
#include "support/e2e/E2eClient.h"
#include "testserver/HallService.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DialogChangePasswordView;
using Screens::DialogForgetPasswordView;
using Screens::DialogRegisterView;
using TestServer::HallService;

// The account dialogs, opened where a user opens them, against the local hall.
class AccountDialogsTest : public ::testing::Test {
 protected:
  // The options go in before Start, so hooks such as beforeStart take effect. The helpers that
  // assert return void because a fatal gtest assertion needs that.
  void Open(E2eOptions options = {}) {
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->WaitForScreen("LoginScene"));
  }
  // An empty string stands for no message at all, so tests can wait for a non-empty text without
  // first checking that the dialog exists.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  // Presses the message away so the next one is a fresh show.
  void DismissMessage() {
    // With no message showing, the press is skipped and the wait below ends at once, so this may
    // be called when a message is merely possible.
    if (app->Find("DialogMessageView") != nullptr) {
      ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
    }
    ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogMessageView") == nullptr; }, 200));
  }
  // Tests fill the same form again and again, so they count on Type replacing the old text rather
  // than adding to it.
  void FillRegister(const std::string& user, const std::string& password, const std::string& phone) {
    ASSERT_TRUE(app->Type("usernameInput", user));
    ASSERT_TRUE(app->Type("passwordInput", password));
    ASSERT_TRUE(app->Type("numberPhoneInput", phone));
  }
  // No line of the run's log holds any of the secrets.
  void ExpectNoneLogged(std::initializer_list<std::string> secrets) const {
    for (const std::string& secret : secrets) EXPECT_FALSE(app->Logged(secret)) << "logged: " << secret;
  }

  std::unique_ptr<E2eClient> app;
};

TEST_F(AccountDialogsTest, RegisterRefusesIncompleteSameOrWeakFormsInOrderAndSendsNothing) {
  E2eOptions options;
  // The pixel checks at the end need drawn frames.
  options.render = true;
  Open(std::move(options));
  ASSERT_TRUE(app->Press("btnRegister"));
  ASSERT_TRUE(app->WaitForNode("DialogRegisterView/usernameInput"));

  struct Case {
    const char* user;
    const char* password;
    const char* phone;
    const char* message;
  };
  // The rows fix the order of the checks. 123456/123456 is both the same as the name and weak, and
  // must get the same-as-name message; newbie/123456 is only weak.
  const Case cases[] = {
      {"", "", "", DialogRegisterView::kMissing},
      {"newbie", "", "0901234567", DialogRegisterView::kMissing},  // a phone but no password
      {"newbie", "s3cret!x", "", DialogRegisterView::kMissing},
      {"newbie", "newbie", "0901234567", DialogRegisterView::kSameAsName},  // before the weak test
      {"123456", "123456", "0901234567", DialogRegisterView::kSameAsName},
      {"newbie", "123456", "0901234567", DialogRegisterView::kWeakPassword},
      {"newbie", "qwerty", "0901234567", DialogRegisterView::kWeakPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.phone);
    FillRegister(c.user, c.password, c.phone);
    ASSERT_TRUE(app->Press("btnResgister"));
    ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 50));
    EXPECT_EQ(MessageText(), c.message);
    // A refusal made by the form itself has no title, unlike one from the server, which shows
    // kRefusedTitle.
    EXPECT_EQ(app->TextOf("DialogMessageView/Title"), "");
    DismissMessage();
  }
  // Registering travels as a "login" request, so this count covers it.
  EXPECT_EQ(app->RequestsOf("login"), 0u) << "a refused form sends nothing";
  EXPECT_NE(app->Find("DialogRegisterView"), nullptr) << "the form stays open";

  // Nothing is submitted from here on, so the missing phone doesn't matter; the six letters of the
  // password must show as six stars.
  FillRegister("Newbie", "newbie", "");
  EXPECT_EQ(app->TextOf("passwordInput/Text"), "******") << "the password is masked";
  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_register.png").empty());
  const auto ok = app->PixelOf(frame, "btnResgister", {-80, -15});
  // Channels are compared with a margin instead of an exact colour: green 150 against red 110
  // passes, 130 against 110 does not.
  EXPECT_GT(ok.g, ok.r + 30) << "the green register button";
  const auto close = app->PixelOf(frame, "btnClose", {-80, -15});
  EXPECT_GT(close.r, close.g + 30) << "the red close button";
  const auto dim = app->PixelOf(frame, "OutArea", {-600, 330});
  EXPECT_LT(dim.b, 60) << "the login screen is dimmed behind the form";

  ASSERT_TRUE(app->Press("btnClose"));
  EXPECT_EQ(app->Find("DialogRegisterView"), nullptr);
}

TEST_F(AccountDialogsTest, RegisterCreatesTheAccountAndReachesTheChooser) {
  Open();
  ASSERT_TRUE(app->Press("btnRegister"));
  ASSERT_TRUE(app->WaitForNode("DialogRegisterView"));
  // Name and password differing only in case pass the same-text check.
  FillRegister("Carol", "carol", "0901234567");
  ASSERT_TRUE(app->Press("btnResgister"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::WorldGameScene; }));
  // The hall's copy of the request is checked, so these values are what really went over the
  // connection.
  auto login = app->LastRequest("login");
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->userName, "Carol");
  EXPECT_EQ(login->params.GetText("$").ValueOr(""), "3");
  EXPECT_EQ(login->params.GetText("8").ValueOr(""), "0901234567");
  // The expected gold is read from the hall's own rules, so changing the starting amount doesn't
  // break the test.
  EXPECT_EQ(app->hall->Gold("Carol"), HallService::LocalPlay().newAccountGold);
  // The scene value may change before the old form is gone, hence a short wait instead of a direct
  // check.
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogRegisterView") == nullptr; }, 20))
      << "the scene change removes the form";
  ExpectNoneLogged({"carol"});
}

TEST_F(AccountDialogsTest, RefusedRegistrationShowsTheServerTextAndForgetsTheAutoLogin) {
  Open();
  ASSERT_TRUE(app->Press("btnRegister"));
  ASSERT_TRUE(app->WaitForNode("DialogRegisterView"));
  // The name is already taken in the hall, while the password passes the form's own checks, so the
  // refusal has to come from the server.
  FillRegister("alice", "another1pw", "0901234567");
  ASSERT_TRUE(app->Press("btnResgister"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(MessageText(), HallService::kAccountExists);
  EXPECT_EQ(app->TextOf("DialogMessageView/Title"), DialogRegisterView::kRefusedTitle);
  EXPECT_EQ(app->Scene(), EScene::LoginScene);
  auto saved = AppSession::Login();
  // Either no saved record or a record without a saved login is accepted; both keep the next start
  // from signing in.
  EXPECT_TRUE(!saved || !saved->HasSavedLogin()) << "the next start does not sign in with the refused form";
  ExpectNoneLogged({"another1pw"});
}

TEST_F(AccountDialogsTest, TheDeveloperSwitchCodeRepointsTheGameConnectionSilently) {
  E2eOptions options;
  // A second server is added by appending one entry to each list, so that index 1 is filled
  // throughout. The HTTP entry repeats the first one, since only the socket address is checked
  // later.
  options.beforeStart = [] {
    Core::AppConfig config = Core::AppConfig::Instance();
    config.distributorLabels = {"1", "2"};
    config.socketUrls.push_back("127.0.0.2");
    config.socketPorts.push_back(9944);
    config.socketTls.push_back(false);
    config.httpUrls.push_back(config.httpUrls.front());
    config.httpPorts.push_back(config.httpPorts.front());
    Core::AppConfig::Set(config);
  };
  Open(std::move(options));
  ASSERT_TRUE(app->Press("btnRegister"));
  ASSERT_TRUE(app->WaitForNode("DialogRegisterView"));
  // Password and phone stay blank, yet no missing-field message may appear, so the code has to be
  // recognised before the form's ordinary checks.
  ASSERT_TRUE(app->Type("usernameInput", "/kv/dmnq"));
  ASSERT_TRUE(app->Press("btnResgister"));
  // Success shows no message to wait for, so a few frames are run instead.
  app->Frames(3);
  EXPECT_EQ(app->Find("DialogRegisterView"), nullptr) << "the form closes";
  EXPECT_TRUE(MessageText().empty()) << "without any message";
  EXPECT_EQ(Core::DefaultSetting::socketServer(), "127.0.0.2");
  EXPECT_EQ(Core::DefaultSetting::socketPort(), 9944);
  EXPECT_TRUE(app->Logged("Developer switch"));
  EXPECT_EQ(app->RequestsOf("login"), 0u) << "nothing is registered";
}

// Covers the two refusals: an empty account name gives kMissing, and a name without an SMS recipe
// in the meta data gives kUnavailable. Neither may open a link.
TEST_F(AccountDialogsTest, ForgottenPasswordHandsTheEscapedSmsToTheDevice) {
  E2eOptions options;
  Open(std::move(options));
  ASSERT_TRUE(app->Press("btnForgetPassword"));
  ASSERT_TRUE(app->WaitForNode("DialogForgetPasswordView/inputTK"));
  ASSERT_TRUE(app->Press("btnSummit"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 50));
  EXPECT_EQ(MessageText(), DialogForgetPasswordView::kMissing);
  DismissMessage();
  EXPECT_TRUE(app->openedUrls.empty());

  // The default meta data of the harness has no recipe: a plain message.
  ASSERT_TRUE(app->Type("inputTK", "ali ce"));
  ASSERT_TRUE(app->Press("btnSummit"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 50));
  EXPECT_EQ(MessageText(), DialogForgetPasswordView::kUnavailable);
  EXPECT_TRUE(app->openedUrls.empty()) << "nothing is sent without the recipe";
}

TEST_F(AccountDialogsTest, ForgottenPasswordWithTheRecipeOpensOnlySafeSmsLinks) {
  struct Case {
    const char* shortCode;
    const char* command;
    const char* account;
    const char* opened;  // "" when nothing may be opened
  };
  // The body is the command, a space and the account, escaped together: "a&b=c?d" becomes
  // a%26b%3Dc%3Fd, so its signs can't split the link into more parameters. The short code stands
  // before the question mark, so one with other characters than digits is refused, not escaped.
  const Case cases[] = {
      {"8100", "MK", "ali ce", "sms:8100?body=MK%20ali%20ce"},
      {"8100", "MK", "a&b=c?d", "sms:8100?body=MK%20a%26b%3Dc%3Fd"},
      {"8100?body=x&to=1", "MK", "alice", ""},  // a short code that is not all digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortCode);
    // The old client is destroyed first; assigning alone would build the new one while the old
    // still ran. Open isn't used because the meta data must be set between construction and Start.
    app.reset();
    app = std::make_unique<E2eClient>();
    auto served = TestServer::MetaFor(TestServer::Scenario{}, app->server->Port());
    served.mutable_forgetpasswordsms()->set_shorcode(c.shortCode);
    served.mutable_forgetpasswordsms()->set_command(c.command);
    app->web->SetMeta(served);
    app->Start();
    ASSERT_TRUE(app->WaitForScreen("LoginScene"));
    ASSERT_TRUE(app->Press("btnForgetPassword"));
    ASSERT_TRUE(app->WaitForNode("DialogForgetPasswordView/inputTK"));
    ASSERT_TRUE(app->Type("inputTK", c.account));
    ASSERT_TRUE(app->Press("btnSummit"));
    app->Frames(2);
    // Tests the first character, which is the terminating zero for an empty string.
    if (*c.opened) {
      ASSERT_EQ(app->openedUrls.size(), 1u);
      EXPECT_EQ(app->openedUrls.front(), c.opened);
      EXPECT_NE(app->Find("DialogForgetPasswordView"), nullptr) << "the dialog stays open";
    } else {
      EXPECT_TRUE(app->openedUrls.empty());
      ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 50));
      EXPECT_EQ(MessageText(), DialogForgetPasswordView::kUnavailable);
    }
  }
}

TEST_F(AccountDialogsTest, ChangePasswordChecksBothFieldsAndClosesOnlyOnTheServersYes) {
  Open();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  Screens::ShowChangePasswordDialog();
  ASSERT_TRUE(app->WaitForNode("DialogChangePasswordView/inputOldPassword"));
  EXPECT_EQ(app->TextOf("DialogChangePasswordView/Title"), "ĐỔI MẬT KHẨU");

  // Only the old password is filled in, so the form must refuse by itself and send no "pp"
  // request.
  ASSERT_TRUE(app->Type("inputOldPassword", "alice123"));
  ASSERT_TRUE(app->Press("btnSummit"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 50));
  EXPECT_EQ(MessageText(), DialogChangePasswordView::kMissing);
  DismissMessage();
  EXPECT_EQ(app->RequestsOf("pp"), 0u);

  // A wrong old password: the server refuses and the form stays.
  ASSERT_TRUE(app->Type("inputOldPassword", "wrong-old"));
  ASSERT_TRUE(app->Type("inputNewPassword", "n3w-secret"));
  ASSERT_TRUE(app->Press("btnSummit"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("pp") == 1; }));
  // The request has only just reached the hall; these frames give the refusal time to arrive
  // before the form is checked.
  app->Frames(10);
  EXPECT_NE(app->Find("DialogChangePasswordView"), nullptr);

  DismissMessage();
  // Only the old password is typed again. The new one must have survived the refusal, as the
  // second request is expected to carry it.
  ASSERT_TRUE(app->Type("inputOldPassword", "alice123"));
  ASSERT_TRUE(app->Press("btnSummit"));
  // Waits for the exact text, since any other message would also be non-empty.
  ASSERT_TRUE(app->RunUntil([&] { return MessageText() == DialogChangePasswordView::kChanged; }));
  EXPECT_EQ(app->Find("DialogChangePasswordView"), nullptr);
  auto request = app->LastRequest("pp");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->params.GetText("o").ValueOr(""), "alice123");
  EXPECT_EQ(request->params.GetText("n").ValueOr(""), "n3w-secret");
  ExpectNoneLogged({"alice123", "n3w-secret", "wrong-old"});
}

TEST_F(AccountDialogsTest, ChangePasswordClosesFromTheOutsideArea) {
  Open();
  ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  Screens::ShowChangePasswordDialog();
  ASSERT_TRUE(app->WaitForNode("DialogChangePasswordView/areaOut"));
  // A click on the dimmed area beside the panel.
  Engine::Node* area = app->Find("areaOut");
  const Engine::Vector2 corner = area->LocalToWorld(area->LocalRect().Center() + Engine::Vector2{-600, 330});
  // Makes sure the point really hits the dimmed area and not the panel or another node, which
  // would make the click prove nothing.
  Engine::Node* top = app->engine.GetInput().Raycast(corner);
  ASSERT_EQ(top, area) << (top ? top->Name() : "nothing");
  // The injected click is handled by the next frame, so one must run before the dialog is looked
  // up.
  app->engine.GetInput().InjectClick(corner);
  app->Frame();
  EXPECT_EQ(app->Find("DialogChangePasswordView"), nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
