/*
 * Drives the login screen through its own fields and buttons against a local hall and web server.
 * A login ends either in the game chooser or in a message dialog, and the tests follow both ways,
 * along with the time the screen refuses input. Password logins send "1" under "$" and social
 * logins "2"; the recorded requests show which way was taken and that locally refused forms send
 * nothing. Later tests cover the form after logging out and the social kit finding a token by
 * itself.
 */
#include <gtest/gtest.h>

#include "core/app/AppSession.h"
#include "engine/controls/CanvasGroup.h"
#include "core/api/Facades.h"
#include "platform/kits/SocialKit.h"
#include "screens/hall/HallDialogs.h"
#include "screens/social/SocialService.h"
#include "support/e2e/E2eClient.h"
#include "testserver/HallService.h"

namespace Orvane::Testing {
namespace {

using TestServer::HallService;

// The login screen, driven through its controls against the local hall.
class LoginFlowTest : public ::testing::Test {
 protected:
  // Waits for the login screen and does not log in, unlike a helper for later screens, since the
  // login is what is tested.
  void Open(E2eOptions options = {}) {
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->WaitForScreen("LoginScene"));
  }
  // The whole screen is locked through one canvas group, so its flag stands for all controls. A
  // missing group counts as locked.
  bool InputOn() const {
    Engine::Node* group = app->Find("groupScene");
    return group != nullptr && group->GetComponent<Engine::CanvasGroup>()->interactable;
  }
  // The message dialog on screen, or "" when none is.
  std::string DialogText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  // Expects an open dialog; call it after DialogText has returned something.
  std::string DialogTitle() const { return app->TextOf("DialogMessageView/Title"); }
  void TypeLogin(const std::string& user, const std::string& password) {
    ASSERT_TRUE(app->Type("txtUsername", user));
    ASSERT_TRUE(app->Type("txtPassword", password));
  }

  std::unique_ptr<E2eClient> app;
};

TEST_F(LoginFlowTest, ScenarioAccountLogsInAndReachesTheGameChooser) {
  E2eOptions options;
  options.render = true;
  Open(std::move(options));
  TypeLogin("alice", "alice123");
  // Eight stars for the eight characters of "alice123": the mask shows the length but none of the
  // text.
  EXPECT_EQ(app->TextOf("txtPassword/Text"), "********") << "the password is masked";

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("login_screen.png").empty());
  // Channels are compared with thresholds and margins, so the check is about which colour
  // dominates and not about an exact shade.
  const auto back = app->PixelOf(frame, "Background", {-600, 320});
  EXPECT_LT(back.r, 60);
  EXPECT_GT(back.b, 60) << "the dark blue backdrop";
  const auto login = app->PixelOf(frame, "btnLogin", {-100, -20});
  EXPECT_GT(login.g, login.r + 30) << "the green login button";
  const auto form = app->PixelOf(frame, "Form", {-280, 0});
  EXPECT_GT((form.r + form.g + form.b) / 3, 170) << "the light form panel";

  ASSERT_TRUE(app->Press("btnLogin"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::WorldGameScene; }));
  auto login1 = app->LastRequest("login");
  ASSERT_TRUE(login1.has_value());
  // The name is compared on the server's record, so it proves what was sent and not just what the
  // form displayed.
  EXPECT_EQ(login1->userName, "alice");
  EXPECT_EQ(login1->params.GetText("$").ValueOr(""), "1");
}

TEST_F(LoginFlowTest, WrongPasswordShowsTheNoticeAndGivesInputBackAtOnce) {
  Open();
  TypeLogin("alice", "wrong");
  ASSERT_TRUE(app->Press("btnLogin"));
  // Checked straight after the press, before waiting for the answer, because the refusal gives
  // input back soon afterwards.
  EXPECT_FALSE(InputOn()) << "the screen takes no input while the login is under way";
  ASSERT_TRUE(app->RunUntil([&] { return !DialogText().empty(); }));
  EXPECT_EQ(DialogText(), HallService::kWrongPassword);
  EXPECT_EQ(DialogTitle(), "Thông báo");
  // Two frames are 40 ms, so input that is back by now was released by the refusal and not by the
  // lock running out.
  app->Frames(2);
  EXPECT_TRUE(InputOn()) << "input is back long before the 3 s lock ends";
  EXPECT_EQ(app->Scene(), EScene::LoginScene);
  EXPECT_EQ(app->TextOf("txtUsername"), "alice") << "the form keeps what was typed";
}

