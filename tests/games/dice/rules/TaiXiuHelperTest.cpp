/*
 * Checks the number packing of Tai Xiu: dice and round history unpacked from integers, trend sums
 * from a byte string, and a bet packed into one 64-bit value. Dice and history are read from the
 * low bits up, the trend sums from the high bits down.
 */
#include "games/dice/rules/TaiXiuHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::TaiXiu::Utils {
namespace {

// Each die takes three bits, lowest first: 346 is 101'011'010, so 2, 3, 5. Adding 512 sets bit 9,
// which lies past the third die and is ignored.
TEST(TaiXiuHelperTest, Dice) {
  using Dice = std::array<std::int32_t, 3>;
  EXPECT_EQ(TaiXiuHelper::decodeDices(0), (Dice{0, 0, 0}));
  EXPECT_EQ(TaiXiuHelper::decodeDices(346), (Dice{2, 3, 5}));
  EXPECT_EQ(TaiXiuHelper::decodeDices(512 + 346), (Dice{2, 3, 5}));
  EXPECT_EQ(TaiXiuHelper::decodeDices(0b110'100'001), (Dice{1, 4, 6}));
  EXPECT_EQ(TaiXiuHelper::decodeDices(-1), (Dice{7, 7, 7}));
}

// Bit 0 is the first character. The text has at least 18 characters and grows to the highest set
// bit, so a negative value, read as unsigned, gives 32.
TEST(TaiXiuHelperTest, HistoriesString) {
  struct Case {
    std::int32_t value;
    std::string expected;
  };
  const Case cases[] = {
      {0, std::string(18, '0')},
      {1, "1" + std::string(17, '0')},
      {5, "101" + std::string(15, '0')},
      {1 << 17, std::string(17, '0') + "1"},
      {262144, std::string(18, '0') + "1"},  // bit 18: 19 characters
      {-1, std::string(32, '1')},
      {INT32_MIN, std::string(31, '0') + "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(TaiXiuHelper::getHistoriesString(c.value), c.expected) << c.value;
}

TEST(TaiXiuHelperTest, TrendSums) {
  using Sums = std::vector<std::int32_t>;
  using Bytes = std::vector<std::uint8_t>;
  EXPECT_EQ(TaiXiuHelper::DecodeSoiCau({}), Sums{});
  EXPECT_EQ(TaiXiuHelper::DecodeSoiCau(Bytes{0x59}), Sums{11});  // top five bits of 01011001
  // Sums run across byte borders: 0x59 0x24 is 01011 00100 10010 and one bit more, giving 11, 4
  // and the 18.
  EXPECT_EQ(TaiXiuHelper::DecodeSoiCau(Bytes{0x59, 0x24, 0x97, 0x8D, 0x87}), (Sums{11, 4, 18, 9, 15, 3, 12, 7}));
  // 16 bits: 11111 11111 11111 and one bit dropped.
  EXPECT_EQ(TaiXiuHelper::DecodeSoiCau(Bytes{0xFF, 0xFF}), (Sums{31, 31, 31}));
  for (std::size_t n = 0; n <= 12; ++n) {
    EXPECT_EQ(TaiXiuHelper::DecodeSoiCau(Bytes(n, 0xA5)).size(), n * 8 / 5) << n;
  }
}

TEST(TaiXiuHelperTest, BetValue) {
  // The round's id fills the high 32 bits: 7 * 4294967296 + 20.
  EXPECT_EQ(TaiXiuHelper::EncodeData(7, 20), 30064771092);
  EXPECT_EQ(TaiXiuHelper::EncodeData(1234, 5000), 5299989648264);
  EXPECT_EQ(TaiXiuHelper::EncodeData(0, INT32_MAX), 2147483647);
  // The amount is widened with its sign, so a negative one fills the high half.
  EXPECT_EQ(TaiXiuHelper::EncodeData(7, -1), -1);

  // EncodeBet packs the same way but returns nothing for an amount outside 1 to INT32_MAX, which
  // would spoil the id's half.
  EXPECT_EQ(TaiXiuHelper::EncodeBet(7, 20), 30064771092);
  EXPECT_EQ(TaiXiuHelper::EncodeBet(7, INT32_MAX), (std::int64_t{7} << 32) | INT32_MAX);
  EXPECT_FALSE(TaiXiuHelper::EncodeBet(7, 0).has_value());
  EXPECT_FALSE(TaiXiuHelper::EncodeBet(7, -20).has_value());
  EXPECT_FALSE(TaiXiuHelper::EncodeBet(7, std::int64_t{INT32_MAX} + 1).has_value());
}

TEST(TaiXiuHelperTest, TaiAboveTen) {
  EXPECT_FALSE(TaiXiuHelper::IsTai(3));
  EXPECT_FALSE(TaiXiuHelper::IsTai(10));
  EXPECT_TRUE(TaiXiuHelper::IsTai(11));
  EXPECT_TRUE(TaiXiuHelper::IsTai(18));
}

}  // namespace
}  // namespace Orvane::TaiXiu::Utils
