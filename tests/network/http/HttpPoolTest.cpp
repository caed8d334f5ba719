/*
 * Checks the meta data exchange in two stages: first the pure steps, which build a query string
 * and turn a protobuf message into records, then whole requests against a local web server. In a
 * whole request GetMeta takes the client details from the web context, and a success leaves the
 * parsed result there. Callbacks run from the main-thread queue, which the test drains by hand,
 * and time-outs follow a manual clock. Where a late or extra answer has to be ruled out, the test
 * waits for the transport to go idle and drains once more.
 */
#include "network/http/HttpPool.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "network/http/SimpleHttpRequest.h"

namespace Orvane::Core::Network::Http {
namespace {

using namespace std::chrono_literals;
using namespace Testing;
namespace web = ::game::message::protobuf::web;

TEST(HttpPoolQueryTest, EveryValueOfEveryNameInOrderAndPercentEncoded) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string query;
  };
  // Values are grouped at the first place of their name: adding x=1, y=2, x=3 gives x=1&x=3&y=2,
  // so the order in the query is not simply the order of the calls. A space becomes %20 and not a
  // plus sign, and Đ is encoded as its two UTF-8 bytes, C4 and 90. An empty collection still
  // yields the question mark.
  const std::vector<Case> cases = {
      {"meta keys; dots are unreserved", {{"d", "a"}, {"v", "10702"}, {"i", "vn.orvane.client"}},
       "?d=a&v=10702&i=vn.orvane.client"},
      {"a space", {{"q", "a b"}}, "?q=a%20b"},
      {"the separators themselves", {{"a&b", "c=d"}}, "?a%26b=c%3Dd"},
      {"a name given twice keeps its first place", {{"x", "1"}, {"y", "2"}, {"x", "3"}}, "?x=1&x=3&y=2"},
      {"UTF-8 bytes", {{"t", "Đ"}}, "?t=%C4%90"},
      {"nothing", {}, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameValueCollection nvc;
    for (const auto& [name, value] : c.pairs) nvc.Add(name, value);
    EXPECT_EQ(HttpPool::ToQueryString(nvc), c.query);
  }
}

TEST(HttpPoolQueryTest, TheMetaPathCarriesPlatformVersionAndBundle) {
  // Details left untouched still make a complete query, so a client that fills in nothing sends
  // d=i, v=10000 and the default bundle.
  Model::DataClientDetails defaults;
  EXPECT_EQ(HttpPool::MetaPath(defaults), "/zq/meta?d=i&v=10000&i=com.orvane.client");

  Model::DataClientDetails android;
  android.platform = "a";
  // The four parts reach the server as one number without dots: 1, 0, 70, 2 becomes 10702.
  android.version = std::make_shared<Model::Version>(1, 0, 70, 2);
  android.bundleId = "vn.orvane.client";
  EXPECT_EQ(HttpPool::MetaPath(android), "/zq/meta?d=a&v=10702&i=vn.orvane.client");
}

// Sets all five sub-messages and the maintenance text to values that differ from each other, so
// that a field copied into the wrong record shows where the test compares it.
web::PB_ServerMetaData FullMeta() {
  web::PB_ServerMetaData meta;
  meta.mutable_server()->set_id(3);
  meta.mutable_server()->set_name("S1");
  // The value is above the largest std::int32_t, so the cast stores it as a negative number. The
  // conversion to text must therefore work on the bit pattern, highest byte first: C0, A8, 01, 0A
  // gives 192, 168, 1, 10.
  meta.mutable_server()->set_ip(static_cast<std::int32_t>(0xC0A8010AU));  // 192.168.1.10
  meta.mutable_server()->set_assetsip(0);
  meta.mutable_server()->set_port(9933);
  meta.set_mainternancemessage("Bảo trì");
  meta.mutable_promotion()->set_weburl("https://p.example/");
  meta.mutable_promotion()->set_iconurl("https://p.example/i.png");
  meta.mutable_promotion()->set_eventname("Tết");
  meta.mutable_versionupdate()->set_versionstring("1.0.71");
  meta.mutable_versionupdate()->set_versionupdatemessage("Cập nhật");
  meta.mutable_versionupdate()->set_updateurl("vn.orvane.client");
  meta.mutable_versionupdate()->set_forceupdate(true);
  meta.mutable_supportinfo()->set_phone("19001234");
  meta.mutable_supportinfo()->set_fbsupport("https://fb.example/support");
  meta.mutable_forgetpasswordsms()->set_shorcode("8077");
  meta.mutable_forgetpasswordsms()->set_command("MK");
  return meta;
}

TEST(HttpPoolMetaTest, EveryPartOfTheMessageBecomesItsRecord) {
  std::shared_ptr<Model::DataMetaInfo> info = HttpPool::ToMetaInfo(FullMeta());
  ASSERT_TRUE(info->server);
  EXPECT_EQ(info->server->id, 3);
  EXPECT_EQ(info->server->name, "S1");
  EXPECT_EQ(info->server->ip, "192.168.1.10");
  // An address of zero is written out like any other and does not become an empty text.
  EXPECT_EQ(info->server->assetIp, "0.0.0.0");
  EXPECT_EQ(info->server->port, 9933);
  EXPECT_EQ(info->mainternanceMessage, "Bảo trì");
  ASSERT_TRUE(info->promotion);
  EXPECT_EQ(info->promotion->eventName, "Tết");
  EXPECT_EQ(info->promotion->iconUrl, "https://p.example/i.png");
  ASSERT_TRUE(info->versionUpdate);
  EXPECT_TRUE(info->versionUpdate->forceUpdate);
  EXPECT_EQ(info->versionUpdate->updateUrl, "vn.orvane.client");
  EXPECT_EQ(info->versionUpdate->versionUpdateMessage, "Cập nhật");
  ASSERT_TRUE(info->supportInfo);
  EXPECT_EQ(info->supportInfo->phone, "19001234");
  EXPECT_EQ(info->supportInfo->fbSupport, "https://fb.example/support");
  ASSERT_TRUE(info->smsInfo);
  EXPECT_EQ(info->smsInfo->shortCode, "8077");
  EXPECT_EQ(info->smsInfo->command, "MK");
}

TEST(HttpPoolMetaTest, AnEmptyBodyIsAMessageWithoutPartsAndGarbageIsRefused) {
  std::string error;
  // Zero bytes are a valid protobuf message with no field set, so this succeeds. The absent parts
  // become null pointers, which readers of the record have to check before use.
  std::shared_ptr<Model::DataMetaInfo> empty = HttpPool::ReadMeta({}, error);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->server);
  EXPECT_FALSE(empty->promotion);
  EXPECT_FALSE(empty->versionUpdate);
  EXPECT_FALSE(empty->supportInfo);
  EXPECT_FALSE(empty->smsInfo);
  EXPECT_EQ(empty->mainternanceMessage, "");

