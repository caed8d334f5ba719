/*
 * Exercises a single HTTP request from Start to its one answer, with a fake transport, a manual
 * clock and a main-thread queue in place of the real ones. The transport records what would have
 * been sent, and the test then decides how the request ends: by completing the transfer, by moving
 * the clock or by aborting. The answer is queued and reaches the handler when the test drains the
 * queue. As nothing happens by itself, races between these endings can be played out step by step.
 */
#include "network/http/SimpleHttpRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/http/BaseHttp.h"
#include "support/http/HttpTestSupport.h"
#include "support/logging/LogCapture.h"

namespace Orvane::Core::Network::Http {
namespace {

using namespace std::chrono_literals;
using Platform::Http::TransferOutcome;
using Testing::Answered;
using Testing::Ended;
using Testing::FakeTransport;
using Testing::LocalServerMode;
using Testing::MainQueue;

// Holds copies, because the response is passed to the handler by reference and the values are
// compared later.
struct Seen {
  std::int32_t state;
  std::string error;
  std::string bytes;
};

class SimpleHttpRequestTest : public ::testing::Test {
 protected:
  SimpleHttpRequestTest() {
    services->transport = transport;
    services->timeouts = clock;
    services->queueOnMainThread = main.Queue();
  }
  // A request left unanswered holds its services, which hold the fake
  // transport and clock that hold the request: end them all.
  ~SimpleHttpRequestTest() override {
    // One hour is far past the 60-second limit, so time-outs still pending fire here. The answers
    // they queue are run last, while the list they write to still exists.
    clock->Advance(std::chrono::hours(1));
    transport->started.clear();
    main.RunPending();
  }

  // An empty postData makes a GET, and pairs of key and value make a POST. The response handler is
  // set here, so a test that wants to record something else has to replace it.
  std::shared_ptr<SimpleHttpRequest> Make(std::string path, std::vector<std::string> postData = {}) {
    // Shared ownership is required: Start refuses a request that no shared_ptr owns.
    auto request = std::make_shared<SimpleHttpRequest>(std::move(path), std::move(postData), services);
    request->SetOnResponse([this](IHttpRequest&, IHttpResponse& response) {
      answers.push_back(Seen{response.State(), response.Error(), Testing::AsText(response.Bytes())});
    });
    return request;
  }

  // Declared first and so destroyed last, after the services that hold a function queuing into it.
  MainQueue main;
  std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
  std::shared_ptr<Platform::Http::ManualTimeoutScheduler> clock =
      std::make_shared<Platform::Http::ManualTimeoutScheduler>();
  std::shared_ptr<HttpServices> services = std::make_shared<HttpServices>();
  std::shared_ptr<const IServerMode> server = std::make_shared<LocalServerMode>(8080);
  std::vector<Seen> answers;
};

TEST_F(SimpleHttpRequestTest, AGetGoesToTheEndpointsPathAndAnswersOnTheMainThreadOnly) {
  auto request = Make("/zq/meta?d=a");
  EXPECT_EQ(request->Method(), HttpMethod::Get);
  request->Start(server);
  ASSERT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(transport->started[0].request.url, "http://127.0.0.1:8080/zq/meta?d=a");
  EXPECT_EQ(transport->started[0].request.method, Platform::Http::TransferMethod::Get);
  EXPECT_EQ(request->Address(), "http://127.0.0.1:8080/zq/meta?d=a");

  transport->Complete(0, Answered(200, "meta"));
  EXPECT_TRUE(answers.empty());  // not before the main thread runs
  main.RunPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, 200);
  EXPECT_EQ(answers[0].error, "");
  EXPECT_EQ(answers[0].bytes, "meta");
  EXPECT_EQ(request->simpleResponse->Data(), "");  // the body is only in Bytes
  EXPECT_EQ(clock->Pending(), 0u);                 // the time-out went with the answer
}

TEST_F(SimpleHttpRequestTest, WhateverEndsTheRequestFirstIsItsOnlyAnswer) {
  enum class Step { Answer, TimeOut, Abort };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::int32_t state;
    std::string error;
    int aborts;  // of the transfer
  };
  // In the second case, moving the clock by 60 seconds answers 408 and aborts the transfer once,
  // and the 200 that the transfer then reports is dropped. Where the answer comes first, the later
  // time-out or abort finds nothing to end, so the transfer sees no abort.
  const std::vector<Case> cases = {
      {"answer, then the time-out", {Step::Answer, Step::TimeOut}, 200, "", 0},
      {"time-out, then the aborted transfer reports", {Step::TimeOut, Step::Answer}, 408, "Request Time Out", 1},
      {"abort, then the transfer reports", {Step::Abort, Step::Answer}, 400, SimpleHttpRequest::kAbortedError, 1},
      {"answer, then abort", {Step::Answer, Step::Abort}, 200, "", 0},
      {"time-out, then abort", {Step::TimeOut, Step::Abort}, 408, "Request Time Out", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // Index 0 below must mean this case's transfer, so the earlier ones are forgotten.
    transport->started.clear();
    auto request = Make("/x");
    request->Start(server);
    for (Step step : c.steps) {
      switch (step) {
        case Step::Answer:
          transport->Complete(0, Answered(200, "late"));
          break;
        case Step::TimeOut:
          clock->Advance(60s);
          break;
        case Step::Abort:
          request->Abort();
          break;
      }
      // Draining after each step delivers whatever that step queued, so a second answer would be
      // counted below.
      main.RunPending();
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].state, c.state);
    EXPECT_EQ(answers[0].error, c.error);
    EXPECT_EQ(transport->started[0].transfer->aborts, c.aborts);
  }
}

