// The strict read: a payload is read whole or not at all, and bad bytes from
// a hostile peer end in an error value, never a crash or a huge allocation.

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ingame/common.pb.h"
#include "game/push.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"
#include "network/protocol/WireTypeCheck.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::Message;
using Testing::Hex;
using Testing::ToHex;
using Testing::WireWriter;
using Utils::EProtoReadError;
using Utils::ProtoReadStatus;
using Utils::ProtoUtility;

namespace zone = ::game::message::protobuf::zone;
namespace push = ::game::message::protobuf::push;
namespace ingame = ::v2::game::message::protobuf::ingame;

// Field 3 gives one-byte tags, 1B to open and 1C to close, so Nested(2) is 1B 1B 1C 1C and the
// offset after a start tag equals the number of groups opened so far. BadCases relies on that for
// its depth row.
Testing::ByteArray Nested(int depth) {
  // `depth` unknown groups of field 3, one inside the other.
  WireWriter w;
  for (int i = 0; i < depth; ++i) w.Tag(3, WireWriter::kStartGroup);
  for (int i = 0; i < depth; ++i) w.Tag(3, WireWriter::kEndGroup);
  return w.Take();
}

struct BadCase {
  const char* name;
  const Descriptor* type;
  Testing::ByteArray bytes;
  EProtoReadError error;
  // Counted from the start of the whole payload, also for a fault inside a sub-message.
  std::size_t offset;
  // The number within the innermost message being read, or 0 where the case expects no field to be
  // named.
  int field;
};

std::vector<BadCase> BadCases() {
  const Descriptor* error = zone::PB_Error::descriptor();  // 1 errorMessage string, 2 errorCode int32
  const Descriptor* player = ingame::common::PBNewPlayer::descriptor();  // 2 position PBPlayerPosition
  const Descriptor* rooms = zone::PBRoomList::descriptor();              // 2 goldRooms repeated PBRoom
  const Descriptor* gift = push::PB_DailyGift::descriptor();             // 1 rewards repeated int32
  // A bad tag, group end or wire type is reported at the tag itself, a broken varint at its first
  // byte, and a length past the end just after the length. In 0A 05 48 69 the length 5 ends at
  // offset 2 with two bytes left. The huge 64-bit length is 2^63 - 1, so adding it to a position
  // in signed 64-bit arithmetic would overflow.
  return {
      {"tag without its value", error, Hex("10"), EProtoReadError::Truncated, 1, 2},
      {"varint cut short", error, Hex("10 80"), EProtoReadError::Truncated, 1, 2},
      {"length past the end", error, Hex("0A 05 48 69"), EProtoReadError::Truncated, 2, 1},
      {"huge 32-bit length", error, Hex("0A FF FF FF FF 0F"), EProtoReadError::Truncated, 6, 1},
      {"huge 64-bit length", error, Hex("0A FF FF FF FF FF FF FF FF 7F"), EProtoReadError::Truncated, 10, 1},
      {"eleven-byte varint", error, Hex("10 FF FF FF FF FF FF FF FF FF FF 01"), EProtoReadError::BadVarint, 1,
       2},
      {"integer as length-delimited", error, Hex("12 01 03"), EProtoReadError::WrongWireType, 0, 2},
      {"integer as fixed32", error, Hex("15 00 00 00 00"), EProtoReadError::WrongWireType, 0, 2},
      {"text as varint", error, Hex("08 05"), EProtoReadError::WrongWireType, 0, 1},
      {"wrong type after good fields", error, Hex("0A 02 48 69 11 00 00 00 00 00 00 00 00"),
       EProtoReadError::WrongWireType, 4, 2},
      {"wrong type inside a sub-message", player, Hex("12 03 12 01 00"), EProtoReadError::WrongWireType, 2,
       2},
      {"sub-message as a group", player, Hex("13 14"), EProtoReadError::WrongWireType, 0, 2},
      {"list of messages as varint", rooms, Hex("10 01"), EProtoReadError::WrongWireType, 0, 2},
      {"sub-message cut short", rooms, Hex("12 03 08 05 10"), EProtoReadError::Truncated, 5, 2},
      {"packed run cut short", gift, Hex("0A 02 64 C8"), EProtoReadError::Truncated, 3, 1},
      {"field number 0", error, Hex("00 00"), EProtoReadError::BadTag, 0, 0},
      {"wire type 6", error, Hex("0E 00"), EProtoReadError::BadTag, 0, 1},
      {"wire type 7", error, Hex("0F 00"), EProtoReadError::BadTag, 0, 1},
      {"tag over 32 bits", error, Hex("80 80 80 80 80 01"), EProtoReadError::BadTag, 0, 0},
      {"stray end-group", error, Hex("0C"), EProtoReadError::BadGroup, 0, 1},
      {"end-group of another group", error, Hex("1B 24"), EProtoReadError::BadGroup, 1, 4},
      {"group never closed", error, Hex("1B 08 01"), EProtoReadError::Truncated, 3, 3},
      {"groups nested too deep", error, Nested(Utils::WireTypeCheck::kMaxDepth + 1), EProtoReadError::TooDeep,
       static_cast<std::size_t>(Utils::WireTypeCheck::kMaxDepth + 1), 0},
  };
}

