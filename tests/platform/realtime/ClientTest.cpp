// The client against the in-process test server on 127.0.0.1, with one
// manual clock driving both sides' time-outs.

#include "platform/realtime/Client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "RawPeer.h"
#include "RealtimeTestSupport.h"
#include "testserver/RealtimeServer.h"
#include "transport/transport.pb.h"

namespace Orvane::Realtime {
namespace {

using namespace std::chrono_literals;
using Testing::kPatience;
using Testing::LocalConfig;
using Testing::RawPeer;
using Testing::TestClient;
using TestServer::RealtimeServer;
using TestServer::RequestRecord;
using TestServer::ServerSettings;
using TestServer::Session;
using TestServer::SessionId;

// Builds the four-byte length prefix of a frame, highest byte first: 100 gives 00 00 00 64 and
// 1048577 gives 00 10 00 01 in hex. The braced list keeps zero bytes, which a C string would end
// at.
std::string Header(std::uint32_t length) {
  return std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                     static_cast<char>(length)};
}

// Gives each test a running server and a clock that the test moves by hand. Only time-outs follow
// that clock; the traffic runs over real sockets. So tests advance the clock to make something
// due, then wait for its effect to arrive instead of reading it straight away.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }

  // A test that needs other settings calls this again, which stops the server from SetUp and puts
  // a new one in its place. Clients must therefore connect after the call and ask the current
  // server for its port.
  void StartServer(ServerSettings settings) {
    if (server) server->Stop();
    // Set after the caller has filled in the settings, so a server can't end up on a clock other
    // than the fixture's.
    settings.timers = clock;
    settings.log = [](const std::string&) {};
    server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
  }

  // With 0 seconds a lost transport is reported as a lost connection at once. A positive number
  // opens a window in which the client retries and may resume its session.
  std::unique_ptr<TestClient> NewClient(int reconnectionSeconds = 0) {
    auto client = std::make_unique<TestClient>(clock);
    (*client)->SetReconnectionSeconds(reconnectionSeconds);
    return client;
  }

  void Connect(TestClient& client) {
    client->Connect(LocalConfig(server->Port()));
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    // A failed attempt also ends in a Connection event, so its arrival alone proves nothing. A
    // missing "success" counts as failure here.
    ASSERT_TRUE(client.Last(EventType::Connection)->params.GetBool("success").ValueOr(false));
  }

  // The "$" parameter selects the server's login handler, and kind "1" is accepted even when a
  // test has registered none. The zone is left empty, so the login goes to the zone the client
  // connected with.
  void ConnectAndLogIn(TestClient& client, const std::string& user = "alice") {
    Connect(client);
    KvObject params;
    params.PutText("$", "1");
    client->Send(LoginRequest{user, "", "", params});
    ASSERT_TRUE(client.WaitForEvent(EventType::Login));
  }

  // A wrong number of sessions is recorded as a failure but doesn't stop the test: the caller gets
  // 0 when there is none and the first one when there are several.
  SessionId OnlySession() {
    auto sessions = server->LiveSessions();
    EXPECT_EQ(sessions.size(), 1u);
    return sessions.empty() ? 0 : sessions[0];
  }

  // Declared before the server, so it is destroyed after it. Clients receive the same pointer,
  // which puts both ends on one time line.
  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::unique_ptr<RealtimeServer> server;
};

// --- connecting ----------------------------------------------------------------

TEST_F(ClientTest, ConnectGivesHandshakeThenConnectionSuccess) {
  auto client = NewClient();
  EXPECT_FALSE((*client)->IsConnected());
  Connect(*client);
  EXPECT_EQ(client->Types(), (std::vector<std::string>{"handshake", "connection"}));
  EXPECT_TRUE((*client)->IsConnected());
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 1 && server->KnownSessions() == 1; }));
}