  // Field 1 announces 5 bytes and only 2 follow.
  EXPECT_FALSE(HttpPool::ReadMeta({0x0A, 0x05, 'a', 'b'}, error));
  // A refusal is a null result plus a reason in the out parameter.
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

class HttpPoolTest : public WebCallsTest {
 protected:
  struct Answer {
    bool ok;
    std::string text;
  };
  void GetMeta() {
    HttpPool::GetMeta([this](bool ok, const std::string& text) { answers.push_back({ok, text}); });
  }
  std::vector<Answer> answers;
};

TEST_F(HttpPoolTest, TheMetaDataIsAskedWithTheClientDetailsAndStored) {
  server->SetMeta(FullMeta());
  // The context hands out this same object, so the edits have to come before GetMeta to be part of
  // the query.
  context->details->platform = "a";
  context->details->version = std::make_shared<Model::Version>(1, 0, 70, 2);
  context->details->bundleId = "vn.orvane.client";
  GetMeta();
  ASSERT_TRUE(main.RunUntil([&] { return !answers.empty(); }));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "");
  ASSERT_TRUE(context->metadata);
  ASSERT_TRUE(context->metadata->server);
  EXPECT_EQ(context->metadata->server->port, 9933);

  auto queries = server->Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].platform, "a");
  EXPECT_EQ(queries[0].version, "10702");
  EXPECT_EQ(queries[0].bundleId, "vn.orvane.client");
}

