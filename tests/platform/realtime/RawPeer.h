#pragma once

// A bare TCP peer on 127.0.0.1 for the cases the test server will not play:
// it accepts connections, writes fixed bytes to each, and then reads and
// ignores whatever comes, never answering.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orvane::Realtime::Testing {

class RawPeer {
 public:
  explicit RawPeer(std::string greeting = {}) : greeting_(std::move(greeting)) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.bind(endpoint);
    acceptor_.listen();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~RawPeer() {
    io_.stop();
    thread_.join();
  }

  int Port() const { return acceptor_.local_endpoint().port(); }

  // A port that nothing listens on (bound, then released).
  static int ClosedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
  }

 private:
  struct Peer {
    explicit Peer(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    std::array<char, 4096> buffer{};
  };

  void Accept() {
    auto peer = std::make_shared<Peer>(io_);
    acceptor_.async_accept(peer->socket, [this, peer](const std::error_code& error) {
      if (error) return;
      peers_.push_back(peer);
      if (!greeting_.empty()) {
        asio::async_write(peer->socket, asio::buffer(greeting_), [](const std::error_code&, std::size_t) {});
      }
      Read(peer);
      Accept();
    });
  }

  void Read(const std::shared_ptr<Peer>& peer) {
    peer->socket.async_read_some(asio::buffer(peer->buffer), [this, peer](const std::error_code& error, std::size_t) {
      if (!error) Read(peer);
    });
  }

  std::string greeting_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_};
  std::vector<std::shared_ptr<Peer>> peers_;
  std::thread thread_;
};

}  // namespace Orvane::Realtime::Testing
