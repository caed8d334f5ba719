// Liveness of an established link, against the in-process test server on
// one manual clock: pings when it is quiet, a broken link noticed by its
// silence even when half a frame has arrived.

#include <gtest/gtest.h>

#include "RealtimeTestSupport.h"
#include "platform/realtime/Client.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Realtime {
namespace {

using namespace std::chrono_literals;
using Testing::LocalConfig;
using Testing::TestClient;
using TestServer::RealtimeServer;
using TestServer::ServerSettings;
using TestServer::SessionId;

std::string Header(std::uint32_t length) {
  return std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                     static_cast<char>(length)};
}

class LivenessTest : public ::testing::Test {
 protected:
  void StartServer(ServerSettings settings = {}) {
    settings.timers = clock;
    settings.log = [](const std::string&) {};
    server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
  }

  void ConnectAndLogIn(TestClient& client) {
    client->Connect(LocalConfig(server->Port()));
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    ASSERT_TRUE(client.Last(EventType::Connection)->params.GetBool("success").ValueOr(false));
    client->Send(LoginRequest{"alice", "", "", KvObject().PutText("$", "1")});
    ASSERT_TRUE(client.WaitForEvent(EventType::Login));
  }

  static std::size_t LogsWith(const TestClient& client, std::string_view text) {
    std::size_t n = 0;
    for (const Event& log : client.logs)
      n += log.params.GetText("message").ValueOr("").find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::unique_ptr<RealtimeServer> server;
};

TEST_F(LivenessTest, ASilentHalfFrameIsNoticedAndEndsAsACut) {
  struct Case {
    const char* name;
    int window;
    std::vector<std::string> after;  // events after the login
  };
  const std::vector<Case> cases = {
      {"inside a reconnection window: resumed", 10, {"connectionRetry", "connectionResume"}},
      {"without a window: lost", 0, {"connectionLost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartServer();
    TestClient client(clock);
    client->SetReconnectionSeconds(c.window);
    ConnectAndLogIn(client);
    SessionId session = server->LiveSessions().at(0);
    const std::size_t before = client.events.size();

    // Four bytes of a header announcing 100 and two of its payload, then
    // nothing: the connection stays open and TCP sees no fault.
    server->SendRaw(session, Header(100) + "xx");
    server->Stall(session);
    clock->Advance(5s);
    ASSERT_TRUE(client.WaitFor([&] { return LogsWith(client, "ping 1 sent") == 1; }));
    client->ProcessEvents();
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client.events.size(), before);

    clock->Advance(5s);
    ASSERT_TRUE(client.WaitForEvent(c.after.back()));
    std::vector<std::string> types = client.Types();
    std::vector<std::string> after(types.begin() + static_cast<std::ptrdiff_t>(before), types.end());
    EXPECT_EQ(after, c.after);
    EXPECT_TRUE(client.LogContains("no complete frame from the server for 10 s"));
    if (c.window > 0) {
      // The same session goes on over the new connection.
      EXPECT_TRUE(client->IsConnected());
      EXPECT_EQ(server->ResumedSessions(), 1u);
      EXPECT_EQ(server->LiveSessions(), std::vector<SessionId>{session});
      server->Push(session, "after", {});
      ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse));
      EXPECT_EQ(client.Last(EventType::ExtensionResponse)->params.GetText("cmd").ValueOr(""), "after");
    } else {
      EXPECT_FALSE(client->IsConnected());
      EXPECT_EQ(client.Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
      EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
    }
    server->Stop();
  }
}

TEST_F(LivenessTest, PingsKeepAQuietLinkUp) {
  // Only the client pings here; the server still cuts a client it does not
  // hear from for 10 s.
  StartServer({.pingAfter = 0ms});
  TestClient client(clock);
  client->SetReconnectionSeconds(10);
  ConnectAndLogIn(client);
  const std::size_t before = client.events.size();
  for (std::size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    clock->Advance(5s);
    ASSERT_TRUE(server->WaitFor([&] { return server->PingsReceived() == i; }));
    ASSERT_TRUE(client.WaitFor([&] { return LogsWith(client, "ping " + std::to_string(i) + " answered") == 1; }));
  }
  client->ProcessEvents();
  EXPECT_EQ(client.events.size(), before) << "30 quiet seconds gave events";
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(server->LiveConnections(), 1u);
  EXPECT_EQ(server->ResumedSessions(), 0u);
  EXPECT_EQ(server->PingsSent(), 0u);
}

TEST_F(LivenessTest, TrafficCountsAsLifeAndNeedsNoPing) {
  StartServer({.pingAfter = 0ms, .linkTimeout = 0ms});
  // Pushes every 4 s: never quiet long enough for a ping.
  TestClient busy(clock);
  ConnectAndLogIn(busy);
  SessionId session = server->LiveSessions().at(0);
  for (int i = 1; i <= 5; ++i) {
    clock->Advance(4s);
    server->Push(session, "tick", {});
    ASSERT_TRUE(busy.WaitForEvent(EventType::ExtensionResponse, static_cast<std::size_t>(i)));
  }
  EXPECT_EQ(server->PingsReceived(), 0u);
  EXPECT_EQ(LogsWith(busy, "sent"), 0u);
  EXPECT_TRUE(busy->IsConnected());
}

}  // namespace
}  // namespace Orvane::Realtime
