// Reading payloads out of response parameters, and the converters from the
// pushed messages to the records of the global state.

#include <gtest/gtest.h>

#include "game/jar.pb.h"
#include "game/zone.pb.h"
#include "network/payload/Converters.h"
#include "network/payload/PayloadUtility.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane::Utils::Utility {
namespace {

using Orvane::Testing::FromText;
using Orvane::Testing::FullSenderBytes;
using Realtime::KvObject;

TEST(PayloadTest, ProtobufToObjectReadsOnlyTheNamedKey) {
  // The record takes the full path of a pushed message: built from text, turned into bytes, stored
  // under a key of the parameters and read back from there.
  auto bytes = FullSenderBytes(FromText<::game::message::protobuf::zone::PB_Error>("errorMessage: 'x' errorCode: 7"));
  KvObject params;
  params.PutByteArray("m", bytes);
  auto read = ProtobufToObject<::game::message::protobuf::zone::PB_Error>(&params, "m");
  ASSERT_TRUE(read.has_value());
  // Reading through an empty optional is undefined, so the ASSERT above ends the test before this
  // line when nothing was read.
  EXPECT_EQ(read->errorcode(), 7);
  EXPECT_FALSE((ProtobufToObject<::game::message::protobuf::zone::PB_Error>(&params, "")).has_value());
  // Null parameters give none, as an unknown key does, so a caller can pass on the result of
  // PayloadOf without testing it first.
  EXPECT_FALSE((ProtobufToObject<::game::message::protobuf::zone::PB_Error>(nullptr, "m")).has_value());
}

TEST(PayloadTest, ProtobufToObjectGivesNoneForBytesThatDoNotReadOrAWrongType) {
  KvObject params;
  params.PutByteArray("m", {0x0a, 0x05, 'a'});  // a text field that says 5 bytes and has 1
  // This key is present but holds a text, so the lookup has to check the kind of the value as well
  // as its name.
  params.PutText("t", "not bytes");
  EXPECT_FALSE((ProtobufToObject<::game::message::protobuf::zone::PB_Error>(&params, "m")).has_value());
  EXPECT_FALSE((ProtobufToObject<::game::message::protobuf::zone::PB_Error>(&params, "t")).has_value());
}

TEST(PayloadTest, CommandNames) {
  KvObject event;
  // The event has no "cmd" yet, so the absent key is tried here and the key of the wrong type just
  // below.
  EXPECT_FALSE(CommandOf(event).has_value());
  event.PutInt("cmd", 5);  // not a text: no command rather than a guess
  EXPECT_FALSE(CommandOf(event).has_value());
  event.PutText("cmd", "rj");
  EXPECT_EQ(CommandOf(event), "rj");
  // No "params" gives a null pointer, which GetCommandName accepts at the end of this test and
  // answers with an empty text. The two calls can therefore be chained on an event without a
  // payload.
  EXPECT_EQ(PayloadOf(event), nullptr);
  event.PutObject("params", KvObject().PutText("command", "x"));
  ASSERT_NE(PayloadOf(event), nullptr);
  EXPECT_EQ(GetCommandName(PayloadOf(event)), "x");
  EXPECT_EQ(GetCommandName(nullptr), "");
}

TEST(PayloadTest, IntToBytesIsBigEndian) {
  // 258 is 1 * 256 + 2, so the last two bytes are 1 and 2 with the highest byte in front. The
  // extra parentheses keep the macro from splitting its argument at the commas between the braces.
  EXPECT_EQ(IntToBytes(258), (std::array<std::uint8_t, 4>{0, 0, 1, 2}));
  // In two's complement -1 has all 32 bits set, so a negative number passes through as its bit
  // pattern, four times 255.
  EXPECT_EQ(IntToBytes(-1), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

TEST(PayloadTest, GameConfigMapsTheRenamedMembersAndDefaultsAbsentParts) {
  // The parts are chosen to differ: some are complete, bacayConfig lacks a member, and phomConfig
  // is not there at all. The numbers differ between tlConfig and samConfig, so a value taken from
  // the wrong part shows up.
  auto wire = FromText<Push::PB_ConfigGame>(
      "commonConfig { startGameCountdownSeconds: 5 transferFeePercent: 3 } "
      "tlConfig { turnSeconds: 20 finishToRestartSeconds: 8 enableReady: true } "
      "samConfig { turnSeconds: 18 restartSeconds: 6 } "
      "liengConfig { turnSeconds: 12 } "
      "bacayConfig { dealToFinishSeconds: 9 } "
      "mbConfig { playSeconds: 60 enableReady: true }");
  auto config = ConvertGameConfigObject(&wire);
  // turnSeconds on the wire becomes giveUpSeconds here and in samConfig, but turnTimeSeconds in
  // liengConfig. In the same way finishToRestartSeconds of tlConfig and restartSeconds of
  // samConfig both end up as restartSeconds.
  EXPECT_EQ(config->tlmnConfig->giveUpSeconds, 20);
  EXPECT_EQ(config->tlmnConfig->restartSeconds, 8);
  EXPECT_TRUE(config->tlmnConfig->enableReady);
  EXPECT_EQ(config->samConfig->giveUpSeconds, 18);
  EXPECT_EQ(config->samConfig->restartSeconds, 6);
  EXPECT_EQ(config->liengConfig->turnTimeSeconds, 12);
  EXPECT_EQ(config->bacayConfig->selectChuongSeconds, -1);  // left out of the push
  EXPECT_EQ(config->bacayConfig->startGameSeconds, 0);      // never on the wire
  EXPECT_EQ(config->phomConfig->throwTurnSeconds, -1);      // the whole part left out
  // A flag has no third value to mark it as left out, so an absent one reads as false where an
  // absent number reads as -1.
  EXPECT_FALSE(config->mauBinhConfig->enableContinue);
  EXPECT_TRUE(config->mauBinhConfig->enableReady);
  EXPECT_EQ(config->startGameCountdownSeconds, 5);
  EXPECT_EQ(config->transferFeePercent, 3);

  // A null push still gives a complete record with its parts in place, so readers can follow
  // oeConfig without a null check and find -1 there.
  auto none = ConvertGameConfigObject(nullptr);
  EXPECT_EQ(none->transferFeePercent, -1);
  EXPECT_EQ(none->oeConfig->betSeconds, -1);
}

TEST(PayloadTest, JackpotHistoriesComeNewestFirstKeepingTies) {
  auto wire = FromText<Jar::PB_Jar_Histories>(
      "histories { id: 1 timestamp: 5 } histories { id: 2 timestamp: 9 } "
      "histories { id: 3 timestamp: 7 } histories { id: 4 timestamp: 9 }");
  // The timestamps arrive as 5, 9, 7, 9. Sorted downwards they are 9, 9, 7, 5, and the two nines
  // keep their wire order, so id 2 stays before id 4. A sort that is not stable could swap them.
  auto histories = ConvertJarHistories(&wire);
  std::vector<int> ids;
  for (const auto& h : *histories->histories) ids.push_back(h->id);
  EXPECT_EQ(ids, (std::vector<int>{2, 4, 3, 1}));
  // Null input gives a record with an empty list, not a null list, so the loop above would work on
  // it unchanged.
  EXPECT_TRUE(ConvertJarHistories(nullptr)->histories->empty());
}

TEST(PayloadTest, FreeCoinWithoutItsParts) {
  // Here an absent part becomes a null pointer, unlike in the game configuration, where it becomes
  // a record of defaults. Users of this record have to test each part before reading it.
  auto wire = FromText<FreeCoin::PB_FreeCoinInfo>("freeCoinUserDetails { likedFb: true }");
  auto coin = ConvertFreeCoin(&wire);
  EXPECT_EQ(coin->freeCoinConfig, nullptr);
  ASSERT_NE(coin->freeCoinUserDetails, nullptr);
  EXPECT_TRUE(coin->freeCoinUserDetails->likefb);
  auto withConfig = FromText<FreeCoin::PB_FreeCoinInfo>(
      "freeCoinConfig { rateAppGoldAmount: 300 rateAppCoinAmount: 2 rewardVidGoldAmount: 50 }");
  auto converted = ConvertFreeCoin(&withConfig);
  ASSERT_NE(converted->freeCoinConfig, nullptr);
  // Three different amounts, 300, 2 and 50, make two swapped members visible.
  EXPECT_EQ(converted->freeCoinConfig->rateAppGoldAmount, 300);
  EXPECT_EQ(converted->freeCoinConfig->rateAppCoinAmount, 2);
  EXPECT_EQ(converted->freeCoinConfig->rewardVidGoldAmount, 50);
  // Even for a null message the record itself exists, and just its two parts are null.
  auto empty = ConvertFreeCoin(nullptr);
  EXPECT_EQ(empty->freeCoinConfig, nullptr);
  EXPECT_EQ(empty->freeCoinUserDetails, nullptr);
}

TEST(PayloadTest, LeaderboardKeepsSixtyFourBitGoldAndMailboxMapsRenamedFields) {
  // 5000000000 is above 4294967295, the largest unsigned 32-bit value. Cut to 32 bits anywhere on
  // the way it would come out as 705032704.
  auto board = FromText<Board::PB_LeaderBoardGoldCoin>("golds { rank: 1 username: 'a' gold: 5000000000 }");
  auto rows = ConvertLeaderBoardItem(board.golds());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->gold, 5000000000);
  EXPECT_EQ(rows[0]->avatar, std::nullopt);  // left out: none, not ""

  auto mail = FromText<Mail::PB_Messages>(
      "messages { id: 4 createDate: 99 senderFullname: 'Full' senderFbId: 12 seen: true }");
  auto messages = ConvertMailboxData(mail.messages());
  ASSERT_EQ(messages.size(), 1u);
  // createDate is read as time, senderFullname as senferFullName and senderFbId as senderfbId, so
  // these lines pin the pairing of the differing names.
  EXPECT_EQ(messages[0]->time, 99);
  EXPECT_EQ(messages[0]->senferFullName, "Full");
  EXPECT_EQ(messages[0]->senderfbId, 12);
  EXPECT_TRUE(messages[0]->seen);
}

TEST(PayloadTest, TopupConfigPartsAndTheirEmptyForms) {
  auto wire = FromText<Push::PB_Push_TopupConfig>(
      "sms { command: 'NAP' values { shortCode: '8700' gold: 10 } } "
      "smsPlus { shortcode: '9029' telcos { telcos: 1 telcos: 3 values { command: 'X' smsValue: 5 gameValue: 6 } } } "
      "iapGoogle { items { item: 'g1' itemCost: 2 goldAmount: 3 } }");
  auto config = ConvertTopupConfig(&wire);
  EXPECT_EQ(config->sms->command, "NAP");
  EXPECT_EQ((*config->sms->values)[0]->shortCode, "8700");
  EXPECT_EQ(config->smsPlus->shortcode, "9029");
  // The inner telcos is a list of numbers inside one entry of the outer telcos list, so one entry
  // can stand for several numbers, here 1 and 3.
  EXPECT_EQ(*(*config->smsPlus->telcos)[0]->telcos, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ((*(*config->smsPlus->telcos)[0]->values)[0]->gameValue, 6);
  EXPECT_TRUE(config->card->values->empty());  // the part is absent
  EXPECT_EQ((*config->iapGoogle->items)[0]->item, "g1");
  // The absent part is a record with an empty list, so a shop without products needs no null
  // check.
  EXPECT_TRUE(config->iapApple->items->empty());

  // The same empty form comes from calling the converter of the part directly with null: an empty
  // text and an empty list, neither of them null.
  auto none = ConvertConfigSMSPlus(nullptr);
  EXPECT_EQ(none->shortcode, "");
  EXPECT_TRUE(none->telcos->empty());
}

TEST(PayloadTest, CardHistoryKeepsStatusOrderAndAnnouncementsKeepAbsentTexts) {
  auto wire = FromText<Lucky::PB_LR_Histories>(
      "histories { code: 'a' status: 2 } histories { code: 'b' status: 1 } histories { code: 'c' status: 2 }");
  // The statuses arrive as 2, 1, 2. Ordered upwards, b comes first, and a and c, which tie on 2,
  // stay in the order of the wire.
  auto history = ConvertCardItemHistory(wire.histories());
  std::vector<std::string> codes;
  // The code may be absent in general, and this dereference is valid because the three entries
  // above set it.
  for (const auto& h : *history->histories) codes.push_back(*h->code);
  EXPECT_EQ(codes, (std::vector<std::string>{"b", "a", "c"}));

  auto announcements = FromText<Push::PB_Push_Announcements>("announcements { title: 'T' } marquees: 'run'");
  auto converted = ConvertAnnoincement(&announcements);
  EXPECT_EQ((*converted->announcements)[0]->title, "T");
  // An absent url stays none, so a reader can tell it from a url that was sent empty.
  EXPECT_EQ((*converted->announcements)[0]->url, std::nullopt);
  EXPECT_EQ(converted->marquees, "run");
}

}  // namespace
}  // namespace Orvane::Utils::Utility
