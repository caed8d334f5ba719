#include "platform/realtime/FramedLink.h"

#include <gtest/gtest.h>

#include <memory>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace Orvane::Realtime {
namespace {

// Two plain links over a loopback connection, on one io_context that the
// test runs handler by handler.
class FramedLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    server = FramedLink::Create(io, nullptr);
    client = FramedLink::Create(io, nullptr);
    client->Socket().connect(acceptor.local_endpoint());
    acceptor.accept(server->Socket());
  }

  // Runs handlers one at a time until `done` holds (at most `limit`).
  template <class F>
  bool RunUntil(F done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (io.run_one_for(std::chrono::seconds(5)) == 0) break;
    }
    return done();
  }

  asio::io_context io;
  std::shared_ptr<FramedLink> server;
  std::shared_ptr<FramedLink> client;
};

// A server that answers a goodbye and closes after the answer has gone out
// does that from inside its frame callback; the callback holds what owns
// the link. It must let go as soon as the callback returns, or a stop that
// comes before the write completes leaves the pair holding each other.
TEST_F(FramedLinkTest, ClosingAfterTheFlushFromInsideAFrameReleasesTheCallbacksAtOnce) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watched = owner;
  bool heard = false;
  FramedLink::Callbacks callbacks;
  callbacks.onFrame = [this, owner = std::move(owner), &heard](const Transport::Frame&) {
    heard = true;
    Transport::Frame reply;
    reply.mutable_logout_reply();
    server->Send(reply);
    server->CloseAfterFlush(std::chrono::milliseconds(60000));
  };
  server->Start(std::move(callbacks));
  client->Start({});

  Transport::Frame goodbye;
  goodbye.mutable_logout_request();
  ASSERT_TRUE(client->Send(goodbye));
  ASSERT_TRUE(RunUntil([&] { return heard; }));
  EXPECT_TRUE(watched.expired()) << "the frame callback is still held while the reply is being written";
  EXPECT_TRUE(server->IsOpen()) << "the reply has not gone out yet";
  ASSERT_TRUE(RunUntil([&] { return !server->IsOpen(); }));
  client->Close();
}

}  // namespace
}  // namespace Orvane::Realtime