TEST(ProtocolStrictReadTest, RefusesBadPayloads) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(std::string(c.name) + ": " + ToHex(c.bytes));
    ProtoReadStatus status = Utils::WireTypeCheck::Check(*c.type, c.bytes);
    EXPECT_EQ(status.error, c.error) << status.ToString();
    EXPECT_EQ(status.offset, c.offset) << status.ToString();
    EXPECT_EQ(status.fieldNumber, c.field) << status.ToString();

    // The whole read fails the same way and leaves no partial message.
    std::unique_ptr<Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(c.type)->New());
    ProtoReadStatus read = ProtoUtility::TryReadInto(c.bytes, *message);
    EXPECT_EQ(read.error, c.error);
    // A size of 0 also rules out leftover unknown fields, which the has_ accessors would not show.
    // It matters for the rows where a good errorMessage comes before the fault.
    EXPECT_EQ(message->ByteSizeLong(), 0u);
  }
}

TEST(ProtocolStrictReadTest, NestingUpToTheLimitIsRead) {
  // One level fewer than the TooDeep row, so the two tests pin the limit from both sides.
  auto bytes = Nested(Utils::WireTypeCheck::kMaxDepth);
  auto error = ProtoUtility::ProtobufBinaryToObject<zone::PB_Error>(bytes);
  ASSERT_TRUE(error.has_value());
  // PB_Error does not declare field 3, so the groups are kept as unknown fields and must come back
  // byte for byte.
  EXPECT_EQ(ProtoUtility::ProtoSerialize(*error), bytes);
}

TEST(ProtocolStrictReadTest, FailureClearsTheTargetAndReportsWhy) {
  auto error = Testing::FromText<zone::PB_Error>(R"(errorMessage: "old" errorCode: 9)");
  ProtoReadStatus status;
  // The first four bytes set errorMessage to Hi; then 12 is field 2 with wire type 2, where
  // errorCode needs 0. Neither the old values nor the new Hi may remain, so a caller that ignores
  // the result sees both fields unset.
  EXPECT_FALSE(ProtoUtility::ReadInto(Hex("0A 02 48 69 12 00"), error, &status));
  EXPECT_FALSE(error.has_errormessage());
  EXPECT_FALSE(error.has_errorcode());
  EXPECT_EQ(status.error, EProtoReadError::WrongWireType);
  EXPECT_EQ(status.typeName, "game.message.protobuf.zone.PB_Error");
  EXPECT_EQ(status.ToString(),
            "wrong wire type 2 in field 2 of game.message.protobuf.zone.PB_Error at byte 4");

  EXPECT_FALSE(ProtoUtility::ProtobufBinaryToObject<zone::PB_Error>(Hex("10")).has_value());
}

