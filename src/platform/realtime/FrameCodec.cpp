/*
 * Appends length-prefixed frames to a caller's buffer, so that several can gather there before
 * being written out.
 */
#include "platform/realtime/FrameCodec.h"

#include <google/protobuf/message_lite.h>

namespace Orvane::Realtime {

namespace {

// Overwrites four bytes that must already exist in out; a length of 300 is stored as 00 00 01 2c.
void PutLength(std::string& out, std::size_t at, std::size_t length) {
  out[at] = static_cast<char>((length >> 24) & 0xff);
  out[at + 1] = static_cast<char>((length >> 16) & 0xff);
  out[at + 2] = static_cast<char>((length >> 8) & 0xff);
  out[at + 3] = static_cast<char>(length & 0xff);
}

}  // namespace

bool EncodeFrame(std::string_view payload, std::string& out, std::size_t maxFrameBytes) {
  if (payload.size() > maxFrameBytes) return false;
  std::size_t at = out.size();
  out.resize(at + kFrameHeaderBytes);
  PutLength(out, at, payload.size());
  out.append(payload);
  return true;
}

bool EncodeFrame(const google::protobuf::MessageLite& message, std::string& out, std::size_t maxFrameBytes) {
  std::size_t length = message.ByteSizeLong();
  if (length > maxFrameBytes) return false;
  std::size_t at = out.size();
  out.resize(at + kFrameHeaderBytes);
  PutLength(out, at, length);
  if (!message.AppendToString(&out)) {
    // Cuts off the header and any payload bytes already appended, so earlier frames in out stay
    // intact and in step.
    out.resize(at);
    return false;
  }
  return true;
}

}  // namespace Orvane::Realtime
