/*
 * Checks the conversion between the client's KvObject and its protobuf message. Good values go
 * through real serialised bytes and must come back equal, with type and order kept. Bad values are
 * put straight into the message, since the point is what FromWire refuses.
 */
#include "platform/realtime/WireCodec.h"

#include <gtest/gtest.h>

#include "transport/transport.pb.h"

namespace Orvane::Realtime {
namespace {

// Uses values at the edge of their types, such as byte 255 and short -32768, along with an empty
// key, an empty array and an empty object inside an array, since empty things are easily lost on
// the way.
KvObject EveryType() {
  KvObject leaf;
  leaf.PutText("", "empty key").PutLong("g", -1);
  KvObject object;
  object.PutBool("b", true)
      .PutByte("y", 255)
      .PutShort("s", -32768)
      .PutInt("i", -2147483647 - 1)
      .PutLong("l", 9'000'000'000'000'000'000)
      .PutFloat("f", -1.25f)
      .PutDouble("d", 1e-300)
      .PutText("t", "Xin chào")
      .PutByteArray("m", {0, 255, 7})
      .PutBoolArray("B", {false, true})
      .PutShortArray("S", {32767, -1})
      .PutIntArray("I", {})
      .PutLongArray("L", {-9'000'000'000'000'000'000})
      .PutFloatArray("F", {0.5f})
      .PutDoubleArray("D", {2.5, -0.0})
      .PutTextArray("T", {"a", ""})
      .PutObject("o", leaf)
      .PutObjectArray("O", {leaf, KvObject{}, leaf});
  return object;
}

// Serialises and parses in between, so the result depends on nothing but the bytes.
KvObject ThroughTheWire(const KvObject& object) {
  Transport::KvObject wire;
  ToWire(object, wire);
  std::string bytes = wire.SerializeAsString();
  Transport::KvObject parsed;
  EXPECT_TRUE(parsed.ParseFromString(bytes));
  KvObject back;
  std::string error;
  EXPECT_TRUE(FromWire(parsed, back, error)) << error;
  return back;
}

TEST(WireCodecTest, EveryTypeSurvivesTheWireWithItsTypeAndOrder) {
  const KvObject object = EveryType();
  const KvObject back = ThroughTheWire(object);
  EXPECT_EQ(back, object);
  // Compared separately so that the order of the keys is checked in its own right.
  EXPECT_EQ(back.Keys(), object.Keys());
  // A small number could come back as a plain int with the same value, so the type is checked as
  // well.
  EXPECT_EQ(back.TypeOf("y"), KvType::Byte);
  EXPECT_EQ(back.TypeOf("s"), KvType::Short);
  EXPECT_EQ(ThroughTheWire(KvObject{}), KvObject{});
}

TEST(WireCodecTest, ValuesOutsideTheirTypeAreRejected) {
  struct Case {
    const char* name;
    void (*fill)(Transport::KvEntry&);
  };
  // Protobuf has no 8-bit or 16-bit integers, so the message itself accepts 256 or 32768 and the
  // range check falls to FromWire. The nested cases show that it goes down into objects and
  // arrays.
  const Case cases[] = {
      {"byte 256", [](Transport::KvEntry& e) { e.set_byte_value(256); }},
      {"short 32768", [](Transport::KvEntry& e) { e.set_short_value(32768); }},
      {"short -32769", [](Transport::KvEntry& e) { e.set_short_value(-32769); }},
      {"short array 40000", [](Transport::KvEntry& e) { e.mutable_short_array()->add_values(40000); }},
      {"no value", [](Transport::KvEntry&) {}},
      {"nested no value", [](Transport::KvEntry& e) { e.mutable_object_value()->add_entries()->set_key("x"); }},
      {"in an object array",
       [](Transport::KvEntry& e) { e.mutable_object_array()->add_items()->add_entries()->set_byte_value(999); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transport::KvObject wire;
    // A valid entry comes first, so one bad entry after it is enough to refuse the whole object.
    wire.add_entries()->set_key("ok");
    wire.mutable_entries(0)->set_int_value(1);
    Transport::KvEntry* bad = wire.add_entries();
    bad->set_key("bad");
    c.fill(*bad);
    KvObject out;
    std::string error;
    EXPECT_FALSE(FromWire(wire, out, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(WireCodecTest, ARepeatedKeyKeepsItsFirstPlaceAndLastValue) {
  Transport::KvObject wire;
  // Key a is set to 1, then b to 2, then a to 3: the keys stay a, b and a reads 3.
  for (auto [key, value] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"a", 3}}) {
    Transport::KvEntry* entry = wire.add_entries();
    entry->set_key(key);
    entry->set_int_value(value);
  }
  KvObject out;
  std::string error;
  ASSERT_TRUE(FromWire(wire, out, error));
  EXPECT_EQ(out.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(out.GetInt("a").ValueOr(0), 3);
}

TEST(WireCodecTest, TextThatIsNotUtf8DoesNotParse) {
  Transport::KvObject wire;
  Transport::KvEntry* entry = wire.add_entries();
  entry->set_key("t");
  // The bytes FF and FE do not occur anywhere in valid UTF-8.
  entry->set_text_value("\xff\xfe");
  std::string bytes;
  // The serialiser complains but writes; the parser refuses.
  wire.SerializeToString(&bytes);
  Transport::KvObject parsed;
  EXPECT_FALSE(parsed.ParseFromString(bytes));
}

}  // namespace
}  // namespace Orvane::Realtime
