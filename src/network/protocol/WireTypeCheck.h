#pragma once

#include <cstdint>
#include <span>

#include "network/protocol/ProtoReadStatus.h"

namespace google::protobuf {
class Descriptor;
}

namespace Orvane::Utils {

// Walks protobuf wire bytes against a message type without building the
// message, and refuses what the protobuf parser would quietly accept: a
// declared field arriving with a wire type its declaration does not allow
// (protobuf would keep it as an unknown field and the reader would see the
// field's default). It also refuses everything the parser itself refuses that
// can be seen from the bytes alone: truncation, over-long varints, lengths past
// the end, bad tags, unbalanced groups, nesting over `kMaxDepth`.
//
// Declared sub-messages are checked recursively. A repeated scalar field may
// also arrive packed. Fields the type does not declare are skipped by their
// wire type, groups included.
class WireTypeCheck {
 public:
  // Same limit as the protobuf parser's default recursion limit.
  static constexpr int kMaxDepth = 100;

  static ProtoReadStatus Check(const google::protobuf::Descriptor& type, std::span<const std::uint8_t> bytes);
};

}  // namespace Orvane::Utils
