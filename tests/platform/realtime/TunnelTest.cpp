// The client's HTTP tunnel against the in-process test server: the game
// server with its web server carrying the tunnel, on one manual clock.

#include <gtest/gtest.h>

#include <mutex>

#include "RawPeer.h"
#include "RealtimeTestSupport.h"
#include "TestCertificate.h"
#include "platform/realtime/Client.h"
#include "testserver/MetaHttpServer.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Realtime {
namespace {

using namespace std::chrono_literals;
using Testing::LocalConfig;
using Testing::MakeSelfSignedCertificate;
using Testing::TestCertificate;
using Testing::TestClient;
using TestServer::MetaHttpServer;
using TestServer::RealtimeServer;
using TestServer::RequestRecord;
using TestServer::ServerSettings;
using TestServer::Session;
using TestServer::SessionId;

// Holds one pair of servers and the clock they share with the clients. A test may call
// StartServers again for each of its cases, once it has stopped the previous pair.
class TunnelTest : public ::testing::Test {
 protected:
  // The web server stops first because it carries tunnels that belong to the game server. Tests
  // that loop have already stopped their last pair, so Stop runs a second time on it here.
  void TearDown() override {
    if (web) web->Stop();
    if (server) server->Stop();
  }

  void StartServers(ServerSettings settings = {}, const TestCertificate* certificate = nullptr) {
    // The servers and the clients run on the same manual clock, so one Advance moves the timers of
    // both sides together.
    settings.timers = clock;
    settings.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      serverLog.push_back(line);
    };
    // Both servers get the same certificate, so one TLS configuration in the client fits either
    // port.
    if (certificate) {
      settings.tlsCertificatePem = certificate->certificatePem;
      settings.tlsKeyPem = certificate->keyPem;
    }
    server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    // Sends the request's parameters back unchanged under the same command name, which lets a test
    // match answers to what it asked.
    server->OnExtension(
        "echo", [](Session& session, const RequestRecord& request) { session.Send("echo", request.params); });
    web = std::make_unique<MetaHttpServer>(::game::message::protobuf::web::PB_ServerMetaData{});
    if (certificate) {
      ASSERT_TRUE(web->EnableTls(certificate->certificatePem, certificate->keyPem, &error)) << error;
    }
    // Without this step the web server runs but answers a tunnel request with 404, as
    // ATunnelThatCannotOpenFailsTheConnection shows.
    web->AttachTunnel(server->Tunnels());
    // Port 0 lets the system choose a free port; Config() reads the chosen one back.
    ASSERT_TRUE(web->Start("127.0.0.1", 0, &error)) << error;
  }

  // Needs StartServers first, since both port numbers come from the running servers. TLS is off
  // here, and the TLS test switches it on in its own copy.
  ConnectConfig Config() const {
    ConnectConfig config = LocalConfig(server->Port());
    config.webPort = web->Port();
    return config;
  }

  // Waits for at least one event of each type in the client's whole record. A client that connects
  // again must have its events cleared first, or the events of the earlier connection would end
  // these waits at once.
  void ConnectAndLogIn(TestClient& client, const ConnectConfig& config) {
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    ASSERT_TRUE(client.Last(EventType::Connection)->params.GetBool("success").ValueOr(false))
        << client.Last(EventType::Connection)->params.Dump();
    client->Send(LoginRequest{"alice", "", "", KvObject().PutText("$", "1")});
    ASSERT_TRUE(client.WaitForEvent(EventType::Login));
  }

  // Gives a value only when exactly one session is live, so comparing the result with a LinkKind
  // checks the number of sessions as well as the transport.
  std::optional<LinkKind> OnlySessionTransport() const {
    auto sessions = server->LiveSessions();
    if (sessions.size() != 1) return std::nullopt;
    return server->TransportOf(sessions[0]);
  }

  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::unique_ptr<RealtimeServer> server;
  std::unique_ptr<MetaHttpServer> web;
  // Guards serverLog, which the callback set in StartServers appends to.
  std::mutex logMutex;
  std::vector<std::string> serverLog;
};