TEST_F(ClientTest, FailedConnectsGiveConnectionFailure) {
  // The prefix announces 2147483647 bytes, far over the frame limit of 1048576, so the client
  // gives up before it has seen a handshake.
  RawPeer garbage(Header(0x7fffffff));
  struct Case {
    const char* name;
    // A function instead of a number, because the loop asks for the port only after prepare has
    // run for that case.
    std::function<int()> port;
    std::function<void()> prepare;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"closed port", [] { return RawPeer::ClosedPort(); }, [] {}, "cannot connect"},
      {"no valid port", [] { return 0; }, [] {}, "no valid host and port"},
      {"server refusing", [&] { return server->Port(); }, [&] { server->SetRefuseConnections(true); },
       "ended before the handshake"},
      {"garbage before the handshake", [&] { return garbage.Port(); }, [] {}, "ended before the handshake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto client = NewClient();
    (*client)->Connect(LocalConfig(c.port()));
    ASSERT_TRUE(client->WaitForEvent(EventType::Connection));
    const Event* event = client->Last(EventType::Connection);
    // The fallback is the wrong answer on purpose: if "success" were missing, true would fail the
    // check, whereas false would hide the gap.
    EXPECT_FALSE(event->params.GetBool("success").ValueOr(true));
    EXPECT_NE(event->params.GetText("errorMessage").ValueOr("").find(c.why), std::string::npos)
        << event->params.Dump();
    EXPECT_FALSE((*client)->IsConnected());
    EXPECT_EQ(client->Count(EventType::Handshake), 0u);
    // A failed client can connect again.
    server->SetRefuseConnections(false);
    (*client)->Connect(LocalConfig(server->Port()));
    // The count covers all Connection events since the client was made. The failed attempt was the
    // first, so the second belongs to the new attempt.
    ASSERT_TRUE(client->WaitForEvent(EventType::Connection, 2));
    EXPECT_TRUE(client->Last(EventType::Connection)->params.GetBool("success").ValueOr(false));
  }
}

TEST_F(ClientTest, APeerThatNeverAnswersTimesOutAfterTenSeconds) {
  RawPeer silent;
  auto client = NewClient();
  (*client)->Connect(LocalConfig(silent.Port()));
  // One millisecond short of the limit: 9999 + 1 = 10000ms. Events reach the test only when
  // drained, so the ProcessEvents call is what would bring a premature failure to light.
  clock->Advance(9999ms);
  client->client().ProcessEvents();
  EXPECT_EQ(client->Count(EventType::Connection), 0u);
  clock->Advance(1ms);
  ASSERT_TRUE(client->WaitForEvent(EventType::Connection));
  const Event* event = client->Last(EventType::Connection);
  EXPECT_FALSE(event->params.GetBool("success").ValueOr(true));
  EXPECT_NE(event->params.GetText("errorMessage").ValueOr("").find("within 10 s"), std::string::npos);
  EXPECT_FALSE((*client)->IsConnected());
}

TEST_F(ClientTest, ConnectWhileConnectedIsIgnoredWithAWarning) {
  auto client = NewClient();
  Connect(*client);
  (*client)->Connect(LocalConfig(server->Port()));
  // The warning shows that the second call has been dealt with. Only then do the two counts of one
  // mean that it opened nothing.
  ASSERT_TRUE(client->WaitFor([&] { return client->LogContains("connect ignored"); }));
  EXPECT_EQ(client->Count(EventType::Connection), 1u);
  EXPECT_EQ(server->LiveConnections(), 1u);
}

// --- requests and responses ----------------------------------------------------

TEST_F(ClientTest, LoginArrivesWithZoneKindAndTypedParametersInOrder) {
  auto client = NewClient();
  Connect(*client);
  KvObject params;
  // The keys are deliberately out of sorted order, with "7" before "3" and "9" last. A map that
  // sorts them on the way would fail the comparison with login.params below.
  params.PutText("$", "1")
      .PutText("1", "a")
      .PutText("7", "secret")
      .PutInt("3", 10702)
      .PutText("2", "vn.orvane")
      .PutText("4", "device-1")
      .PutText("5", "Desktop")
      .PutText("9", "dist");
  (*client)->Send(LoginRequest{"alice", "", "", params});
  ASSERT_TRUE(client->WaitForEvent(EventType::Login));

  auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 1u);
  const RequestRecord& login = requests[0];
  EXPECT_EQ(login.kind, RequestRecord::Kind::Login);
  EXPECT_EQ(login.zone, "1w");  // the zone the client connected with
  EXPECT_EQ(login.userName, "alice");
  EXPECT_EQ(login.password, "");
  EXPECT_EQ(login.params, params);  // same keys, types and order
  EXPECT_EQ(login.params.TypeOf("3"), KvType::Int);

  const Event* event = client->Last(EventType::Login);
  EXPECT_EQ(event->params.GetText("user").ValueOr(""), "alice");
  EXPECT_EQ(event->params.GetText("zone").ValueOr(""), "1w");
  EXPECT_TRUE((*client)->IsConnected());
}

