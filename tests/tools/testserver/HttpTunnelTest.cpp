// The server end of the HTTP tunnel spoken to by hand: what a broken or
// hostile client may send is refused with a status and a log line and
// changes nothing, and no request is held past its wait.

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <mutex>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/TunnelWire.h"
#include "testserver/HttpTunnel.h"
#include "testserver/MetaHttpServer.h"
#include "testserver/RealtimeServer.h"
#include "transport/transport.pb.h"

namespace Orvane::TestServer {
namespace {

using namespace std::chrono_literals;
using Realtime::ManualTimerSource;
namespace Tunnel = Realtime::Tunnel;

// Four bytes, high byte first, as they stand before a frame's payload: 10 becomes 00 00 00 0a.
// Building the prefix alone lets a test announce a length that the bytes after it do not keep.
std::string Header(std::uint32_t length) {
  return std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                     static_cast<char>(length >> 8), static_cast<char>(length)};
}

// EXPECT and not ASSERT, because ASSERT needs a function that returns void. If encoding fails, the
// test is marked failed and goes on with whatever is in bytes.
std::string Encoded(const Transport::Frame& frame) {
  std::string bytes;
  EXPECT_TRUE(Realtime::EncodeFrame(frame, bytes));
  return bytes;
}

std::string HandshakeBytes() {
  Transport::Frame frame;
  frame.mutable_handshake()->set_client_version("hand/1");
  return Encoded(frame);
}

// Runs both servers in one process: requests go over real HTTP to the web server, which hands them
// to the realtime server's tunnels. Timers run on a manual clock, so a server-side wait ends when
// a test advances it, while the tests' own waits use real time.
class HttpTunnelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerSettings settings;
    settings.timers = clock;
    // Nothing but what the test sends moves the tunnel.
    settings.pingAfter = 0ms;
    settings.linkTimeout = 0ms;
    // The callback can run on a server thread while the test reads the log, hence the lock. It
    // uses members of the fixture, so both servers are stopped in TearDown, before those members
    // go.
    settings.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    };
    server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    web = std::make_unique<MetaHttpServer>(::game::message::protobuf::web::PB_ServerMetaData{});
    // The tunnels belong to the realtime server, so that one is created first. They are attached
    // before the web server starts, so that its first request already finds them.
    web->AttachTunnel(server->Tunnels());
    // Port 0 lets the system choose a free port; Http() asks for the chosen one.
    ASSERT_TRUE(web->Start("127.0.0.1", 0, &error)) << error;
  }

  void TearDown() override {
    // The last test has already stopped the web server when this runs, so a second Stop has to be
    // harmless.
    web->Stop();
    server->Stop();
  }

  // A new client for each request, so a receive held on another thread shares no connection with
  // the requests sent meanwhile. The 10 s are real time: an answer that never comes turns into an
  // empty result and not a hang.
  httplib::Client Http() const {
    httplib::Client client("127.0.0.1", web->Port());
    client.set_read_timeout(10, 0);
    return client;
  }

  std::string Open() {
    auto response = Http().Post(std::string(Tunnel::kOpenPath), "", "application/octet-stream");
    EXPECT_TRUE(response);
    if (!response) return {};
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(Tunnel::IsId(response->body)) << response->body;
    return response->body;
  }

  int Send(const std::string& id, const std::string& body) {
    auto response = Http().Post(std::string(Tunnel::kPrefix) + id + std::string(Tunnel::kSendSuffix), body,
                                "application/octet-stream");
    // -1 is no HTTP status, so a failed connection cannot pass for an expected refusal.
    return response ? response->status : -1;
  }

  // The wait is passed as text so that a test can also send one that is no number.
  httplib::Result Receive(const std::string& id, const std::string& wait) {
    return Http().Get(std::string(Tunnel::kPrefix) + id + std::string(Tunnel::kReceiveSuffix) +
                      "?wait=" + wait);
  }

  // Looks for a part of a line in everything logged since SetUp; the log is not emptied between
  // requests.
  bool Logged(const std::string& text) {
    std::lock_guard lock(logMutex);
    for (const std::string& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::unique_ptr<RealtimeServer> server;
  std::unique_ptr<MetaHttpServer> web;
  std::mutex logMutex;
  std::vector<std::string> log;
};

TEST_F(HttpTunnelTest, MalformedRequestsAreRefusedAndChangeNothing) {
  const std::string id = Open();
  ASSERT_FALSE(id.empty());
  // An opened tunnel counts as a live connection before it has sent a handshake.
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 1; }));
  Transport::Frame ping;
  ping.mutable_ping()->set_id(1);

  struct Case {
    const char* name;
    std::string tunnel;
    std::string body;
    int status;
    const char* logged;
  };
  // As long as a real id but never handed out, whereas "x" in the table already has the wrong
  // length. Both get the same 404.
  const std::string unknown(Tunnel::kIdLength, 'a');
  // Each body breaks one rule. kMaxBody + 1 is one byte too long; Header(10) + "abc" promises ten
  // bytes and brings three. That case starts with a whole handshake, which must not be passed on
  // either: KnownSessions() is still 0 after the loop.
  const std::vector<Case> cases = {
      {"unknown tunnel", unknown, HandshakeBytes(), 404, "unknown tunnel"},
      {"not an id at all", "x", HandshakeBytes(), 404, "unknown tunnel"},
      {"oversized body", id, std::string(Tunnel::kMaxBody + 1, '\0'), 413, "refused, over"},
      {"empty body", id, "", 400, "an empty body"},
      {"ends inside a frame", id, HandshakeBytes() + Header(10) + "abc", 400, "ends inside a frame"},
      {"frame over the limit", id, Header(Realtime::kMaxFrameBytes + 1), 400, "a frame over"},
      {"frame that does not decode", id, Header(3) + "\xff\xff\xff", 400, "does not decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send(c.tunnel, c.body), c.status);
    EXPECT_TRUE(Logged(c.logged));
  }
  auto badWait = Receive(id, "soon");
  ASSERT_TRUE(badWait);
  EXPECT_EQ(badWait->status, 400);
  EXPECT_TRUE(Logged("bad wait"));
  auto unknownReceive = Receive(unknown, "0");
  ASSERT_TRUE(unknownReceive);
  EXPECT_EQ(unknownReceive->status, 404);
  auto unknownClose = Http().Delete(std::string(Tunnel::kPrefix) + unknown);
  ASSERT_TRUE(unknownClose);
  EXPECT_EQ(unknownClose->status, 404);

  // None of it reached the game server: the first frame it sees is the
  // handshake, which it answers as on TCP.
  EXPECT_EQ(server->KnownSessions(), 0u);
  EXPECT_EQ(server->LiveConnections(), 1u);
  // The tunnel survived the refusals under the same id, and one body may carry several whole
  // frames.
  EXPECT_EQ(Send(id, HandshakeBytes() + Encoded(ping)), 204);
  // The clock stands still, so this wait cannot run out: the answer has to come from the
  // handshake's reply.
  auto answer = Receive(id, "60000");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  std::vector<Transport::Frame> frames;
  Realtime::FrameDecoder decoder;
  // A body can hold several frames, which the decoder splits by their lengths. Just the first is
  // checked, as the ping's answer may or may not be in the same body.
  decoder.Feed(std::string_view(answer->body), [&](std::span<const std::uint8_t> payload) {
    frames.emplace_back().ParseFromArray(payload.data(), static_cast<int>(payload.size()));
  });
  ASSERT_GE(frames.size(), 1u);
  EXPECT_TRUE(frames[0].has_handshake_reply());
  EXPECT_FALSE(frames[0].handshake_reply().session_token().empty());
  EXPECT_EQ(server->KnownSessions(), 1u);

  // The client's close is the end of stream: the session waits for a
  // resume, and the tunnel is gone.
  auto close = Http().Delete(std::string(Tunnel::kPrefix) + id);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, 204);
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  EXPECT_EQ(server->KnownSessions(), 1u);
  EXPECT_EQ(Send(id, Encoded(ping)), 404);
}