TEST_F(LoginFlowTest, EmptyFormIsRefusedWithoutAskingTheServer) {
  Open();
  ASSERT_TRUE(app->Press("btnLogin"));
  ASSERT_TRUE(app->RunUntil([&] { return !DialogText().empty(); }, 50));
  // With both fields empty the name is complained about first; the password notice appears only
  // once a name is there, as the second half shows.
  EXPECT_EQ(DialogText(), API::Client::APILogin::kBadUsername);
  app->Frames(2);
  EXPECT_TRUE(InputOn());
  // A count of zero shows that the form was checked in the client and the server was not asked.
  EXPECT_EQ(app->RequestsOf("login"), 0u);

  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->Type("txtUsername", "alice"));
  ASSERT_TRUE(app->Press("btnLogin"));
  ASSERT_TRUE(app->RunUntil([&] { return DialogText() == API::Client::APILogin::kBadPassword; }, 50));
  EXPECT_EQ(app->RequestsOf("login"), 0u);
}

TEST_F(LoginFlowTest, AnUnansweredLoginLocksTheScreenForThreeSeconds) {
  Open();
  // A server that never answers this login.
  app->server->OnLogin("1", [](TestServer::Session&, const TestServer::RequestRecord&) {});
  TypeLogin("alice", "alice123");
  // The handler is registered for login kind "1" and sends nothing back, so neither success nor
  // refusal can end the lock and only its timer is left.
  ASSERT_TRUE(app->Press("btnLogin"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("login") == 1; }));
  app->Frames(130);  // 2.6 s after the press
  EXPECT_FALSE(InputOn());
  // A raw click while the screen is locked. The final count of one login shows that it did not
  // start another.
  app->engine.GetInput().InjectClick({640, 300});
  // 130 + 25 frames are 155, or 3.1 s at 20 ms each, just past the lock. Checking on both sides of
  // 3 s pins the duration down.
  app->Frames(25);  // 3.1 s
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(app->RequestsOf("login"), 1u);
}

TEST_F(LoginFlowTest, AfterLogOutTheFormShowsTheSavedNameAndPassword) {
  Open();
  TypeLogin("bob", "bob123");
  ASSERT_TRUE(app->Press("btnLogin"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::WorldGameScene; }));
  ASSERT_TRUE(app->WaitForScreen("WorldGameScene"));
  // The log-out is called directly, as the chooser's controls are not part of this test.
  API::Client::APIGeneric::LoginOut(nullptr);
  ASSERT_TRUE(app->WaitForScreen("LoginScene"));
  EXPECT_EQ(app->TextOf("txtUsername"), "bob");
  EXPECT_EQ(app->TextOf("txtPassword"), "bob123");

  // A saved name without its password fills in neither field.
  AppSession::Login()->SaveLoginInfo("carol", "");
  // The form reads the saved login when its scene starts, so the connection is closed and the
  // scene loaded anew to make it read the changed entry.
  API::Client::APIGeneric::Disconnect(nullptr);
  app->Frames(3);
  app->engine.Scenes().LoadScene("LoginScene");
  app->Frames(2);
  EXPECT_EQ(app->TextOf("txtUsername"), "");
  EXPECT_EQ(app->TextOf("txtPassword"), "");
}

