// The test server's own bookkeeping: sessions kept and forgotten, refused
// and broken connections, start-up errors.

#include "testserver/RealtimeServer.h"

#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <algorithm>
#include <array>

#include "platform/realtime/RealtimeTestSupport.h"
#include "transport/transport.pb.h"

namespace Orvane::TestServer {
namespace {

using namespace std::chrono_literals;
namespace EventType = Realtime::EventType;
using Realtime::ManualTimerSource;
using Realtime::Testing::LocalConfig;
using Realtime::Testing::TestClient;

// Runs the server and its clients on one manual clock, so a single Advance moves the server's keep
// and ping timers and the clients' retry timers alike. Work started by a timer may finish on
// another thread, which is why many checks after an Advance go through WaitFor.
class RealtimeServerTest : public ::testing::Test {
 protected:
  // The clock and the log replace whatever the caller set; the other settings stay as given. A
  // failed ASSERT leaves just this helper, so callers that must not go on wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Start(ServerSettings settings = {}) {
    settings.timers = clock;
    settings.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    };
    server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
  }

  void Connect(TestClient& client) {
    client->Connect(LocalConfig(server->Port()));
    // The Connection event also comes for a refused attempt, with "success" false, so this wait
    // alone does not prove that the client got in.
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
  }

  // A resumable client on a server that keeps a lost session 10 s, its link
  // then cut and every new connection refused: `session` waits for its resume.
  void CutAndRefuse(TestClient& client, SessionId& session) {
    ASSERT_NO_FATAL_FAILURE(Start({.sessionKeep = 10s}));
    client->SetReconnectionSeconds(10);
    ASSERT_NO_FATAL_FAILURE(Connect(client));
    // The session has to show on the server before front() may be called.
    ASSERT_TRUE(server->WaitFor([&] { return server->LiveSessions().size() == 1; }));
    session = server->LiveSessions().front();
    // Refusing starts before the cut; the other way round, the client could resume in between.
    server->SetRefuseConnections(true);
    server->CutAll();
    ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  }

  // Waits until the client's refused resume attempt has set up its next one
  // (one retry interval on the manual clock later).
  void AwaitNextRetry(TestClient& client) {
    // The retry timer has to exist before the clock moves: one set up after an Advance counts from
    // the new time and would not fire in that step.
    ASSERT_TRUE(client.WaitFor([&] { return client.LogContains("resume attempt failed"); }));
  }

  // A connection the server refuses: once it is answered, the server has
  // handled everything asked of it before.
  void ProbeRefused(TestClient& probe) {
    probe->Connect(LocalConfig(server->Port()));
    ASSERT_TRUE(probe.WaitForEvent(EventType::Connection));
  }

  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::mutex logMutex;
  std::vector<std::string> log;
  // Declared last and so destroyed first, while the mutex and the log its callback uses still
  // exist.
  std::unique_ptr<RealtimeServer> server;
};

TEST_F(RealtimeServerTest, ALostSessionIsKeptForItsWindowThenForgotten) {
  Start({.sessionKeep = 10s});
  TestClient client(clock);
  Connect(client);
  server->CutAll();
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  // Known but no longer live: the session outlasts its connection.
  EXPECT_EQ(server->KnownSessions(), 1u);
  EXPECT_TRUE(server->LiveSessions().empty());
  // 9999 ms + 1 ms = 10 s, the whole sessionKeep: the session is still there one millisecond
  // before the end and is dropped at it.
  clock->Advance(9999ms);
  EXPECT_EQ(server->KnownSessions(), 1u);
  clock->Advance(1ms);
  EXPECT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 0; }));
}

