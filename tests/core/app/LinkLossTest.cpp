// A link that goes away under a pending request, through the whole client
// against the in-process test server: the request fails with a reason, the
// waiting overlay ends, one notice says why, and the next try works.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/api/Facades.h"
#include "core/app/AppServices.h"
#include "core/dialogs/LoadingView.h"
#include "core/flow/SceneGeneric.h"
#include "core/shell/CoreUiBridge.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

using API::Client::APIGeneric;
using API::Client::APILogin;
using Core::Flow::SceneGeneric;

class LinkLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real overlay, with the dialogs still recorded.
    Core::InstallCoreUi(app.engine);
    Core::AppServices::SetDialogs(app.dialogs);
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return !app.progress.empty() && app.progress.back().first == 1.0f; }));
    ASSERT_EQ(app.Scene(), EScene::LoginScene);
  }

  AppHarness app;
};

TEST_F(LinkLossTest, ALoginWhoseLinkGoesAwayFailsWithAReasonAndTheLoginSceneTakesTheNextOne) {
  struct Case {
    const char* name;
    // What the server does instead of answering the login.
    std::function<void(TestServer::RealtimeServer&, TestServer::Session&)> instead;
    // Manual time for the loss to show (the reconnection window).
    int framesToLoss;
  };
  const std::vector<Case> cases = {
      {"a cut that resumes", [](auto&, TestServer::Session& s) { s.Cut(); }, 0},
      {"a cut that never resumes",
       [](TestServer::RealtimeServer& server, TestServer::Session& s) {
         server.SetRefuseConnections(true);
         s.Cut();
       },
       11 * 50},
      {"a kick", [](auto&, TestServer::Session& s) { s.Drop("kick"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The overlay lives in the scene: each round finds its own.
    Service::LoadingView* loading = Service::LoadingView::Instance();
    ASSERT_NE(loading, nullptr);
    TestServer::RealtimeServer& server = *app.server;
    server.OnLogin("1", [&server, &c](TestServer::Session& session, const TestServer::RequestRecord&) {
      c.instead(server, session);
    });
    const int noticesBefore = app.dialogs->Count("admin");
    loading->Show(true);  // as the login screen does
    std::optional<std::pair<bool, std::string>> answer;
    int answers = 0;
    APILogin::Login("alice", "alice123", [&](bool status, const std::string& text) {
      ++answers;
      answer.emplace(status, text);
    });
    // The login reached the server and the link went down under it.
    ASSERT_TRUE(app.RunUntil([&] {
      return answer.has_value() ||
             (app.RequestsOf("login") == 1 && app.Client() != nullptr && !app.Client()->IsConnected());
    }));
    app.Frames(c.framesToLoss);
    ASSERT_TRUE(app.RunUntil([&] { return answer.has_value(); }, 600)) << "the login was never answered";
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second, SceneGeneric::kLinkLostText);
    EXPECT_FALSE(Service::LoadingView::Instance()->IsShowing()) << "the overlay still waits";
    EXPECT_EQ(app.Scene(), EScene::LoginScene);
    // The notice, once, half a second later.
    app.Frames(30);
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(app.dialogs->Count("admin"), noticesBefore + 1);
    EXPECT_EQ(app.dialogs->Last("admin")->title, "THÔNG BÁO");
    EXPECT_EQ(app.dialogs->Last("admin")->content, SceneGeneric::kLinkLostText);
    app.dialogs->Press("admin", true);
    // A lost login is never sent again by itself.
    EXPECT_EQ(app.RequestsOf("login"), 1u);

    // The server behaves again: the next login from the same scene works.
    server.OnLogin("1", nullptr);
    server.SetRefuseConnections(false);
    server.ClearRequests();
    bool refused = false;
    APILogin::Login("alice", "alice123", [&](bool, const std::string&) { refused = true; });
    ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene || refused; }));
    EXPECT_FALSE(refused);
    APIGeneric::LoginOut({});
    ASSERT_EQ(app.Scene(), EScene::LoginScene);
    server.ClearRequests();
  }
}

TEST_F(LinkLossTest, ARequestPendingWhenTheLinkResumesFailsOnceAndOneWhileItIsDownAtOnce) {
  bool refused = false;
  APILogin::Login("alice", "alice123", [&](bool, const std::string&) { refused = true; });
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene || refused; }));
  ASSERT_FALSE(refused);

  // Two slots waiting for answers the server never gives before it cuts.
  app.server->OnExtension("pp", [](TestServer::Session&, const TestServer::RequestRecord&) {});
  app.server->OnExtension("gc", [](TestServer::Session& s, const TestServer::RequestRecord&) { s.Cut(); });
  std::vector<std::string> answers;
  APIGeneric::ChangePassword("alice123", "new", [&](bool ok, const std::string& text) {
    answers.push_back(std::string("password ") + (ok ? "ok " : "failed ") + text);
  });
  APIGeneric::GetGiftCode("CODE", [&](bool ok, const std::string& text) {
    answers.push_back(std::string("gift ") + (ok ? "ok " : "failed ") + text);
  });
  ASSERT_TRUE(app.RunUntil([&] { return answers.size() == 2; }, 600));
  const std::string failed = std::string("failed ") + SceneGeneric::kLinkLostText;
  EXPECT_EQ(answers, (std::vector<std::string>{"gift " + failed, "password " + failed}));
  app.Frames(30);
  EXPECT_EQ(app.dialogs->Count("admin"), 1);
  EXPECT_EQ(app.Scene(), EScene::WorldGameScene);  // the session went on

  // Asked while the link is down: it cannot go out, and says so at once.
  app.server->SetRefuseConnections(true);
  app.server->CutAll();
  ASSERT_TRUE(app.RunUntil([&] { return app.Client() && !app.Client()->IsConnected(); }));
  answers.clear();
  APIGeneric::ChangePassword("alice123", "new", [&](bool ok, const std::string& text) {
    answers.push_back(std::string("password ") + (ok ? "ok " : "failed ") + text);
  });
  app.Frames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"password " + failed}));
}

}  // namespace
}  // namespace Orvane::Testing