TEST_F(ClientTest, LoginHandlersAnswerPerKind) {
  // The handler accepts first and sends "auth" right behind, which fixes the order checked later:
  // login, then extensionResponse. The gold value is above 4294967295, so it survives only if it
  // travels as a 64-bit number.
  server->OnLogin("1", [](Session& session, const RequestRecord& login) {
    session.AcceptLogin(login.userName, KvObject().PutLong("gold", 5'000'000'000), 77);
    session.Send("auth", KvObject().PutByteArray("m", {1, 2, 3}));
  });
  server->OnLogin("2", [](Session& session, const RequestRecord&) { session.RejectLogin("bad token", 3); });
  auto client = NewClient();
  Connect(*client);

  (*client)->Send(LoginRequest{"fb-42", "", "", KvObject().PutText("$", "2")});
  // A rejected login leaves the connection up. The same client logs in with kind "1" next, without
  // connecting again.
  ASSERT_TRUE(client->WaitForEvent(EventType::LoginError));
  const Event* error = client->Last(EventType::LoginError);
  EXPECT_EQ(error->params.GetText("errorMessage").ValueOr(""), "bad token");
  EXPECT_EQ(error->params.GetInt("errorCode").ValueOr(0), 3);

  (*client)->Send(LoginRequest{"bob", "", "", KvObject().PutText("$", "1")});
  ASSERT_TRUE(client->WaitForEvent(EventType::ExtensionResponse));
  std::vector<std::string> types = client->Types();
  // Only the last two are compared, because the handshake, the connection and the earlier
  // loginError stand before them.
  EXPECT_EQ(std::vector<std::string>(types.end() - 2, types.end()),
            (std::vector<std::string>{"login", "extensionResponse"}));
  const Event* login = client->Last(EventType::Login);
  EXPECT_EQ(login->params.GetInt("id").ValueOr(0), 77);
  EXPECT_EQ(login->params.GetObject("data")->GetLong("gold").ValueOr(0), 5'000'000'000);
  const Event* auth = client->Last(EventType::ExtensionResponse);
  EXPECT_EQ(auth->params.GetText("cmd").ValueOr(""), "auth");
  EXPECT_EQ(auth->params.GetObject("params")->GetByteArray("m").ValueOr({}), (KvBytes{1, 2, 3}));

  // Another zone is refused whatever the kind.
  (*client)->Send(LoginRequest{"carol", "", "2w", KvObject().PutText("$", "1")});
  ASSERT_TRUE(client->WaitForEvent(EventType::LoginError, 2));
  EXPECT_EQ(client->Last(EventType::LoginError)->params.GetText("errorMessage").ValueOr(""), "unknown zone");
}

TEST_F(ClientTest, ExtensionRequestsArriveWithTypedParametersAndRoomOrNone) {
  // Echoes the parameters under another command and adds room 7, so one round trip checks the
  // values in both directions and the room on the way back.
  server->OnExtension("jr", [](Session& session, const RequestRecord& request) {
    session.Send("rj", request.params, 7);
  });
  auto client = NewClient();
  ConnectAndLogIn(*client);
  // The login was recorded as a request too. Left in place it would be received[0] and shift every
  // comparison in the loop by one.
  server->ClearRequests();

  // The cases differ in what could get lost on the way: no room against room 42, text outside
  // ASCII, an empty key, and no parameters at all.
  const std::vector<ExtensionRequest> sent = {
      {"jr", KvObject().PutInt("r", 12).PutText("p", "pw").PutByte("t", 3), std::nullopt},
      {"pm", KvObject().PutText("m", "xin chào"), 42},
      {"gc", KvObject().PutText("", "GIFT"), std::nullopt},
      {"ug", KvObject(), std::nullopt},
  };
  for (const ExtensionRequest& request : sent) (*client)->Send(request);
  ASSERT_TRUE(server->WaitFor([&] { return server->Requests().size() == sent.size(); }));
  auto received = server->Requests();
  // Pairing by index works because requests on one connection arrive in the order they were sent.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i].cmd);
    EXPECT_EQ(received[i].kind, RequestRecord::Kind::Extension);
    EXPECT_EQ(received[i].cmd, sent[i].cmd);
    EXPECT_EQ(received[i].params, sent[i].params);
    EXPECT_EQ(received[i].roomId, sent[i].roomId);
    EXPECT_EQ(received[i].userName, "alice");
  }

  ASSERT_TRUE(client->WaitForEvent(EventType::ExtensionResponse));
  const Event* answer = client->Last(EventType::ExtensionResponse);
  EXPECT_EQ(answer->params.GetText("cmd").ValueOr(""), "rj");
  EXPECT_EQ(*answer->params.GetObject("params"), sent[0].params);
  EXPECT_EQ(answer->params.GetInt("room").ValueOr(0), 7);
}

TEST_F(ClientTest, PushesCarryEveryValueTypeAndComeInOrder) {
  auto client = NewClient();
  Connect(*client);
  KvObject nested;
  nested.PutText("", "x");
  // Values sit where a wrong type would show: byte 200 is over the signed limit of 127, and -(1LL
  // << 40) doesn't fit in 32 bits. The fractions, such as 0.25 and 6.5, are exact in binary, so
  // they can be compared for equality.
  KvObject every;
  every.PutBool("b", false)
      .PutByte("y", 200)
      .PutShort("s", -5)
      .PutInt("i", 1 << 30)
      .PutLong("l", -(1LL << 40))
      .PutFloat("f", 0.25f)
      .PutDouble("d", 3.5)
      .PutText("t", "Tiến lên")
      .PutByteArray("m", KvBytes(1024, 9))
      .PutBoolArray("B", {true})
      .PutShortArray("S", {1, -1})
      .PutIntArray("I", {4})
      .PutLongArray("L", {5})
      .PutFloatArray("F", {6.5f})
      .PutDoubleArray("D", {7.5})
      .PutTextArray("T", {"u", "v"})
      .PutObject("o", nested)
      .PutObjectArray("O", {nested});
  for (int i = 0; i < 5; ++i) server->PushToAll("p" + std::to_string(i), every);
  ASSERT_TRUE(client->WaitForEvent(EventType::ExtensionResponse, 5));
  int expected = 0;
  for (const Event& event : client->events) {
    if (event.type != EventType::ExtensionResponse) continue;
    EXPECT_EQ(event.params.GetText("cmd").ValueOr(""), "p" + std::to_string(expected++));
    EXPECT_EQ(*event.params.GetObject("params"), every);
    // A push without a room must leave the key out altogether, not carry a zero that could be
    // taken for a room.
    EXPECT_FALSE(event.params.ContainsKey("room"));
  }
}

TEST_F(ClientTest, LogoutIsAnsweredAndTheConnectionStays) {
  auto client = NewClient();
  ConnectAndLogIn(*client);
  (*client)->Send(LogoutRequest{});
  ASSERT_TRUE(client->WaitForEvent(EventType::Logout));
  EXPECT_EQ(client->Last(EventType::Logout)->params.GetText("zone").ValueOr(""), "1w");
  EXPECT_TRUE((*client)->IsConnected());
  EXPECT_EQ(server->Requests().back().kind, RequestRecord::Kind::Logout);
}

TEST_F(ClientTest, RequestsWhileNotConnectedAreDroppedWithAWarning) {
  auto client = NewClient();
  (*client)->Send(ExtensionRequest{"jr", {}, std::nullopt});
  (*client)->Send(LogoutRequest{});
  // Both warnings have to be in before logs[0] is read by index. They come in call order, so the
  // extension request is first.
  ASSERT_TRUE(client->WaitFor([&] { return client->logs.size() >= 2; }));
  EXPECT_EQ(client->logs[0].type, "WARN");
  EXPECT_EQ(client->logs[0].params.GetText("message").ValueOr(""),
            "extension request \"jr\" dropped: not connected");
  EXPECT_TRUE(client->LogContains("logout dropped: not connected"));
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(ClientTest, ARequestOverTheFrameLimitIsDroppedAndTheConnectionStays) {
  server->OnExtension("small", [](Session& session, const RequestRecord&) { session.Send("ok", {}); });
  auto client = NewClient();
  Connect(*client);
  (*client)->Send(ExtensionRequest{"big", KvObject().PutByteArray("m", KvBytes(kMaxFrameBytes + 1)), std::nullopt});
  (*client)->Send(ExtensionRequest{"small", {}, std::nullopt});
  // Requests keep their order, so the answer to "small" also shows that "big" is not still on its
  // way. The byte array alone is one byte over the limit, before any other part of the frame is
  // counted.
  ASSERT_TRUE(client->WaitForEvent(EventType::ExtensionResponse));
  EXPECT_TRUE(client->LogContains("extension request \"big\" dropped: larger than a frame may be"));
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(server->Requests()[0].cmd, "small");
}

TEST_F(ClientTest, ServerPingsAreAnswered) {
  StartServer({.pingAfter = 5s});
  // The client's own pings would race the server's for the same quiet.
  TestClient client(clock, ClientOptions{.pingAfter = 0ms});
  Connect(client);
  clock->Advance(5s);
  // The first pong is waited for before the clock moves again, so each five-second step accounts
  // for one ping and the count goes 1, then 2.
  EXPECT_TRUE(server->WaitFor([&] { return server->PongsReceived() == 1; }));
  clock->Advance(5s);
  EXPECT_TRUE(server->WaitFor([&] { return server->PongsReceived() == 2; }));
}

// --- losing the connection -------------------------------------------------------

TEST_F(ClientTest, AnIdleDropGivesConnectionLostIdleWithoutRetrying) {
  // Five silent minutes in one step: liveness would rightly call the link
  // broken first, so both sides leave it out here.
  StartServer({.idleTimeout = 300s, .pingAfter = 0ms, .linkTimeout = 0ms});
  auto client = std::make_unique<TestClient>(clock, ClientOptions{.pingAfter = 0ms, .linkTimeout = 0ms});
  (*client)->SetReconnectionSeconds(10);
  ConnectAndLogIn(*client);
  // 299s leaves the connection one second short of the idle limit; the next step reaches 300s
  // exactly.
  clock->Advance(299s);
  EXPECT_TRUE((*client)->IsConnected());
  clock->Advance(1s);
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "idle");
  // The ten-second window is open to this client, yet it doesn't retry: a drop for which the
  // server gives a reason is final. Only a transport lost without one leads to retries.
  EXPECT_EQ(client->Count(EventType::ConnectionRetry), 0u);
  EXPECT_FALSE((*client)->IsConnected());
  EXPECT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 0 && server->LiveConnections() == 0; }));
}

