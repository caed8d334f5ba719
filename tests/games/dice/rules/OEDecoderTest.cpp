/*
 * Pins down the bit layouts in which Xoc Dia bets, actions, seat blocks and result history are
 * packed. Single-byte fields come first, then the records built from them, then lists of records,
 * where each record's length decides where the next one starts. Truncated input is checked at each
 * level: a lone record comes back as an empty optional, while a list ends before the broken record
 * and keeps what came earlier. Numbers without a name in an enumeration are mostly cast through as
 * they are, so callers can meet them.
 */
#include "games/dice/rules/OEDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/dice/rules/OEEncode.h"

namespace Orvane::Xocdia::Utils {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The low three bits of a bet byte are the area and the upper five the chip: 0x1D is 29 = 3 * 8 +
// 5, chip 3 (X10) on area 5 (THREE_WHITE).
TEST(OEDecoderTest, BetByteRoundTripsThroughTheEncoder) {
  const OEBetData bet = OEDecoder::decodeBetData(0x1D);
  EXPECT_EQ(bet.betType, BetType::THREE_WHITE);
  EXPECT_EQ(bet.betValue, BetValue::X10);
  EXPECT_EQ(bet.ToString(), "THREE_WHITE:X10");
  // The chip comes first and the area second: 5 * 8 + 6 = 46 = 0x2E. Swapped arguments would give
  // 53.
  EXPECT_EQ(OEEncode::EncodeBetData(5, 6), 0x2E);
  EXPECT_EQ(OEEncode::EncodeBetData(3, 5), 0x1D);
  // Every chip on every area survives the trip.
  for (int value = 1; value <= 5; ++value) {
    for (int type = 1; type <= 6; ++type) {
      const OEBetData back = OEDecoder::decodeBetData(OEEncode::EncodeBetData(value, type));
      EXPECT_EQ(static_cast<int>(back.betType), type);
      EXPECT_EQ(static_cast<int>(back.betValue), value);
    }
  }
}

// Bits that belong to the neighbouring field are masked or shifted away. 0x93 splits into action 9
// and seat 3; 0xFF splits into area 7 and chip 31.
TEST(OEDecoderTest, SingleFieldsTakeTheirBitsOnly) {
  EXPECT_EQ(OEDecoder::decodePosition(0x93), 3);
  EXPECT_EQ(OEDecoder::decodeOEActionType(0x93), static_cast<Actiontype>(9));
  EXPECT_EQ(OEDecoder::decodeBetType(0xFF), static_cast<BetType>(7));
  EXPECT_EQ(OEDecoder::decodeBetValue(0xFF), static_cast<BetValue>(31));
  // A value without a name prints as its number.
  EXPECT_EQ(ToString(static_cast<BetType>(7)), "7");
}

struct ActionCase {
  const char* name;
  Bytes bytes;
  std::vector<OEActionPosition> expected;
  // GoogleTest finds this by argument lookup and prints the case's name on a failure instead of
  // the struct's raw contents.
  friend void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }
};

class OEActionsTest : public testing::TestWithParam<ActionCase> {};

TEST_P(OEActionsTest, DecodesRecordsInWireOrder) {
  EXPECT_EQ(OEDecoder::decodeOEActions(GetParam().bytes), GetParam().expected);
}

const OEBetData kThreeWhiteX10{BetType::THREE_WHITE, BetValue::X10};

