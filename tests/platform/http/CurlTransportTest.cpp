/*
 * Runs the HTTP transport against a local web server, and against a bare port that never answers,
 * to fix how a transfer ends. A request goes in through Start, and the outcome, status, body and
 * error come back in one completion, which RunTransfer turns into a blocking call. The cases cover
 * limits, redirects, headers, aborting, closing and certificates. The last groups look at
 * lifetime, where the transport is destroyed or the process exits while transfers are still open.
 */
#include "platform/http/CurlTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/TimeoutScheduler.h"
#include "platform/realtime/TestCertificate.h"
#include "support/http/HttpTestSupport.h"

namespace Orvane::Platform::Http {
namespace {

using Testing::AsText;
using Testing::Held;
using Testing::Redirect;
using Testing::Reply;
using Testing::kPatience;
using Testing::LocalWebServer;
using TestServer::MetaHttpServer;

// Runs one transfer and waits for its completion.
TransferResult RunTransfer(IHttpTransport& transport, TransferRequest request) {
  // The promise is shared with the completion because this function may give up and return first.
  // A late completion then still has a live promise to write to.
  auto promise = std::make_shared<std::promise<TransferResult>>();
  std::future<TransferResult> future = promise->get_future();
  transport.Start(std::move(request), [promise](TransferResult result) { promise->set_value(std::move(result)); });
  if (future.wait_for(kPatience) != std::future_status::ready) {
    // ADD_FAILURE records the failure and goes on, since an ASSERT cannot be used in a function
    // that returns a value. The caller gets a default result.
    ADD_FAILURE() << "the transfer never completed";
    return {};
  }
  return future.get();
}

TransferRequest Get(std::string url) {
  TransferRequest request;
  request.url = std::move(url);
  return request;
}

class CurlTransportTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the transport ends its transfers before the server
  // they talk to goes away.
  LocalWebServer server;
  CurlTransport transport;
};

TEST_F(CurlTransportTest, AnAnswerCompletesWithItsStatusAndWholeBody) {
  std::string picture(70'000, 'p');  // more than one write of the transport
  // A zero byte at the front would make the body look empty to code that treats it as a C string,
  // so the comparison also proves that the length is carried along.
  picture[0] = '\0';
  server->SetAnswer("/a.png", Reply(200, picture, "image/png"));
  server->SetAnswer("/empty", Reply(200, "", "text/plain"));
  struct Case {
    const char* path;
    long status;
    std::string body;
  };
  // A 404 is Completed as well: the outcome says that the exchange finished, and the status says
  // how the server answered. "/missing" has no answer set, which is how it gets its 404.
  for (const Case& c : {Case{"/a.png", 200, picture}, Case{"/empty", 200, ""}, Case{"/missing", 404, ""}}) {
    SCOPED_TRACE(c.path);
    TransferResult result = RunTransfer(transport, Get(server.Url(c.path)));
    EXPECT_EQ(result.outcome, TransferOutcome::Completed);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(AsText(result.body), c.body);
    EXPECT_EQ(result.IsSuccessStatus(), c.status == 200);
    EXPECT_TRUE(result.error.empty());
  }
}

TEST_F(CurlTransportTest, OnlyHttpAndHttpsAreFetchedEvenAfterARedirect) {
  server->SetAnswer("/to-file", Redirect("file:///etc/hostname"));
  server->SetAnswer("/to-ftp", Redirect("ftp://127.0.0.1/x"));
  server->SetAnswer("/to-web", Redirect("/target"));
  server->SetAnswer("/target", Reply(200, "here", "text/plain"));

  // The first four addresses are refused as given. The last two start as plain HTTP and turn to
  // another scheme by redirect, so the check has to hold for each hop and not just for the first
  // address.
  for (const std::string& url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                 std::string("dict://127.0.0.1:1/x"), std::string("gopher://127.0.0.1/x"),
                                 server.Url("/to-file"), server.Url("/to-ftp")}) {
    SCOPED_TRACE(url);
    TransferResult result = RunTransfer(transport, Get(url));
    EXPECT_EQ(result.outcome, TransferOutcome::Failed);
    EXPECT_TRUE(result.body.empty());
    // Refused for its scheme, not for want of a server there.
    EXPECT_NE(result.error.find("rotocol"), std::string::npos) << result.error;
  }

  // The redirect to "/target" has no host, so it is resolved against the address that sent it.
  // This also shows that the refusals above do not come from redirects being off.
  TransferResult followed = RunTransfer(transport, Get(server.Url("/to-web")));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(AsText(followed.body), "here");

  TransferRequest stay = Get(server.Url("/to-web"));
  // Without following, the redirect itself is the answer, and the caller sees its 302.
  stay.followRedirects = false;
  EXPECT_EQ(RunTransfer(transport, std::move(stay)).status, 302);
}

TEST_F(CurlTransportTest, ABodyPastItsLimitFailsAsTooLarge) {
  server->SetAnswer("/big", Reply(200, std::string(2000, 'x'), "image/png"));
  TransferRequest request = Get(server.Url("/big"));
  // One byte less than the 2000 that are served. The body is dropped as a whole, so a caller never
  // mistakes a cut-off picture for a complete one.
  request.maxBodyBytes = 1999;
  TransferResult result = RunTransfer(transport, request);
  EXPECT_EQ(result.outcome, TransferOutcome::TooLarge);
  EXPECT_TRUE(result.body.empty());

  request.maxBodyBytes = 2000;  // exactly the limit is fine
  EXPECT_EQ(RunTransfer(transport, request).body.size(), 2000u);
}

TEST_F(CurlTransportTest, PostsAFormOrMultipartBodyWithItsHeaders) {
  // No answer is set for this path, so the reply is 404, but the server records the request all
  // the same, and the record is what counts here.
  TransferRequest form = Get(server.Url("/form"));
  form.method = TransferMethod::Post;
  // The body is already encoded, with %26 for an ampersand. It has to arrive unchanged, because
  // encoding it again would turn the percent sign into %25.
  form.body = "a=1&b=%26";
  form.contentType = "application/x-www-form-urlencoded";
  form.userAgent = "Orvane-Test";
  form.headers = {"Cookie: JSESSIONID=s1"};
  EXPECT_EQ(RunTransfer(transport, form).status, 404);

  // The upload below sends a cookie with this same session id, while the form above went out with
  // another one.
  server->SetSessionId("s2");
  TransferRequest upload = Get(server.Url(MetaHttpServer::kUploadPath));
  upload.method = TransferMethod::Post;
  // The third byte is zero, so the part has to be sent by its length and not up to the first zero.
  upload.form.push_back(FormPart{"file", {0x89, 'P', 0x00, 'G'}, "avatar.png", "image/png"});
  upload.headers = {"Cookie: JSESSIONID=s2"};
  TransferResult uploaded = RunTransfer(transport, upload);
  EXPECT_EQ(uploaded.status, 200);

  auto seen = server->Requests();
  // RunTransfer waits for each transfer, so the form is at index 0 and the upload at index 1.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, "a=1&b=%26");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].userAgent, "Orvane-Test");
  EXPECT_EQ(seen[0].cookie, "JSESSIONID=s1");
  auto uploads = server->Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  // The length 4 is needed because a string made from the literal alone would stop at the zero
  // byte after two characters.
  EXPECT_EQ(uploads[0].bytes, std::string("\x89P\0G", 4));
  EXPECT_EQ(uploads[0].fileName, "avatar.png");
  EXPECT_EQ(uploads[0].contentType, "image/png");
}

TEST_F(CurlTransportTest, AHeaderWithALineBreakIsNeverSent) {
  // Both the CR LF pair and a lone LF would end the header line and let the rest pass as a header
  // of its own, so the whole request is refused, not trimmed.
  for (std::string header : {"Cookie: a\r\nX-Injected: 1", "Cookie: a\nb"}) {
    TransferRequest request = Get(server.Url("/x"));
    request.headers = {header};
    TransferResult result = RunTransfer(transport, request);
    EXPECT_EQ(result.outcome, TransferOutcome::Failed);
    EXPECT_FALSE(result.requestSent);
  }
  // The user agent is a separate field that ends up in a header too, so it needs the same check.
  TransferRequest agent = Get(server.Url("/x"));
  agent.userAgent = "a\r\nb";
  EXPECT_EQ(RunTransfer(transport, agent).outcome, TransferOutcome::Failed);
  // The server's own count confirms that none of the three attempts reached it.
  EXPECT_EQ(server->CountRequests("/x"), 0u);
}

TEST_F(CurlTransportTest, AbortEndsAHeldTransferAtOnceAndOnlyOnce) {
  server->SetAnswer("/held", Held(Reply(200, "late", "text/plain")));
  std::promise<TransferResult> completed;
  // Counted before the promise is set, so the waiting test sees the new value. Calling set_value a
  // second time would throw, which makes a double completion visible here as well.
  int calls = 0;
  std::shared_ptr<ITransfer> transfer = transport.Start(Get(server.Url("/held")), [&](TransferResult result) {
    ++calls;
    completed.set_value(std::move(result));
  });
  // Waits until the server holds the request, so that the abort meets a transfer under way and not
  // one that has yet to start.
  ASSERT_TRUE(server->WaitForHeld(1, kPatience));
  transfer->Abort();
  transfer->Abort();
  std::future<TransferResult> done = completed.get_future();
  ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
  TransferResult result = done.get();
  EXPECT_EQ(result.outcome, TransferOutcome::Aborted);
  server->ReleaseHeld();
  // The answer is released and the transport left to come to rest first, so a late second
  // completion would already be in the count below.
  ASSERT_TRUE(transport.WaitForIdle(kPatience));
  transfer->Abort();  // after completion: nothing
  EXPECT_EQ(calls, 1);
}

TEST_F(CurlTransportTest, ClosingTheTransportAbortsWhatIsRunningBeforeItReturns) {
  server->SetAnswer("/held", Held(Reply(200, "late", "text/plain")));
  // Declared outside the inner block, so it outlives the transport that writes to it. It is read
  // without waiting, since the destructor has to deliver the completion before it returns.
  std::vector<TransferOutcome> outcomes;
  {
    CurlTransport closing;
    closing.Start(Get(server.Url("/held")), [&](TransferResult result) { outcomes.push_back(result.outcome); });
    ASSERT_TRUE(server->WaitForHeld(1, kPatience));
  }
  EXPECT_EQ(outcomes, (std::vector<TransferOutcome>{TransferOutcome::Aborted}));
  server->ReleaseHeld();
}

TEST_F(CurlTransportTest, ARefusedConnectionFailsBeforeAnyRequestIsSent) {
  LocalWebServer gone;
  // The address is taken while the server is up. Once it stops nobody listens on that port, and
  // the connection is refused without a request going out.
  const std::string url = gone.Url("/x");
  gone->Stop();
  TransferResult result = RunTransfer(transport, Get(url));
  EXPECT_EQ(result.outcome, TransferOutcome::Failed);
  EXPECT_FALSE(result.requestSent);
  EXPECT_FALSE(result.error.empty());
}

TEST_F(CurlTransportTest, ProgressGrowsToTheAnnouncedTotal) {
  server->SetAnswer("/a.png", Reply(200, std::string(300'000, 'p'), "image/png"));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  TransferRequest request = Get(server.Url("/a.png"));
  // The reports are read after RunTransfer has returned, when the transfer is over and adds no
  // more.
  request.onProgress = [&](std::uint64_t received, std::uint64_t total) { reports.emplace_back(received, total); };
  ASSERT_EQ(RunTransfer(transport, request).body.size(), 300'000u);
  ASSERT_FALSE(reports.empty());
  // Strictly growing: a report that repeats the last count would fail as well as one that goes
  // back.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
  EXPECT_EQ(reports.back(), (std::pair<std::uint64_t, std::uint64_t>{300'000, 300'000}));
}

TEST(CurlTransportLifetimeTest, TheLastOwnerMayLetGoInsideACompletion) {
  LocalWebServer server;
  auto transport = std::make_shared<CurlTransport>();
  std::promise<void> done;
  // The completion holds a share of the transport that runs it. The lambda is mutable because
  // reset changes that captured share.
  transport->Start(Get(server.Url("/a")), [keep = transport, &done](TransferResult) mutable {
    keep.reset();  // the transport ends on its own thread
    done.set_value();
  });
  // If the test lets go here first, the completion drops the last share, and the destructor runs
  // on the transport's own thread. Waiting for that thread to end from there could never succeed.
  transport.reset();
  EXPECT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
}

TEST_F(CurlTransportTest, ATransferWithoutATimeLimitEndsAtTheTransportsDefault) {
  // The default of 60 seconds is checked as a value, and the time-out itself with 300 ms, so the
  // test does not have to sit through a minute.
  EXPECT_EQ(CurlTransportOptions{}.defaultTimeLimit, std::chrono::milliseconds(60'000));
  // A server that takes the request and never answers.
  server->SetAnswer("/silent", Held(Reply(200, "never", "text/plain")));
  CurlTransportOptions options;
  options.defaultTimeLimit = std::chrono::milliseconds(300);
  CurlTransport shortDefault(options);
  TransferResult result = RunTransfer(shortDefault, Get(server.Url("/silent")));
  EXPECT_EQ(result.outcome, TransferOutcome::TimedOut);
  // The server had taken the request before time ran out. A caller can tell this from a refused
  // connection, where requestSent is false, and must expect that the request may have had an
  // effect.
  EXPECT_TRUE(result.requestSent);
  server->ReleaseHeld();
}

TEST_F(CurlTransportTest, AClosedTransportEndsALaterTransferAtOnce) {
  // A second Close changes nothing, so an explicit close followed by the one in the destructor is
  // fine.
  transport.Close();
  transport.Close();
  std::optional<TransferResult> result;
  // No wait follows, because on a closed transport the completion runs inside Start. Code that
  // calls Start while holding a lock has to reckon with that.
  transport.Start(Get(server.Url("/a")), [&](TransferResult r) { result = std::move(r); });
  ASSERT_TRUE(result.has_value()) << "the completion did not come before Start returned";
  EXPECT_EQ(result->outcome, TransferOutcome::Aborted);
  // The refused transfer was not added to the running ones, so waiting for idle would not hang on
  // it.
  EXPECT_EQ(transport.ActiveCount(), 0u);
}

// A port that takes connections into its backlog and never reads: a held
// transfer without any thread on the server side.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero from the initialiser, so bind picks a free one, and getsockname below
    // writes the chosen number back into the same address.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The conditions run from left to right and stop at the first failure, so bind and listen are
    // not tried on an invalid descriptor. Connections complete in the kernel's backlog without an
    // accept, which lets the client send and then wait.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      std::fprintf(stderr, "no silent listener\n");
      // A code other than 0 makes the expected exit below fail, so a missing port is not taken for
      // a passed case.
      std::exit(3);
    }
    port_ = ntohs(address.sin_port);
  }
  // std::exit does not destroy local objects, so in the exit cases below the port stays open to
  // the end. The held transfer therefore ends by the abort and not because its peer closed.
  ~SilentListener() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/held"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

const char* OutcomeName(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::Completed: return "Completed";
    case TransferOutcome::Failed: return "Failed";
    case TransferOutcome::TimedOut: return "TimedOut";
    case TransferOutcome::Aborted: return "Aborted";
    case TransferOutcome::TooLarge: return "TooLarge";
  }
  // Reached for a value outside the enumerators. The switch has no default label, so compilers can
  // warn when a new outcome is not handled.
  return "?";
}

// Each case runs in a fresh process of its own and ends it with exit():
// the shared transport and scheduler are the process's.
TEST(SharedHttpTest, TheSharedThreadsStopBeforeStaticDestructionAndLaterTransfersEndAtOnce) {
  // The threadsafe style starts the test binary anew for the child process. A plain fork would
  // copy just the calling thread, while locks held by other threads would stay locked.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Not closed by hand: the exit handler closes them, and the held transfer
  // ends Aborted before any static object is destroyed.
  EXPECT_EXIT(
      {
        SilentListener silent;
        SharedTimeoutScheduler()->After(std::chrono::hours(1), [] {});
        SharedCurlTransport()->Start(Get(silent.Url()), [](TransferResult result) {
          // Written to stderr because that is the stream EXPECT_EXIT matches its pattern against.
          std::fprintf(stderr, "held: %s\n", OutcomeName(result.outcome));
        });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "held: Aborted");
  // Closed as main() does before it returns: a transfer after that ends at
  // once, a time-out armed after that never runs.
  EXPECT_EXIT(
      {
        SilentListener silent;
        SharedCurlTransport()->Start(Get(silent.Url()), [](TransferResult result) {
          // This line has to appear before the "later" line in the expected text, so
          // CloseSharedHttp must have delivered the completion by the time it returns.
          std::fprintf(stderr, "held: %s\n", OutcomeName(result.outcome));
        });
        CloseSharedHttp();
        bool atOnce = false;
        SharedCurlTransport()->Start(Get(silent.Url()), [&](TransferResult result) {
          // Writes to a local variable that is read just after Start, so the value is true only if
          // the completion came at once and with Aborted.
          atOnce = result.outcome == TransferOutcome::Aborted;
        });
        TimeoutHandle late = SharedTimeoutScheduler()->After(std::chrono::milliseconds(0), [] { std::abort(); });
        std::fprintf(stderr, "later: %s, time-out pending: %s\n", atOnce ? "at once" : "waiting",
                     late.IsPending() ? "yes" : "no");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "held: Aborted\nlater: at once, time-out pending: no");
}

// The server's certificate and host name are always checked.
TEST(CurlTransportTlsTest, OnlyATrustedCertificateForTheHostIsAccepted) {
  const auto forHost = Realtime::Testing::MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
  const auto forOther = Realtime::Testing::MakeSelfSignedCertificate({"other.invalid"}, {});
  struct Case {
    const char* name;
    // A reference, so the two certificates above have to outlive the loop.
    const Realtime::Testing::TestCertificate& served;
    std::string trusted;  // empty: the system's authorities
    bool accepted;
  };
  // Each refused case differs from the accepted one in a single point: the first lacks the trust,
  // the second the right host. Neither check can stand in for the other.
  for (const Case& c : {Case{"self-signed, not trusted", forHost, "", false},
                        Case{"trusted, for another host", forOther, forOther.certificatePem, false},
                        Case{"trusted, for this host", forHost, forHost.certificatePem, true}}) {
    SCOPED_TRACE(c.name);
    MetaHttpServer server({});
    std::string error;
    ASSERT_TRUE(server.EnableTls(c.served.certificatePem, c.served.keyPem, &error)) << error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    server.SetAnswer("/a", Reply(200, "secure", "text/plain"));
    // A self-signed certificate is its own authority, so handing over its PEM text is enough to
    // trust it.
    CurlTransport transport(CurlTransportOptions{c.trusted});
    TransferResult result = RunTransfer(transport, Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/a"));
    if (c.accepted) {
      EXPECT_EQ(result.outcome, TransferOutcome::Completed);
      EXPECT_EQ(AsText(result.body), "secure");
    } else {
      // The handshake fails before a request is sent, so the "secure" answer cannot reach the
      // body.
      EXPECT_EQ(result.outcome, TransferOutcome::Failed);
      EXPECT_TRUE(result.body.empty());
    }
    server.Stop();
  }
}

}  // namespace
}  // namespace Orvane::Platform::Http