TEST_F(RealtimeServerTest, WhatASessionIsSentWhileItWaitsForItsResumeArrivesAfterTheResumeInOrder) {
  TestClient client(clock);
  SessionId session{};
  ASSERT_NO_FATAL_FAILURE(CutAndRefuse(client, session));
  // Shows that the client has noticed the cut and is trying to come back.
  ASSERT_TRUE(client.WaitForEvent(EventType::ConnectionRetry));
  server->Push(session, "one", KvObject().PutInt("n", 1));
  server->Push(session, "two", KvObject().PutInt("n", 2));
  // A refused probe: the server has handled both pushes before it.
  TestClient probe(clock);
  ASSERT_NO_FATAL_FAILURE(ProbeRefused(probe));
  // Both pushes are held on the server, as the client has no connection to get them through.
  EXPECT_EQ(client.Count(EventType::ExtensionResponse), 0u);

  ASSERT_NO_FATAL_FAILURE(AwaitNextRetry(client));
  // Connections are accepted again before the clock moves, since that Advance sets off the retry.
  server->SetRefuseConnections(false);
  clock->Advance(1s);  // the client's next retry
  ASSERT_TRUE(client.WaitForEvent(EventType::ConnectionResume));
  // Pushed over the resumed connection; it must not overtake the two that were held.
  server->Push(session, "three", {});
  ASSERT_TRUE(client.WaitFor([&] { return client.Count(EventType::ExtensionResponse) == 3; }));
  std::vector<std::string> after;
  bool resumed = false;
  // The events are in order of arrival, so the flag tells whether each response came after the
  // resume.
  for (const auto& event : client.events) {
    if (event.type == EventType::ConnectionResume) resumed = true;
    if (event.type == EventType::ExtensionResponse) {
      EXPECT_TRUE(resumed) << "a held response came before the resume";
      after.push_back(event.params.GetText("cmd").ValueOr(""));
    }
  }
  EXPECT_EQ(after, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(server->ResumedSessions(), 1u);
}

TEST_F(RealtimeServerTest, ASessionSentMoreThanItCanHoldWhileItWaitsIsNotResumed) {
  TestClient client(clock);
  SessionId session{};
  ASSERT_NO_FATAL_FAILURE(CutAndRefuse(client, session));
  const std::string big(600 * 1024, 'x');
  // 16 pushes of 600 KiB come to about 9.4 MiB, more than the server holds for one waiting
  // session.
  for (int i = 0; i < 16; ++i) server->Push(session, "big", KvObject().PutText("t", big));
  TestClient probe(clock);
  ASSERT_NO_FATAL_FAILURE(ProbeRefused(probe));
  ASSERT_NO_FATAL_FAILURE(AwaitNextRetry(client));
  server->SetRefuseConnections(false);
  clock->Advance(1s);
  // Resuming with a gap would leave the client's state silently wrong.
  ASSERT_TRUE(client.WaitForEvent(EventType::ConnectionLost));
  EXPECT_EQ(client.Count(EventType::ConnectionResume), 0u);
  // Not even the pushes that did fit are delivered.
  EXPECT_EQ(client.Count(EventType::ExtensionResponse), 0u);
  EXPECT_EQ(server->ResumedSessions(), 0u);
  // The clock has moved 1 s of the 10 s the session would be kept, so the failed resume dropped it
  // and not the keep timer.
  EXPECT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 0; }));
  std::lock_guard lock(logMutex);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("cannot resume") != std::string::npos; }));
}

TEST_F(RealtimeServerTest, RefusedConnectionsAreNeverCounted) {
  Start();
  server->SetRefuseConnections(true);
  TestClient client(clock);
  client->Connect(LocalConfig(server->Port()));
  ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
  // The default is true, so a missing "success" field fails the check as well.
  EXPECT_FALSE(client.Last(EventType::Connection)->params.GetBool("success").ValueOr(true));
  EXPECT_EQ(server->LiveConnections(), 0u);
  EXPECT_EQ(server->KnownSessions(), 0u);
}

TEST_F(RealtimeServerTest, EveryKindOfRequestIsRecordedInOrder) {
  Start();
  TestClient client(clock);
  Connect(client);
  // The three requests go out without waiting for any answer; the server must still record them in
  // this order.
  client->Send(Realtime::LoginRequest{"alice", "pw", "", KvObject().PutText("$", "1")});
  client->Send(Realtime::ExtensionRequest{"sg", KvObject().PutByte("g", 1), 5});
  client->Send(Realtime::LogoutRequest{});
  ASSERT_TRUE(server->WaitFor([&] { return server->Requests().size() == 3; }));
  auto requests = server->Requests();
  EXPECT_EQ(requests[0].kind, RequestRecord::Kind::Login);
  EXPECT_EQ(requests[0].password, "pw");
  EXPECT_EQ(requests[1].kind, RequestRecord::Kind::Extension);
  EXPECT_EQ(requests[1].roomId, 5);
  // The extension request carries no user name: the record takes it from the login before it on
  // the same connection.
  EXPECT_EQ(requests[1].userName, "alice");
  EXPECT_EQ(requests[2].kind, RequestRecord::Kind::Logout);
  server->ClearRequests();
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(RealtimeServerTest, APeerThatSpeaksBeforeItsHandshakeIsClosed) {
  Start();
  // A bare socket, because the test client would send its handshake first.
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server->Port())});
  Transport::Frame frame;
  // Calling the mutable accessor is enough to select this body. The frame is well formed and wrong
  // just by its place before a handshake.
  frame.mutable_logout_request();
  std::string bytes;
  ASSERT_TRUE(Realtime::EncodeFrame(frame, bytes));
  asio::write(socket, asio::buffer(bytes));
  // The server closes: the read ends with an error instead of data.
  char byte = 0;
  std::error_code error;
  // Blocks until a byte arrives or the server closes; with an error_code it reports the close and
  // does not throw.
  asio::read(socket, asio::buffer(&byte, 1), error);
  EXPECT_TRUE(error);
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  EXPECT_TRUE(server->Requests().empty());
  std::lock_guard lock(logMutex);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "a connection spoke before its handshake; closed");
}