// An extension response keeps its payload in a nested "params" object, while the command name
// "cmd" lies beside it at the outer level.
KvResult<KvObject> Params(const Event& event) {
  return event.params.GetObject("params");
}

TEST_F(TunnelTest, ALoginRequestsAndPushesTravelThroughTheTunnel) {
  StartServers();
  TestClient client(clock);
  // Set before connecting, because the flag is taken up only when a connection starts.
  client->SetUseHttpTunnel(true);
  ConnectAndLogIn(client, Config());
  EXPECT_TRUE(client.LogContains("tunnelling over HTTP through the web port 127.0.0.1:" +
                                 std::to_string(web->Port())));
  ASSERT_EQ(OnlySessionTransport(), LinkKind::HttpTunnel);
  EXPECT_EQ(server->Tunnels()->OpenTunnels(), 1u);
  EXPECT_EQ(server->Requests().at(0).userName, "alice");

  // Several requests in a row, one of them near the frame limit: each
  // answered in order.
  const std::string big(900 * 1024, 'x');
  for (int i = 0; i < 3; ++i) {
    client->Send(ExtensionRequest{"echo", KvObject().PutInt("i", i), std::nullopt});
  }
  // 900 * 1024 = 921,600 characters in one request. It carries no "i", so it stays out of the
  // order check below.
  client->Send(ExtensionRequest{"echo", KvObject().PutText("big", big), std::nullopt});
  // The count covers all responses so far: three small ones and the big one. The push further down
  // is therefore the fifth.
  ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse, 4));
  std::vector<std::int64_t> order;
  for (const Event& event : client.events) {
    // Skips the big answer, for which GetInt("i") holds no value, and leaves 0, 1, 2 in order of
    // arrival.
    if (event.type == EventType::ExtensionResponse && Params(event)->GetInt("i")) {
      order.push_back(*Params(event)->GetInt("i"));
    }
  }
  EXPECT_EQ(order, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(Params(*client.Last(EventType::ExtensionResponse))->GetText("big").ValueOr("").size(),
            big.size());

  // The server speaks first: a push arrives through the held receive.
  server->PushToAll("p4", KvObject().PutText("w", "đến"));
  ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse, 5));
  EXPECT_EQ(client.Last(EventType::ExtensionResponse)->params.GetText("cmd").ValueOr(""), "p4");
  EXPECT_TRUE(client->IsConnected());

  // The goodbye ends the session and the tunnel at once.
  client->Disconnect();
  // The server handles the goodbye in its own time, so the test waits for the counts to drop
  // rather than reading them once.
  EXPECT_TRUE(
      server->WaitFor([&] { return server->KnownSessions() == 0 && server->LiveConnections() == 0; }));
  EXPECT_TRUE(server->WaitFor([&] { return server->Tunnels()->OpenTunnels() == 0; }));
}

