// Bytes worked out by hand from the message declarations, read with the
// strict reader and compared with what either kind of sender writes.

#include <gtest/gtest.h>

#include "game/client_message.pb.h"
#include "game/common.pb.h"
#include "game/freecoin.pb.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/lieng.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/oe.pb.h"
#include "game/ingame/phom.pb.h"
#include "game/ingame/sam.pb.h"
#include "game/ingame/taixiu.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/push.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane {
namespace {

using Testing::FromText;
using Testing::FullSenderBytes;
using Testing::Hex;
using Testing::OmittingSenderBytes;
using Testing::ToHex;
using Utils::ProtoUtility;

namespace client = ::game::client::message;
namespace zone = ::game::message::protobuf::zone;
namespace push = ::game::message::protobuf::push;
namespace web = ::game::message::protobuf::web;
namespace common = ::game::message::protobuf::common;
namespace freecoin = ::game::message::protobuf::freecoin;
namespace ingame = ::v2::game::message::protobuf::ingame;

// Reads the bytes as a T. If they do not parse, the test is marked as failed and an empty message
// is returned, so the checks that follow can still run.
template <class T>
T Decode(std::string_view hex) {
  auto bytes = Hex(hex);
  auto message = ProtoUtility::ProtobufBinaryToObject<T>(bytes);
  EXPECT_TRUE(message.has_value()) << "bytes " << hex << " do not read as " << T::descriptor()->full_name();
  return message.value_or(T());
}

// Passes the expected text through Hex and back, so its spacing does not matter and a mismatch is
// printed as readable hex.
#define EXPECT_BYTES(actual, hex) EXPECT_EQ(ToHex(actual), ToHex(Hex(hex)))

TEST(ProtocolGoldenBytesTest, ClientMessageJoinTable) {
  auto join = FromText<client::M_JoinTable>(R"(roomId: 7 roomType: 0 password: "ab")");
  // A key byte is the field number times 8 plus the wire type: 08 is field 1 and 10 is field 2,
  // both varints, and 1A = 3*8 + 2 is field 3 with a length. So 1A 02 61 62 is "ab" in two bytes.
  EXPECT_BYTES(FullSenderBytes(join), "08 07 10 00 1A 02 61 62");
  // Room type 0 equals the default, so this kind of sender drops the pair 10 00.
  EXPECT_BYTES(OmittingSenderBytes(join), "08 07 1A 02 61 62");

  auto read = Decode<client::M_JoinTable>("08 07 1A 02 61 62");
  EXPECT_EQ(read.roomid(), 7);
  EXPECT_EQ(read.roomtype(), 0);
  EXPECT_EQ(read.password(), "ab");
}

TEST(ProtocolGoldenBytesTest, ZoneErrorAndRoomList) {
  auto error = Decode<zone::PB_Error>("0A 02 48 69 10 03");
  EXPECT_EQ(error.errormessage(), "Hi");
  EXPECT_EQ(error.errorcode(), 3);

  // One gold room: id 5, stake 1000, playing, 2 of 4 seats, locked.
  const char* rooms = "12 0D 08 05 10 E8 07 18 01 20 02 28 04 38 01";
  // 12 0D opens field 2 with 13 bytes. In E8 07 each byte carries seven bits, lowest first: 104 +
  // 7*128 = 1000.
  auto list = Decode<zone::PBRoomList>(rooms);
  EXPECT_EQ(list.coinrooms_size(), 0);
  ASSERT_EQ(list.goldrooms_size(), 1);
  const auto& room = list.goldrooms(0);
  EXPECT_EQ(room.roomid(), 5);
  EXPECT_EQ(room.stakes(), 1000);
  EXPECT_TRUE(room.playing());
  EXPECT_EQ(room.usercount(), 2);
  EXPECT_EQ(room.size(), 4);
  // No bytes were sent for this field, so it reads as empty text.
  EXPECT_EQ(room.gameruletype(), "");
  EXPECT_TRUE(room.locked());
  EXPECT_BYTES(OmittingSenderBytes(list), rooms);

  // Every integer of the zone reads 0 when missing, not -1.
  auto auth = Decode<zone::PB_Auth_Response>("");
  EXPECT_EQ(auth.userid(), 0);
  EXPECT_EQ(auth.fbid(), 0);
}

TEST(ProtocolGoldenBytesTest, PushDailyGiftAndGameConfig) {
  // Rewards 100 and 200 unpacked, day 2, shown.
  auto gift = Decode<push::PB_DailyGift>("08 64 08 C8 01 10 02 18 01");
  // C8 01 is 72 + 128 = 200. Unpacked, the key 08 is repeated before each reward.
  EXPECT_EQ(std::vector<int>(gift.rewards().begin(), gift.rewards().end()), (std::vector<int>{100, 200}));
  EXPECT_EQ(gift.daynumber(), 2);
  EXPECT_TRUE(gift.show());
  EXPECT_BYTES(FullSenderBytes(gift), "08 64 08 C8 01 10 02 18 01");

  // The same list packed reads the same.
  auto packed = Decode<push::PB_DailyGift>("0A 03 64 C8 01 10 02 18 01");
  // 0A is field 1 again, now with a length: three bytes hold both rewards, 64 and C8 01. Protobuf
  // readers accept either form.
  EXPECT_EQ(std::vector<int>(packed.rewards().begin(), packed.rewards().end()), (std::vector<int>{100, 200}));

  auto empty = Decode<push::PB_DailyGift>("");
  // Missing numbers in this package start at -1, in contrast to those of the zone above.
  EXPECT_EQ(empty.daynumber(), -1);
  EXPECT_FALSE(empty.show());

  // A present but empty Tien Len part: its timings read -1, its flags false;
  // the other parts are none.
  auto config = Decode<push::PB_ConfigGame>("1A 00");
  // 1A 00 is field 3 with length 0. The key alone makes the part present, even with nothing in it.
  ASSERT_TRUE(config.has_tlconfig());
  EXPECT_EQ(config.tlconfig().turnseconds(), -1);
  EXPECT_EQ(config.tlconfig().finishtorestartseconds(), -1);
  EXPECT_FALSE(config.tlconfig().enablecontinue());
  EXPECT_FALSE(config.has_phomconfig());
  EXPECT_FALSE(config.has_commonconfig());
}

TEST(ProtocolGoldenBytesTest, WebMetaDataServerAddress) {
  // 192.168.1.10 is the int32 -1062731510; ZigZag gives 2125463019, five
  // varint bytes. Port 9933.
  const char* meta = "0A 09 18 EB FB BF F5 07 28 CD 4D";
  auto data = Decode<web::PB_ServerMetaData>(meta);
  ASSERT_TRUE(data.has_server());
  EXPECT_EQ(data.server().ip(), -1062731510);
  // The first octet, 192, has its top bit set, which is why the int32 is negative. The octets must
  // still come out unsigned.
  EXPECT_EQ(ProtoUtility::IpToDottedText(data.server().ip()), "192.168.1.10");
  // CD 4D is 77 + 77*128 = 9933, a plain varint without ZigZag.
  EXPECT_EQ(data.server().port(), 9933);
  EXPECT_EQ(data.server().assetsip(), 0);
  EXPECT_FALSE(data.has_versionupdate());
  EXPECT_BYTES(OmittingSenderBytes(data), meta);

  auto nothing = Decode<web::PB_ServerMetaData>("");
  EXPECT_FALSE(nothing.has_server());
  EXPECT_EQ(nothing.mainternancemessage(), "");
}

TEST(ProtocolGoldenBytesTest, CommonReceiptGoldChange) {
  // User 7 now holds 1500 after losing 500: ZigZag(-500) = 999, two bytes.
  const char* receipts = "0A 08 08 07 10 DC 0B 28 E7 07";
  auto list = Decode<common::PBReceiptList>(receipts);
  ASSERT_EQ(list.receipts_size(), 1);
  EXPECT_EQ(list.receipts(0).userid(), 7);
  // The balance is a plain varint, DC 0B = 92 + 11*128 = 1500, whereas the change in field 5 is
  // ZigZag coded so that a small loss stays short.
  EXPECT_EQ(list.receipts(0).gold(), 1500);
  EXPECT_EQ(list.receipts(0).goldamount(), -500);
  EXPECT_BYTES(OmittingSenderBytes(list), receipts);
  EXPECT_BYTES(FullSenderBytes<common::PBReceipt>("goldAmount: -500"), "28 E7 07");
}

TEST(ProtocolGoldenBytesTest, FreeCoinRequest) {
  EXPECT_BYTES(OmittingSenderBytes<freecoin::PB_FreeCoin_Request>(""), "");
  // Setting the text to empty gives the same bytes as not setting it: none at all.
  EXPECT_BYTES(OmittingSenderBytes<freecoin::PB_FreeCoin_Request>(R"(fbToken: "")"), "");
  EXPECT_BYTES(OmittingSenderBytes<freecoin::PB_FreeCoin_Request>(R"(fbToken: "tk")"), "0A 02 74 6B");
}

TEST(ProtocolGoldenBytesTest, InGameCommonNewPlayer) {
  auto player =
      FromText<ingame::common::PBNewPlayer>(R"(position { position: 0 userId: 42 username: "an" gold: 0 })");
  // Seat 0 differs from the declared -1 and is sent; gold 0 is the default.
  EXPECT_BYTES(OmittingSenderBytes(player), "12 08 08 00 10 2A 1A 02 61 6E");
  // Writing gold 0 adds the pair 20 00, so the length of the enclosing part grows from 08 to 0A.
  EXPECT_BYTES(FullSenderBytes(player), "12 0A 08 00 10 2A 1A 02 61 6E 20 00");

  auto read = Decode<ingame::common::PBNewPlayer>("12 08 08 00 10 2A 1A 02 61 6E");
  ASSERT_TRUE(read.has_position());
  EXPECT_EQ(read.position().position(), 0);
  EXPECT_EQ(read.position().userid(), 42);
  // Starting values belong to single fields: within the same message a missing win count reads -1
  // and a missing fbId reads 0.
  EXPECT_EQ(read.position().wincount(), -1);
  EXPECT_EQ(read.position().fbid(), 0);

  EXPECT_FALSE(Decode<ingame::common::PBNewPlayer>("").has_position());
  EXPECT_EQ(Decode<ingame::common::PBPlayerExit>("").position(), -1);
}

TEST(ProtocolGoldenBytesTest, TienLenPassFromSeatZero) {
  auto pass = FromText<ingame::tlmn::PB_TLMN_GiveUp>("giveUpPosition: 0 newRound: true nextPosition: 1");
  EXPECT_BYTES(FullSenderBytes(pass), "08 00 10 01 18 01");
  // Here seat 0 is the declared default of giveUpPosition and is left out, yet it reads back as 0,
  // so both forms in the loop below mean the same.
  EXPECT_BYTES(OmittingSenderBytes(pass), "10 01 18 01");
  for (const char* bytes : {"08 00 10 01 18 01", "10 01 18 01"}) {
    SCOPED_TRACE(bytes);
    auto read = Decode<ingame::tlmn::PB_TLMN_GiveUp>(bytes);
    EXPECT_EQ(read.giveupposition(), 0);
    EXPECT_TRUE(read.newround());
    EXPECT_EQ(read.nextposition(), 1);
  }
  EXPECT_EQ(Decode<ingame::tlmn::PB_TLMN_GiveUp>("").nextposition(), -1);

  // A play from seat 0 without throwPosition still reads seat 0.
  auto thrown = Decode<ingame::tlmn::PB_TLMN_ThrowCards>("0A 02 61 62 20 01");
  // 0A 02 61 62 holds the cards and 20 01 is field 4; nothing in between names the seat.
  EXPECT_EQ(thrown.throwcards(), "ab");
  EXPECT_EQ(thrown.throwposition(), 0);
  EXPECT_FALSE(thrown.has_finish());

  auto samPass = Decode<ingame::sam::PB_Sam_GiveUp>("10 01");
  // The Sam message leaves out its seat just as the one above may, but here the missing seat reads
  // -1 and not 0.
  EXPECT_EQ(samPass.giveupposition(), -1);
  EXPECT_EQ(samPass.nextposition(), -1);
}

TEST(ProtocolGoldenBytesTest, PhomTakeCardAndFinish) {
  auto take = Decode<ingame::phom::PB_Phom_TakeCard>("10 02 1A 01 78 20 01 28 02 32 01 79");
  EXPECT_EQ(take.takeposition(), 2);
  EXPECT_EQ(take.takecard(), "x");
  EXPECT_EQ(take.movefrom(), 1);
  EXPECT_EQ(take.moveto(), 2);
  EXPECT_EQ(take.movecard(), "y");
  EXPECT_FALSE(take.has_finish());
  // Without the field the source seat is -1, which keeps "no card moved" apart from a move from
  // seat 0.
  EXPECT_EQ(Decode<ingame::phom::PB_Phom_TakeCard>("10 02").movefrom(), -1);

  auto finish = Decode<ingame::phom::PB_Phom_Finish>("12 08 08 00 12 02 61 62 18 01");
  // 12 08 opens one player of eight bytes. Seat 0 is written out here as 08 00, so its value does
  // not rest on a default.
  ASSERT_EQ(finish.players_size(), 1);
  EXPECT_EQ(finish.players(0).position(), 0);
  EXPECT_EQ(finish.players(0).onhandcards(), "ab");
  EXPECT_EQ(finish.players(0).rank(), 1);
  EXPECT_EQ(finish.players(0).phoms_size(), 0);
}

// The Mau Binh trap, kept on purpose: its fields are declared 0 for writers
// but start at -1, so seat 0 and a chi count of 0 read -1 when a sender
// leaves them out, and 0 when it writes them.
TEST(ProtocolGoldenBytesTest, MauBinhLinesFromBothSenders) {
  // ZigZag turns -3 into 5, hence the byte 05 after the key 18.
  auto line = FromText<ingame::maubinh::PB_MauBinh_1User>("position: 0 chiCount: -3");
  EXPECT_BYTES(FullSenderBytes(line), "08 00 18 05");
  EXPECT_BYTES(OmittingSenderBytes(line), "18 05");

  auto full = Decode<ingame::maubinh::PB_MauBinh_1User>("08 00 18 05");
  EXPECT_EQ(full.position(), 0);
  EXPECT_EQ(full.chicount(), -3);
  auto omitted = Decode<ingame::maubinh::PB_MauBinh_1User>("18 05");
  EXPECT_EQ(omitted.position(), -1);
  EXPECT_EQ(omitted.chicount(), -3);

  auto comparison =
      FromText<ingame::maubinh::PB_MauBinh_2User>("winnerPosition: 0 loserPosition: 2 chiCount: 0");
  EXPECT_BYTES(FullSenderBytes(comparison), "08 00 10 02 18 00");
  // Two of the three fields are 0 and vanish; only the loser's seat is left, and the reading below
  // gets -1 for both of the others.
  EXPECT_BYTES(OmittingSenderBytes(comparison), "10 02");
  auto read = Decode<ingame::maubinh::PB_MauBinh_2User>("10 02");
  EXPECT_EQ(read.winnerposition(), -1);
  EXPECT_EQ(read.loserposition(), 2);
  EXPECT_EQ(read.chicount(), -1);

  auto state = Decode<ingame::maubinh::PB_MauBinh_RoomState>("");
  EXPECT_EQ(state.state(), -1);
  EXPECT_EQ(state.countdown(), -1);
  EXPECT_FALSE(state.has_result());
}

TEST(ProtocolGoldenBytesTest, LiengRaiseAndBaCayStake) {
  // Seat 1 raised to 5,000,000,000 (int64); seat 2 is next and may not raise.
  auto raise = Decode<ingame::lieng::PB_Lieng_Raise>("08 01 10 80 E4 97 D0 12 18 02 20 01");
  EXPECT_EQ(raise.position(), 1);
  // 80 E4 97 D0 12 carries 0, 100, 23, 80 and 18, seven bits each, lowest first. That adds up to
  // 5,000,000,000, more than the 2,147,483,647 an int32 can hold.
  EXPECT_EQ(raise.betamount(), 5000000000LL);
  EXPECT_EQ(raise.nextposition(), 2);
  EXPECT_TRUE(raise.raisedisabled());
  EXPECT_FALSE(raise.has_finish());
  EXPECT_EQ(Decode<ingame::lieng::PB_Lieng_Call>("").nextposition(), -1);
  EXPECT_EQ(Decode<ingame::lieng::PB_Lieng_Player>("").betamount(), 0);

  // betAmount is declared -1 but starts at 0.
  EXPECT_EQ(Decode<ingame::bacay::PB_Bacay_Player>("").betamount(), 0);
  // The omitting sender compares with the declared -1, so a stake of 0 is written as 10 00, while
  // -1 leaves no bytes.
  EXPECT_BYTES(OmittingSenderBytes<ingame::bacay::PB_Bacay_Player>("betAmount: 0"), "10 00");
  EXPECT_BYTES(OmittingSenderBytes<ingame::bacay::PB_Bacay_Player>("betAmount: -1"), "");
  EXPECT_EQ(Decode<ingame::bacay::PB_Bacay_RoomState>("").chuongposition(), -1);
  EXPECT_FALSE(Decode<ingame::bacay::PB_Bacay_BienGioi>("").accepted());
}

TEST(ProtocolGoldenBytesTest, DiceStates) {
  // Game 10, dice 3, 5, 6 packed three bits each: 3 + 5*8 + 6*64 = 427.
  auto state = Decode<ingame::taixiu::PB_TX_State>("08 0A 48 AB 03");
  EXPECT_EQ(state.id(), 10);
  EXPECT_TRUE(state.has_dices());
  // 48 is field 9, and AB 03 is 43 + 3*128 = 427. The first die sits in the lowest three bits.
  EXPECT_EQ(state.dices(), 427);
  EXPECT_FALSE(state.has_histories());
  // This field tells missing from set, and a missing one still reads -1, so has_histories is the
  // way to tell them apart.
  EXPECT_EQ(state.histories(), -1);
  EXPECT_EQ(state.tai(), -1);

  // Xoc Dia: an empty bet code is present; a missing one is none.
  auto withEmptyBets = Decode<ingame::oe::PB_OE_RoomState>("2A 00");
  // 2A 00 is field 5 with length 0: nothing in it, but present.
  EXPECT_TRUE(withEmptyBets.has_players());
  EXPECT_EQ(withEmptyBets.players(), "");
  auto noBets = Decode<ingame::oe::PB_OE_RoomState>("");
  EXPECT_FALSE(noBets.has_players());
  EXPECT_EQ(noBets.result(), 0);
  EXPECT_EQ(noBets.masterposition(), -1);
  // Because presence is tracked for this field, even the omitting sender keeps the empty text,
  // unlike the empty fbToken in FreeCoinRequest, which it drops.
  EXPECT_BYTES(OmittingSenderBytes(withEmptyBets), "2A 00");
}

}  // namespace
}  // namespace Orvane