TEST_F(ClientTest, ServerReasonsPassThrough) {
  auto client = NewClient(10);
  Connect(*client);
  // DropAll sends a reason and ends the session, while CutAll in the tests below just breaks the
  // transport. The text "kick" must reach the listener unchanged.
  server->DropAll("kick");
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "kick");
  EXPECT_EQ(client->Count(EventType::ConnectionRetry), 0u);
}

TEST_F(ClientTest, ACutWithinTheWindowResumesTheSameSession) {
  auto client = NewClient(10);
  ConnectAndLogIn(*client);
  // Taken before the cut, so that the id can be compared afterwards; a new session in place of the
  // old one would have another id.
  SessionId session = OnlySession();

  server->CutAll();
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionResume));
  // Resuming shows no second handshake, connection or login. A listener that sets things up on
  // those events therefore isn't run again.
  EXPECT_EQ(client->Types(),
            (std::vector<std::string>{"handshake", "connection", "login", "connectionRetry", "connectionResume"}));
  EXPECT_TRUE((*client)->IsConnected());
  EXPECT_EQ(server->ResumedSessions(), 1u);
  EXPECT_EQ(server->LiveSessions(), std::vector<SessionId>{session});

  // The session goes on: still logged in, and reachable under its id.
  (*client)->Send(ExtensionRequest{"after", {}, std::nullopt});
  // The login was the first recorded request, so "after" makes two.
  ASSERT_TRUE(server->WaitFor([&] { return server->Requests().size() == 2; }));
  EXPECT_EQ(server->Requests().back().userName, "alice");
  EXPECT_EQ(server->Requests().back().session, session);
  server->Push(session, "hello", {});
  ASSERT_TRUE(client->WaitForEvent(EventType::ExtensionResponse));
}

