/*
 * Starts the metadata web server on a free loopback port and asks it over real HTTP, checking the
 * protobuf message in the body and the query fields the server records. The answer is then
 * replaced while the server runs, and the next request must carry the new one. A second server on
 * a port already taken must fail to start and say why.
 */
#include "testserver/MetaHttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "testserver/Scenario.h"

namespace Orvane::TestServer {
namespace {

TEST(MetaHttpServerTest, MetaAnswersTheServerEntryAndRecordsTheQuery) {
  Scenario scenario;
  MetaHttpServer server(MetaFor(scenario, 9933));
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;

  httplib::Client client("127.0.0.1", server.Port());
  auto response = client.Get("/zq/meta?d=a&v=10702&i=vn.orvane");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  ::game::message::protobuf::web::PB_ServerMetaData meta;
  ASSERT_TRUE(meta.ParseFromString(response->body));
  // The first octet is the highest byte: 127 * 2^24 + 1 = 2130706433.
  EXPECT_EQ(meta.server().ip(), 2130706433);  // 127.0.0.1
  EXPECT_EQ(meta.server().port(), 9933);
  EXPECT_EQ(meta.mainternancemessage(), "");

  auto queries = server.Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].platform, "a");
  EXPECT_EQ(queries[0].version, "10702");
  EXPECT_EQ(queries[0].bundleId, "vn.orvane");

  auto other = client.Get("/zq/other");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);

  // A new answer for later requests, as a maintenance scenario would need.
  meta.set_mainternancemessage("Bảo trì");
  server.SetMeta(meta);
  response = client.Get("/zq/meta");
  ASSERT_TRUE(response);
  ::game::message::protobuf::web::PB_ServerMetaData changed;
  ASSERT_TRUE(changed.ParseFromString(response->body));
  EXPECT_EQ(changed.mainternancemessage(), "Bảo trì");
  server.Stop();
}

TEST(MetaHttpServerTest, APortInUseIsReported) {
  MetaHttpServer first({});
  ASSERT_TRUE(first.Start("127.0.0.1", 0));
  MetaHttpServer second({});
  std::string error;
  // Port() gives the number the system picked for port 0.
  EXPECT_FALSE(second.Start("127.0.0.1", first.Port(), &error));
  EXPECT_NE(error.find("cannot listen"), std::string::npos);
}

}  // namespace
}  // namespace Orvane::TestServer
