/*
 * Checks the encryption of query values, the login scrambler, and the MD5, Base64 and UTF-8
 * helpers. Fixed results made by other tools come first, because a round trip alone would also
 * pass if both directions shared the same mistake; round trips and a live comparison with the
 * openssl command line then widen the range of inputs. Failure is expected as nullopt, kept apart
 * from an empty but valid result. Crypto and LgEtrX read their pass phrase and key from the
 * installed settings, so the tests that change these do it through a ScopedTestSettings object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "TestSettings.h"
#include "foundation/crypto/Crypto.h"
#include "foundation/crypto/LgEtrX.h"
#include "foundation/crypto/StringUtil.h"
#include "foundation/crypto/UTF8Encoder.h"
#include "foundation/util/Base64.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Utils {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Made with the openssl and iconv command lines under the built-in pass
// phrase: the UTF-16LE text, AES-256-CBC with the PBKDF2-HMAC-SHA1 key and IV.
constexpr const char* kEmptyCipher = "07xEcjBZmpeFJi6osNUlag==";
// The nine characters take 18 bytes in UTF-16LE, which padding fills up to two 16-byte blocks; 32
// bytes make 44 Base64 characters.
constexpr const char* kThongBaoCipher = "UKH28RT20yvf7OB4BeK1L/kFb2qpiwk3vw6xvUSY8eY=";
// "Thông báo" under the pass phrase "other-pass".
constexpr const char* kOtherPassCipher = "qmw+O8JPDJZnrNhxo4QZCI84bXuAJeuBPL1ibmalIz0=";
constexpr const char* kThongBao = "Th\xC3\xB4ng b\xC3\xA1o";

// Writes two upper-case digits for each byte, high half first, so 0xAF becomes "AF". The case
// matters: the result is compared as plain text with the digits that openssl kdf prints.
std::string Hex(const std::uint8_t* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 0xF]);
  }
  return out;
}

// Cuts at the first '=', which is the one after the parameter name, so any '=' padding at the end
// of the Base64 value is kept.
std::string AfterEquals(const std::string& query) {
  return query.substr(query.find('=') + 1);
}

TEST(CryptoTest, DerivesKeyAndIvFromThePassPhrase) {
  // PBKDF2-HMAC-SHA1, 1000 iterations, the pass phrase as its own salt, 48
  // bytes (openssl kdf): key = bytes 0-31, IV = bytes 32-47.
  const auto material = Crypto::DeriveKey("7kQwTzRp2N");
  // The 32 key bytes give 64 digits and the 16 IV bytes give 32.
  EXPECT_EQ(Hex(material.key.data(), material.key.size()),
            "E05046D8BF2F6D1C3170B1F11FB188993955F45DD60722453BECBD9F9F9CC0A1");
  EXPECT_EQ(Hex(material.iv.data(), material.iv.size()), "00DE603EBCFCE83B9DE4508C4D45794B");
}

// Key and IV depend only on the pass phrase, so the same text gives the same ciphertext each time
// and can be compared with a constant.
TEST(CryptoTest, MatchesTextsEncipheredElsewhere) {
  EXPECT_EQ(Crypto::Encrypt("", "q"), std::string("?q=") + kEmptyCipher);  // one padding block
  EXPECT_EQ(Crypto::Encrypt(kThongBao, "text"), std::string("?text=") + kThongBaoCipher);
  EXPECT_EQ(Crypto::Decrypt(kThongBaoCipher), kThongBao);
  EXPECT_EQ(Crypto::Decrypt(kEmptyCipher), "");
}

TEST(CryptoTest, RoundTripsAnyText) {
  const std::vector<std::string> texts = {
      "",
      "Hello",
      "N\xE1\xBA\xA1p v\xC3\xA0ng th\xE1\xBA\xA5t b\xE1\xBA\xA1i",  // Nạp vàng thất bại
      "\xF0\x9F\x98\x80 emoji beyond the BMP",
      std::string(1000, 'x'),
      "exactly 8 chars",  // 16 bytes of UTF-16: a whole block plus a padding block
  };
  for (const auto& text : texts) {
    const auto query = Crypto::Encrypt(text, "p");
    ASSERT_TRUE(query.has_value());
    EXPECT_THAT(*query, StartsWith("?p="));
    // An optional compares equal to a string only if it holds that string, so a failed decryption
    // fails here too, even for the empty text.
    EXPECT_EQ(Crypto::Decrypt(AfterEquals(*query)), text) << text;
  }
  // Empty text still takes one 16-byte padding block, and 16 bytes are 24 characters in Base64.
  EXPECT_EQ(AfterEquals(*Crypto::Encrypt("", "p")).size(), 24u);
}

// Covers the different ways an input can fail: the Base64 form, the block length and the padding
// after decryption. Each must give nullopt, because an empty string is the valid result for
// kEmptyCipher.
TEST(CryptoTest, BadInputDecryptsToNothing) {
  const std::vector<std::string> inputs = {
      "",                          // no ciphertext at all
      "not base64!",               // outside the alphabet
      "abc",                       // not a whole group of four
      "A===",                      // too much padding
      "AB=C",                      // padding inside
      "AAAA",                      // three bytes: not a block
      "AAAAAAAAAAAAAAAAAAAAAAA=",  // seventeen bytes
      "AAAAAAAAAAAAAAAAAAAAAA==",  // one block whose padding does not check out
      kOtherPassCipher,            // another pass phrase
  };
  for (const auto& input : inputs) EXPECT_EQ(Crypto::Decrypt(input), std::nullopt) << input;
}

TEST(CryptoTest, ThePassPhraseComesFromTheSettings) {
  Testing::ScopedTestSettings settings;
  // The phrase is changed between calls with no other step, so Decrypt has to use the current
  // setting each time. A key kept from an earlier phrase would break the checks below.
  settings->config.cipherPassPhrase = "other-pass";
  EXPECT_EQ(Crypto::Decrypt(kOtherPassCipher), kThongBao);
  EXPECT_EQ(Crypto::Decrypt(kThongBaoCipher), std::nullopt);
  // A default-constructed config supplies the built-in phrase again, and the first ciphertext
  // becomes readable once more.
  settings->config.cipherPassPhrase = FoundationConfig{}.cipherPassPhrase;
  EXPECT_EQ(Crypto::Decrypt(kThongBaoCipher), kThongBao);
}

// Runs a shell command of fixed text and returns what it printed.
std::optional<std::string> Shell(const std::string& command) {
  // popen hands the command to the shell, which is what makes the pipes and redirections in the
  // callers' commands work. It also means that the text is interpreted by the shell, so only fixed
  // pieces and paths go into it.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // A non-zero exit status discards the output. For a pipeline the shell reports the status of its
  // last command.
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

TEST(CryptoTest, AgreesWithTheOpensslCommandLine) {
  // Both probes send their output to /dev/null, so success is an optional holding an empty string.
  // The test is on the optional and not on the text.
  if (!Shell("openssl version >/dev/null 2>&1") || !Shell("iconv --version >/dev/null 2>&1")) {
    GTEST_SKIP() << "the openssl or iconv command line is not installed";
  }
  const char* output = std::getenv("ORVANE_TEST_OUTPUT");
  const std::filesystem::path dir = output ? output : std::filesystem::temp_directory_path().string();
  const auto plainFile = (dir / "crypto_plain.txt").string();
  const auto cipherFile = (dir / "crypto_cipher.b64").string();

  auto kdf = Shell(
      "openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:7kQwTzRp2N -kdfopt salt:7kQwTzRp2N "
      "-kdfopt iter:1000 PBKDF2");
  ASSERT_TRUE(kdf.has_value());
  std::string hex;
  for (char c : *kdf) {
    // openssl kdf separates the bytes with colons and ends with a newline; keeping only hex digits
    // drops both. The cast is needed because isxdigit is undefined for negative char values.
    if (std::isxdigit(static_cast<unsigned char>(c))) hex.push_back(c);
  }
  // 48 derived bytes are 96 digits: the first 64 are the key and the last 32 the IV.
  ASSERT_EQ(hex.size(), 96u);
  const std::string key = hex.substr(0, 64);
  const std::string iv = hex.substr(64, 32);
  const auto material = Crypto::DeriveKey("7kQwTzRp2N");
  EXPECT_EQ(Hex(material.key.data(), 32), key);
  EXPECT_EQ(Hex(material.iv.data(), 16), iv);

  // With -A the Base64 comes out on one line without a newline, so it can be compared directly
  // with the query value. The same arguments serve for decryption once -d is added.
  const std::string cipherArgs = "openssl enc -aes-256-cbc -K " + key + " -iv " + iv + " -base64 -A";
  for (const std::string& text :
       {std::string(kThongBao), std::string("Ti\xE1\xBA\xBFn L\xC3\xAAn \xF0\x9F\x83\x8F"),
        std::string(40, 'z')}) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the shell command reads it.
    std::ofstream(plainFile, std::ios::binary) << text;
    // Naming the byte order in UTF-16LE keeps iconv from writing a byte order mark, which would
    // change the ciphertext.
    const auto theirs = Shell("iconv -f UTF-8 -t UTF-16LE " + plainFile + " | " + cipherArgs);
    ASSERT_TRUE(theirs.has_value());
    const auto ours = Crypto::Encrypt(text, "q");
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(AfterEquals(*ours), *theirs) << text;

    // Now the other direction: openssl has to read what Encrypt wrote.
    std::ofstream(cipherFile, std::ios::binary) << AfterEquals(*ours);
    EXPECT_EQ(Shell(cipherArgs + " -d -in " + cipherFile + " | iconv -f UTF-16LE -t UTF-8"), text);
  }
}

// The output is the time as eight big-endian bytes, followed by the payload XORed with the mask,
// which starts again after eight bytes. Payload byte 1 is 0xFF ^ 0x02 = 0xFD, and byte 8 meets the
// first mask byte again: 0x70 ^ 0x01 = 0x71.
TEST(LgEtrXTest, ScramblesWithTheTimeAndTheKey) {
  const LgEtrX scrambler(0x0102030405060708);
  const std::vector<std::uint8_t> payload = {0x00, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
  // T = 1700000000123 = 0x0000018BCFE5687B; mask = T ^ key = 01 02 02 8F CA E3 6F 73.
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x01, 0x8B, 0xCF, 0xE5, 0x68, 0x7B, 0x01,
                                              0xFD, 0x12, 0xAF, 0xFA, 0xA3, 0x3F, 0x13, 0x71, 0x82};
  EXPECT_EQ(scrambler.eLgin(payload, 1700000000123), expected);
  // dLgin is given no time, since it can rebuild the mask from the first eight bytes and the key.
  EXPECT_EQ(scrambler.dLgin(expected), payload);
}

TEST(LgEtrXTest, EmptyAndShortInputs) {
  const LgEtrX scrambler(42);
  const auto empty = scrambler.eLgin({}, 1700000000123);
  EXPECT_EQ(empty.size(), 8u);
  // Eight bytes are a complete message with an empty payload, so the result is an empty vector.
  // Below eight bytes the time itself is incomplete and the result is nullopt.
  EXPECT_EQ(scrambler.dLgin(empty), std::vector<std::uint8_t>());
  for (std::size_t size = 0; size < 8; ++size) {
    const std::vector<std::uint8_t> shortInput(size, 0xAB);
    EXPECT_EQ(scrambler.dLgin(shortInput), std::nullopt) << size;
    EXPECT_EQ(LgEtrX::longFromByteArray(shortInput), std::nullopt) << size;
  }
}

TEST(LgEtrXTest, RoundTripsAnyPayloadAtTheCurrentTime) {
  // The fixed seed repeats the same keys and payloads in each run; only the time differs.
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    const LgEtrX scrambler(static_cast<std::int64_t>(random()) << 32 | random());
    // Lengths run from 0 to 39, which covers the empty payload and several passes through the
    // eight-byte mask.
    std::vector<std::uint8_t> payload(random() % 40);
    for (auto& b : payload) b = static_cast<std::uint8_t>(random());
    const auto scrambled = scrambler.eLgin(payload);
    ASSERT_EQ(scrambled.size(), payload.size() + 8);
    EXPECT_EQ(scrambler.dLgin(scrambled), payload);
  }
}

TEST(LgEtrXTest, BigEndianLongs) {
  using Bytes = std::array<std::uint8_t, 8>;
  EXPECT_EQ(LgEtrX::longToByteArray(0x0102030405060708), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LgEtrX::longToByteArray(-1), (Bytes{255, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(LgEtrX::longToByteArray(std::numeric_limits<std::int64_t>::min()),
            (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
  // The first argument is the most significant byte, so 0x80 sets the sign bit and the final 1
  // adds one to the minimum.
  EXPECT_EQ(LgEtrX::longFromBytes(0x80, 0, 0, 0, 0, 0, 0, 1), std::numeric_limits<std::int64_t>::min() + 1);
  const std::vector<std::uint8_t> longer = {0, 0, 0, 0, 0, 0, 1, 0, 99};
  // Only the first eight bytes count: the 1 in the seventh place is worth 256, and the 99 after
  // them is ignored.
  EXPECT_EQ(LgEtrX::longFromByteArray(longer), 256);
}

TEST(LgEtrXTest, TakesItsKeyFromTheSettingsWithoutLoggingIt) {
  Testing::ScopedTestSettings settings;
  const auto configured = LgEtrX::FromSettings();
  ASSERT_TRUE(configured.has_value());
  const std::vector<std::uint8_t> payload = {1, 2, 3};
  // Passing the same time to both calls leaves the key as the only thing that could make the
  // results differ.
  EXPECT_EQ(configured->eLgin(payload, 5), LgEtrX(5738294017362819045).eLgin(payload, 5));

  // This value decrypts correctly but is not a number, while the next one cannot be decrypted at
  // all. Both must yield nullopt.
  settings->config.loginScramblerKeyText = AfterEquals(*Crypto::Encrypt("not a number", "x"));
  EXPECT_EQ(LgEtrX::FromSettings(), std::nullopt);
  settings->config.loginScramblerKeyText = "garbage";
  EXPECT_EQ(LgEtrX::FromSettings(), std::nullopt);
  const auto warnings = settings->LinesOf(Loggers::ELogType::Warning);
  // One warning for each failed attempt, and neither may repeat the configured text or what it
  // decrypts to.
  ASSERT_EQ(warnings.size(), 2u);
  for (const auto& line : warnings) {
    EXPECT_THAT(line.text, Not(HasSubstr("garbage")));
    EXPECT_THAT(line.text, Not(HasSubstr("not a number")));
  }
}

TEST(StringUtilTest, Md5Digests) {
  struct Case {
    const char* input;
    const char* digest;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"", "d41d8cd98f00b204e9800998ecf8427e"},
           {"abc", "900150983cd24fb0d6963f7d28e17f72"},
           {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
           {"Ti\xE1\xBA\xBFn L\xC3\xAAn", "345b6247efeae8ea8e2857a293a125fa"},  // UTF-8 bytes (md5sum)
       }) {
    EXPECT_EQ(StringUtil::GetMd5Hash(c.input), c.digest) << c.input;
    EXPECT_TRUE(StringUtil::VerifyMd5Hash(c.input, c.digest));
  }
  // The digest comparison ignores the case of the hex digits, but a digest with one digit missing
  // or an empty one does not match.
  EXPECT_TRUE(StringUtil::VerifyMd5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_FALSE(StringUtil::VerifyMd5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(StringUtil::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f7"));
  EXPECT_FALSE(StringUtil::VerifyMd5Hash("abc", ""));
}

TEST(StringUtilTest, Base64AndBinaryTexts) {
  EXPECT_EQ(StringUtil::Base64Encode(""), "");
  EXPECT_EQ(StringUtil::Base64Encode("f"), "Zg==");
  EXPECT_EQ(StringUtil::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(StringUtil::Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(StringUtil::Base64Encode("Ti\xE1\xBA\xBFn"), "VGnhur9u");
  EXPECT_EQ(StringUtil::Base64Decode("VGnhur9u"), "Ti\xE1\xBA\xBFn");
  EXPECT_EQ(StringUtil::Base64Decode(" Zm9v\r\nYmFy "), "foobar");  // white space is skipped
  EXPECT_EQ(StringUtil::Base64Decode("/w=="), "\xEF\xBF\xBD");      // a lone 0xFF byte is not UTF-8
  // Missing padding is an error and is not filled in; data after padding, as in the last case, is
  // refused as well.
  EXPECT_EQ(StringUtil::Base64Decode("Zm9"), std::nullopt);
  EXPECT_EQ(StringUtil::Base64Decode("Zm9v!"), std::nullopt);
  EXPECT_EQ(StringUtil::Base64Decode("Zg==Zg=="), std::nullopt);

  const std::vector<std::uint8_t> bytes = {5, 0, 255, 1};
  // Each byte is written without leading zeros, so 5 gives "101" and 0 gives "0". Byte boundaries
  // cannot be recovered from the result.
  EXPECT_EQ(StringUtil::ConvertToBinary(bytes),
            "101"
            "0"
            "11111111"
            "1");
  EXPECT_EQ(StringUtil::ConvertToBinary({}), "");
}

TEST(UTF8EncoderTest, ReEncodings) {
  EXPECT_EQ(UTF8Encoder::EncodeToUtf8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(UTF8Encoder::EncodeToUtf8("bad \xC3"), "bad \xEF\xBF\xBD");
  // The four bytes decode to U+00C3 and U+00A9, and those two values taken as bytes are the UTF-8
  // form of "é".
  EXPECT_EQ(UTF8Encoder::DecodeFromUtf8("\xC3\x83\xC2\xA9"), "\xC3\xA9");  // "Ã©" read back as "é"
  // Writes one escape per UTF-16LE byte, ASCII included: 'A' is 41 00 and so becomes two escapes.
  // The decoder below reads an escape as a whole UTF-16 unit, so the two are not inverses.
  EXPECT_EQ(UTF8Encoder::EncodeNonAsciiCharacters("A\xC3\xA9"), "\\u0041\\u0000\\u00e9\\u0000");
  EXPECT_EQ(UTF8Encoder::DecodeEncodedNonAsciiCharacters("x\\u0041\\u00e9y"), "xA\xC3\xA9y");
  EXPECT_EQ(UTF8Encoder::DecodeEncodedNonAsciiCharacters("\\ud83d\\ude00"), "\xF0\x9F\x98\x80");
  // An escape without four hex digits is left as it stands.
  EXPECT_EQ(UTF8Encoder::DecodeEncodedNonAsciiCharacters("\\uzzzz \\u12"), "\\uzzzz \\u12");
  EXPECT_EQ(UTF8Encoder::DecodeEncodedNonAsciiCharacters("\\ud83d!"), "\xEF\xBF\xBD!");  // lone surrogate
}

// A sequence that is cut short counts as one bad code point, while bytes that can never form a
// valid sequence count one by one. That is why E1 BB gives one replacement and ED A0 80 gives
// three.
TEST(Utf8Test, DecodingNeverReadsPastTheEnd) {
  struct Case {
    std::string text;
    std::size_t codePoints;
    std::string sanitized;
  };
  const std::string r = "\xEF\xBF\xBD";
  for (const auto& c : std::initializer_list<Case>{
           {"abc", 3, "abc"},
           {"Nguy\xE1\xBB\x85n", 6, "Nguy\xE1\xBB\x85n"},
           {"\xE1\xBB", 1, r},                      // truncated three-byte sequence
           {"\xF0\x9F\x98", 1, r},                  // truncated four-byte sequence
           {"\xC0\xAF", 2, r + r},                  // overlong
           {"\xED\xA0\x80", 3, r + r + r},          // a surrogate
           {"\xF4\x90\x80\x80", 4, r + r + r + r},  // beyond U+10FFFF
           {"\x80x", 2, r + "x"},
       }) {
    EXPECT_EQ(Utf8::CodePointCount(c.text), c.codePoints) << c.text;
    EXPECT_EQ(Utf8::Sanitize(c.text), c.sanitized) << c.text;
  }
  // The explicit length keeps the zero byte inside the string. 'A' uses two bytes and the single
  // 'B' left over becomes a replacement character.
  EXPECT_EQ(Utf8::FromUtf16Le(std::string("A\0B", 3)), "A" + r);  // odd trailing byte
  EXPECT_EQ(Utf8::FromUtf16Le(Utf8::ToUtf16Le("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace Orvane::Utils
