/*
 * Pins the exact output of ProtoUtility's conversion and text helpers. The byte tests feed in
 * signed 32-bit integers and check the big-endian bytes or dotted text that comes back, with
 * negative values covering the upper half of the unsigned range. The text tests build messages
 * from protobuf text, turn them into one line and check which values appear in it. The tests share
 * no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/client_message.pb.h"
#include "game/common.pb.h"
#include "game/lucky.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane {
namespace {

using Testing::FromText;
using Utils::ProtoUtility;

TEST(ProtocolBytesTest, IntToBytesIsBigEndian) {
  struct Case {
    std::int32_t value;
    std::array<std::uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {258, {0, 0, 1, 2}},       {-1, {255, 255, 255, 255}},      {0, {0, 0, 0, 0}},
      {INT_MIN, {128, 0, 0, 0}}, {INT_MAX, {127, 255, 255, 255}},
  };
  // 258 is 1 * 256 + 2, so its last two bytes are 1 and 2.
  for (const Case& c : cases) EXPECT_EQ(ProtoUtility::IntToBytes(c.value), c.bytes) << c.value;
}

TEST(ProtocolBytesTest, DottedAddressText) {
  struct Case {
    std::int32_t address;
    const char* text;
  };
  // -1062731510 + 2^32 is 3232235786, which is 192 * 2^24 + 168 * 2^16 + 1 * 2^8 + 10.
  const Case cases[] = {
      {0, "0.0.0.0"},
      {167772161, "10.0.0.1"},        // 10 * 2^24 + 1
      {-1062731510, "192.168.1.10"},  // first octet 192: a negative integer
      {2130706433, "127.0.0.1"},
      {-1, "255.255.255.255"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProtoUtility::IpToDottedText(c.address), c.text) << c.address;

  const std::uint8_t three[] = {1, 2, 3};
  EXPECT_EQ(ProtoUtility::BytesToDottedText(three), "1.2.3");
  // No bytes give no text at all, which a caller can tell apart from an empty string.
  EXPECT_EQ(ProtoUtility::BytesToDottedText({}), std::nullopt);
}

TEST(ProtocolTextTest, ReceiptTextForm) {
  auto receipt = FromText<::game::message::protobuf::common::PBReceipt>(
      "userId: 7 gold: 1500 coin: 3 coinAmount: 2 goldAmount: -500 sequence: 99");
  EXPECT_EQ(ProtoUtility::ReceiptToString(receipt),
            "userId: 7 -gold: 1500 -coin: 3 -coinAmount: 2 -goldAmount: -500");
  // Unset fields are printed as 0, so the text cannot tell a missing amount from a zero one. The
  // sequence, set to 99 above, is left out of the text.
  EXPECT_EQ(ProtoUtility::ReceiptToString({}), "userId: 0 -gold: 0 -coin: 0 -coinAmount: 0 -goldAmount: 0");
}

TEST(ProtocolTextTest, RedactedTextHidesSecretsAtAnyDepth) {
  struct Case {
    std::string text;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  auto login = FromText<::game::client::message::M_LoginRequest>(
      R"(username: "alice" password: "hunter2" fbToken: "EAAB-token" imei: "dev-1")");
  auto histories = FromText<::game::message::protobuf::lucky::PB_LR_Histories>(
      R"(histories { name: "Viettel 50k" cardCode: "1234-5678" cardSerial: "SER-42" }
         histories { name: "Mobi 20k" cardCode: "8765-4321" })");
  auto auth =
      FromText<::game::message::protobuf::zone::PB_Auth_Response>(R"(sessionId: "JSESSION-9" userId: 5)");
  // A stray copy of the session in an undeclared field is dropped as well.
  auth.mutable_unknown_fields()->AddLengthDelimited(40, "JSESSION-9");

  const Case cases[] = {
      {ProtoUtility::RedactedText(login), {"alice", "dev-1", "<redacted>"}, {"hunter2", "EAAB-token"}},
      {ProtoUtility::RedactedText(histories),
       {"Viettel 50k", "Mobi 20k"},
       {"1234-5678", "SER-42", "8765-4321"}},
      {ProtoUtility::RedactedText(auth), {"userId: 5"}, {"JSESSION-9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text.find('\n'), std::string::npos);
    for (const auto& s : c.shown) EXPECT_NE(c.text.find(s), std::string::npos) << s;
    // The whole line is searched, so a secret fails the test wherever it leaks: at the top level,
    // in a repeated entry or among the unknown fields.
    for (const auto& s : c.hidden) EXPECT_EQ(c.text.find(s), std::string::npos) << s;
  }
  // The message itself is untouched.
  EXPECT_EQ(login.password(), "hunter2");
}

}  // namespace
}  // namespace Orvane