TEST_F(LoginFlowTest, RegisterButtonOpensTheRegisterDialogOnce) {
  int opened = 0;
  E2eOptions options;
  // The opener is set through beforeStart, so it is in place before the screen can be used.
  options.beforeStart = [&] { Screens::HallDialogs::SetOpener(Screens::HallDialog::Register, [&](auto&) { ++opened; }); };
  Open(std::move(options));
  ASSERT_TRUE(app->Press("btnRegister"));
  EXPECT_EQ(opened, 1);

  // Setting a null opener removes the registration. The button then only logs, and still sends no
  // login.
  Screens::HallDialogs::SetOpener(Screens::HallDialog::Register, nullptr);
  ASSERT_TRUE(app->Press("btnRegister"));
  EXPECT_TRUE(app->Logged("The register dialog is not available yet"));
  EXPECT_EQ(app->RequestsOf("login"), 0u);
}

TEST_F(LoginFlowTest, SocialLoginTakesTheTokenOfTheWebServerAndSignsIn) {
  Open();
  ASSERT_TRUE(app->Press("btnFacebook"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::WorldGameScene; }));
  // The token is fetched from the web server exactly once and then used for the login to the hall.
  EXPECT_EQ(app->web->CountRequests("/zq/social/token"), 1u);
  auto login = app->LastRequest("login");
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->params.GetText("$").ValueOr(""), "2");
  auto* signedIn = Screens::SocialService::GetSocialNetwork(Screens::SocialType::Facebook);
  // For a social login the network's id takes the place of the user name, and the token goes under
  // "6" instead of a password.
  EXPECT_EQ(login->userName, signedIn->FbId());
  EXPECT_EQ(login->params.GetText("6").ValueOr(""), signedIn->Token());
  // Without this check the comparison above would also pass if both tokens were empty.
  EXPECT_FALSE(signedIn->Token().empty());

  // Logging out of the social network forgets its id and token.
  Screens::SocialService::SocialLogout();
  auto* network = Screens::SocialService::GetSocialNetwork(Screens::SocialType::Facebook);
  EXPECT_EQ(network->FbId(), "");
  EXPECT_EQ(network->Token(), "");
  EXPECT_FALSE(network->IsLoggedIn());
}

TEST_F(LoginFlowTest, ASocialLoginTheKitFindsWhileTheScreenIsOpenSignsInWithoutAPress) {
  auto kit = std::make_shared<Platform::Kits::FakeSocialKit>();
  // Holds the kit's start-up back, so the screen is already open and idle when the login is found.
  kit->completeInitAtOnce = false;
  E2eOptions options;
  options.kits.social = kit;
  Open(std::move(options));
  EXPECT_EQ(app->RequestsOf("login"), 0u);
  // The token has to be set before CompleteInit, since that call is what makes the screen look for
  // a login.
  kit->token = Platform::Kits::AccessToken{"555", "kit-token"};
  kit->CompleteInit();
  // No button was pressed, so reaching the chooser proves that the screen reacts to the kit on its
  // own.
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::WorldGameScene; }));
  EXPECT_EQ(app->LastRequest("login")->userName, "555");
  EXPECT_EQ(app->LastRequest("login")->params.GetText("6").ValueOr(""), "kit-token");
}

TEST_F(LoginFlowTest, SocialLoginWithoutATokenServerSaysItIsUnavailable) {
  Open();
  // Removing the source leaves the web server without tokens to give, so the login fails before
  // the hall is asked.
  app->web->SetSocialTokenSource(nullptr);
  ASSERT_TRUE(app->Press("btnFacebook"));
  ASSERT_TRUE(app->RunUntil([&] { return !DialogText().empty(); }));
  EXPECT_EQ(DialogText(), Screens::FacebookHandler::kUnavailableText);
  EXPECT_EQ(app->RequestsOf("login"), 0u);
  EXPECT_EQ(app->Scene(), EScene::LoginScene);
  // The failure path has to take the loading view away too; left in place it would cover the
  // screen on which the player can try again.
  EXPECT_EQ(app->Find("LoadingIcon"), nullptr) << "the loading view is hidden";
}

}  // namespace
}  // namespace Orvane::Testing