TEST_F(ClientTest, ACutPastTheWindowGivesUnknown) {
  auto client = NewClient(10);
  ConnectAndLogIn(*client);
  // Refusal has to be on before the cut. The other way round, the first retry could get through
  // and resume the session.
  server->SetRefuseConnections(true);
  server->CutAll();
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionRetry));
  EXPECT_FALSE((*client)->IsConnected());
  (*client)->Send(ExtensionRequest{"meanwhile", {}, std::nullopt});
  // Retries fail once a second; none of them ends the window early.
  for (int second = 1; second < 10; ++second) clock->Advance(1s);
  // Nine steps put the clock at 9s of the 10s window. Draining here would reveal a loss reported
  // too soon; the step after it closes the window.
  client->client().ProcessEvents();
  EXPECT_EQ(client->Count(EventType::ConnectionLost), 0u);
  clock->Advance(1s);
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
  EXPECT_EQ(client->Count(EventType::ConnectionResume), 0u);
  EXPECT_FALSE((*client)->IsConnected());
  // A request made during the retries is dropped, not kept for the time after a resume.
  EXPECT_TRUE(client->LogContains("\"meanwhile\" dropped: not connected"));
  EXPECT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 0; }));
}

TEST_F(ClientTest, ALostTransportWithoutAWindowGivesUnknownAtOnce) {
  auto client = NewClient(0);
  Connect(*client);
  server->CutAll();
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
  EXPECT_EQ(client->Count(EventType::ConnectionRetry), 0u);
}

TEST_F(ClientTest, AResumeTheServerNoLongerKnowsGivesUnknown) {
  // With no keeping time the server forgets the session at the cut. The retry still reaches the
  // server, but there is nothing left to resume, and that ends the attempt without waiting for the
  // rest of the window.
  StartServer({.sessionKeep = 0ms});
  auto client = NewClient(10);
  Connect(*client);
  server->CutAll();
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
  EXPECT_EQ(client->Count(EventType::ConnectionRetry), 1u);
  EXPECT_EQ(client->Count(EventType::ConnectionResume), 0u);
}

// --- closing from this side --------------------------------------------------------