TEST_F(HttpTunnelTest, AReceiveIsHeldForItsWaitOnlyAndANewerOneTakesOver) {
  const std::string id = Open();
  ASSERT_EQ(Send(id, HandshakeBytes()), 204);
  // Takes the handshake's reply out of the tunnel, so that the receives below find nothing to
  // carry.
  auto reply = Receive(id, "60000");
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  ASSERT_FALSE(reply->body.empty());

  // Nothing to say: the answer comes, empty, once the wait has passed on
  // the server's clock.
  auto held = std::async(std::launch::async, [&] { return Receive(id, "1000"); });
  // The test cannot see when the request reaches the server, so the clock moves in small steps
  // until the answer is in. Ten steps after its arrival make up the 1000; all 200 make 20 s, below
  // the 30 s after which an unused tunnel is dropped.
  for (int i = 0; i < 200 && held.wait_for(10ms) != std::future_status::ready; ++i) clock->Advance(100ms);
  ASSERT_EQ(held.wait_for(10s), std::future_status::ready);
  auto empty = held.get();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_TRUE(empty->body.empty());

  // A second receive releases the first at once: one client, one receive.
  auto first = std::async(std::launch::async, [&] { return Receive(id, "60000"); });
  // A second receive that overtakes the first releases nothing, so it is repeated until the first
  // one returns. Its wait of 0 needs no movement of the clock.
  for (int i = 0; i < 200 && first.wait_for(10ms) != std::future_status::ready; ++i) {
    auto second = Receive(id, "0");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
  }
  ASSERT_EQ(first.wait_for(10s), std::future_status::ready);
  auto released = first.get();
  ASSERT_TRUE(released);
  EXPECT_EQ(released->status, 200);
  EXPECT_TRUE(released->body.empty());
}

