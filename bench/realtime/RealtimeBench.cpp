// Throughput and latency of the real-time path: framing alone, then the
// test server pushing over loopback through the client's framing, queue and
// drain, and a request with its answer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/realtime/Client.h"
#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/WireCodec.h"
#include "testserver/RealtimeServer.h"
#include "transport/transport.pb.h"

namespace Orvane::Realtime {
namespace {

using TestServer::RealtimeServer;

KvObject SmallParams() {
  KvObject params;
  params.PutByteArray("m", KvBytes(24, 7)).PutInt("r", 12);
  return params;
}

// A server and a connected client, shared by the loopback benchmarks.
struct Loopback {
  Loopback() {
    server.OnExtension("echo", [](TestServer::Session& session, const TestServer::RequestRecord& request) {
      session.Send("echo", request.params);
    });
    server.Start();
    client.AddEventListener(EventType::ExtensionResponse, [this](const Event&) { ++received; });
    client.AddEventListener(EventType::Connection, [this](const Event&) { connected = true; });
    ConnectConfig config;
    config.host = "127.0.0.1";
    config.port = server.Port();
    config.zone = "1w";
    config.tls.enabled = false;
    client.Connect(config);
    while (!connected) {
      client.WaitForEvents(1, std::chrono::seconds(5));
      client.ProcessEvents();
    }
    session = server.LiveSessions().at(0);
  }

  // Drains until `count` more responses arrived; false after 10 s.
  bool Receive(std::size_t count) {
    std::size_t target = received + count;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received < target) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.WaitForEvents(1, std::chrono::milliseconds(100));
      client.ProcessEvents();
    }
    return true;
  }

  RealtimeServer server;
  Client client{ClientOptions{.debug = false}};
  bool connected = false;
  std::size_t received = 0;
  TestServer::SessionId session = 0;
};

Loopback& Shared() {
  static Loopback loopback;
  return loopback;
}

void BM_DecodeSmallFrames(benchmark::State& state) {
  Transport::Frame frame;
  frame.mutable_extension_response()->set_cmd("p");
  ToWire(SmallParams(), *frame.mutable_extension_response()->mutable_params());
  std::string stream;
  for (int i = 0; i < 1000; ++i) EncodeFrame(frame, stream);
  FrameDecoder decoder;
  Transport::Frame parsed;
  for (auto _ : state) {
    std::size_t frames = 0;
    decoder.Feed(stream, [&](std::span<const std::uint8_t> payload) {
      parsed.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
      KvObject params;
      std::string error;
      FromWire(parsed.extension_response().params(), params, error);
      ++frames;
    });
    benchmark::DoNotOptimize(frames);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeSmallFrames);

// Server pushes, through the loopback socket, the client's read thread,
// framing and queue, to listeners on this thread.
void BM_ExtensionResponsesPerSecond(benchmark::State& state) {
  Loopback& loopback = Shared();
  const auto batch = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    loopback.server.PushRepeated(loopback.session, "p", SmallParams(), batch);
    if (!loopback.Receive(batch)) state.SkipWithError("responses did not arrive");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch));
}
BENCHMARK(BM_ExtensionResponsesPerSecond)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 1 KiB response from the push to the end of the drain that delivers it.
void BM_KiloByteFrameLatency(benchmark::State& state) {
  Loopback& loopback = Shared();
  KvObject params;
  params.PutByteArray("m", KvBytes(1024, 1));
  for (auto _ : state) {
    loopback.server.Push(loopback.session, "k", params);
    if (!loopback.Receive(1)) state.SkipWithError("response did not arrive");
  }
}
BENCHMARK(BM_KiloByteFrameLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A request from this thread to the server's handler and its answer back.
void BM_RequestRoundTrip(benchmark::State& state) {
  Loopback& loopback = Shared();
  ExtensionRequest request{"echo", SmallParams(), std::nullopt};
  for (auto _ : state) {
    loopback.client.Send(request);
    if (!loopback.Receive(1)) state.SkipWithError("answer did not arrive");
  }
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace Orvane::Realtime
