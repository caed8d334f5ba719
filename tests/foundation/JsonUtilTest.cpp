/*
 * Checks writing JSON, reading it back, the typed getters and the decoding of string escapes.
 * Deserialize yields an optional object that keeps the order of its members, and the getters take
 * a pointer to such an object, which may be null. Bad input is reported through return values, not
 * exceptions.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestSettings.h"
#include "foundation/json/JsonUtil.h"

namespace Orvane::Utils {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonUtilTest, SerialisedValuesReadBackUnchanged) {
  Json record;
  // Quotes, backslashes and braces are mixed here so that a wrong escape would end the string
  // early or upset the nesting.
  record["userName"] = "l\xC3\xA0n \"the\" \\ best \\\\ \\\" {x}";
  record["password"] = "p\"}{\\";
  record["gold"] = 1234567890123;
  record["rate"] = 1.5;
  record["login"] = Json{{"user", "x"}, {"remember", true}};
  const std::string text = JsonUtil::Serialize(record);
  EXPECT_EQ(text,
            R"({"userName":"làn \"the\" \\ best \\\\ \\\" {x}","password":"p\"}{\\","gold":1234567890123,)"
            R"("rate":1.5,"login":{"user":"x","remember":true}})");
  const auto back = JsonUtil::Deserialize(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, record);
  EXPECT_EQ(back->begin().key(), "userName");  // members keep their order
}

TEST(JsonUtilTest, SerializeReplacesMalformedUtf8InsteadOfThrowing) {
  Json value{{"name", std::string("bad \xC3")}};
  EXPECT_EQ(JsonUtil::Serialize(value), "{\"name\":\"bad \xEF\xBF\xBD\"}");
  // Serialize also takes the plain nlohmann::json type, not only the ordered one.
  EXPECT_EQ(JsonUtil::Serialize(nlohmann::json::array({1, "a"})), "[1,\"a\"]");
}

TEST(JsonUtilTest, DeserializeAcceptsOnlyObjects) {
  Testing::ScopedTestSettings settings;
  std::string deep;
  // 300 nested arrays are well-formed JSON, so it is the depth alone that makes deepInObject fail.
  for (int i = 0; i < 300; ++i) deep += "[";
  for (int i = 0; i < 300; ++i) deep += "]";
  const std::string deepInObject = "{\"a\":" + deep + "}";
  for (const std::string& text :
       {std::string(), std::string("[1,2]"), std::string("null"), std::string("{"), std::string("{\"a\":1,}"),
        std::string("\"text\""), deepInObject, std::string("{\"a\":\"\xC3\"}")}) {
    // The message is cut to 40 characters to keep the deeply nested input out of the test output.
    EXPECT_EQ(JsonUtil::Deserialize(text), std::nullopt) << text.substr(0, 40);
  }
  // Brackets inside strings do not count as nesting.
  EXPECT_TRUE(JsonUtil::Deserialize("{\"a\":\"" + deep + "\"}").has_value());
  EXPECT_TRUE(JsonUtil::Deserialize(" {\"a\" : [1, {\"b\": null}]} ").has_value());
}

TEST(JsonUtilTest, TypedGetters) {
  const auto map = JsonUtil::Deserialize(
      R"({"flag":true,"text":"t","int":42,"neg":-7,"big":4294967297,"huge":-4294967295,"real":-3.9,)"
      R"("nothing":null,"list":[1,2],"obj":{"k":1},"inf":1e300})");
  ASSERT_TRUE(map.has_value());
  const Json* m = &*map;

  // For a flag, a null map means false, but a missing key or a value of another type gives
  // nullopt.
  EXPECT_EQ(JsonUtil::GetBoolValue(nullptr, "flag"), false);
  EXPECT_EQ(JsonUtil::GetBoolValue(m, "flag"), true);
  EXPECT_EQ(JsonUtil::GetBoolValue(m, "text"), std::nullopt);
  EXPECT_EQ(JsonUtil::GetBoolValue(m, "missing"), std::nullopt);

  EXPECT_EQ(JsonUtil::GetStringValue(m, "text"), "t");
  // Values that are not strings are converted to text: numbers as written, true as "True" and
  // lists as JSON. Only null and missing members give nullopt.
  EXPECT_EQ(JsonUtil::GetStringValue(m, "int"), "42");
  EXPECT_EQ(JsonUtil::GetStringValue(m, "real"), "-3.9");
  EXPECT_EQ(JsonUtil::GetStringValue(m, "flag"), "True");
  EXPECT_EQ(JsonUtil::GetStringValue(m, "list"), "[1,2]");
  EXPECT_EQ(JsonUtil::GetStringValue(m, "nothing"), std::nullopt);
  EXPECT_EQ(JsonUtil::GetStringValue(m, "missing"), std::nullopt);
  EXPECT_EQ(JsonUtil::GetStringValue(nullptr, "text"), std::nullopt);

  // Four outcomes must be kept apart: -1 for a null map or missing key, 0 for a JSON null, nullopt
  // for text or an object, and otherwise the number.
  EXPECT_EQ(JsonUtil::GetIntValue(nullptr, "int"), -1);
  EXPECT_EQ(JsonUtil::GetIntValue(m, "missing"), -1);
  EXPECT_EQ(JsonUtil::GetIntValue(m, "int"), 42);
  EXPECT_EQ(JsonUtil::GetIntValue(m, "neg"), -7);
  EXPECT_EQ(JsonUtil::GetIntValue(m, "big"), 1);    // 2^32 + 1: its low 32 bits
  EXPECT_EQ(JsonUtil::GetIntValue(m, "huge"), 1);   // -(2^32 - 1): low 32 bits are 1
  EXPECT_EQ(JsonUtil::GetIntValue(m, "real"), -3);  // toward zero
  EXPECT_EQ(JsonUtil::GetIntValue(m, "nothing"), 0);
  // Reals beyond the 32-bit range stop at the limit, unlike large integers, which keep their low
  // 32 bits.
  EXPECT_EQ(JsonUtil::GetIntValue(m, "inf"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(JsonUtil::GetIntValue(m, "text"), std::nullopt);
  EXPECT_EQ(JsonUtil::GetIntValue(m, "obj"), std::nullopt);
}

TEST(JsonUtilTest, GetStringDecodeReadsAStringLiteralBody) {
  struct Case {
    const char* input;
    const char* expected;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"", ""},
           {"plain", "plain"},
           {"a\\nb\\tc", "a\nb\tc"},
           {"q\\\"uote\\\\ \\/", "q\"uote\\ /"},
           {"stop\"here", "stop"},
           {"\\u0041\\u00e9", "A\xC3\xA9"},
           {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
           {"\\b\\f\\r", "\b\f\r"},
           {"drop\\x", "drop"},
           {"short \\u12", "short \\u12"},
           {"end\\", "end"},
       }) {
    EXPECT_EQ(JsonUtil::GetStringDecode(c.input), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace Orvane::Utils