TEST_F(TunnelTest, ASilentTunnelIsNoticedByLivenessLikeTcp) {
  struct Case {
    const char* name;
    // Seconds in which a lost connection may be resumed; 0 means there is no such window.
    int window;
    // The exact events expected after the login, in order.
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"inside a reconnection window: resumed over a new tunnel",
       10,
       {"connectionRetry", "connectionResume"}},
      {"without a window: lost", 0, {"connectionLost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pair for each case, so ResumedSessions starts from zero. The clock is not renewed
    // and simply runs on from the previous case.
    StartServers();
    TestClient client(clock);
    client->SetUseHttpTunnel(true);
    client->SetReconnectionSeconds(c.window);
    ConnectAndLogIn(client, Config());
    SessionId session = server->LiveSessions().at(0);
    // Marks where the connection and login events end. Only what follows is compared, so an
    // unexpected extra event fails the case too.
    const std::size_t before = client.events.size();

    // The web server still answers, but nothing comes through any more.
    server->Stall(session);
    // The 10 s of silence are passed in two halves. Waiting for the ping in between makes sure the
    // client has acted on the first 5 s before the clock moves again; one step of 10 s would leave
    // no room to see the ping.
    clock->Advance(5s);
    ASSERT_TRUE(client.WaitFor([&] { return client.LogContains("ping 1 sent"); }));
    clock->Advance(5s);
    // Waits for the last expected event, by which time the earlier ones have been recorded as
    // well.
    ASSERT_TRUE(client.WaitForEvent(c.after.back()));
    std::vector<std::string> types = client.Types();
    EXPECT_EQ(std::vector<std::string>(types.begin() + static_cast<std::ptrdiff_t>(before), types.end()),
              c.after);
    // The lambda runs only if the check fails, and then prints the client's whole log.
    EXPECT_TRUE(client.LogContains("no complete frame from the server for 10 s")) << [&] {
      std::string all;
      for (const Event& log : client.logs) all += log.params.GetText("message").ValueOr("") + "\n";
      return all;
    }();
    if (c.window > 0) {
      EXPECT_EQ(server->ResumedSessions(), 1u);
      // The same session id is still live, so this was a resumption and not a new login.
      EXPECT_EQ(server->LiveSessions(), std::vector<SessionId>{session});
      EXPECT_EQ(server->TransportOf(session), LinkKind::HttpTunnel);
      // A push after the resumption proves that the new tunnel carries data. No extension response
      // came earlier in this case, so waiting for one is enough.
      server->Push(session, "after", {});
      ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse));
      EXPECT_EQ(client.Last(EventType::ExtensionResponse)->params.GetText("cmd").ValueOr(""), "after");
    } else {
      EXPECT_FALSE(client->IsConnected());
      EXPECT_EQ(client.Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
      // The abandoned tunnel is closed by the client, not left to time out.
      EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
    }
    web->Stop();
    server->Stop();
  }
}

TEST_F(TunnelTest, TheServersEndsReachATunnelledClientAsOverTcp) {
  struct Case {
    const char* name;
    // A std::function rather than a plain function pointer, because the last case captures the
    // bytes it sends.
    std::function<void(RealtimeServer&, SessionId)> act;
    std::vector<std::string> after;
    const char* reason;  // of the connectionLost, if any
  };
  // Built from a list of characters so that the three zero bytes are kept; a string made from a C
  // literal would end at the first of them. The client must give up on these four bytes alone, as
  // no more follow.
  const std::string oversized{'\x7f', '\x00', '\x00', '\x00'};
  const std::vector<Case> cases = {
      {"a cut resumes the session", [](RealtimeServer& s, SessionId id) { s.Cut(id); },
       {"connectionRetry", "connectionResume"}, ""},
      {"a kick says why", [](RealtimeServer& s, SessionId id) { s.Drop(id, "kick"); }, {"connectionLost"}, "kick"},
      {"an oversized frame closes without a retry",
       [&](RealtimeServer& s, SessionId id) { s.SendRaw(id, oversized); }, {"connectionLost"}, "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartServers();
    TestClient client(clock);
    client->SetUseHttpTunnel(true);
    // Every case has a window open, so the two that end in connectionLost show that a kick and an
    // oversized frame end the session in spite of it.
    client->SetReconnectionSeconds(10);
    ConnectAndLogIn(client, Config());
    SessionId session = server->LiveSessions().at(0);
    const std::size_t before = client.events.size();
    c.act(*server, session);
    ASSERT_TRUE(client.WaitForEvent(c.after.back()));
    std::vector<std::string> types = client.Types();
    EXPECT_EQ(std::vector<std::string>(types.begin() + static_cast<std::ptrdiff_t>(before), types.end()), c.after);
    // An empty reason marks the case that resumes. The others must report their reason and leave
    // no connection behind on the server.
    if (*c.reason != '\0') {
      EXPECT_EQ(client.Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), c.reason);
      EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
    } else {
      EXPECT_EQ(server->ResumedSessions(), 1u);
      EXPECT_EQ(server->TransportOf(session), LinkKind::HttpTunnel);
    }
    web->Stop();
    server->Stop();
  }
}

