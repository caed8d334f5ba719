/*
 * Drives avatar uploads through HttpAPI against a local web server and collects each callback
 * result in the fixture's list. The session lives in two places, the web context that the client
 * reads and the server that checks it, and the tests make them agree or differ to choose the
 * outcome. Answers from the network arrive when the test drains the main-thread queue, so a test
 * first waits for one and then inspects what the server recorded. Refusals made before sending are
 * recognised by an empty request list.
 */
#include "network/http/HttpAPI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "engine/Engine.h"
#include "support/logging/LogCapture.h"

namespace Orvane::Core::Network::Http {
namespace {

using namespace Testing;
using TestServer::MetaHttpServer;

// The zero byte in the middle would cut the body to four bytes if it were handled as a C string,
// and the byte comparison after the upload would then fail.
const std::vector<std::uint8_t> kPicture = {0x89, 'P', 'N', 'G', 0x00, 0xFF};

class HttpAPITest : public WebCallsTest {
 protected:
  HttpAPITest() {
    context->sessionId = "s3ss10n-42";
    server->SetSessionId("s3ss10n-42");
  }

  HttpAPI::DelegateAPICallback Record() {
    return [this](bool status, const std::string& message) { answers.push_back({status, message}); };
  }
  // Returns as soon as one answer is in, so a second one shows up only where the size of the list
  // is checked as well.
  bool WaitForAnswer() { return main.RunUntil([&] { return !answers.empty(); }); }

  struct Answer {
    bool status;
    std::string message;
  };
  std::vector<Answer> answers;
};

TEST_F(HttpAPITest, ThePictureGoesUpWithTheSessionCookieAndTheAnswerIsTheNewAvatar) {
  Testing::LogCapture log;
  server->SetUploadAnswer("avatar/42.png");
  HttpAPI::ChangeUseAvatar(nullptr, kPicture, Record());
  ASSERT_TRUE(WaitForAnswer());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].status);
  EXPECT_EQ(answers[0].message, "avatar/42.png");

  auto uploads = server->Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].bytes, AsText(kPicture));
  auto seen = server->Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/zq/account/upload-avatar");
  EXPECT_EQ(seen[0].cookie, "JSESSIONID=s3ss10n-42");
  EXPECT_EQ(log.Count("s3ss10n-42"), 0);  // the session never reaches the log
}

TEST_F(HttpAPITest, AnyAnswerButSuccessIsAFailureWithItsText) {
  struct Case {
    const char* name;
    std::optional<WebAnswer> answer;  // none: the server's own upload route
    std::string session;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"another session", std::nullopt, "someone-else", "Phiên đăng nhập không hợp lệ"},
      {"an error page", Reply(500, "<html>error</html>", "text/html"), "s3ss10n-42", "<html>error</html>"},
      {"an error without a body", Reply(502, ""), "s3ss10n-42", "HTTP status 502"},
      // A redirect is never followed with the cookie.
      {"a redirect", Redirect("/zq/elsewhere"), "s3ss10n-42", "HTTP status 302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture; without this the wait would end at once on the previous case's
    // entry.
    answers.clear();
    context->sessionId = c.session;
    if (c.answer) {
      server->SetAnswer(MetaHttpServer::kUploadPath, *c.answer);
    } else {
      // With no canned answer the server's own route compares the sessions: someone-else against
      // s3ss10n-42 ends in a refusal.
      server->ClearAnswer(MetaHttpServer::kUploadPath);
    }
    HttpAPI::UploadFile(nullptr, kPicture, Record());
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_FALSE(answers[0].status);
    EXPECT_EQ(answers[0].message, c.message);
  }
  EXPECT_EQ(server->CountRequests("/zq/elsewhere"), 0u);
  // No case stored a picture, including the first, which reached the real upload route.
  EXPECT_TRUE(server->Uploads().empty());
}