TEST_F(HttpTunnelTest, AnAbandonedTunnelIsClosedLikeABrokenLink) {
  const std::string id = Open();
  ASSERT_EQ(Send(id, HandshakeBytes()), 204);
  ASSERT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 1; }));
  // An opened tunnel nobody ever uses goes the same way.
  Open();
  ASSERT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 2; }));
  EXPECT_EQ(server->Tunnels()->OpenTunnels(), 2u);

  // The clock has not moved since either tunnel was opened, so both reach the limit together:
  // still open at 29 s, gone at 30 s.
  clock->Advance(29s);
  EXPECT_EQ(server->Tunnels()->OpenTunnels(), 2u);
  clock->Advance(1s);
  EXPECT_EQ(server->Tunnels()->OpenTunnels(), 0u);
  EXPECT_TRUE(Logged("abandoned"));
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
  // The session with a handshake is kept for its resume, as after a cut.
  EXPECT_EQ(server->KnownSessions(), 1u);
  auto gone = Receive(id, "0");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404);
}

TEST_F(HttpTunnelTest, StoppingTheWebServerReleasesHeldReceives) {
  const std::string id = Open();
  ASSERT_EQ(Send(id, HandshakeBytes()), 204);
  // Empties the tunnel, so that the next receive has nothing to return and is held.
  ASSERT_TRUE(Receive(id, "60000"));
  auto held = std::async(std::launch::async, [&] { return Receive(id, "60000"); });
  // Stop returns although the clock never moves: a held receive answers.
  web->Stop();
  // Stop may come before or after the request arrives, so the test checks that the call ends and
  // not what it returns.
  ASSERT_EQ(held.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(server->WaitFor([&] { return server->LiveConnections() == 0; }));
}

}  // namespace
}  // namespace Orvane::TestServer