TEST_F(TunnelTest, TheFlagCountsFromTheNextConnection) {
  StartServers();
  TestClient client(clock);
  // As the socket layer does on a change of network: tunnel on mobile
  // data, TCP on Wi-Fi, switched at any time.
  struct Step {
    bool flagAtConnect;
    // The transport expected for the whole of this connection, even after the flag is flipped in
    // the middle of it.
    LinkKind carried;
  };
  // The steps alternate, so one and the same client changes over in both directions, from TCP to
  // the tunnel and back.
  const std::vector<Step> steps = {{false, LinkKind::Tcp},
                                   {true, LinkKind::HttpTunnel},
                                   {false, LinkKind::Tcp},
                                   {true, LinkKind::HttpTunnel}};
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.carried));
    client->SetUseHttpTunnel(step.flagAtConnect);
    ConnectAndLogIn(client, Config());
    ASSERT_EQ(OnlySessionTransport(), step.carried);
    // Switched while connected: this connection goes on as it is.
    client->SetUseHttpTunnel(!step.flagAtConnect);
    client->Send(ExtensionRequest{"echo", {}, std::nullopt});
    ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse));
    EXPECT_EQ(OnlySessionTransport(), step.carried);
    // Exactly one tunnel or none: a tunnel left from an earlier step would show up here.
    EXPECT_EQ(server->Tunnels()->OpenTunnels(), step.carried == LinkKind::HttpTunnel ? 1u : 0u);
    client->Disconnect();
    // The tunnel goes with the client's close, right after its goodbye.
    ASSERT_TRUE(server->WaitFor([&] {
      // All three counts must reach zero before the next step. A session still alive would make
      // two, and OnlySessionTransport would then return nullopt.
      return server->KnownSessions() == 0 && server->LiveConnections() == 0 && server->Tunnels()->OpenTunnels() == 0;
    }));
    // Lets the next ConnectAndLogIn wait for new events instead of finding those of this step.
    client.events.clear();
  }
  // Without a web port to go to, a tunnelled connection goes over TCP.
  client->SetUseHttpTunnel(true);
  ConnectConfig noWebPort = Config();
  // Only the web port is taken away; the game server's port stays valid, so there is somewhere to
  // fall back to.
  noWebPort.webPort = 0;
  ConnectAndLogIn(client, noWebPort);
  EXPECT_EQ(OnlySessionTransport(), LinkKind::Tcp);
  EXPECT_TRUE(client.LogContains("no web port is known; connecting directly over TCP"));
}

TEST_F(TunnelTest, ATunnelThatCannotOpenFailsTheConnection) {
  StartServers();
  // A web server without a game server behind it has no tunnel.
  MetaHttpServer bare(::game::message::protobuf::web::PB_ServerMetaData{});
  // Started without AttachTunnel, so it is a working web server that knows no tunnels.
  ASSERT_TRUE(bare.Start("127.0.0.1", 0));
  struct Case {
    const char* name;
    int webPort;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"nothing listens on the web port", 1, "cannot open the HTTP tunnel"},
      {"the web server has no tunnel", bare.Port(), "did not open a tunnel (HTTP 404)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case, so the Connection event waited for below can only belong to this
    // attempt.
    TestClient client(clock);
    client->SetUseHttpTunnel(true);
    ConnectConfig config = Config();
    config.webPort = c.webPort;
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    const Event* connection = client.Last(EventType::Connection);
    // The fallback value is true, so an event without the flag fails the check instead of passing
    // for a refusal.
    EXPECT_FALSE(connection->params.GetBool("success").ValueOr(true));
    EXPECT_NE(connection->params.GetText("errorMessage").ValueOr("").find(c.why), std::string::npos)
        << connection->params.Dump();
    EXPECT_FALSE(client->IsConnected());
  }
  // The configuration also held the game server's working port. No connection there means that a
  // failed tunnel is not quietly replaced by plain TCP, unlike a missing web port.
  EXPECT_EQ(server->LiveConnections(), 0u);
}

