/*
 * Tests KvObject, an insertion-ordered map from text keys to typed values. Each value type has its
 * own put method and getter, and a getter yields either the value or an error saying that the key
 * is missing or the type is wrong. A table with one row per type drives the round trips and all
 * the mismatched pairings. The other tests cover key order, large objects, copies, moves, equality
 * and the text written by Dump.
 */
#include "platform/realtime/KvObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::Realtime {
namespace {

// One row per value type: how to put a sample, and whether the matching
// getter gives it back. Every getter is also tried on every other type.
struct TypeCase {
  // Also identifies the row: the test skips the pairing in which the stored and the asked type are
  // the same.
  KvType type;
  std::function<void(KvObject&, const std::string&)> put;
  // Expected to be None for the row's own type, WrongType for any other stored type and MissingKey
  // for an absent key.
  std::function<KvError(const KvObject&, const std::string&)> get;  // error of the typed getter
  // The fallbacks used in these getters differ from the samples, so a failed read cannot pass for
  // a match.
  std::function<bool(const KvObject&, const std::string&)> matches;  // getter returns the sample
};

// Several samples sit at the edge of their type: 255 for a byte, -32768 for a short and the lowest
// int, written as -2147483647 - 1 because 2147483648 does not fit an int. The long sample,
// 5'000'000'000, needs more than 32 bits, so a narrowed value would not compare equal. The scalar
// fractions 1.5 and -0.25 are exact in binary.
std::vector<TypeCase> TypeCases() {
  // The lambdas below capture this by value, since they run after the function has returned.
  KvObject nested;
  nested.PutInt("n", 1);
  return {
      {KvType::Bool, [](KvObject& o, const std::string& k) { o.PutBool(k, true); },
       [](const KvObject& o, const std::string& k) { return o.GetBool(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetBool(k).ValueOr(false); }},
      {KvType::Byte, [](KvObject& o, const std::string& k) { o.PutByte(k, 255); },
       [](const KvObject& o, const std::string& k) { return o.GetByte(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetByte(k).ValueOr(0) == 255; }},
      {KvType::Short, [](KvObject& o, const std::string& k) { o.PutShort(k, -32768); },
       [](const KvObject& o, const std::string& k) { return o.GetShort(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetShort(k).ValueOr(0) == -32768; }},
      {KvType::Int, [](KvObject& o, const std::string& k) { o.PutInt(k, -2147483647 - 1); },
       [](const KvObject& o, const std::string& k) { return o.GetInt(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetInt(k).ValueOr(0) == -2147483647 - 1; }},
      {KvType::Long, [](KvObject& o, const std::string& k) { o.PutLong(k, 5'000'000'000); },
       [](const KvObject& o, const std::string& k) { return o.GetLong(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetLong(k).ValueOr(0) == 5'000'000'000; }},
      {KvType::Float, [](KvObject& o, const std::string& k) { o.PutFloat(k, 1.5f); },
       [](const KvObject& o, const std::string& k) { return o.GetFloat(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetFloat(k).ValueOr(0) == 1.5f; }},
      {KvType::Double, [](KvObject& o, const std::string& k) { o.PutDouble(k, -0.25); },
       [](const KvObject& o, const std::string& k) { return o.GetDouble(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetDouble(k).ValueOr(0) == -0.25; }},
      {KvType::Text, [](KvObject& o, const std::string& k) { o.PutText(k, "Thông báo"); },
       [](const KvObject& o, const std::string& k) { return o.GetText(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetText(k).ValueOr("") == "Thông báo"; }},
      {KvType::ByteArray, [](KvObject& o, const std::string& k) { o.PutByteArray(k, {0, 1, 255}); },
       [](const KvObject& o, const std::string& k) { return o.GetByteArray(k).Error(); },
       [](const KvObject& o, const std::string& k) { return o.GetByteArray(k).ValueOr({}) == KvBytes{0, 1, 255}; }},
      {KvType::BoolArray, [](KvObject& o, const std::string& k) { o.PutBoolArray(k, {true, false}); },
       [](const KvObject& o, const std::string& k) { return o.GetBoolArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         // The vector type is spelled out because a bare braced list cannot be an operand of ==.
         return o.GetBoolArray(k).ValueOr({}) == std::vector<bool>{true, false};
       }},
      {KvType::ShortArray, [](KvObject& o, const std::string& k) { o.PutShortArray(k, {-1, 7}); },
       [](const KvObject& o, const std::string& k) { return o.GetShortArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         return o.GetShortArray(k).ValueOr({}) == std::vector<std::int16_t>{-1, 7};
       }},
      {KvType::IntArray, [](KvObject& o, const std::string& k) { o.PutIntArray(k, {3, 2, 1}); },
       [](const KvObject& o, const std::string& k) { return o.GetIntArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         // Descending values would show up any sorting.
         return o.GetIntArray(k).ValueOr({}) == std::vector<std::int32_t>{3, 2, 1};
       }},
      {KvType::LongArray, [](KvObject& o, const std::string& k) { o.PutLongArray(k, {-5'000'000'000}); },
       [](const KvObject& o, const std::string& k) { return o.GetLongArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         return o.GetLongArray(k).ValueOr({}) == std::vector<std::int64_t>{-5'000'000'000};
       }},
      {KvType::FloatArray, [](KvObject& o, const std::string& k) { o.PutFloatArray(k, {0.5f}); },
       [](const KvObject& o, const std::string& k) { return o.GetFloatArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         return o.GetFloatArray(k).ValueOr({}) == std::vector<float>{0.5f};
       }},
      {KvType::DoubleArray, [](KvObject& o, const std::string& k) { o.PutDoubleArray(k, {1e300, -2}); },
       [](const KvObject& o, const std::string& k) { return o.GetDoubleArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         // 1e300 is far beyond the range of a float, so this sample fails if the elements are ever
         // narrowed.
         return o.GetDoubleArray(k).ValueOr({}) == std::vector<double>{1e300, -2};
       }},
      {KvType::TextArray, [](KvObject& o, const std::string& k) { o.PutTextArray(k, {"", "b"}); },
       [](const KvObject& o, const std::string& k) { return o.GetTextArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         // The empty string must come back as an element of its own, not be dropped.
         return o.GetTextArray(k).ValueOr({}) == std::vector<std::string>{"", "b"};
       }},
      {KvType::Object, [nested](KvObject& o, const std::string& k) { o.PutObject(k, nested); },
       [](const KvObject& o, const std::string& k) { return o.GetObject(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         auto r = o.GetObject(k);
         // The result is tested first, so a failed read gives false instead of touching a value
         // that is not there.
         return r && r->GetInt("n").ValueOr(0) == 1;
       }},
      {KvType::ObjectArray, [nested](KvObject& o, const std::string& k) { o.PutObjectArray(k, {nested, {}}); },
       [](const KvObject& o, const std::string& k) { return o.GetObjectArray(k).Error(); },
       [](const KvObject& o, const std::string& k) {
         auto r = o.GetObjectArray(k);
         // The second element was put as an empty object and must still count as an element.
         return r && r->size() == 2 && (*r)[0].GetInt("n").ValueOr(0) == 1 && (*r)[1].IsEmpty();
       }},
  };
}

TEST(KvObjectTest, EveryTypeRoundTripsAndEveryOtherGetterReportsWrongType) {
  const std::vector<TypeCase> cases = TypeCases();
  // Guards the table: a lost row would otherwise quietly reduce what the loops below cover.
  ASSERT_EQ(cases.size(), 18u);
  for (const TypeCase& stored : cases) {
    KvObject object;
    stored.put(object, "k");
    SCOPED_TRACE(std::string(KvTypeName(stored.type)));
    EXPECT_EQ(object.TypeOf("k"), stored.type);
    EXPECT_TRUE(stored.matches(object, "k"));
    EXPECT_EQ(stored.get(object, "k"), KvError::None);
    // With 18 types this tries 17 wrong getters for each stored value, 306 pairings in all.
    for (const TypeCase& asked : cases) {
      if (asked.type == stored.type) continue;
      SCOPED_TRACE("asked as " + std::string(KvTypeName(asked.type)));
      EXPECT_EQ(asked.get(object, "k"), KvError::WrongType);
      EXPECT_EQ(asked.get(object, "absent"), KvError::MissingKey);
    }
  }
}

TEST(KvObjectTest, GettersNeverConvertBetweenIntegerWidths) {
  KvObject object;
  object.PutShort("s", 5).PutInt("i", 5).PutByte("b", 5);
  // 5 fits every integer width, so only the stored type can cause the refusal, even where widening
  // would lose nothing.
  EXPECT_EQ(object.GetInt("s").Error(), KvError::WrongType);
  EXPECT_EQ(object.GetLong("i").Error(), KvError::WrongType);
  EXPECT_EQ(object.GetInt("b").Error(), KvError::WrongType);
  EXPECT_EQ(object.GetInt("i").ValueOr(-1), 5);
  // The fallback applies to a wrong type as well as to a missing key.
  EXPECT_EQ(object.GetText("i").ValueOr("fallback"), "fallback");
}

TEST(KvObjectTest, EmptyAndOneCharacterKeysAreOrdinaryAndOrderIsInsertionOrder) {
  KvObject object;
  // "m" goes in before "g", so a container that sorted its keys would fail the order check.
  object.PutText("", "gift").PutText("$", "1").PutInt("7", 3).PutText("m", "x").PutByte("g", 2);
  EXPECT_EQ(object.Keys(), (std::vector<std::string>{"", "$", "7", "m", "g"}));
  EXPECT_EQ(object.GetText("").ValueOr("?"), "gift");

  // Replacing keeps the position, even with another type.
  object.PutByte("$", 9);
  EXPECT_EQ(object.Keys(), (std::vector<std::string>{"", "$", "7", "m", "g"}));
  EXPECT_EQ(object.GetByte("$").ValueOr(0), 9);
  // Replacing "$" changed its type and value but added no entry.
  EXPECT_EQ(object.Size(), 5u);

  EXPECT_TRUE(object.Remove(""));
  // Remove reports whether the key was there, so a second call returns false.
  EXPECT_FALSE(object.Remove(""));
  EXPECT_FALSE(object.ContainsKey(""));
  EXPECT_EQ(object.Keys(), (std::vector<std::string>{"$", "7", "m", "g"}));
}

TEST(KvObjectTest, LargeObjectsFindReplaceAndRemoveLikeSmallOnes) {
  // Past the size where lookups switch to an index.
  KvObject object;
  // Key k0 lands at position 0, k1 at 1 and so on, which lets the checks below use positions.
  for (int i = 0; i < 100; ++i) object.PutInt("k" + std::to_string(i), i);
  object.PutInt("k50", -50);
  EXPECT_EQ(object.Size(), 100u);
  // The replaced key must stay at position 50 and not move to the end.
  EXPECT_EQ(object.Entries()[50].key, "k50");
  EXPECT_EQ(object.GetInt("k50").ValueOr(0), -50);

  ASSERT_TRUE(object.Remove("k10"));
  // Removing k10 moves each later entry up one place. An index still holding the old positions
  // would return a neighbour's value or miss the last key, so every key is looked up again.
  for (int i = 0; i < 100; ++i) {
    const std::string key = "k" + std::to_string(i);
    if (i == 10) {
      EXPECT_FALSE(object.ContainsKey(key));
    } else {
      // -1000 was never stored, so a failed lookup cannot look like a hit.
      EXPECT_EQ(object.GetInt(key).ValueOr(-1000), i == 50 ? -50 : i) << key;
    }
  }
  object.PutInt("k10", 10);
  // A key that was removed and put again is new, so it goes last and does not regain its old
  // place.
  EXPECT_EQ(object.Keys().back(), "k10");

  KvObject copy = object;
  EXPECT_EQ(copy, object);
  EXPECT_EQ(copy.GetInt("k99").ValueOr(0), 99);
  while (copy.Size() > 3) copy.Remove(copy.Keys().front());
  // Taking keys from the front leaves the last three: k98 and k99, then k10, which was put back at
  // the end.
  EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"k98", "k99", "k10"}));
  // Lookups must still work once the object has shrunk from 100 entries to 3.
  EXPECT_EQ(copy.GetInt("k98").ValueOr(0), 98);
}

TEST(KvObjectTest, CopiesAreDeepAndEqualityFollowsTypesAndOrder) {
  KvObject inner;
  inner.PutInt("n", 1);
  KvObject original;
  original.PutObject("o", inner).PutObjectArray("l", {inner});

  KvObject copy = original;
  EXPECT_EQ(copy, original);
  copy.PutObject("o", KvObject{});
  // The copy's "o" is now empty, so finding n here shows that the two objects share no nested
  // state.
  EXPECT_EQ(original.GetObject("o")->GetInt("n").ValueOr(0), 1);
  EXPECT_NE(copy, original);

  KvObject a, b, c;
  a.PutInt("x", 1).PutInt("y", 2);
  b.PutInt("y", 2).PutInt("x", 1);
  c.PutLong("x", 1).PutInt("y", 2);
  EXPECT_NE(a, b);  // order matters
  EXPECT_NE(a, c);  // type matters

  KvObject moved = std::move(copy);
  EXPECT_TRUE(moved.ContainsKey("o"));
}

TEST(KvObjectTest, MovedFromValueIsStillSafeToRead) {
  KvObject inner;
  inner.PutInt("n", 1);
  KvValue value = KvValue::Object(inner);
  KvValue taken = std::move(value);
  EXPECT_EQ(taken.Type(), KvType::Object);
  // A moved-from value must answer with a null pointer and not hand out the object it gave away.
  EXPECT_EQ(value.GetIf<KvObject>(), nullptr);  // NOLINT(bugprone-use-after-move): on purpose
  KvValue copy = value;                         // NOLINT(bugprone-use-after-move)
  // Copying a moved-from value must work too, and the copy equals its source.
  EXPECT_EQ(copy, value);
}

TEST(KvObjectTest, DumpShowsTypesMasksSecretsAndNeverShowsBytes) {
  KvObject inner;
  // Key 7 appears here and in the outer object, so the mask is tested at both depths.
  inner.PutIntArray("a", {1, -2}).PutText("7", "secret");
  KvObject object;
  object.PutText("$", "1")
      .PutInt("", 5)
      .PutByteArray("m", KvBytes(24, 0x41))
      .PutText("7", "hunter2")
      .PutObject("o", inner)
      .PutText("t", "a\nb\"\x01")
      .PutObjectArray("l", {KvObject{}})
      .PutDouble("d", 0.5)
      .PutBool("b", true)
      .PutByte("y", 200)
      .PutTextArray("s", {"x"});

  // Each level indents by two spaces and each entry shows its key and type. The empty key is
  // quoted so that it stays visible, a byte array gives only its size, and newlines, quotes and
  // control bytes in text are escaped. Masked entries still show their type.
  const std::string expected =
      "{\n"
      "  $ (text): \"1\"\n"
      "  \"\" (int): 5\n"
      "  m (byte[]): 24 bytes\n"
      "  7 (text): ******\n"
      "  o (object): {\n"
      "    a (int[]): [1, -2]\n"
      "    7 (text): ******\n"
      "  }\n"
      "  t (text): \"a\\nb\\\"\\x01\"\n"
      "  l (object[]): [\n"
      "    {}\n"
      "  ]\n"
      "  d (double): 0.5\n"
      "  b (bool): true\n"
      "  y (byte): 200\n"
      "  s (text[]): [\"x\"]\n"
      "}";
  EXPECT_EQ(object.Dump({.maskedKeys = {"7"}}), expected);
  EXPECT_EQ(KvObject{}.Dump(), "{}");

  const std::string unmasked = object.Dump();
  EXPECT_NE(unmasked.find("\"hunter2\""), std::string::npos);
  // The 24 bytes under m are all 0x41, the letter A, so raw output would contain this run. Byte
  // contents stay hidden even when no key is masked.
  EXPECT_EQ(unmasked.find("AAAA"), std::string::npos);
}

TEST(KvObjectTest, DumpQuotesKeysThatWouldBreakTheLayout) {
  KvObject object;
  object.PutInt("a b", 1).PutInt("x\ny", 2);
  // A space or a newline in a key brings quotes and escapes, so one entry still takes one line.
  EXPECT_EQ(object.Dump(), "{\n  \"a b\" (int): 1\n  \"x\\ny\" (int): 2\n}");
}

// GoogleTest runs suites whose names end in DeathTest before the others, which matters because
// death tests start a child process.
TEST(KvObjectDeathTest, ValueWithoutValueStopsLoudly) {
  KvObject object;
  // The child must die and its error output must match "missing key". The cast discards the
  // result, which is not needed.
  EXPECT_DEATH((void)object.GetInt("missing").Value(), "missing key");
}

}  // namespace
}  // namespace Orvane::Realtime
