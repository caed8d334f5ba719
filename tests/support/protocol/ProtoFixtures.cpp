/*
 * Supplies protocol tests with message descriptors, messages parsed from text, and raw bytes.
 * Bytes come from serialising a message, from hex text, or from WireWriter, which appends fields
 * by hand so that a test controls exactly what is on the wire. The writer's calls chain and build
 * on each other: a field is a tag followed by its value, and both tags and lengths go through the
 * same varint step. Bad fixture text is reported as a test failure without throwing.
 */
#include "support/protocol/ProtoFixtures.h"

#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "game/buddy.pb.h"
#include "game/client_message.pb.h"
#include "game/co.pb.h"
#include "game/common.pb.h"
#include "game/freecoin.pb.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/lieng.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/oe.pb.h"
#include "game/ingame/phom.pb.h"
#include "game/ingame/sam.pb.h"
#include "game/ingame/taixiu.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/jar.pb.h"
#include "game/leaderboard.pb.h"
#include "game/lucky.pb.h"
#include "game/message.pb.h"
#include "game/push.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"

namespace Orvane::Testing {
namespace {

// Gathers the parser's complaints as text, so ParseText can show them all in one test failure.
class CollectErrors : public google::protobuf::io::ErrorCollector {
 public:
  void AddError(int line, int column, const std::string& message) override {
    text += std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message + "\n";
  }
  std::string text;
};

// Gives 0 to 15 in either case ('b' and 'B' are both 11), or -1 for other characters, which Hex
// relies on to reject them.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<const google::protobuf::FileDescriptor*> ProtocolFiles() {
  namespace g = ::game::message::protobuf;
  namespace v = ::v2::game::message::protobuf::ingame;
  // One type of each file reaches the file, and keeps its generated code
  // linked in (a static library drops object files nobody refers to).
  return {
      ::game::client::message::M_LoginRequest::descriptor()->file(),
      g::zone::PB_Error::descriptor()->file(),
      g::push::PB_ConfigGame::descriptor()->file(),
      g::web::PB_ServerMetaData::descriptor()->file(),
      g::common::PBReceipt::descriptor()->file(),
      g::freecoin::PB_FreeCoin_Request::descriptor()->file(),
      g::lucky::PB_LR_History::descriptor()->file(),
      g::message::PB_Message::descriptor()->file(),
      g::jar::PB_Jar_History::descriptor()->file(),
      g::leaderboard::PB_LeaderBoardGoldCoin::descriptor()->file(),
      g::buddy::PB_Buddy::descriptor()->file(),
      g::co::PB_CO::descriptor()->file(),
      v::common::PBPlayerPosition::descriptor()->file(),
      v::tlmn::PB_TLMN_RoomState::descriptor()->file(),
      v::sam::PB_Sam_RoomState::descriptor()->file(),
      v::phom::PB_Phom_RoomState::descriptor()->file(),
      v::maubinh::PB_MauBinh_RoomState::descriptor()->file(),
      v::lieng::PB_Lieng_RoomState::descriptor()->file(),
      v::bacay::PB_Bacay_RoomState::descriptor()->file(),
      v::oe::PB_OE_RoomState::descriptor()->file(),
      v::taixiu::PB_TX_State::descriptor()->file(),
  };
}

// Takes top-level messages only; a type nested inside another message is not listed by itself. The
// order follows ProtocolFiles, then each file's declarations.
std::vector<const google::protobuf::Descriptor*> AllProtocolMessages() {
  std::vector<const google::protobuf::Descriptor*> all;
  for (const auto* file : ProtocolFiles()) {
    for (int i = 0; i < file->message_type_count(); ++i) all.push_back(file->message_type(i));
  }
  return all;
}

void ParseText(std::string_view text, google::protobuf::Message& message) {
  google::protobuf::TextFormat::Parser parser;
  CollectErrors errors;
  parser.RecordErrorsTo(&errors);
  if (!parser.ParseFromString(std::string(text), &message)) {
    ADD_FAILURE() << "fixture text does not parse as " << message.GetDescriptor()->full_name() << ":\n"
                  << errors.text;
    // A failed parse can leave some fields set, so the caller gets an empty message and not a
    // half-filled one. The test goes on after the failure.
    message.Clear();
  }
}

ByteArray FullSenderBytes(const google::protobuf::Message& message) {
  std::string bytes = message.SerializeAsString();
  return ByteArray(bytes.begin(), bytes.end());
}

// Goes through the client's own serialiser, where FullSenderBytes uses protobuf's directly, so
// tests can compare the two forms.
ByteArray OmittingSenderBytes(const google::protobuf::Message& message) {
  return Utils::ProtoUtility::ProtoSerialize(message);
}

ByteArray Hex(std::string_view text) {
  ByteArray bytes;
  // Holds the first digit of a pair, or -1 between bytes. Blanks are skipped even inside a pair,
  // so "0A 1f" and "0 A1 f" both give 10, 31.
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') continue;
    int digit = HexDigit(c);
    if (digit < 0) {
      ADD_FAILURE() << "not a hex digit in fixture bytes: '" << c << "'";
      return {};
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  // A stray last digit adds no byte, but the complete bytes before it are still returned, unlike
  // after a bad character.
  if (high >= 0) ADD_FAILURE() << "odd number of hex digits in fixture bytes";
  return bytes;
}

// Writes upper-case pairs with single spaces, such as "0A 1F", which Hex reads back to the same
// bytes; no bytes give an empty string.
std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// The wire type fills the low three bits and the field number sits above them: field 1 with type 2
// gives 0x0A. The mask keeps a larger type from spilling into the field number.
WireWriter& WireWriter::Tag(std::uint32_t field, int wireType) {
  return RawVarint((static_cast<std::uint64_t>(field) << 3) | static_cast<std::uint64_t>(wireType & 7));
}

// Low seven bits go first, and the top bit marks that more follow: 300 becomes 0xAC 0x02. Zero
// still takes one byte, and the largest 64-bit value takes ten.
WireWriter& WireWriter::RawVarint(std::uint64_t value) {
  while (value >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(value));
  return *this;
}

WireWriter& WireWriter::Raw(std::initializer_list<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

WireWriter& WireWriter::Raw(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Writes the field even when the value is zero, which a proto3 serialiser would leave out for a
// plain field.
WireWriter& WireWriter::Varint(std::uint32_t field, std::uint64_t value) {
  return Tag(field, kVarint).RawVarint(value);
}

WireWriter& WireWriter::Sint(std::uint32_t field, std::int64_t value) {
  // Zigzag keeps small negatives short: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift is on the
  // signed value, giving all ones for a negative; the left shift is on the unsigned one, so it
  // cannot overflow.
  auto zigzag = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  return Varint(field, zigzag);
}

WireWriter& WireWriter::Fixed32(std::uint32_t field, std::uint32_t value) {
  Tag(field, kFixed32);
  // Lowest byte first by shifting, whatever the host's byte order: 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

WireWriter& WireWriter::Fixed64(std::uint32_t field, std::uint64_t value) {
  Tag(field, kFixed64);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

WireWriter& WireWriter::Bytes(std::uint32_t field, std::span<const std::uint8_t> value) {
  // The length counts the value's bytes only, not the tag or itself; an empty value still writes a
  // length of 0.
  Tag(field, kLengthDelimited).RawVarint(value.size());
  return Raw(value);
}

WireWriter& WireWriter::String(std::uint32_t field, std::string_view value) {
  return Bytes(field, Utils::ProtoUtility::AsBytes(value));
}

WireWriter& WireWriter::Message(std::uint32_t field, const WireWriter& inner) {
  // Copies what the inner writer holds now, so finish it first; fields added to it later do not
  // reach this one.
  return Bytes(field, inner.bytes());
}

// Writes no content after the length, so the caller decides what follows and can make a field that
// claims more bytes than it has.
WireWriter& WireWriter::LengthOnly(std::uint32_t field, std::uint64_t length) {
  return Tag(field, kLengthDelimited).RawVarint(length);
}

}  // namespace Orvane::Testing
