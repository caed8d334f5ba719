// The socket over the real client, against the in-process test server and
// its web server: the network type picks the next connection's transport,
// tunnelled over HTTP on mobile data and direct over TCP otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "network/socket/RealtimeSocket.h"
#include "network/socket/SocketHost.h"
#include "testserver/MetaHttpServer.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Core::Network::Socket {
namespace {

using namespace std::chrono_literals;
using Realtime::LinkKind;
using Utils::ENetworkDataType;

// Stands in for the application. Its members are public so that a test can set the network and the
// endpoint directly, and it has no client details and no current room to offer.
class NetworkHost final : public ISocketHost {
 public:
  bool IsDebug() const override { return false; }
  ENetworkDataType NetworkType() const override { return network; }
  NetworkChange& OnNetworkChange() override { return change; }
  // Runs the work at once on the calling thread, so no queue has to be drained before its effects
  // show.
  void QueueOnMainThread(std::function<void()> work) override { work(); }
  std::shared_ptr<Model::DataClientDetails> ClientDetails() const override { return nullptr; }
  std::optional<std::int32_t> CurrentRoomId() const override { return std::nullopt; }
  SocketEndpoint Endpoint() const override { return endpoint; }
  // The socket's per-frame work is kept here and runs when ConnectAndSee calls it, which takes the
  // place of the application's frame loop.
  void SetFrameAction(std::function<void()> action) override { frame = std::move(action); }
  void PublishSocket(std::shared_ptr<ISocket>) override {}

  // As the application does when it resumes on another network.
  void Switch(ENetworkDataType to) {
    // The new network is stored before the listeners are told, so one that asks NetworkType during
    // the call gets the same answer as its argument.
    ENetworkDataType from = network;
    network = to;
    change.Invoke(from, to);
  }

  ENetworkDataType network = ENetworkDataType::Wifi;
  NetworkChange change;
  SocketEndpoint endpoint;
  std::function<void()> frame;
};

class RealtimeSocketTunnelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host goes in before the socket is made. The servers start before the endpoint is filled,
    // because their ports are known after that.
    SocketHost::Install(&host);
    TestServer::ServerSettings settings;
    // Server and client share this manual clock, which the test does not advance, so no timer
    // depends on how fast the machine is.
    settings.timers = clock;
    settings.log = [](const std::string&) {};
    server = std::make_unique<TestServer::RealtimeServer>(settings);
    ASSERT_TRUE(server->Start());
    web = std::make_unique<TestServer::MetaHttpServer>(::game::message::protobuf::web::PB_ServerMetaData{});
    // The tunnel ends in the realtime server's own tunnel endpoint, so sessions of both transports
    // appear in the same server and can be compared there.
    web->AttachTunnel(server->Tunnels());
    // Port 0 lets the system pick a free port, which is read back through Port() below.
    ASSERT_TRUE(web->Start("127.0.0.1", 0));
    host.endpoint.host = "127.0.0.1";
    host.endpoint.port = server->Port();
    host.endpoint.webPort = web->Port();
    host.endpoint.zone = "1w";
    host.endpoint.tls.enabled = false;
    socket = std::make_shared<RealtimeSocket>([this] {
      return std::make_unique<Realtime::Client>(Realtime::ClientOptions{.debug = false, .timers = clock});
    });
  }

  void TearDown() override {
    // The socket goes first: its client factory points into this fixture, and it uses the host
    // that is uninstalled last.
    socket.reset();
    web->Stop();
    server->Stop();
    SocketHost::Install(nullptr);
  }

  // Connects and answers what carried the connection, as the server saw it.
  std::optional<LinkKind> ConnectAndSee() {
    socket->Connect();
    bool up = false;
    // At most 500 rounds with waits of up to 20 ms give about ten seconds. Both ends must agree,
    // the client that it is connected and the server that it has exactly one session, before index
    // 0 below means this connection.
    for (int i = 0; i < 500 && !up; ++i) {
      if (host.frame) host.frame();
      up = socket->IsConnected() && server->LiveSessions().size() == 1;
      if (!up && socket->Client()) socket->Client()->WaitForEvents(1, 20ms);
    }
    // None differs from both link kinds, so a connection that never came up fails the caller's
    // comparison.
    if (!up) return std::nullopt;
    return server->TransportOf(server->LiveSessions()[0]);
  }

  void DisconnectAndWait() {
    socket->Disconnect();
    // Waits until the server has forgotten the old session too. Otherwise the next ConnectAndSee
    // could count it, or read the transport of the old connection.
    ASSERT_TRUE(server->WaitFor([&] { return server->KnownSessions() == 0 && server->LiveConnections() == 0; }));
  }

  NetworkHost host;
  std::shared_ptr<Realtime::ManualTimerSource> clock = std::make_shared<Realtime::ManualTimerSource>();
  std::unique_ptr<TestServer::RealtimeServer> server;
  std::unique_ptr<TestServer::MetaHttpServer> web;
  std::shared_ptr<RealtimeSocket> socket;
};

TEST_F(RealtimeSocketTunnelTest, ChangingNetworkWhileDisconnectedPicksTheNextTransport) {
  // The host starts on Wi-Fi, so the first connection is direct without any switch.
  EXPECT_EQ(ConnectAndSee(), LinkKind::Tcp);
  DisconnectAndWait();

  host.Switch(ENetworkDataType::MobileData);
  EXPECT_EQ(ConnectAndSee(), LinkKind::HttpTunnel);
  EXPECT_TRUE(socket->Client()->UseHttpTunnel());
  // Back on Wi-Fi while connected: this connection stays in its tunnel,
  // the next one goes direct.
  host.Switch(ENetworkDataType::Wifi);
  // UseHttpTunnel is the choice for the next connection and TransportOf tells what carries the
  // present one. After the switch the two differ on purpose until the reconnect.
  EXPECT_FALSE(socket->Client()->UseHttpTunnel());
  EXPECT_EQ(server->TransportOf(server->LiveSessions().at(0)), LinkKind::HttpTunnel);
  DisconnectAndWait();
  EXPECT_EQ(ConnectAndSee(), LinkKind::Tcp);
}

}  // namespace
}  // namespace Orvane::Core::Network::Socket