TEST_F(HttpPoolTest, AFailedMetaRequestLeavesTheStoredMetaDataAsItWas) {
  struct Case {
    const char* name;
    WebAnswer answer;
    std::string text;
  };
  // The second body announces five bytes and carries two, so parsing fails although the status is
  // 200. It is split into two literals because a and b are hexadecimal digits and would otherwise
  // be taken into the \x05 escape.
  const std::vector<Case> cases = {
      {"an error status", Reply(503, "busy"), "The server answered HTTP status 503"},
      {"a body that is no meta data", Reply(200, std::string("\x0A\x05" "ab", 4)), "The meta data cannot be read"},
  };
  auto earlier = std::make_shared<Model::DataMetaInfo>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // Assigned directly and not through SetMetadata, so preparing a case does not count as a
    // write.
    context->metadata = earlier;
    server->SetAnswer(HttpPool::kMetaPath, c.answer);
    GetMeta();
    ASSERT_TRUE(main.RunUntil([&] { return !answers.empty(); }));
    EXPECT_FALSE(answers[0].ok);
    // Searching backwards from position 0 tests for a prefix, which leaves room for details after
    // the fixed text.
    EXPECT_EQ(answers[0].text.rfind(c.text, 0), 0u) << answers[0].text;
    EXPECT_EQ(context->metadata, earlier);
  }
  // Comparing pointers alone would miss a write of the same object; the counter catches it.
  EXPECT_EQ(context->metadataWrites, 0);
}

TEST_F(HttpPoolTest, ASilentServerTimesOutAfterSixtySecondsOnceEvenWhenItAnswersLater) {
  // An empty body is valid meta data, so a late answer that was let through would count as a
  // success and write to the context. The checks at the end rely on this.
  server->SetAnswer(HttpPool::kMetaPath, Held(Reply(200, "")));
  GetMeta();
  // The clock moves only once the server holds the request, so the time is counted against a
  // request that is under way.
  ASSERT_TRUE(server->WaitForHeld(1, kPatience));
  clock->Advance(59s);
  main.RunPending();
  EXPECT_TRUE(answers.empty());
  // 59 seconds bring no answer; one more reaches the limit of 60.
  clock->Advance(1s);
  ASSERT_TRUE(main.RunUntil([&] { return !answers.empty(); }));
  server->ReleaseHeld();
  // The late answer gets its chance to arrive before the count is checked, so a single entry means
  // that it was dropped and not merely slow.
  ASSERT_TRUE(transport->WaitForIdle(kPatience));
  main.RunPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "Request Time Out");
  EXPECT_EQ(context->metadataWrites, 0);
}

// The loader reports its first two steps and then asks for the meta data:
// the answer never overtakes what was queued before the request.
TEST_F(HttpPoolTest, WorkQueuedBeforeTheRequestRunsBeforeItsAnswer) {
  std::vector<std::string> order;
  auto queue = main.Queue();
  queue([&] { order.push_back("20 %"); });
  queue([&] { order.push_back("40 %"); });
  HttpPool::GetMeta([&](bool, const std::string&) { order.push_back("meta"); });
  // The lambdas refer to locals of the test, so waiting for all three entries also keeps them from
  // running after the list is gone.
  ASSERT_TRUE(main.RunUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"20 %", "40 %", "meta"}));
}

TEST_F(HttpPoolTest, RequestAnswersTheBodyOrTheFailure) {
  server->SetAnswer("/file", Reply(200, "bytes"));
  struct Seen {
    bool ok;
    std::string text;
    std::string bytes;
  };
  std::vector<Seen> seen;
  auto record = [&](bool ok, const std::string& text, const std::vector<std::uint8_t>& bytes) {
    seen.push_back({ok, text, AsText(bytes)});
  };
  HttpPool::Request("/file", record);
  HttpPool::Request("/none", record);
  HttpPool::Request("/none", nullptr);  // a missing callback is skipped
  // The request without a callback leaves no record, so its arrival is seen through the server's
  // count for /none.
  ASSERT_TRUE(main.RunUntil([&] { return seen.size() == 2 && server->CountRequests("/none") == 2; }));
  ASSERT_TRUE(transport->WaitForIdle(kPatience));
  main.RunPending();
  ASSERT_EQ(seen.size(), 2u);
  // The order in which the transfers end is not fixed, so the records are told apart by their
  // result and not by their position.
  const Seen& file = seen[0].ok ? seen[0] : seen[1];
  const Seen& none = seen[0].ok ? seen[1] : seen[0];
  EXPECT_TRUE(file.ok);
  EXPECT_EQ(file.text, "");
  EXPECT_EQ(file.bytes, "bytes");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.text, "The server answered HTTP status 404");
  EXPECT_EQ(none.bytes, "");
}

TEST_F(HttpPoolTest, WithoutAWebContextNothingIsSentAndTheCallerHearsWhy) {
  // GetMeta then has no handler to send with, and the failure still comes through the callback.
  WebContext::Install(nullptr);
  GetMeta();
  main.RunPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(server->Requests().size(), 0u);
}

}  // namespace
}  // namespace Orvane::Core::Network::Http