TEST_F(RealtimeServerTest, AMuteClientIsPingedThenCutAndItsSessionKept) {
  // The ping and link times keep their defaults, which the steps below rely on: a ping after 5 s
  // of silence, the cut after 10 s.
  Start({.sessionKeep = 10s});
  // A peer that shakes hands and then never says another word, not even to
  // answer a ping.
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server->Port())});
  Transport::Frame hello;
  hello.mutable_handshake()->set_client_version("mute");
  std::string bytes;
  ASSERT_TRUE(Realtime::EncodeFrame(hello, bytes));
  asio::write(socket, asio::buffer(bytes));
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveSessions().size() == 1; }));
  // The clock moves only once the handshake's answer is in, as a client
  // would do it: the server arms its timers before it answers, not before
  // the session shows.
  std::string received;
  {
    Realtime::FrameDecoder first;
    bool answered = false;
    std::array<char, 256> chunk{};
    while (!answered) {
      std::error_code error;
      // read_some returns as soon as it has any bytes, perhaps part of a frame, so the loop goes
      // on until the decoder has seen a whole one. The bytes are also kept in received for the
      // count at the end.
      const std::size_t n = socket.read_some(asio::buffer(chunk), error);
      ASSERT_FALSE(error) << error.message();
      received.append(chunk.data(), n);
      first.Feed(std::string_view(chunk.data(), n), [&](std::span<const std::uint8_t>) { answered = true; });
    }
  }

  clock->Advance(5s);
  ASSERT_TRUE(server->WaitFor([&] { return server->PingsSent() == 1; }));
  EXPECT_EQ(server->LiveConnections(), 1u);
  // 5000 + 4999 = 9999 ms since the handshake, one short of the limit. The unanswered ping does
  // not start the count anew.
  clock->Advance(4999ms);
  EXPECT_EQ(server->LiveConnections(), 1u);
  clock->Advance(1ms);
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  // Cut like a broken link: the session waits for a resume.
  EXPECT_EQ(server->KnownSessions(), 1u);
  EXPECT_TRUE(server->LiveSessions().empty());

  // What reached the peer: the handshake answer and one ping, then the end.
  std::error_code error;
  std::array<char, 256> chunk{};
  while (!error) received.append(chunk.data(), socket.read_some(asio::buffer(chunk), error));
  // A new decoder, because received holds the stream from its first byte, including what the first
  // decoder has already taken in.
  Realtime::FrameDecoder decoder;
  std::vector<Transport::Frame::BodyCase> kinds;
  decoder.Feed(std::string_view(received),
               [&](std::span<const std::uint8_t> payload) {
                 Transport::Frame frame;
                 ASSERT_TRUE(frame.ParseFromArray(payload.data(), static_cast<int>(payload.size())));
                 kinds.push_back(frame.body_case());
               });
  // Exactly one ping: the second 5 s of silence bring the cut and no further ping.
  EXPECT_EQ(kinds, (std::vector{Transport::Frame::kHandshakeReply, Transport::Frame::kPing}));
  std::lock_guard lock(logMutex);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "session 1 sent no complete frame for 10000 ms; cut");
}

TEST_F(RealtimeServerTest, StartReportsWhyItCannotListen) {
  // This server holds the port that the first case asks for.
  Start();
  struct Case {
    const char* name;
    ServerSettings settings;
    const char* why;
  };
  // The host has to be a numeric address, so even "localhost" is refused. Each case expects its
  // own message, which shows that Start failed for that reason and not another.
  const std::vector<Case> cases = {
      {"port in use", {.port = server->Port()}, "cannot listen"},
      {"not an address", {.host = "localhost"}, "bad listening address"},
      {"broken certificate", {.tlsCertificatePem = "x", .tlsKeyPem = "y"}, "server certificate does not load"},
  };
  for (const Case& c : cases) {
    RealtimeServer other(c.settings);
    std::string error;
    EXPECT_FALSE(other.Start(&error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace Orvane::TestServer
