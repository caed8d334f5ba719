// The writer's rules: a field equal to its declared default is left out, a
// present sub-message or bytes field is written even when empty, lists are
// written element by element and never packed.

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/freecoin.pb.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/lieng.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/oe.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/push.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::Message;
using Testing::Hex;
using Testing::ToHex;
using Utils::ProtoUtility;

namespace zone = ::game::message::protobuf::zone;
namespace push = ::game::message::protobuf::push;
namespace ingame = ::v2::game::message::protobuf::ingame;

// The factory keeps ownership of the prototype, so New() is what gives the caller a message of its
// own. Working from the descriptor lets one table hold many message classes.
std::unique_ptr<Message> NewMessage(const Descriptor* type) {
  return std::unique_ptr<Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

// Parsing text marks a field as present even when it is given its default, so whatever is missing
// from the bytes was dropped by the writer. The declared default counts, not zero: dayNumber -1
// gives no bytes, while 0 gives 10 00, the varint tag of field 2 and its value.
TEST(ProtocolWriteRulesTest, OmittingSenderLeavesOutDeclaredDefaults) {
  struct Case {
    const Descriptor* type;
    const char* text;
    const char* bytes;
  };
  // A plain -1, as in rewards and winnerPosition, is sign-extended to 64 bits and takes ten varint
  // bytes; chiCount is zigzag-coded, so its -1 becomes 1. Each reward carries its own tag 08. In
  // 2A 02 42 00, field 5 has length 2 and holds field 8 with length 0: position is dropped, but
  // its parent stays.
  const Case cases[] = {
      {push::PB_DailyGift::descriptor(), "dayNumber: -1", ""},
      {push::PB_DailyGift::descriptor(), "dayNumber: 0", "10 00"},
      {push::PB_DailyGift::descriptor(), R"(show: false message: "")", ""},
      {push::PB_DailyGift::descriptor(), "rewards: 0 rewards: -1", "08 00 08 FF FF FF FF FF FF FF FF FF 01"},
      {push::PB_ConfigGame::descriptor(), "tlConfig {}", "1A 00"},
      {push::PB_ConfigGame::descriptor(), "tlConfig { turnSeconds: -1 enableReady: false }", "1A 00"},
      {push::PB_ConfigGame::descriptor(), "tlConfig { turnSeconds: 0 }", "1A 02 08 00"},
      {zone::PB_Auth_Response::descriptor(), R"(userId: 0 transferXuDisabled: false sessionId: "")", ""},
      {::game::message::protobuf::freecoin::PB_FreeCoin_Request::descriptor(), R"(fbToken: "")", ""},
      {ingame::common::PBRestartGame::descriptor(), "positions { position: -1 gold: 0 }", "12 00"},
      {ingame::tlmn::PB_TLMN_GiveUp::descriptor(), "giveUpPosition: 0 nextPosition: -1", ""},
      {ingame::lieng::PB_Lieng_Player::descriptor(), "betAmount: 0 action: -1", ""},
      {ingame::maubinh::PB_MauBinh_2User::descriptor(), "winnerPosition: 0 chiCount: 0", ""},
      {ingame::maubinh::PB_MauBinh_2User::descriptor(), "winnerPosition: -1",
       "08 FF FF FF FF FF FF FF FF FF 01"},
      {ingame::maubinh::PB_MauBinh_1User::descriptor(), "chiCount: -1", "18 01"},
      {ingame::maubinh::PB_MauBinh_RoomState::descriptor(),
       "state: 0 countdown: 0 result { sapLang { position: 0 } }", "2A 02 42 00"},
      {ingame::bacay::PB_Bacay_Player::descriptor(), "betAmount: -1", ""},
      {ingame::bacay::PB_Bacay_Player::descriptor(), "betAmount: 0", "10 00"},
      {ingame::oe::PB_OE_RoomState::descriptor(), R"(players: "" result: 0)", "2A 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name() + " { " + c.text + " }");
    auto message = NewMessage(c.type);
    Testing::ParseText(c.text, *message);
    auto bytes = ProtoUtility::ProtoSerialize(*message);
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(c.bytes)));

    // The writer works on a copy: the caller's message keeps its fields.
    auto again = NewMessage(c.type);
    Testing::ParseText(c.text, *again);
    // Equals tells a present field holding its default from an absent one, so clearing defaults in
    // place would fail here.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*message, *again));
  }
}

