#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvane::Utils {

// Why a protobuf payload was refused. A refused payload yields no message at
// all: the reader never sees a partly filled one.
enum class EProtoReadError : std::int32_t {
  None = 0,
  Truncated = 1,      // the bytes end inside a tag, a value, a length or a group
  BadVarint = 2,      // a varint longer than ten bytes
  BadTag = 3,         // field number 0, a tag over 32 bits, or wire type 6 or 7
  WrongWireType = 4,  // a declared field with a wire type its declaration does not allow
  BadGroup = 5,       // an end-group that closes no open group
  TooDeep = 6,        // sub-messages and groups nested deeper than the limit
  TooLarge = 7,       // a payload over 2 GiB - 1, more than protobuf can parse
  ParseFailed = 8,    // the protobuf parser refused bytes the wire check let through
};

const char* ToString(EProtoReadError error);

// The outcome of a strict read; `error` None means the message was read.
struct ProtoReadStatus {
  EProtoReadError error = EProtoReadError::None;
  std::size_t offset = 0;  // byte of the payload where the fault was found
  int fieldNumber = 0;     // field being read there, 0 when none
  int wireType = -1;       // wire type found there, -1 when none
  std::string typeName;    // full name of the message being read there

  bool ok() const { return error == EProtoReadError::None; }
  explicit operator bool() const { return ok(); }

  // For logs: what went wrong and where, never any payload content.
  std::string ToString() const;
};

}  // namespace Orvane::Utils
