// The client's read path on arbitrary bytes: length framing in arbitrary
// chunks, then each payload decoded as a Frame and its key-value objects
// converted and dumped. Checks that chunking never changes what comes out
// and that the stream stays failed once a length is over the limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/WireCodec.h"
#include "transport/transport.pb.h"

namespace {

using Orvane::Realtime::FrameDecoder;
using Orvane::Realtime::KvObject;

// A small limit as well, so that the too-large path is reached often.
constexpr std::size_t kLimit = 4096;

void Convert(const Orvane::Transport::KvObject& wire) {
  KvObject object;
  std::string error;
  if (Orvane::Realtime::FromWire(wire, object, error)) {
    (void)object.Dump({.maskedKeys = {"7"}});
    // What converted must survive a second trip unchanged.
    Orvane::Transport::KvObject again;
    Orvane::Realtime::ToWire(object, again);
    KvObject back;
    if (!Orvane::Realtime::FromWire(again, back, error) || !(back == object)) std::abort();
  }
}

void Inspect(std::span<const std::uint8_t> payload) {
  Orvane::Transport::Frame frame;
  if (!frame.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) return;
  switch (frame.body_case()) {
    case Orvane::Transport::Frame::kExtensionResponse: Convert(frame.extension_response().params()); break;
    case Orvane::Transport::Frame::kExtensionRequest: Convert(frame.extension_request().params()); break;
    case Orvane::Transport::Frame::kLoginReply: Convert(frame.login_reply().data()); break;
    case Orvane::Transport::Frame::kLoginRequest: Convert(frame.login_request().params()); break;
    default: break;
  }
}

std::vector<std::string> Decode(const std::uint8_t* data, std::size_t size, std::size_t chunk, bool& failed) {
  FrameDecoder decoder(kLimit);
  std::vector<std::string> frames;
  failed = false;
  for (std::size_t at = 0; at < size; at += chunk) {
    std::size_t n = std::min(chunk, size - at);
    auto result = decoder.Feed(std::span<const std::uint8_t>(data + at, n), [&](std::span<const std::uint8_t> p) {
      if (failed) std::abort();  // nothing may come out after a failure
      frames.emplace_back(reinterpret_cast<const char*>(p.data()), p.size());
    });
    if (result == FrameDecoder::Result::FrameTooLarge) failed = true;
    if (failed && result != FrameDecoder::Result::FrameTooLarge) std::abort();
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t chunk = 1 + data[0] % 17;
  ++data;
  --size;

  bool wholeFailed = false;
  bool chunkedFailed = false;
  std::vector<std::string> whole = Decode(data, size, size == 0 ? 1 : size, wholeFailed);
  std::vector<std::string> chunked = Decode(data, size, chunk, chunkedFailed);
  if (whole != chunked || wholeFailed != chunkedFailed) std::abort();

  for (const std::string& payload : whole) {
    Inspect(std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
  }
  // Also straight from the input, with the full limit.
  Inspect(std::span(data, size));
  return 0;
}