// A null pointer or an empty optional gives no value at all, while a message without fields gives
// a value of zero bytes.
TEST(ProtocolWriteRulesTest, NoMessageGivesNoBytes) {
  const ::game::message::protobuf::freecoin::PB_FreeCoin_Request* none = nullptr;
  EXPECT_FALSE(ProtoUtility::ProtoSerialize(none).has_value());
  std::optional<::game::message::protobuf::freecoin::PB_FreeCoin_Request> absent;
  EXPECT_FALSE(ProtoUtility::ProtoSerialize(absent).has_value());

  ::game::message::protobuf::freecoin::PB_FreeCoin_Request request;
  auto empty = ProtoUtility::ProtoSerialize(&request);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

// Fills every field of `message` with a value other than its defaults, and
// every list with two elements, down to `depth` levels of sub-messages.
void FillEverything(Message& message, int depth) {
  using google::protobuf::FieldDescriptor;
  const Descriptor& type = *message.GetDescriptor();
  const auto& r = *message.GetReflection();
  for (int i = 0; i < type.field_count(); ++i) {
    const FieldDescriptor* f = type.field(i);
    int count = f->is_repeated() ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      // Field 7 gets 7001, then 7002 for a second list element, so mixed-up fields or swapped
      // elements show in the comparison.
      std::int64_t value = f->number() * 1000 + k + 1;
      switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
          f->is_repeated() ? r.AddInt32(&message, f, static_cast<std::int32_t>(-value))
                           : r.SetInt32(&message, f, static_cast<std::int32_t>(-value));
          break;
        case FieldDescriptor::CPPTYPE_INT64:
          // The shift moves the value past 32 bits, so a reader that cut it to 32 bits would be
          // caught.
          f->is_repeated() ? r.AddInt64(&message, f, value << 33) : r.SetInt64(&message, f, value << 33);
          break;
        case FieldDescriptor::CPPTYPE_BOOL:
          f->is_repeated() ? r.AddBool(&message, f, true) : r.SetBool(&message, f, true);
          break;
        case FieldDescriptor::CPPTYPE_STRING:
          f->is_repeated() ? r.AddString(&message, f, "text" + std::to_string(value))
                           : r.SetString(&message, f, "text" + std::to_string(value));
          break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
          // At depth 0 the sub-message stays unset, which ends the recursion even for a type that
          // contains itself. The parent owns what AddMessage and MutableMessage return.
          if (depth > 0) {
            Message* sub = f->is_repeated() ? r.AddMessage(&message, f) : r.MutableMessage(&message, f);
            FillEverything(*sub, depth - 1);
          }
          break;
        // A new kind of field fails the test here instead of staying unset unnoticed.
        default:
          ADD_FAILURE() << "the protocol has no field of this kind: " << f->full_name();
      }
    }
  }
}

// Every message of every package, fully filled, is read back strictly as it
// was written by either sender: the wire check accepts everything a
// well-behaved protobuf writer produces.
TEST(ProtocolWriteRulesTest, EveryMessageRoundTrips) {
  int messages = 0;
  for (const Descriptor* type : Testing::AllProtocolMessages()) {
    SCOPED_TRACE(type->full_name());
    ++messages;
    auto written = NewMessage(type);
    FillEverything(*written, 3);
    // Both senders can be held to the same equality because the filled values differ from the
    // defaults, leaving the omitting sender nothing to drop.
    for (const auto& bytes : {Testing::FullSenderBytes(*written), Testing::OmittingSenderBytes(*written)}) {
      auto read = NewMessage(type);
      Utils::ProtoReadStatus status = ProtoUtility::TryReadInto(bytes, *read);
      ASSERT_TRUE(status.ok()) << status.ToString();
      EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*written, *read));
    }
  }
  // The fixed count catches an empty or shortened type list, which the loop alone would pass. It
  // must change when a message type is added or removed.
  EXPECT_EQ(messages, 163);
}

}  // namespace
}  // namespace Orvane
