#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/logging/Logger.h"
#include "network/protocol/ProtoUtility.h"
#include "platform/realtime/KvObject.h"

// Reading and writing the payloads of extension responses and requests: a
// protobuf message travels as a byte array under one key of the response's
// parameter object ("m" for nearly every command, "" for "cfg", "ag", "jh"
// and the Tai Xiu commands, "c" for the room list "rs", "e" for the error of
// "tg"). Nothing here throws: a payload that is missing or does not decode
// reads as none, with a log line for the second case.
namespace Orvane::Utils::Utility {

using Realtime::KvObject;

// The text under "command" of obj; "" when obj is none or has no text there.
std::string GetCommandName(const KvObject* obj);

// The command code of an extension response's parameters: the "cmd" text;
// none when it is missing or not a text.
std::optional<std::string> CommandOf(const KvObject& eventParams);

// The "params" object of an extension response; null when it is missing or
// not an object.
const KvObject* PayloadOf(const KvObject& eventParams);

// The message stored as a byte array under `key` of obj. None when obj is
// null, the key is absent or holds another type, or the bytes do not decode
// (logged, naming the key and the message type, never the bytes).
template <ProtoMessage T>
std::optional<T> ProtobufToObject(const KvObject* obj, std::string_view key) {
  if (obj == nullptr) return std::nullopt;
  auto bytes = obj->GetByteArray(key);
  if (!bytes) {
    if (bytes.Error() == Realtime::KvError::WrongType)
      Logger::LogError("Payload under \"{0}\" is not a byte array", {std::string(key)});
    return std::nullopt;
  }
  std::optional<T> message = ProtoUtility::ProtobufBinaryToObject<T>(std::span<const std::uint8_t>(*bytes));
  if (!message) Logger::LogError("Payload under \"{0}\" is not a {1}", {std::string(key), T::descriptor()->name()});
  return message;
}

// The bytes of a message for a request body; none for none.
template <ProtoMessage T>
std::optional<ByteArray> ProtoSerialize(const T* record) {
  return ProtoUtility::ProtoSerialize(record);
}

// A whole byte array (an HTTP body) as a T; none, logged, when it does not
// decode.
template <ProtoMessage T>
std::optional<T> ProtobufBinaryToObject(std::span<const std::uint8_t> bytes) {
  return ProtoUtility::ProtobufBinaryToObject<T>(bytes);
}

// Most significant byte first: 258 gives 0, 0, 1, 2.
inline std::array<std::uint8_t, 4> IntToBytes(std::int32_t value) {
  return ProtoUtility::IntToBytes(value);
}

}  // namespace Orvane::Utils::Utility
