/*
 * Keeps one process-wide host pointer for the socket layer and falls back to a built-in host while
 * that pointer is null. The pointer is atomic, so Get and Install may run on different threads,
 * but a reference already returned by Get keeps naming the earlier host.
 */
#include "network/socket/SocketHost.h"

#include <atomic>

#include "foundation/logging/Logger.h"

namespace Orvane::Core::Network::Socket {

namespace {

class StandInHost final : public ISocketHost {
 public:
  bool IsDebug() const override { return false; }
  Utils::ENetworkDataType NetworkType() const override { return Utils::ENetworkDataType::None; }
  NetworkChange& OnNetworkChange() override { return networkChange_; }
  void QueueOnMainThread(std::function<void()> work) override {
    Warn();
    if (work) work();
  }
  std::shared_ptr<Model::DataClientDetails> ClientDetails() const override { return nullptr; }
  std::optional<std::int32_t> CurrentRoomId() const override { return std::nullopt; }
  SocketEndpoint Endpoint() const override {
    Warn();
    return {};
  }
  void SetFrameAction(std::function<void()>) override { Warn(); }
  void PublishSocket(std::shared_ptr<ISocket>) override {}

 private:
  void Warn() const {
    // exchange returns the previous value, so one caller alone logs, even when several threads
    // arrive together.
    if (!warned_.exchange(true)) Logger::LogError("No socket host installed: the socket runs without the application");
  }

  NetworkChange networkChange_;
  mutable std::atomic<bool> warned_{false};
};

// Created on first use and not deleted, so the reference stays valid while static objects are
// destroyed.
StandInHost& StandIn() {
  static auto* host = new StandInHost;
  return *host;
}

std::atomic<ISocketHost*>& Installed() {
  static std::atomic<ISocketHost*> host{nullptr};
  return host;
}

}  // namespace

ISocketHost& SocketHost::Get() {
  ISocketHost* host = Installed().load();
  return host != nullptr ? *host : StandIn();
}

void SocketHost::Install(ISocketHost* host) { Installed().store(host); }

}  // namespace Orvane::Core::Network::Socket