TEST_F(ClientTest, AfterADisconnectNoEventArrives) {
  auto client = NewClient(10);
  Connect(*client);
  for (int i = 0; i < 3; ++i) server->PushToAll("queued", {});
  // This waits for the queue to fill without delivering anything, unlike the test client's
  // WaitForEvent. The three events must still be undelivered when Disconnect comes.
  ASSERT_TRUE((*client)->WaitForEvents(3, kPatience));
  std::size_t before = client->events.size();
  (*client)->Disconnect();
  EXPECT_FALSE((*client)->IsConnected());
  // Disconnect throws away what was queued, so a later drain can't hand out events of a connection
  // the caller has given up.
  EXPECT_EQ((*client)->QueuedEvents(), 0u);
  // The goodbye ended the session on the server instead of keeping it.
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0 && server->KnownSessions() == 0; }));
  // Twice the ten-second window, so a retry or loss still armed after Disconnect would fall due
  // and show up in the drain.
  clock->Advance(20s);
  client->client().ProcessEvents();
  EXPECT_EQ(client->events.size(), before);
}

TEST_F(ClientTest, ReplacedClientsLeaveExactlyOneLiveConnection) {
  auto client = NewClient();
  Connect(*client);
  client = NewClient();  // the old one is dropped without a Disconnect
  Connect(*client);
  // Destroying a client has to end its session as Disconnect does. If it only dropped the
  // transport, the server could still know two sessions.
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 1 && server->KnownSessions() == 1; }));
  EXPECT_EQ(server->LiveSessions().size(), 1u);
}

TEST_F(ClientTest, DisconnectThenConnectGivesOnlyTheNewConnectionsEvents) {
  auto client = NewClient();
  Connect(*client);
  server->PushToAll("old", {});
  ASSERT_TRUE((*client)->WaitForEvents(1, kPatience));
  (*client)->Disconnect();
  (*client)->Connect(LocalConfig(server->Port()));
  ASSERT_TRUE(client->WaitForEvent(EventType::Connection, 2));
  // The push was already queued when Disconnect was called. None delivered by the time of the
  // second Connection event means it was discarded, not mixed into the new connection.
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), 0u);
}

// --- bad input ---------------------------------------------------------------------

TEST_F(ClientTest, BadFramesAreLoggedAndDroppedAndTheStreamGoesOn) {
  auto client = NewClient();
  Connect(*client);
  // This frame is valid on the wire, because the field can hold 300. It fails only when the client
  // turns the value into a byte, for which 255 is the highest. No command is set, hence the empty
  // name in the expected log line.
  Transport::Frame outOfRange;
  auto* entry = outOfRange.mutable_extension_response()->mutable_params()->add_entries();
  entry->set_key("y");
  entry->set_byte_value(300);
  Transport::Frame clientOnly;
  clientOnly.mutable_login_request()->set_user_name("x");
  struct Case {
    const char* name;
    std::string payload;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"not a frame", "\xff\xff\xff", "dropped a frame from the server: frame does not decode"},
      {"empty frame", "", "dropped a frame the server does not send"},
      {"a client's frame", clientOnly.SerializeAsString(), "dropped a frame the server does not send"},
      {"byte out of range", outOfRange.SerializeAsString(), "dropped extension response \"\": byte value out of range"},
  };
  SessionId session = OnlySession();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix always matches the payload, so only the content is bad and the client can find
    // the start of the next frame. The empty payload gives a prefix of 0 and decodes to a frame
    // with nothing set.
    server->SendRaw(session, Header(static_cast<std::uint32_t>(c.payload.size())) + c.payload);
    // A good push named after the case follows on the same session. Its arrival shows that the bad
    // frame was passed over and that reading is still in step.
    server->Push(session, c.name, {});
    ASSERT_TRUE(client->WaitFor([&] {
      const Event* last = client->Last(EventType::ExtensionResponse);
      return last && last->params.GetText("cmd").ValueOr("") == c.name;
    }));
    EXPECT_TRUE(client->LogContains(c.log));
    EXPECT_TRUE((*client)->IsConnected());
  }
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), cases.size());
}

TEST_F(ClientTest, AnOversizedLengthClosesWithUnknownAndNoRetry) {
  auto client = NewClient(10);
  Connect(*client);
  // Only the prefix is sent, announcing 1048577 bytes. The client must refuse on the length alone,
  // without waiting for a body that never comes.
  server->SendRaw(OnlySession(), Header(static_cast<std::uint32_t>(kMaxFrameBytes + 1)));
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
  // Unlike a cut, a broken stream isn't retried, although the window is ten seconds.
  EXPECT_EQ(client->Count(EventType::ConnectionRetry), 0u);
  EXPECT_TRUE(client->LogContains("frame over 1048576 bytes"));
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
}