TEST(ProtocolStrictReadTest, LogsTheFailureWithoutThePayload) {
  // A login reply whose session id is followed by a bad field: the log line
  // names the type and the fault, never the bytes (they hold the session).
  auto bytes = WireWriter().String(1, "SESSION-SECRET").Tag(2, WireWriter::kLengthDelimited).Take();
  // The built-in plain settings print log lines to the standard output.
  testing::internal::CaptureStdout();
  // The bytes end right after the tag of field 2, with no length. The log must still say wrong
  // wire type, so the type has to be judged before the missing length.
  auto auth = ProtoUtility::ProtobufBinaryToObject<zone::PB_Auth_Response>(bytes);
  // Capture ends before the checks, since gtest prints its own failures to standard output and
  // they would be swallowed.
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(auth.has_value());
  EXPECT_NE(log.find("game.message.protobuf.zone.PB_Auth_Response"), std::string::npos) << log;
  EXPECT_NE(log.find("wrong wire type"), std::string::npos) << log;
  EXPECT_EQ(log.find("SESSION-SECRET"), std::string::npos) << log;
}

TEST(ProtocolStrictReadTest, AcceptsWhatProto2Allows) {
  struct GoodCase {
    const char* name;
    const char* bytes;
    const char* expected;  // text form of the message read
  };
  // In the over-long row, 83 80 00 is 3 + 0 * 2^7 + 0 * 2^14, so the padding leaves the value
  // alone. A negative int32 is sign-extended to 64 bits, hence ten bytes for -1. The group row
  // ends with a declared field to show that reading resumes right after 1C.
  const GoodCase cases[] = {
      {"empty payload", "", ""},
      {"scalar twice keeps the last", "10 01 10 02", "errorCode: 2"},
      {"unknown varint", "50 07 0A 02 48 69", R"(errorMessage: "Hi")"},
      {"unknown fixed32 and fixed64", "1D 01 02 03 04 21 01 02 03 04 05 06 07 08", ""},
      {"unknown length-delimited", "1A 03 FF FF FF", ""},
      {"unknown group with contents", "1B 08 01 2A 01 00 1C 10 04", "errorCode: 4"},
      {"negative integer in ten bytes", "10 FF FF FF FF FF FF FF FF FF 01", "errorCode: -1"},
      {"over-long but valid varint", "10 83 80 00", "errorCode: 3"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = ProtoUtility::ProtobufBinaryToObject<zone::PB_Error>(Hex(c.bytes));
    ASSERT_TRUE(read.has_value());
    auto expected = Testing::FromText<zone::PB_Error>(c.expected);
    EXPECT_EQ(read->errormessage(), expected.errormessage());
    EXPECT_EQ(read->errorcode(), expected.errorcode());
    // Presence is compared too, because an absent errorCode and one sent as 0 return the same
    // value.
    EXPECT_EQ(read->has_errorcode(), expected.has_errorcode());
  }
}

TEST(ProtocolStrictReadTest, SubMessageArrivingTwiceIsMerged) {
  auto read =
      ProtoUtility::ProtobufBinaryToObject<ingame::common::PBNewPlayer>(Hex("12 02 08 03 12 02 10 05"));
  ASSERT_TRUE(read.has_value());
  // The first copy carries 08 03 and the second 10 05. If the second replaced the first, position
  // would fall back to its starting value of -1.
  EXPECT_EQ(read->position().position(), 3);
  EXPECT_EQ(read->position().userid(), 5);
}

TEST(ProtocolStrictReadTest, UnknownFieldsAreKeptAndWrittenAfterTheDeclaredOnes) {
  // Field 10 (varint 7) and field 11 (text "z") are not declared by PB_Error.
  auto read = ProtoUtility::ProtobufBinaryToObject<zone::PB_Error>(Hex("50 07 0A 02 48 69 5A 01 7A 10 03"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->errormessage(), "Hi");
  EXPECT_EQ(read->errorcode(), 3);
  // The input had field 10 first and field 11 between the declared ones, so writing back reorders
  // the bytes; the unknown fields keep their order among themselves.
  EXPECT_EQ(ToHex(ProtoUtility::ProtoSerialize(*read)), ToHex(Hex("0A 02 48 69 10 03 50 07 5A 01 7A")));
}

TEST(ProtocolStrictReadTest, TextPayloadOverload) {
  // The explicit length counts bytes, so it would hold even for a payload with a zero byte in it.
  // The escape \x02 ends before H only because H is not a hex digit.
  std::string body("\x0A\x02Hi", 4);
  auto read = ProtoUtility::ProtobufBinaryToObject<zone::PB_Error>(std::string_view(body));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->errormessage(), "Hi");
}

}  // namespace
}  // namespace Orvane