TEST_F(TunnelTest, AWebPortThatAnswersBadlyFailsTheConnectionAndNothingWaitsForever) {
  StartServers();
  struct Case {
    const char* name;
    std::string answer;
    const char* why;
    // True when the bytes alone do not settle the outcome and only the passing of time can.
    bool needsTime;
  };
  // Each row breaks one thing. "hello" is a complete and correct HTTP answer of 5 bytes that
  // merely is no tunnel id, while "half an answer" promises 32 bytes and delivers 3.
  const std::vector<Case> cases = {
      {"not HTTP", "SSH-2.0-x\r\n\r\n", "the answer is not HTTP", false},
      {"a length over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", "bytes", false},
      {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\n", "not a number", false},
      {"a chunked answer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "transfer encoding", false},
      {"a header that never ends", std::string(20'000, 'a'), "header is too long", false},
      {"not a tunnel id", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "(HTTP 200)", false},
      {"no answer at all", "", "no answer from the server within 10 s", true},
      {"half an answer", "HTTP/1.1 200 OK\r\nContent-Length: 32\r\n\r\nabc", "no answer from the server within 10 s",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sends the answer as soon as the client connects, without reading the request first; an empty
    // answer sends nothing. Declared before the client, so it outlives it.
    Testing::RawPeer peer(c.answer);
    TestClient client(clock);
    client->SetUseHttpTunnel(true);
    ConnectConfig config = Config();
    config.webPort = peer.Port();
    client->Connect(config);
    // The clock moves nowhere else in this test, so the other cases must fail from the bytes they
    // receive and not from a timeout.
    if (c.needsTime) clock->Advance(10s);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    const Event* connection = client.Last(EventType::Connection);
    EXPECT_FALSE(connection->params.GetBool("success").ValueOr(true));
    EXPECT_NE(connection->params.GetText("errorMessage").ValueOr("").find(c.why), std::string::npos)
        << connection->params.Dump();
  }
  EXPECT_EQ(server->LiveConnections(), 0u);
}

TEST_F(TunnelTest, WithTlsTheTunnelIsHttpsAndVerifiedTheSameWay) {
  const TestCertificate certificate = MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
  // Same names but another key, so the case that trusts this one fails on trust alone and not on
  // the name.
  const TestCertificate other = MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
  StartServers({}, &certificate);
  struct Case {
    const char* name;
    std::string caPem;
    std::string serverName;
    bool success;
  };
  const std::vector<Case> cases = {
      {"verified", certificate.certificatePem, "", true},
      {"verified by name", certificate.certificatePem, "localhost", true},
      {"another certificate trusted", other.certificatePem, "", false},
      {"name not in the certificate", certificate.certificatePem, "game.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClient client(clock);
    client->SetUseHttpTunnel(true);
    ConnectConfig config = Config();
    config.tls.enabled = true;
    config.tls.caPem = c.caPem;
    config.tls.serverName = c.serverName;
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    const Event* connection = client.Last(EventType::Connection);
    ASSERT_EQ(connection->params.GetBool("success").ValueOr(false), c.success) << connection->params.Dump();
    if (!c.success) {
      // A wrong issuer and a wrong name both surface as a failed handshake, before any tunnel is
      // opened.
      EXPECT_NE(connection->params.GetText("errorMessage").ValueOr("").find("TLS handshake failed"),
                std::string::npos)
          << connection->params.Dump();
      continue;
    }
    EXPECT_TRUE(client.LogContains("tunnelling over HTTPS"));
    // The echo is answered without a login, so this test only needs the connection itself.
    client->Send(ExtensionRequest{"echo", KvObject().PutText("t", "bí mật"), std::nullopt});
    ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse));
    EXPECT_EQ(Params(*client.Last(EventType::ExtensionResponse))->GetText("t").ValueOr(""), "bí mật");
    EXPECT_EQ(OnlySessionTransport(), LinkKind::HttpTunnel);
    client->Disconnect();
    // The servers stay up for all the cases, so this connection must be gone before the next one
    // counts sessions.
    ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  }
}

}  // namespace
}  // namespace Orvane::Realtime