TEST_F(ClientTest, APeerClosingInTheMiddleOfAFrameEndsInUnknown) {
  auto client = NewClient();
  Connect(*client);
  SessionId session = OnlySession();
  // Announces 100 bytes and delivers 10, so the client is still waiting for 90 when the transport
  // goes.
  server->SendRaw(session, Header(100) + std::string(10, 'x'));
  server->Cut(session);
  ASSERT_TRUE(client->WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client->Last(EventType::ConnectionLost)->params.GetText("reason").ValueOr(""), "unknown");
  EXPECT_TRUE(client->LogContains("in the middle of a frame"));
}

// --- delivery ----------------------------------------------------------------------

class DrainTest : public ClientTest {
 protected:
  // A connected client, drained, with three responses waiting in its queue.
  void QueueThree(Client& client) {
    bool connected = false;
    Client::ListenerId id = client.AddEventListener(EventType::Connection, [&](const Event&) { connected = true; });
    client.Connect(LocalConfig(server->Port()));
    // The handshake event may arrive by itself, so one drain isn't always enough; the loop goes on
    // until the connection event has been delivered.
    while (!connected) {
      ASSERT_TRUE(client.WaitForEvents(1, kPatience));
      client.ProcessEvents();
    }
    // The listener refers to a local of this helper and must be gone before the helper returns.
    client.RemoveEventListener(id);
    for (int i = 0; i < 3; ++i) server->PushToAll("r" + std::to_string(i), {});
    ASSERT_TRUE(client.WaitForEvents(3, kPatience));
  }
};

TEST_F(DrainTest, AListenerRemovingAllListenersStopsTheRestOfTheDrain) {
  auto client = NewClient();
  (*client)->AddEventListener(EventType::ExtensionResponse, [&](const Event&) {
    (*client)->RemoveAllEventListeners();
  });
  QueueThree(client->client());
  (*client)->ProcessEvents();
  // After the first response no listener is left, so the two behind it reach nobody and the count
  // stays at 1.
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), 1u);
}

TEST_F(DrainTest, AListenerRemovingALaterListenerKeepsItFromTheSameEvent) {
  auto client = NewClient();
  // Captured by reference, because the id is known only after the second listener has been added.
  // Listeners run in the order they were added, so the first removes the second before its turn at
  // r0. At r1 and r2 it removes an id that is already gone, which must do no harm.
  Client::ListenerId later = 0;
  int laterCalls = 0;
  (*client)->AddEventListener(EventType::ExtensionResponse, [&](const Event&) {
    (*client)->RemoveEventListener(later);
  });
  later = (*client)->AddEventListener(EventType::ExtensionResponse, [&](const Event&) { ++laterCalls; });
  QueueThree(client->client());
  (*client)->ProcessEvents();
  EXPECT_EQ(laterCalls, 0);
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), 3u);
}

TEST_F(DrainTest, AListenerMayDestroyTheClientWhileItDrains) {
  auto client = std::make_unique<Client>(ClientOptions{.timers = clock});
  int calls = 0;
  client->AddEventListener(EventType::ExtensionResponse, [&](const Event&) {
    ++calls;
    // Destroys the client while its own ProcessEvents is still on the stack. The drain may not
    // touch the client after this listener returns, and r1 and r2 go down with it.
    client.reset();
  });
  QueueThree(*client);
  client->ProcessEvents();
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
}

TEST_F(DrainTest, AListenerMayDisconnectAndConnectAgain) {
  auto client = NewClient();
  bool reconnected = false;
  (*client)->AddEventListener(EventType::ExtensionResponse, [&](const Event&) {
    // Keeps a later response from starting another reconnect, so the test has one switch of
    // connection to look at.
    if (reconnected) return;
    reconnected = true;
    (*client)->Disconnect();
    (*client)->Connect(LocalConfig(server->Port()));
  });
  QueueThree(client->client());
  // The wait drains the queue itself, so it is what runs the listener on r0. The first Connection
  // event came from QueueThree; the second is the reconnect.
  ASSERT_TRUE(client->WaitForEvent(EventType::Connection, 2));
  // The two responses queued behind the first belonged to the old connection.
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), 1u);
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 1; }));
}

TEST_F(DrainTest, AThrowingListenerIsLoggedAndDeliveryGoesOn) {
  auto client = NewClient();
  (*client)->AddEventListener(EventType::ExtensionResponse, [](const Event&) { throw std::runtime_error("boom"); });
  QueueThree(client->client());
  (*client)->ProcessEvents();
  // All three arrive although the listener throws on each, so an exception neither leaves
  // ProcessEvents nor costs the events behind it.
  EXPECT_EQ(client->Count(EventType::ExtensionResponse), 3u);
  ASSERT_TRUE(client->WaitFor([&] { return client->LogContains("a listener of \"extensionResponse\" failed: boom"); }));
}