TEST_F(SimpleHttpRequestTest, TheTimeOutIsSixtySecondsAndCannotBeChanged) {
  auto request = Make("/x");
  // The setter has no effect; five seconds would otherwise have ended the request long before the
  // first check.
  request->SetTimeOut(5);
  EXPECT_EQ(request->TimeOut(), 60);
  request->Start(server);
  // 59,999 ms leave the request open and one more makes exactly 60 seconds, so reaching the limit
  // already counts as expired.
  clock->Advance(59'999ms);
  main.RunPending();
  EXPECT_TRUE(answers.empty());
  clock->Advance(1ms);
  main.RunPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, 408);
}

TEST_F(SimpleHttpRequestTest, TheTransfersOutcomeBecomesTheStateAndError) {
  struct Case {
    const char* name;
    HttpMethod method;
    Platform::Http::TransferResult result;
    std::int32_t state;
    std::string error;
    std::string bytes;
  };
  // The state is not the HTTP status: 204 becomes 200, while 404 and 500 both become 400 with the
  // status in the text. The same connection failure gives 400 for a GET but 503 for a form that
  // was never sent; once the form has gone out, a failure is 400 again. The transport's own
  // time-out gets the same state and text as the request's, so "slow" is replaced. The body of an
  // error page is dropped, as the empty bytes for "page" and "oops" show.
  const std::vector<Case> cases = {
      {"2xx", HttpMethod::Get, Answered(204, ""), 200, "", ""},
      {"404", HttpMethod::Get, Answered(404, "page"), 400, "The server answered HTTP status 404", ""},
      {"500", HttpMethod::Get, Answered(500, "oops"), 400, "The server answered HTTP status 500", ""},
      {"network failure", HttpMethod::Get, Ended(TransferOutcome::Failed, "Couldn't connect", false), 400,
       "Couldn't connect", ""},
      {"form never sent", HttpMethod::Post, Ended(TransferOutcome::Failed, "Couldn't connect", false), 503,
       "Couldn't connect", ""},
      {"form sent, then failed", HttpMethod::Post, Ended(TransferOutcome::Failed, "reset", true), 400, "reset", ""},
      {"transport's own limit", HttpMethod::Get, Ended(TransferOutcome::TimedOut, "slow"), 408, "Request Time Out", ""},
      {"too large", HttpMethod::Get, Ended(TransferOutcome::TooLarge, "The answer is larger than 1 bytes"), 400,
       "The answer is larger than 1 bytes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    transport->started.clear();
    auto request = c.method == HttpMethod::Post ? Make("/x", {"k", "v"}) : Make("/x");
    request->Start(server);
    transport->Complete(0, c.result);
    main.RunPending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].state, c.state);
    EXPECT_EQ(answers[0].error, c.error);
    EXPECT_EQ(answers[0].bytes, c.bytes);
  }
}

TEST_F(SimpleHttpRequestTest, AnOddFormIsNeverSentAndAnswersFailure) {
  Testing::LogCapture log;
  // Three strings cannot be split into pairs, as b has no value. The constructor already settles
  // the failure: no form is kept, the method stays GET and the state is 400 before Start is
  // called.
  auto request = Make("/x", {"a", "1", "b"});
  EXPECT_EQ(request->Method(), HttpMethod::Get);
  EXPECT_FALSE(request->PostData.has_value());
  EXPECT_EQ(request->simpleResponse->State(), 400);
  EXPECT_EQ(log.Count("SimpleHttpRequest with params invalid"), 1);

  request->Start(server);
  EXPECT_TRUE(transport->started.empty());
  EXPECT_TRUE(answers.empty());  // answered through the main thread like any other
  main.RunPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, 400);
  EXPECT_EQ(answers[0].error, "SimpleHttpRequest with params invalid");
}

