#pragma once

#include <google/protobuf/message.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/common.pb.h"
#include "network/protocol/ProtoReadStatus.h"

namespace Orvane::Utils {

using ByteArray = std::vector<std::uint8_t>;

template <class T>
concept ProtoMessage = std::derived_from<T, google::protobuf::Message>;

// Reading and writing the game protocol's payloads, and the small byte and
// text helpers around them. Every member is static. Nothing here throws or
// aborts on bad input: a payload that cannot be read gives no message, a log
// line and, on request, a `ProtoReadStatus` that says why.
class ProtoUtility {
 public:
  // --- Reading ---------------------------------------------------------

  // Decodes a whole byte array as a `T`, strictly: truncated bytes, or a
  // declared field that arrives with a wrong wire type, refuse the payload as
  // a whole. Fields the message does not declare are kept, and written back
  // by a later write. An empty array is a valid message whose fields all keep
  // their starting values. Logs an error line on failure (never the bytes).
  template <ProtoMessage T>
  static std::optional<T> ProtobufBinaryToObject(std::span<const std::uint8_t> bytes,
                                                 ProtoReadStatus* status = nullptr) {
    std::optional<T> message(std::in_place);
    if (!ReadInto(bytes, *message, status)) return std::nullopt;
    return message;
  }

  // The same for bytes held in a text (an HTTP body, for instance).
  template <ProtoMessage T>
  static std::optional<T> ProtobufBinaryToObject(std::string_view bytes, ProtoReadStatus* status = nullptr) {
    return ProtobufBinaryToObject<T>(AsBytes(bytes), status);
  }

  // Decodes into `message`, which is cleared first and left cleared on
  // failure. Logs the failure.
  static bool ReadInto(std::span<const std::uint8_t> bytes, google::protobuf::Message& message,
                       ProtoReadStatus* status = nullptr);

  // `ReadInto` without the log line, for callers that report failures
  // themselves.
  static ProtoReadStatus TryReadInto(std::span<const std::uint8_t> bytes, google::protobuf::Message& message);

  // --- Writing ---------------------------------------------------------

  // The message's bytes, leaving out every field that holds its declared
  // default, so a field whose default is -1 is never sent as -1. A present
  // sub-message is written even when empty; an empty list writes nothing;
  // unknown fields kept from a read follow the declared ones.
  static ByteArray ProtoSerialize(const google::protobuf::Message& message);

  // No message gives no bytes.
  template <ProtoMessage T>
  static std::optional<ByteArray> ProtoSerialize(const T* message) {
    if (message == nullptr) return std::nullopt;
    return ProtoSerialize(static_cast<const google::protobuf::Message&>(*message));
  }
  template <ProtoMessage T>
  static std::optional<ByteArray> ProtoSerialize(const std::optional<T>& message) {
    return ProtoSerialize(message ? &*message : static_cast<const T*>(nullptr));
  }

  // --- Bytes and texts -------------------------------------------------

  // The four bytes of `value`, most significant first: 258 gives 0, 0, 1, 2.
  static std::array<std::uint8_t, 4> IntToBytes(std::int32_t value);

  // The bytes as unsigned decimal numbers joined by "." (an IPv4 address as
  // the meta data carries it, after `IntToBytes`); none for no bytes.
  static std::optional<std::string> BytesToDottedText(std::span<const std::uint8_t> bytes);

  // An IPv4 address packed into one integer, first octet in the most
  // significant byte, as dotted text: 0 gives "0.0.0.0", and an address whose
  // first octet is 128 or more (a negative integer) never shows a minus sign.
  static std::string IpToDottedText(std::int32_t address);

  // The log form of a balance receipt:
  //   "userId: 7 -gold: 1500 -coin: 0 -coinAmount: 0 -goldAmount: -500"
  // `sequence` is not part of it.
  static std::string ReceiptToString(const ::game::message::protobuf::common::PBReceipt& receipt);

  // One-line text dump for debug logs, with every field marked secret
  // (passwords, tokens, session ids, card codes and serials, store receipts)
  // blanked at any depth, and unknown fields left out since nothing says what
  // they hold. The only dump of a message that may reach a log.
  static std::string RedactedText(const google::protobuf::Message& message);

  static std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace Orvane::Utils
