#pragma once

// Length framing of the real-time connection: every frame is a 4-byte
// big-endian payload length followed by that many payload bytes. A pure
// codec with no socket in it; FrameDecoder takes the byte stream in any
// chunking (one byte at a time included) and hands out whole payloads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

namespace Orvane::Realtime {

inline constexpr std::size_t kFrameHeaderBytes = 4;
// The largest payload either side accepts (1 MiB). A longer frame closes the
// connection: the peer is broken or hostile, and the stream cannot be trusted
// to be in step any more.
inline constexpr std::size_t kMaxFrameBytes = std::size_t{1} << 20;

// Appends header and payload to out. False (out unchanged) when the payload
// is longer than maxFrameBytes.
bool EncodeFrame(std::string_view payload, std::string& out, std::size_t maxFrameBytes = kMaxFrameBytes);
// Serialises message straight into out behind its header.
bool EncodeFrame(const google::protobuf::MessageLite& message, std::string& out,
                 std::size_t maxFrameBytes = kMaxFrameBytes);

class FrameDecoder {
 public:
  enum class Result : std::uint8_t {
    Ok,
    // A header announced more than the limit. The decoder stays in this
    // state: every later Feed answers FrameTooLarge and delivers nothing.
    FrameTooLarge,
  };

  explicit FrameDecoder(std::size_t maxFrameBytes = kMaxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

  // Calls onFrame(std::span<const std::uint8_t> payload) for every frame
  // completed by these bytes, in order. The span is valid during the call
  // only. Whole frames inside one chunk are handed out without a copy.
  template <typename OnFrame>
  Result Feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame);

  Result Feed(std::string_view bytes, auto&& onFrame) {
    return Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), onFrame);
  }

  // True while bytes of an unfinished frame (header or payload) are held:
  // a peer that closes now closed in the middle of a frame.
  bool IsMidFrame() const { return !partial_.empty(); }
  bool Failed() const { return failed_; }
  void Reset() {
    partial_.clear();
    failed_ = false;
  }

 private:
  static std::size_t ReadLength(const std::uint8_t* header) {
    return (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) | (std::size_t{header[2]} << 8) |
           std::size_t{header[3]};
  }

  std::size_t maxFrameBytes_;
  // Bytes of the frame in progress, header included.
  std::vector<std::uint8_t> partial_;
  bool failed_ = false;
};

template <typename OnFrame>
FrameDecoder::Result FrameDecoder::Feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame) {
  if (failed_) return Result::FrameTooLarge;
  const std::uint8_t* data = bytes.data();
  std::size_t size = bytes.size();

  // Finish the frame held from earlier chunks first.
  if (!partial_.empty()) {
    if (partial_.size() < kFrameHeaderBytes) {
      std::size_t take = std::min(kFrameHeaderBytes - partial_.size(), size);
      partial_.insert(partial_.end(), data, data + take);
      data += take;
      size -= take;
      if (partial_.size() < kFrameHeaderBytes) return Result::Ok;
    }
    std::size_t length = ReadLength(partial_.data());
    if (length > maxFrameBytes_) {
      failed_ = true;
      partial_.clear();
      return Result::FrameTooLarge;
    }
    std::size_t have = partial_.size() - kFrameHeaderBytes;
    std::size_t take = std::min(length - have, size);
    partial_.insert(partial_.end(), data, data + take);
    data += take;
    size -= take;
    if (partial_.size() - kFrameHeaderBytes < length) return Result::Ok;
    onFrame(std::span<const std::uint8_t>(partial_.data() + kFrameHeaderBytes, length));
    partial_.clear();
  }

  // Whole frames straight from the chunk.
  while (size >= kFrameHeaderBytes) {
    std::size_t length = ReadLength(data);
    if (length > maxFrameBytes_) {
      failed_ = true;
      return Result::FrameTooLarge;
    }
    if (size - kFrameHeaderBytes < length) break;
    onFrame(std::span<const std::uint8_t>(data + kFrameHeaderBytes, length));
    data += kFrameHeaderBytes + length;
    size -= kFrameHeaderBytes + length;
  }

  // Keep the start of the next frame. An oversized header is reported as
  // soon as its four bytes are in, before any of its payload is buffered.
  if (size > 0) {
    if (size >= kFrameHeaderBytes && ReadLength(data) > maxFrameBytes_) {
      failed_ = true;
      return Result::FrameTooLarge;
    }
    partial_.assign(data, data + size);
  }
  return Result::Ok;
}

}  // namespace Orvane::Realtime