TEST_F(DrainTest, ADrainInsideADrainDeliversNothingOutOfOrder) {
  auto client = NewClient();
  std::vector<std::string> seen;
  (*client)->AddEventListener(EventType::ExtensionResponse, [&](const Event& event) {
    // Stored before the nested call, so the list shows the order in which deliveries began. Each
    // name must appear once, with none skipped or repeated by the inner drain.
    seen.push_back(event.params.GetText("cmd").ValueOr(""));
    (*client)->ProcessEvents();
  });
  QueueThree(client->client());
  (*client)->ProcessEvents();
  EXPECT_EQ(seen, (std::vector<std::string>{"r0", "r1", "r2"}));
}

TEST_F(ClientTest, WithoutQueuedDeliveryEventsArriveOnTheNetworkThread) {
  Client client(ClientOptions{.timers = clock});
  // Switched off before Connect, so the first event already goes straight to the listener without
  // ProcessEvents.
  client.SetQueuedDelivery(false);
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::thread::id> threads;
  client.AddEventListener(EventType::Connection, [&](const Event&) {
    std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
    arrived.notify_all();
  });
  client.Connect(LocalConfig(server->Port()));
  std::unique_lock lock(mutex);
  // The predicate covers an event that arrived before the wait began; its notification is past,
  // but the list is no longer empty.
  ASSERT_TRUE(arrived.wait_for(lock, kPatience, [&] { return !threads.empty(); }));
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(client.QueuedEvents(), 0u);
}

TEST_F(ClientTest, ThePendingCallbackSignalsAnEventInAnEmptyQueue) {
  Client client(ClientOptions{.timers = clock});
  std::mutex mutex;
  std::condition_variable signalled;
  int calls = 0;
  client.SetEventsPendingCallback([&] {
    std::lock_guard lock(mutex);
    ++calls;
    signalled.notify_all();
  });
  client.Connect(LocalConfig(server->Port()));
  std::unique_lock lock(mutex);
  // The test never drains, so the callback is its only sign of an event. Checking the counter
  // under the mutex also catches a call made before the wait started.
  ASSERT_TRUE(signalled.wait_for(lock, kPatience, [&] { return calls > 0; }));
}

// --- settings ----------------------------------------------------------------------

TEST(ClientSettingsTest, EveryEventTypeIsListed) {
  // The comparison covers the order as well as the names, so a new event type has to be added here
  // in its place.
  EXPECT_EQ(Client::EventTypes(),
            (std::vector<std::string>{"handshake", "connection", "connectionLost", "connectionRetry",
                                      "connectionResume", "login", "loginError", "logout", "extensionResponse"}));
}

TEST_F(ClientTest, SettingsAreKeptAndTheTunnelFlagIsReported) {
  auto client = NewClient();
  EXPECT_FALSE((*client)->WaitForEvents(1, 0ms));  // nothing queued yet
  EXPECT_EQ((*client)->ReconnectionSeconds(), 0);
  EXPECT_TRUE((*client)->QueuedDelivery());
  EXPECT_FALSE((*client)->UseHttpTunnel());
  (*client)->SetReconnectionSeconds(10);
  (*client)->SetUseHttpTunnel(true);
  EXPECT_EQ((*client)->ReconnectionSeconds(), 10);
  EXPECT_TRUE((*client)->UseHttpTunnel());
  Connect(*client);
  // Without a web port to tunnel to, the connection goes directly over TCP
  // and says so (TunnelTest covers the tunnel itself).
  EXPECT_TRUE(client->LogContains("HTTP tunnel requested but no web port is known; connecting directly over TCP"));
  (*client)->SetUseHttpTunnel(false);
  EXPECT_FALSE((*client)->UseHttpTunnel());
}

TEST_F(ClientTest, DebugOutputCanBeSwitchedOff) {
  // The second client is the control: its debug lines show that connecting does produce some, so
  // zero for the quiet one is due to the option. Both have to finish connecting before the lines
  // are counted.
  TestClient quiet(clock, ClientOptions{.debug = false});
  TestClient chatty(clock);
  quiet->Connect(LocalConfig(server->Port()));
  chatty->Connect(LocalConfig(server->Port()));
  ASSERT_TRUE(quiet.WaitForEvent(EventType::Connection));
  ASSERT_TRUE(chatty.WaitForEvent(EventType::Connection));
  auto debugLines = [](const TestClient& c) {
    return std::count_if(c.logs.begin(), c.logs.end(), [](const Event& e) { return e.type == "DEBUG"; });
  };
  EXPECT_EQ(debugLines(quiet), 0);
  EXPECT_GT(debugLines(chatty), 0);
}

}  // namespace
}  // namespace Orvane::Realtime
