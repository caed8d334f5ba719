// Random input for the parsers that read outside text: whatever they get,
// they return a value or an error and never read out of bounds (the test
// build runs under AddressSanitizer and UndefinedBehaviorSanitizer).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TestSettings.h"
#include "foundation/crypto/Crypto.h"
#include "foundation/crypto/LgEtrX.h"
#include "foundation/crypto/StringUtil.h"
#include "foundation/crypto/UTF8Encoder.h"
#include "foundation/json/JsonUtil.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/NumberFormat.h"
#include "foundation/util/Url.h"
#include "foundation/util/Utf8.h"
#include "foundation/util/Util.h"

namespace Orvane::Utils {
namespace {

// The length runs from 0 to maxLength inclusive. The alphabet must not be empty, since its size is
// a divisor. Single bytes are drawn, so a multi-byte character in the alphabet usually comes out
// in pieces and gives malformed UTF-8 as well.
std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  std::string text(random() % (maxLength + 1), ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// The cast keeps the low eight bits of each draw, so every byte value can occur, zero included.
// The string carries its length, so a zero byte does not end it.
std::string RandomBytes(std::mt19937& random, std::size_t maxLength) {
  std::string bytes(random() % (maxLength + 1), '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The fixed seed gives the same sequence on every run, so a failing round can be repeated.
TEST(RobustnessTest, RandomFormatsNeverCrash) {
  Testing::ScopedTestSettings settings;
  std::mt19937 random(20240601);
  constexpr std::string_view kFormatChars = "{}0123456789,:-+ .#%;'\"\\eEnNfFdDxXgGpPcCrR\xE2\x80\xB0";
  // Mixes ordinary values with the ends of each range. The smallest int64 is written as a
  // subtraction because its magnitude does not fit in a signed literal.
  const FormatArg args[] = {0,
                            -7,
                            std::int64_t{-9223372036854775807 - 1},
                            std::uint64_t{18446744073709551615u},
                            1.005,
                            -0.0,
                            1e308,
                            5e-324,
                            0.1f,
                            "text",
                            true,
                            nullptr};
  for (int round = 0; round < 20000; ++round) {
    const std::string format = RandomText(random, kFormatChars, 24);
    // Zero to three arguments, so a format often asks for an index that has none.
    const std::size_t count = random() % 4;
    std::vector<FormatArg> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(args[random() % std::size(args)]);
    std::string error;
    const auto text = TryStringFormat(format, list, &error);
    // A refusal must come with an error text; having neither a result nor an error is the failure.
    EXPECT_TRUE(text.has_value() || !error.empty()) << format;
    const std::string fallback = StringFormat(format, list);
    // When the strict call fails, the fallback text must begin with the format itself. An empty
    // format passes, because find then returns 0.
    EXPECT_FALSE(!text && fallback.find(format) != 0) << format;
    // The same random text also serves as the format of a single value. The result is ignored; the
    // call only has to finish without a sanitizer report or an exception.
    for (const auto& arg : args) {
      std::string out;
      AppendFormatted(out, arg, format);
    }
  }
}

TEST(RobustnessTest, RandomBytesNeverCrashTheDecoders) {
  Testing::ScopedTestSettings settings;
  std::mt19937 random(7);
  constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \n";
  // Holds the letters of true, false and null, a control byte and both bytes of a two-byte
  // character, so near-valid and broken documents both turn up.
  constexpr std::string_view kJson = "{}[]\":,0123456789.eE+-truefalsnl \\u\x01\xC3\xA9";
  const LgEtrX scrambler(12345);
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = RandomBytes(random, 64);
    const std::string base64 = RandomText(random, kBase64, 48);
    Crypto::Decrypt(base64);
    Crypto::Decrypt(bytes);
    StringUtil::Base64Decode(base64);
    JsonUtil::Deserialize(RandomText(random, kJson, 64));
    JsonUtil::Deserialize(bytes);
    JsonUtil::GetStringDecode(RandomText(random, kJson, 32));
    UTF8Encoder::DecodeEncodedNonAsciiCharacters(RandomText(random, "\\u0123456789abcdefABCDEFxyz\xC3", 32));
    UTF8Encoder::DecodeFromUtf8(bytes);
    // Invalid bytes cannot survive a trip through UTF-16, so the result is compared with the
    // sanitized input, not with the input itself.
    EXPECT_EQ(Utf8::FromUtf16Le(Utf8::ToUtf16Le(bytes)), Utf8::Sanitize(bytes));
    // The span only views the string's bytes, which stay alive for the whole round.
    scrambler.dLgin(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    Util::Convert::ConvertNamePlayer(bytes);
    Util::Convert::ConvertShortcutMoney(bytes);
    Util::GetUrlAvatar(bytes, RandomText(random, "0123456789a/", 6));
    Util::GetTelcoFromPhoneNumber(RandomText(random, "+0123456789", 14));
    Url::NormalizeHttpUrl(std::string("http://") + bytes);
  }
}

}  // namespace
}  // namespace Orvane::Utils