TEST_F(SimpleHttpRequestTest, AFormIsPostedPercentEncodedAndItsValuesStayOutOfTheLog) {
  Testing::LogCapture log;
  // The six strings are three pairs, but user occurs twice: it keeps the first position and ends
  // up with "last", so two fields are sent and a&b=c is not among them.
  auto request = Make("/form", {"user", "a&b=c", "pass word", "s3cr3t", "user", "last"});
  EXPECT_EQ(request->Method(), HttpMethod::Post);
  request->Start(server);
  ASSERT_EQ(transport->started.size(), 1u);
  const auto& sent = transport->started[0].request;
  EXPECT_EQ(sent.method, Platform::Http::TransferMethod::Post);
  // A repeated key keeps its first place and takes the later value.
  EXPECT_EQ(sent.body, "user=last&pass%20word=s3cr3t");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.userAgent, services->userAgent);
  // The log line lists the form's keys like a query, with an asterisk in place of each value, so a
  // call can be recognised without showing what was entered.
  EXPECT_EQ(log.Count("SimpleHttp Request Url: http://127.0.0.1:8080/form?user=*&pass%20word=*"), 1);
  EXPECT_EQ(log.Count("s3cr3t"), 0);

  // Keys and values are both encoded: & and = inside a value become %26 and %3D, so they cannot be
  // read as separators, and a space is %20 and not a plus sign.
  EXPECT_EQ(SimpleHttpRequest::EncodeForm({{"a", "x&y=z"}, {"é", "1 2"}}), "a=x%26y%3Dz&%C3%A9=1%202");
}

TEST_F(SimpleHttpRequestTest, ProgressIsZeroAtTheStartAndOneBeforeAFinishedAnswer) {
  std::vector<std::string> events;
  auto request = Make("/x");
  request->SetOnProgress([&](IHttpRequest&, float progress) { events.push_back(std::to_string(progress)); });
  // Takes the place of the handler from Make, so that progress and answer land in one list and
  // their order can be compared.
  request->SetOnResponse([&](IHttpRequest&, IHttpResponse&) { events.push_back("answer"); });
  request->Start(server);
  // Zero is reported inside Start, before the queue has run.
  EXPECT_EQ(events, (std::vector<std::string>{"0.000000"}));
  transport->Complete(0, Answered(200));
  main.RunPending();
  EXPECT_EQ(events, (std::vector<std::string>{"0.000000", "1.000000", "answer"}));

  events.clear();
  // This request keeps the response handler from Make, so its answer goes to the other list and
  // the events hold progress alone.
  auto timedOut = Make("/x");
  timedOut->SetOnProgress([&](IHttpRequest&, float progress) { events.push_back(std::to_string(progress)); });
  timedOut->Start(server);
  clock->Advance(60s);
  main.RunPending();
  EXPECT_EQ(events, (std::vector<std::string>{"0.000000"}));  // a time-out is no finished transfer
}

TEST_F(SimpleHttpRequestTest, ARequestIsUsedOnceAndOnlyUnderASharedOwner) {
  Testing::LogCapture log;
  auto request = Make("/x");
  request->Start(server);
  // The second Start is logged and otherwise ignored, so the transport still has one transfer.
  request->Start(server);
  EXPECT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(log.Count("used once"), 1);

  // Lives on the stack, so no shared_ptr owns it. Start must turn it away, since nothing could
  // keep it alive until an answer came.
  SimpleHttpRequest unowned("/x", {}, services);
  unowned.Start(server);
  EXPECT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(log.Count("without a shared owner"), 1);

  auto notStarted = Make("/x");
  // Before Start there is no transfer, so aborting queues no answer and the handler stays silent.
  notStarted->Abort();  // nothing to end
  main.RunPending();
  EXPECT_TRUE(answers.empty());
}

TEST_F(SimpleHttpRequestTest, AFullAddressIsUsedAsItIsAndNoAddressFails) {
  auto full = Make("http://10.1.2.3/whole");
  full->isFullUrl = true;
  // With isFullUrl set, the host and port of the given endpoint are left out of the address.
  full->Start(server);
  ASSERT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(transport->started[0].request.url, "http://10.1.2.3/whole");

  auto nowhere = Make("/x");
  // A path without an endpoint has no address to go to, so the failure is answered without a
  // transfer. The first request is still open, which is why the single answer must belong to this
  // one.
  nowhere->Start(nullptr);
  main.RunPending();
  EXPECT_EQ(transport->started.size(), 1u);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, 400);
}

TEST_F(SimpleHttpRequestTest, HandlersStartOnTheirOwnEndpointOrTheOneGiven) {
  auto other = std::make_shared<LocalServerMode>(9090, "https://web.example");
  HttpHandler handler(server);
  // The handler uses the endpoint it was built with unless the call names another, as the one for
  // /b does.
  handler.Request(Make("/a"));
  handler.Request(Make("/b"), other);
  BaseHttp base(other);
  base.Request(Make("/c"));
  base.Request(nullptr);  // nothing to start
  // The null request adds nothing, so three transfers remain, in the order in which they were
  // requested.
  ASSERT_EQ(transport->started.size(), 3u);
  EXPECT_EQ(transport->started[0].request.url, "http://127.0.0.1:8080/a");
  EXPECT_EQ(transport->started[1].request.url, "https://web.example:9090/b");
  EXPECT_EQ(transport->started[2].request.url, "https://web.example:9090/c");
}

}  // namespace
}  // namespace Orvane::Core::Network::Http