TEST_F(HttpAPITest, NoPictureIsAnsweredAtOnceWithoutTheNetwork) {
  HttpAPI::ChangeUseAvatar(nullptr, std::nullopt, Record());
  HttpAPI::ChangeUseAvatar(nullptr, std::vector<std::uint8_t>{}, Record());
  // This call has no callback to answer and must simply return, which is why three calls leave two
  // answers.
  HttpAPI::ChangeUseAvatar(nullptr, std::nullopt, nullptr);
  ASSERT_EQ(answers.size(), 2u);  // synchronously, before any queue runs
  for (const Answer& answer : answers) {
    EXPECT_FALSE(answer.status);
    EXPECT_EQ(answer.message, "ERROR: Không có dữ liệu về avatar mới.");
  }
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HttpAPITest, TheSessionIsNeverSentInTheClearOrAsAnythingButOneCookie) {
  struct Case {
    const char* name;
    std::string httpUrl;
    std::string session;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"plain http to another machine", "http://web.example", "s3ss10n-42", HttpAPI::kInsecureServer},
      {"a session with a separator", "", "a;b", HttpAPI::kBadSession},
      {"a session with a line break", "", "a\r\nX-Injected: 1", HttpAPI::kBadSession},
      {"a session with a space", "", "a b", HttpAPI::kBadSession},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // An empty address keeps the fixture's loopback one, so the three session cases are refused
    // for their session and not for the server.
    if (!c.httpUrl.empty()) context->httpUrl = c.httpUrl;
    context->sessionId = c.session;
    HttpAPI::UploadFile(nullptr, kPicture, Record());
    // No transfer is expected, so draining the queue once is enough.
    main.RunPending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].status);
    EXPECT_EQ(answers[0].message, c.message);
    // The first case replaced the address; putting loopback back keeps it from deciding the cases
    // that follow.
    context->httpUrl = "http://127.0.0.1:" + std::to_string(server.Port());
  }
  EXPECT_TRUE(server->Requests().empty());
}

TEST(HttpAPIAddressTest, OnlyHttpsOrThisMachineMayCarryTheSession) {
  struct Case {
    const char* url;
    bool safe;
  };
  for (const Case& c : {Case{"https://web.example/zq", true}, Case{"HTTPS://WEB.EXAMPLE", true},
                        Case{"http://127.0.0.1:8080/zq", true}, Case{"http://127.9.8.7/zq", true},
                        Case{"http://localhost/zq", true}, Case{"http://[::1]:80/zq", true},
                        Case{"http://web.example/zq", false}, Case{"http://127.0.0.1.web.example/zq", false},
                        Case{"http://localhost.web.example/zq", false}, Case{"http://127.0.0.1@web.example/", false},
                        Case{"ftp://127.0.0.1/zq", false}, Case{"/zq/account/upload-avatar", false},
                        Case{"", false}}) {
    EXPECT_EQ(HttpAPI::IsSafeForSession(c.url), c.safe) << c.url;
  }
}

TEST_F(HttpAPITest, AScreenThatIsGoneIsNeverCalledBack) {
  Engine::Engine engine;
  Engine::Node* profile = engine.CreateNode("DialogInfo");
  server->SetAnswer(MetaHttpServer::kUploadPath, Held(Reply(200, "avatar/late.png")));
  HttpAPI::UploadFile(profile, kPicture, Record());
  // The request must have reached the server before the node is destroyed, so that the answer
  // really arrives for a screen that is gone.
  ASSERT_TRUE(server->WaitForHeld(1, kPatience));
  profile->Destroy();
  server->ReleaseHeld();
  // Without waiting for the transfer to finish and then draining the queue, the empty list could
  // just mean that the answer was still on its way.
  ASSERT_TRUE(transport->WaitForIdle(kPatience));
  main.RunPending();
  EXPECT_TRUE(answers.empty());

  // A live screen is answered.
  Engine::Node* other = engine.CreateNode("DialogInfo");
  // Replaces the held answer for this path, so the second upload is answered without a release.
  server->SetAnswer(MetaHttpServer::kUploadPath, Reply(200, "avatar/now.png"));
  HttpAPI::UploadFile(other, kPicture, Record());
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(answers[0].message, "avatar/now.png");
}

}  // namespace
}  // namespace Orvane::Core::Network::Http
