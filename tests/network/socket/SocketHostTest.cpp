/*
 * Checks how the socket layer works with a host that the tests control. The fixture installs the
 * host before each test and takes it out afterwards, together with the handler singleton, so no
 * state passes from one test to the next. Requests are built by the pool from what the host
 * reports at that moment, its room and its client details. Events go the other way: the fake
 * socket dispatches them, and the handler passes them to the scene receiver and then to its
 * listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "network/model/MetaRecords.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketHandler.h"
#include "network/socket/SocketHost.h"

// The socket layer sees the application only through the host it is given
// and the scene receiver registered with its handler.
namespace Orvane::Core::Network::Socket {
namespace {

class FakeHost final : public ISocketHost {
 public:
  bool IsDebug() const override { return false; }
  Utils::ENetworkDataType NetworkType() const override { return Utils::ENetworkDataType::Wifi; }
  NetworkChange& OnNetworkChange() override { return change; }
  // Work is kept in a list and not run, so nothing a test checks can depend on the main thread
  // having had its turn.
  void QueueOnMainThread(std::function<void()> work) override { queued.push_back(std::move(work)); }
  std::shared_ptr<Model::DataClientDetails> ClientDetails() const override { return details; }
  std::optional<std::int32_t> CurrentRoomId() const override { return room; }
  SocketEndpoint Endpoint() const override { return {}; }
  void SetFrameAction(std::function<void()>) override {}
  void PublishSocket(std::shared_ptr<ISocket> socket) override { published = std::move(socket); }

  NetworkChange change;
  std::vector<std::function<void()>> queued;
  std::shared_ptr<Model::DataClientDetails> details;
  std::optional<std::int32_t> room;
  std::shared_ptr<ISocket> published;
};

// A socket whose events the test hands in.
class FakeSocket final : public SocketAbstract {
 public:
  bool IsConnected() const override { return true; }
  void Reconnect() override {}
  void Request(const ISocketRequest&) override {}
  void Close() override {}
  // Builds a response around an event without parameters and sends it through the inherited
  // dispatch, the way into the handler's listeners without a network.
  void Deliver(const std::string& type) {
    ServerResponse response(Realtime::Event{type, {}});
    DispatchResponse(type, response);
  }
};

struct SocketHostTest : ::testing::Test {
  SocketHostTest() { SocketHost::Install(&host); }
  ~SocketHostTest() override {
    // A test that did not use the handler has no instance to release. Where there is one, it is
    // released and dropped while the host is still installed, and the next test starts without its
    // listeners or receiver.
    if (SocketHandler::HasInstance()) SocketHandler::Instance().Release();
    SocketHandler::ResetSingleton();
    SocketHost::Install(nullptr);
  }
  FakeHost host;
};

TEST_F(SocketHostTest, RoomRequestsGoToTheHostsCurrentRoomAndNoneWithout) {
  // The host begins without a room, so there is no request to send, and the caller gets none
  // instead of a request with an invented room.
  EXPECT_FALSE(RequestPool::RoomRequest("x", {}).has_value());
  host.room = 7;
  auto request = RequestPool::RoomRequest("x", {});
  ASSERT_TRUE(request.has_value());
  // std::get throws if the request holds another kind, so this line also checks that a room
  // request is an extension request.
  const auto& extension = std::get<Realtime::ExtensionRequest>(request->Resquest());
  EXPECT_EQ(extension.cmd, "x");
  EXPECT_EQ(extension.roomId, 7);
  // Zone requests never carry a room.
  EXPECT_FALSE(std::get<Realtime::ExtensionRequest>(RequestPool::ZoneRequest("z", {})->Resquest()).roomId);
}

TEST_F(SocketHostTest, TheLoginCarriesTheHostsClientDetails) {
  auto bare = RequestPool::GetLoginRequest("alice", "pw");
  ASSERT_TRUE(bare.has_value());
  // Without details from the host, the defaults.
  EXPECT_EQ(std::get<Realtime::LoginRequest>(bare->Resquest()).params.GetText("2").ValueOr(""),
            Model::DataClientDetails::kDefaultBundleId);

  // The details are set after the first login was built, and the second one carries them, so they
  // are read anew for each request.
  host.details = std::make_shared<Model::DataClientDetails>();
  host.details->bundleId = "com.example";
  auto login = RequestPool::GetLoginRequest("alice", "pw");
  ASSERT_TRUE(login.has_value());
  const auto& request = std::get<Realtime::LoginRequest>(login->Resquest());
  EXPECT_EQ(request.userName, "alice");
  // The expected texts show what the numbered keys hold: "2" the bundle id and "7" the password
  // given as second argument.
  EXPECT_EQ(request.params.GetText("2").ValueOr(""), "com.example");
  EXPECT_EQ(request.params.GetText("7").ValueOr(""), "pw");
}

TEST_F(SocketHostTest, EventsReachTheSceneReceiverFirstAndTheHostSeesTheSocket) {
  auto socket = std::make_shared<FakeSocket>();
  SocketHandler& handler = SocketHandler::Instance();
  // Init is the step that publishes the socket, so the host has it before the first event is
  // delivered.
  handler.Init(socket);
  EXPECT_EQ(host.published, socket);

  std::vector<std::string> seen;
  // This listener is added before the scene receiver is set, yet for "b" it is called after it.
  // The receiver's place at the front does not depend on the order of registration.
  auto later = handler.AddListener([&](const std::string& type, const ISocketResponse&) { seen.push_back("later " + type); });
  socket->Deliver("a");  // no receiver yet: only the later listener
  handler.SetSceneReceiver([&](const std::string& type, const ISocketResponse&) { seen.push_back("scene " + type); });
  socket->Deliver("b");
  EXPECT_EQ(seen, (std::vector<std::string>{"later a", "scene b", "later b"}));
  // The listener writes to the local list, so it is removed before that list goes out of scope.
  handler.RemoveListener(later);
}

}  // namespace
}  // namespace Orvane::Core::Network::Socket
