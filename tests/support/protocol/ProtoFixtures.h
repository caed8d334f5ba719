#pragma once

// Test support for code that reads or writes the game protocol's payloads.
// Library `protocol_test_support`; include as "support/protocol/ProtoFixtures.h".
//
//   auto state = Orvane::Testing::FromText<::v2::game::message::protobuf::ingame::tlmn::PB_TLMN_GiveUp>(
//       "giveUpPosition: 0 newRound: true");
//   Orvane::Testing::FullSenderBytes(state);      // 08 00 10 01: every set field, as protobuf C++ writes
//   Orvane::Testing::OmittingSenderBytes(state);  // 10 01: values equal to their declared default left out
//
// A fixture that matters for a reader should be tried with both senders: a
// peer may write either way, and some fields (Mau Binh seats and chi counts)
// read differently when left out.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Testing {

using ByteArray = std::vector<std::uint8_t>;

// Fills `message` from protobuf text format. A text that does not parse
// fails the running test and leaves `message` empty.
void ParseText(std::string_view text, google::protobuf::Message& message);

template <class T>
T FromText(std::string_view text) {
  T message;
  ParseText(text, message);
  return message;
}

// The 21 files of the game protocol (one per package) and their 163 message
// types, for tests that walk the whole schema.
std::vector<const google::protobuf::FileDescriptor*> ProtocolFiles();
std::vector<const google::protobuf::Descriptor*> AllProtocolMessages();

// Bytes as a sender that writes every field it has set, whatever its value.
ByteArray FullSenderBytes(const google::protobuf::Message& message);
// Bytes as a sender that leaves out every field equal to its declared default
// (the client's own writer).
ByteArray OmittingSenderBytes(const google::protobuf::Message& message);

template <class T>
ByteArray FullSenderBytes(std::string_view text) {
  return FullSenderBytes(FromText<T>(text));
}
template <class T>
ByteArray OmittingSenderBytes(std::string_view text) {
  return OmittingSenderBytes(FromText<T>(text));
}

// Bytes written out by hand as hexadecimal pairs; spaces are ignored:
// Hex("08 96 01"). A malformed text fails the running test.
ByteArray Hex(std::string_view text);
// "08 96 01", for failure messages.
std::string ToHex(std::span<const std::uint8_t> bytes);

// Writes raw protobuf wire bytes, for payloads no well-behaved sender makes:
// wrong wire types, lengths past the end, stray end-groups, deep nesting.
class WireWriter {
 public:
  static constexpr int kVarint = 0;
  static constexpr int kFixed64 = 1;
  static constexpr int kLengthDelimited = 2;
  static constexpr int kStartGroup = 3;
  static constexpr int kEndGroup = 4;
  static constexpr int kFixed32 = 5;

  WireWriter& Tag(std::uint32_t field, int wireType);
  WireWriter& RawVarint(std::uint64_t value);
  WireWriter& Raw(std::initializer_list<std::uint8_t> bytes);
  WireWriter& Raw(std::span<const std::uint8_t> bytes);

  WireWriter& Varint(std::uint32_t field, std::uint64_t value);  // int32/int64 take the two's complement
  WireWriter& Sint(std::uint32_t field, std::int64_t value);     // ZigZag
  WireWriter& Fixed32(std::uint32_t field, std::uint32_t value);
  WireWriter& Fixed64(std::uint32_t field, std::uint64_t value);
  WireWriter& Bytes(std::uint32_t field, std::span<const std::uint8_t> value);
  WireWriter& String(std::uint32_t field, std::string_view value);
  WireWriter& Message(std::uint32_t field, const WireWriter& inner);
  // A length prefix with no bytes after it (or fewer than it says).
  WireWriter& LengthOnly(std::uint32_t field, std::uint64_t length);

  const ByteArray& bytes() const { return bytes_; }
  ByteArray Take() { return std::move(bytes_); }

 private:
  ByteArray bytes_;
};

}  // namespace Orvane::Testing