// The high four bits of a record's first byte are the action, the low four the seat, and a Bet
// alone is followed by a second byte. So 0x13 takes 0x1D with it, while 0xF5 is a full record and
// 0x31 after it starts the next: action 3, seat 1. The lambda at the end names each test after its
// case, so the names must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, OEActionsTest,
    testing::Values(
        ActionCase{"Empty", {}, {}},
        ActionCase{"BetX2AndReset",
                   {0x13, 0x1D, 0x27, 0x42},
                   {{Actiontype::Bet, 3, kThreeWhiteX10},
                    {Actiontype::Bet_X2, 7, std::nullopt},
                    {Actiontype::Bet_Reset, 2, std::nullopt}}},
        // The trailing Bet lacks its bet byte: the list ends before it.
        ActionCase{"TruncatedBet", {0x27, 0x13}, {{Actiontype::Bet_X2, 7, std::nullopt}}},
        ActionCase{"TruncatedBetAlone", {0x13}, {}},
        // Unnamed action numbers pass through as one-byte records.
        ActionCase{"TypeZero", {0x05}, {{static_cast<Actiontype>(0), 5, std::nullopt}}},
        ActionCase{"TypeFifteen",
                   {0xF5, 0x31},
                   {{static_cast<Actiontype>(15), 5, std::nullopt}, {Actiontype::Bet_Previous, 1, std::nullopt}}}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Decodes the record at the front and leaves later bytes alone. 0x1A is a Bet from seat 10, 0x2E
// its chip 5 on area 6, and the 0xFF behind them is not looked at.
TEST(OEDecoderTest, FirstActionRecord) {
  EXPECT_FALSE(OEDecoder::decodeOEActionPostion({}).has_value());
  // A Bet without its second byte is no record at all, not a Bet with empty data.
  EXPECT_FALSE(OEDecoder::decodeOEActionPostion(Bytes{0x1A}).has_value());
  const auto bet = OEDecoder::decodeOEActionPostion(Bytes{0x1A, 0x2E, 0xFF});
  ASSERT_TRUE(bet.has_value());
  EXPECT_EQ(bet->position, 10);
  EXPECT_EQ(bet->betData, (OEBetData{BetType::THREE_RED, BetValue::X50}));
  // This is the distance to the next record: two bytes for a Bet, one for an action without bet
  // data.
  EXPECT_EQ(OEDecoder::countActionPositionBytes(*bet), 2u);
  EXPECT_EQ(bet->ToString(), "OEActionPosition: 10--->actionType: Bet--->THREE_RED:X50");
  const auto reset = OEDecoder::decodeOEActionPostion(Bytes{0x42});
  ASSERT_TRUE(reset.has_value());
  EXPECT_EQ(OEDecoder::countActionPositionBytes(*reset), 1u);
  EXPECT_EQ(reset->ToString(), "OEActionPosition: 2--->actionType: Bet_Reset--->");
}

// A pair is a 16-bit number with the high byte first: the low three bits are the type and the
// upper thirteen the times. That makes 8191 the largest count a pair can hold.
TEST(OEDecoderTest, HandBetPair) {
  struct Case {
    Bytes pair;
    std::optional<OEHandBet> expected;
  };
  // 0x0029 is 41 = 5 * 8 + 1 and 0x0102 is 258 = 32 * 8 + 2, which shows both bytes being used.
  // 0xFFFE is 8191 * 8 + 6.
  const Case cases[] = {
      {{0x00, 0x29}, OEHandBet(BetType::ODD, 5)},
      {{0x01, 0x02}, OEHandBet(BetType::EVEN, 32)},
      {{0xFF, 0xFE}, OEHandBet(static_cast<BetType>(6), 8191)},
      {{0x00, 0x28}, std::nullopt},  // type bits 0: no bet
      {{0x29}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OEDecoder::decodeOEHandBet(c.pair), c.expected) << testing::PrintToString(c.pair);
  }
}

TEST(OEDecoderTest, CountedHandBets) {
  // Without a count byte there is no result, whereas a count of 0 is a valid, empty list.
  EXPECT_FALSE(OEDecoder::decodeHandBets({}).has_value());
  EXPECT_EQ(OEDecoder::decodeHandBets(Bytes{0x00}), std::vector<OEHandBet>{});
  // The count covers pairs on the wire, not bets: the second pair, 0x0028, has type 0 and is left
  // out, so two declared pairs give one bet.
  EXPECT_EQ(OEDecoder::decodeHandBets(Bytes{0x02, 0x00, 0x29, 0x00, 0x28}),
            (std::vector<OEHandBet>{{BetType::ODD, 5}}));
  // The second pair lacks its low byte. The whole list is refused, including the complete pair
  // before it.
  EXPECT_FALSE(OEDecoder::decodeHandBets(Bytes{0x02, 0x00, 0x29, 0x00}).has_value());
  // 255 declared pairs in a short array: refused without reading past it.
  EXPECT_FALSE(OEDecoder::decodeHandBets(Bytes{0xFF, 0x00, 0x29}).has_value());
}

TEST(OEDecoderTest, FirstSeatBlock) {
  // A block is a seat byte, a count and that many pairs. The seat is the low four bits of 0x93, so
  // 3; the two pairs are five times ODD and four times EVEN. The last byte, 0x77, lies behind the
  // block and is ignored.
  const Bytes block{0x93, 0x02, 0x00, 0x29, 0x00, 0x22, 0x77};
  const auto bets = OEDecoder::decodeHandBetsWithPosition(block);
  EXPECT_EQ(bets, (std::vector<OEHandBet>{{BetType::ODD, 5}, {BetType::EVEN, 4}}));

  const auto seat = OEDecoder::decodeOEPositionBets(block);
  ASSERT_TRUE(seat.has_value());
  EXPECT_EQ(seat->position, 3);
  EXPECT_EQ(seat->bets, bets);
  EXPECT_EQ(seat->ToString(), "OEHandBet:Position:3---->bets:[ODD,5, EVEN,4]");

  // A seat byte with no count behind it has no bets to read.
  EXPECT_FALSE(OEDecoder::decodeHandBetsWithPosition(Bytes{0x03}).has_value());
  EXPECT_FALSE(OEDecoder::decodeOEPositionBets({}).has_value());
  // A block one byte short of its count keeps the seat but has no bets.
  const auto shortSeat = OEDecoder::decodeOEPositionBets(Bytes{0x03, 0x02, 0x00, 0x29, 0x01});
  ASSERT_TRUE(shortSeat.has_value());
  EXPECT_EQ(shortSeat->position, 3);
  EXPECT_FALSE(shortSeat->bets.has_value());
}

struct SeatsCase {
  const char* name;
  Bytes bytes;
  // (seat, [(type, times)...]) per decoded block.
  std::vector<std::pair<int, std::vector<OEHandBet>>> expected;
  friend void PrintTo(const SeatsCase& c, std::ostream* os) { *os << c.name; }
};

class OEHandsTest : public testing::TestWithParam<SeatsCase> {};

TEST_P(OEHandsTest, DecodesSeatBlocks) {
  const auto hands = OEDecoder::decodeOEHands(GetParam().bytes);
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(hands.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < hands.size(); ++i) {
    EXPECT_EQ(hands[i].position, GetParam().expected[i].first) << i;
    // decodeOEPositionBets can return a seat without bets, so the optional is checked before it is
    // read.
    ASSERT_TRUE(hands[i].bets.has_value()) << i;
    EXPECT_EQ(*hands[i].bets, GetParam().expected[i].second) << i;
  }
}

// A block takes 2 + 2 * count bytes, and the next one starts right behind it. In TwoSeats the
// second seat is therefore at byte 4, in TypeZeroSkipped at byte 6. A short block ends the list,
// keeping the blocks before it. A seat that appears twice, as 0x13 and 0x03 do for seat 3, gives
// two entries that are not merged.
INSTANTIATE_TEST_SUITE_P(
    Cases, OEHandsTest,
    testing::Values(
        SeatsCase{"Empty", {}, {}},
        SeatsCase{"TwoSeats",
                  {0x03, 0x01, 0x00, 0x29, 0x05, 0x01, 0x00, 0x22},
                  {{3, {{BetType::ODD, 5}}}, {5, {{BetType::EVEN, 4}}}}},
        // The dropped type-0 pair still counts for the next block's start.
        SeatsCase{"TypeZeroSkipped",
                  {0x03, 0x02, 0x00, 0x28, 0x00, 0x29, 0x05, 0x01, 0x00, 0x22},
                  {{3, {{BetType::ODD, 5}}}, {5, {{BetType::EVEN, 4}}}}},
        SeatsCase{"ShortBlockAlone", {0x03, 0x02, 0x00, 0x29, 0x01}, {}},
        SeatsCase{"ValidThenShort",
                  {0x05, 0x01, 0x00, 0x22, 0x03, 0x02, 0x00, 0x29, 0x01},
                  {{5, {{BetType::EVEN, 4}}}}},
        SeatsCase{"CountZeroAndTrailingByte", {0x03, 0x00, 0x07}, {{3, {}}}},
        SeatsCase{"SameSeatTwice",
                  {0x13, 0x01, 0x00, 0x29, 0x03, 0x00},
                  {{3, {{BetType::ODD, 5}}}, {3, {}}}},
        SeatsCase{"SingleByte", {0x03}, {}}),
    [](const testing::TestParamInfo<SeatsCase>& info) { return std::string(info.param.name); });

// Each result takes three bits, starting at the low end, and a group of 0 ends the history. 25 is
// 011'001, so 1 comes first and then 3.
TEST(OEDecoderTest, ResultHistory) {
  using R = ResultType;
  EXPECT_EQ(OEDecoder::decodeResults(0), std::vector<R>{});
  EXPECT_EQ(OEDecoder::decodeResults(25), (std::vector<R>{R::ALL_WHITE, R::TWO_WHITE}));
  // Ends at the first 0 group although bits 6-8 hold 5.
  EXPECT_EQ(OEDecoder::decodeResults(0x141), std::vector<R>{R::ALL_WHITE});
  // 6 and 7 are no result type but pass through.
  EXPECT_EQ(OEDecoder::decodeResults(0b111'110), (std::vector<R>{R(6), R(7)}));

  // 21 groups of 1 (bits 0-62): only 20 are read.
  std::int64_t ones = 0;
  // The highest shift is 60, so the number stays positive and the sign bit plays no part in this
  // case.
  for (int i = 0; i < 21; ++i) ones |= std::int64_t{1} << (3 * i);
  const auto twenty = OEDecoder::decodeResults(ones);
  EXPECT_EQ(twenty.size(), 20u);
  for (R r : twenty) EXPECT_EQ(r, R::ALL_WHITE);

  // The sign bit lies past the 20th group: -1 is twenty 7s.
  EXPECT_EQ(OEDecoder::decodeResults(-1), std::vector<R>(20, R(7)));
}

TEST(OEDecoderTest, EnumerationNamesAndChipWorth) {
  EXPECT_EQ(ToString(BetType::ALL_RED), "ALL_RED");
  EXPECT_EQ(ToString(BetValue::X50), "X50");
  EXPECT_EQ(ToString(ResultType::THREE_RED), "THREE_RED");
  EXPECT_EQ(ToString(Actiontype::Bet_Previous), "Bet_Previous");
  EXPECT_EQ(ToString(static_cast<Actiontype>(0)), "0");
  // Chips are numbered from 1, hence the index v - 1: chip 3 is worth 10 stakes.
  const int worth[] = {1, 5, 10, 20, 50};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(ChipTimes(static_cast<BetValue>(v)), worth[v - 1]);
  // The numbers on either side of the named chips are worth 0, so an unknown chip adds nothing to
  // a sum.
  EXPECT_EQ(ChipTimes(static_cast<BetValue>(0)), 0);
  EXPECT_EQ(ChipTimes(static_cast<BetValue>(6)), 0);
}

}  // namespace
}  // namespace Orvane::Xocdia::Utils
