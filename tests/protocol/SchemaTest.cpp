// Checks the compiled schema against the protocol's own totals and rules, so
// that a mistyped number, type or default in a .proto file shows up here.

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/freecoin.pb.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/phom.pb.h"
#include "game/ingame/sam.pb.h"
#include "game/push.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "orvane/field_options.pb.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace zone = ::game::message::protobuf::zone;
namespace ingame = ::v2::game::message::protobuf::ingame;

using Testing::AllProtocolMessages;
using Testing::ProtocolFiles;

// Flattens the schema into one list, message by message. The schema-wide tests below walk this
// list, so a message that AllProtocolMessages leaves out escapes them too; the totals in
// MessagesPerPackage guard against that.
std::vector<const FieldDescriptor*> AllFields() {
  std::vector<const FieldDescriptor*> all;
  for (const Descriptor* type : AllProtocolMessages()) {
    for (int i = 0; i < type->field_count(); ++i) all.push_back(type->field(i));
  }
  return all;
}

// Takes the full dotted name with its package, unlike the keys made by Short, and returns null for
// a name the pool does not know. Check for that before using the result.
const FieldDescriptor* FindField(const std::string& fullName) {
  return google::protobuf::DescriptorPool::generated_pool()->FindFieldByName(fullName);
}

// cpp_type groups the wire encodings, so int32 and sint32 both count as CPPTYPE_INT32 here.
// Unsigned and enum fields have cpp types of their own and are not integers in this sense.
bool IsInteger(const FieldDescriptor& f) {
  return f.cpp_type() == FieldDescriptor::CPPTYPE_INT32 || f.cpp_type() == FieldDescriptor::CPPTYPE_INT64;
}

// Call it only for a field that passes IsInteger: the default_value accessor must match the
// field's cpp type. The 32-bit default is widened, so both sizes can be compared with one table.
std::int64_t StartingValue(const FieldDescriptor& f) {
  return f.cpp_type() == FieldDescriptor::CPPTYPE_INT32 ? f.default_value_int32() : f.default_value_int64();
}

// Gives keys such as PB_Server.ip. The package is left out, so a key names one field only while
// short message names are unique across all packages, which ShapeRules checks; a clash would merge
// two entries in the sets and maps below.
std::string Short(const FieldDescriptor& f) {
  return f.containing_type()->name() + "." + f.name();
}

TEST(ProtocolSchemaTest, MessagesPerPackage) {
  // A new message has to be added both to its package's count and to the overall total. The 21
  // counts add up to 163.
  const std::map<std::string, int> expected = {
      {"game.client.message", 8},
      {"game.message.protobuf.zone", 6},
      {"game.message.protobuf.push", 37},
      {"game.message.protobuf.web", 8},
      {"game.message.protobuf.common", 3},
      {"game.message.protobuf.freecoin", 4},
      {"game.message.protobuf.lucky", 5},
      {"game.message.protobuf.message", 2},
      {"game.message.protobuf.jar", 2},
      {"game.message.protobuf.leaderboard", 5},
      {"game.message.protobuf.buddy", 6},
      {"game.message.protobuf.co", 5},
      {"v2.game.message.protobuf.ingame.common", 10},
      {"v2.game.message.protobuf.ingame.tlmn", 7},
      {"v2.game.message.protobuf.ingame.sam", 10},
      {"v2.game.message.protobuf.ingame.phom", 13},
      {"v2.game.message.protobuf.ingame.maubinh", 5},
      {"v2.game.message.protobuf.ingame.lieng", 8},
      {"v2.game.message.protobuf.ingame.bacay", 11},
      {"v2.game.message.protobuf.ingame.oe", 3},
      {"v2.game.message.protobuf.ingame.taixiu", 5},
  };
  std::map<std::string, int> actual;
  // Several files may share a package, so their counts are added up. The map starts a new package
  // at zero, and one missing from the expected table fails the comparison instead of going
  // unnoticed.
  for (const FileDescriptor* file : ProtocolFiles()) actual[file->package()] += file->message_type_count();
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(AllProtocolMessages().size(), 163u);
  // The field total catches a field added to or dropped from a message, which leaves the message
  // counts unchanged.
  EXPECT_EQ(AllFields().size(), 613u);
}

TEST(ProtocolSchemaTest, ShapeRules) {
  std::set<std::string> shortNames;
  for (const Descriptor* type : AllProtocolMessages()) {
    EXPECT_TRUE(shortNames.insert(type->name()).second) << "short name used twice: " << type->name();
    // message_type_count above sees top-level messages only, so a nested type would slip past the
    // package counts.
    EXPECT_EQ(type->nested_type_count(), 0) << type->full_name();
    EXPECT_EQ(type->enum_type_count(), 0) << type->full_name();
    EXPECT_EQ(type->extension_count(), 0) << type->full_name();
  }
  for (const FieldDescriptor* f : AllFields()) {
    // A required field would make an otherwise good payload fail to parse whenever a peer leaves
    // it out.
    EXPECT_FALSE(f->is_required()) << Short(*f);
    // Unpacked means one tag per element: 100 and 200 in field 1 are written as 08 64 08 C8 01,
    // where a packed run would be 0A 03 64 C8 01. Protobuf parsers take both forms, so a flipped
    // option would show only in the bytes written.
    EXPECT_FALSE(f->is_packed()) << Short(*f) << ": repeated fields are written unpacked";
    EXPECT_FALSE(f->containing_oneof()) << Short(*f);
    EXPECT_NE(f->type(), FieldDescriptor::TYPE_GROUP) << Short(*f);
    // With these types ruled out, no declared field uses wire type 1 or 5. A payload can carry
    // those only in undeclared fields or as a type mismatch.
    bool fixedWidth =
        f->type() == FieldDescriptor::TYPE_FIXED32 || f->type() == FieldDescriptor::TYPE_FIXED64 ||
        f->type() == FieldDescriptor::TYPE_SFIXED32 || f->type() == FieldDescriptor::TYPE_SFIXED64 ||
        f->type() == FieldDescriptor::TYPE_FLOAT || f->type() == FieldDescriptor::TYPE_DOUBLE;
    EXPECT_FALSE(fixedWidth) << Short(*f);
    if (f->type() == FieldDescriptor::TYPE_STRING || f->type() == FieldDescriptor::TYPE_BYTES) {
      EXPECT_EQ(f->default_value_string(), "") << Short(*f);
    }
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_BOOL) {
      EXPECT_FALSE(f->default_value_bool()) << Short(*f);
    }
  }
}

// int32 and sint32 share wire type 0, so a wrong choice passes a wire type check and quietly
// changes the value: the byte 02 reads as 2 from an int32 but as 1 from a sint32.
TEST(ProtocolSchemaTest, OnlyTheFiveZigZagFields) {
  std::set<std::string> zigzag;
  for (const FieldDescriptor* f : AllFields()) {
    if (f->type() == FieldDescriptor::TYPE_SINT32 || f->type() == FieldDescriptor::TYPE_SINT64) {
      zigzag.insert(Short(*f) + ":" + f->type_name());
    }
  }
  EXPECT_EQ(zigzag, (std::set<std::string>{"PBReceipt.coinAmount:sint64", "PBReceipt.goldAmount:sint64",
                                           "PB_MauBinh_1User.chiCount:sint32", "PB_Server.ip:sint32",
                                           "PB_Server.assetsIp:sint32"}));
}

// What a reader sees for a missing integer: each package has one rule, and
// these fields are the exceptions.
TEST(ProtocolSchemaTest, IntegerStartingValuesFollowEachPackagesRule) {
  // One value per package for its integer fields. The lookup below uses at, so a package absent
  // from this table throws and fails the test rather than passing with a silent 0.
  const std::map<std::string, std::int64_t> packageRule = {
      {"game.client.message", 0},
      {"game.message.protobuf.zone", 0},
      {"game.message.protobuf.push", -1},
      {"game.message.protobuf.web", 0},
      {"game.message.protobuf.common", 0},
      {"game.message.protobuf.freecoin", 0},
      {"game.message.protobuf.lucky", 0},
      {"game.message.protobuf.message", 0},
      {"game.message.protobuf.jar", 0},
      {"game.message.protobuf.leaderboard", 0},
      {"game.message.protobuf.buddy", 0},
      {"game.message.protobuf.co", 0},
      {"v2.game.message.protobuf.ingame.common", -1},
      {"v2.game.message.protobuf.ingame.tlmn", 0},
      {"v2.game.message.protobuf.ingame.sam", -1},
      {"v2.game.message.protobuf.ingame.phom", -1},
      {"v2.game.message.protobuf.ingame.maubinh", -1},
      {"v2.game.message.protobuf.ingame.lieng", -1},
      {"v2.game.message.protobuf.ingame.bacay", -1},
      {"v2.game.message.protobuf.ingame.oe", -1},
      {"v2.game.message.protobuf.ingame.taixiu", -1},
  };
  // Keyed by the Short form and consulted before the package rule. For example,
  // PB_TLMN_GiveUp.nextPosition starts at -1 although its package rule is 0, so a missing value
  // differs from position 0.
  const std::map<std::string, std::int64_t> exceptions = {
      {"PB_Push_ReceivedBuddyInvitation.inviterFbId", 0},
      {"PBPlayerPosition.gold", 0},
      {"PBPlayerPosition.coin", 0},
      {"PBPlayerPosition.fbId", 0},
      {"PB_TLMN_DealCards.nextPosition", -1},
      {"PB_TLMN_ThrowCards.nextPosition", -1},
      {"PB_TLMN_GiveUp.nextPosition", -1},
      {"PB_Lieng_Player.betAmount", 0},
      {"PB_Lieng_Raise.betAmount", 0},
      {"PB_Lieng_Call.betAmount", 0},
      {"PB_Lieng_Fold.betAmount", 0},
      {"PB_Bacay_Player.betAmount", 0},
      {"PB_OE_RoomState.result", 0},
      {"PB_OE_Viewer.balance", 0},
  };
  int seen = 0;
  for (const FieldDescriptor* f : AllFields()) {
    // A repeated field has no starting value of its own, and its descriptor reports 0 whatever the
    // package rule. PB_SMSPlusTelco.telcos would otherwise fail against the -1 of the push
    // package.
    if (!IsInteger(*f) || f->is_repeated()) continue;
    auto exception = exceptions.find(Short(*f));
    std::int64_t expected = exception != exceptions.end()
                                ? exception->second
                                : packageRule.at(f->containing_type()->file()->package());
    if (exception != exceptions.end()) ++seen;
    EXPECT_EQ(StartingValue(*f), expected) << Short(*f);
  }
  // Each exception must be met once. An entry whose field was renamed, removed or made repeated is
  // never looked up, so seen stays below 14 and the stale row is noticed.
  EXPECT_EQ(seen, static_cast<int>(exceptions.size()));
}

// The nine fields whose writer-side default differs from what a fresh
// message starts with; no other field carries the option.
TEST(ProtocolSchemaTest, DeclaredDefaultsThatDifferFromTheStartingValue) {
  // The first number of a pair is what an unset field returns here, the second what the writing
  // side takes as its default. PB_Bacay_Player.betAmount runs opposite to the rest: it starts at
  // 0, an exception to its package's -1, and declares -1.
  const std::map<std::string, std::pair<std::int64_t, std::int64_t>> expected = {
      // field: {starts with, declared default}
      {"PB_Bacay_Player.betAmount", {0, -1}},       {"PB_MauBinh_Player.position", {-1, 0}},
      {"PB_MauBinh_RoomState.state", {-1, 0}},      {"PB_MauBinh_RoomState.countdown", {-1, 0}},
      {"PB_MauBinh_1User.position", {-1, 0}},       {"PB_MauBinh_1User.chiCount", {-1, 0}},
      {"PB_MauBinh_2User.winnerPosition", {-1, 0}}, {"PB_MauBinh_2User.loserPosition", {-1, 0}},
      {"PB_MauBinh_2User.chiCount", {-1, 0}},
  };
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> actual;
  for (const FieldDescriptor* f : AllFields()) {
    // HasExtension has to come first, because GetExtension returns a value even when the option is
    // absent, and that value could not be told from a declared one.
    if (!f->options().HasExtension(Orvane::Protocol::declared_default)) continue;
    // StartingValue is valid for integers only, so a marked field of another type ends the test
    // before the call.
    ASSERT_TRUE(IsInteger(*f)) << Short(*f);
    actual[Short(*f)] = {StartingValue(*f), f->options().GetExtension(Orvane::Protocol::declared_default)};
  }
  EXPECT_EQ(actual, expected);
}

// The comparison works in both directions: a field that loses its mark fails, and so does a newly
// marked one until it is listed here.
TEST(ProtocolSchemaTest, SecretFields) {
  const std::set<std::string> expected = {
      "M_LoginRequest.fbToken",   "M_LoginRequest.password",    "M_CreateTableRequest.password",
      "M_JoinTable.password",     "M_CardCharging.cardSerial",  "M_CardCharging.cardCode",
      "M_ChangePass.oldPass",     "M_ChangePass.newPass",       "M_IAP_Google.receipt",
      "M_IAP_Google.sign",        "M_IAP_GoogleResponse.token", "PB_Auth_Response.sessionId",
      "PB_Auth_Request.fbToken",  "PB_Auth_Request.password",   "PB_FreeCoin_Request.fbToken",
      "PB_LR_History.cardCode",   "PB_LR_History.cardSerial",   "PB_CO_History.cardCode",
      "PB_CO_History.cardSerial",
  };
  std::set<std::string> actual;
  for (const FieldDescriptor* f : AllFields()) {
    // A field that does not set the option gives the option's default here. Were that default
    // true, the set would hold far more than the 19 expected names.
    if (f->options().GetExtension(Orvane::Protocol::secret)) actual.insert(Short(*f));
  }
  EXPECT_EQ(actual, expected);
}

// Spot checks of numbers, types and labels, a few per message family.
TEST(ProtocolSchemaTest, SampledFields) {
  struct Row {
    const char* field;
    int number;
    const char* type;  // scalar type name, or the message's short name
    bool repeated;
  };
  // Rows use full names, since FindField searches by them. Renaming a field leaves the binary
  // payload alone but fails its row, whereas a changed number or type can alter what peers read.
  const Row rows[] = {
      {"game.client.message.M_LoginRequest.fbToken", 9, "string", false},
      {"game.client.message.M_LoginRequest.mobile", 12, "string", false},
      {"game.client.message.M_IAP_GoogleResponse.productId", 2, "string", false},
      {"game.message.protobuf.zone.PB_Auth_Response.totalBanner", 16, "int32", false},
      {"game.message.protobuf.zone.PB_Auth_Response.createDate", 18, "int64", false},
      {"game.message.protobuf.zone.PB_Auth_Request.fbId", 8, "int64", false},
      {"game.message.protobuf.zone.PBRoomList.goldRooms", 2, "PBRoom", true},
      {"game.message.protobuf.zone.PBGameInvitation.room", 1, "PBRoom", false},
      {"game.message.protobuf.push.PB_ConfigGame.mbConfig", 9, "PB_ConfigMauBinh", false},
      {"game.message.protobuf.push.PB_ConfigPhom.enableReady", 7, "bool", false},
      {"game.message.protobuf.push.PB_Push_TopupConfig.smsPlus", 7, "PB_SMSPlus", false},
      {"game.message.protobuf.push.PB_BuyCoin.fromSMSPlus", 4, "PB_SMSPlus", false},
      {"game.message.protobuf.push.PB_SMSPlusTelco.telcos", 1, "int32", true},
      {"game.message.protobuf.push.PB_ChatMessage.messages", 2, "string", true},
      {"game.message.protobuf.push.PB_Push_ReceivedBuddyInvitation.inviterFbId", 5, "int64", false},
      {"game.message.protobuf.web.PB_ServerMetaData.forgetPasswordSMS", 7, "PB_SMSInfo", false},
      {"game.message.protobuf.web.PB_ServerMetaData.mainternanceMessage", 2, "string", false},
      {"game.message.protobuf.web.PB_SMSInfo.shorcode", 1, "string", false},
      {"game.message.protobuf.web.PB_Topup.balance", 4, "int64", false},
      {"game.message.protobuf.common.PBReceipt.sequence", 6, "int32", false},
      {"game.message.protobuf.freecoin.PB_FreeCoin_Config.fbShareDesciption", 6, "string", false},
      {"game.message.protobuf.freecoin.PB_FreeCoin_Config.minDayShowAds", 16, "int32", false},
      {"game.message.protobuf.freecoin.PB_FreeCoin_Request.fbFriendIds", 2, "int64", true},
      {"game.message.protobuf.lucky.PB_LR_History.cardValue", 8, "int32", false},
      {"game.message.protobuf.message.PB_Message.senderFbId", 10, "int64", false},
      {"game.message.protobuf.jar.PB_Jar_History.timestamp", 7, "int64", false},
      {"game.message.protobuf.leaderboard.PB_LeaderBoardGoldCoinItem.gold", 4, "int64", false},
      {"game.message.protobuf.leaderboard.PB_LeaderBoardGameItem.fbId", 8, "int64", false},
      {"game.message.protobuf.buddy.PB_Buddy.roomLocked", 7, "bool", false},
      {"game.message.protobuf.co.PB_CO.goods", 2, "PB_CO_GoodsItem", true},
      {"v2.game.message.protobuf.ingame.common.PBPlayerPosition.loseCount", 10, "int32", false},
      {"v2.game.message.protobuf.ingame.common.PBNewPlayer.position", 2, "PBPlayerPosition", false},
      {"v2.game.message.protobuf.ingame.common.PBRestartGame.readyPositions", 3, "int32", false},
      {"v2.game.message.protobuf.ingame.common.PB_RoomJoin.roomType", 4, "int32", false},
      {"v2.game.message.protobuf.ingame.tlmn.PB_TLMN_RoomState.pendingPositions", 9, "PBPlayerPosition",
       true},
      {"v2.game.message.protobuf.ingame.tlmn.PB_TLMN_ThrowCards.finishedHands", 5, "PB_TLMN_Hand", true},
      {"v2.game.message.protobuf.ingame.sam.PB_Sam_RoomState.announceSamCountdownSeconds", 9, "int32", false},
      {"v2.game.message.protobuf.ingame.sam.PB_Sam_Hand.rank", 4, "int32", false},
      {"v2.game.message.protobuf.ingame.phom.PB_Phom_RoomState.nocSize", 11, "int32", false},
      {"v2.game.message.protobuf.ingame.phom.PB_Phom_Finish.players", 2, "PB_Phom_FinishHand", true},
      {"v2.game.message.protobuf.ingame.phom.PB_Phom_SendCard.sendCards", 3, "PB_Phom_SendCardData", true},
      {"v2.game.message.protobuf.ingame.maubinh.PB_MauBinh_RoomState.countdown", 6, "int32", false},
      {"v2.game.message.protobuf.ingame.maubinh.PB_MauBinh_Result.sapLang", 8, "PB_MauBinh_1User", false},
      {"v2.game.message.protobuf.ingame.maubinh.PB_MauBinh_Result.chiAt", 9, "PB_MauBinh_1User", true},
      {"v2.game.message.protobuf.ingame.lieng.PB_Lieng_Fold.finish", 5, "PB_Lieng_Finish", false},
      {"v2.game.message.protobuf.ingame.bacay.PB_Bacay_RoomState.chickens", 11, "int32", false},
      {"v2.game.message.protobuf.ingame.bacay.PB_Bacay_Player.bienGiois", 6, "PB_Bacay_BienGioi", true},
      {"v2.game.message.protobuf.ingame.bacay.PB_Bacay_SelectChuong.hands", 2, "PB_Bacay_SelectChuong_Hand",
       true},
      {"v2.game.message.protobuf.ingame.oe.PB_OE_RoomState.players", 5, "bytes", false},
      {"v2.game.message.protobuf.ingame.oe.PB_OE_RoomState.result", 6, "int64", false},
      {"v2.game.message.protobuf.ingame.taixiu.PB_TX_State.histories", 10, "int32", false},
      {"v2.game.message.protobuf.ingame.taixiu.PB_TX_BetResult.balance", 5, "int64", false},
      {"v2.game.message.protobuf.ingame.taixiu.PB_TX_Log.result", 3, "bool", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    const FieldDescriptor* f = FindField(row.field);
    // A null ends the whole test, because the lines below dereference f; rows after a missing
    // field are not checked in that run.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->number(), row.number);
    EXPECT_EQ(f->is_repeated(), row.repeated);
    // For a message field type_name gives just the word message, so the sub-message's short name
    // is taken instead, to tell PBRoom from another message type.
    std::string type =
        f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE ? f->message_type()->name() : f->type_name();
    EXPECT_EQ(type, row.type);
  }
}

// Numbers a message skips stay free: a field arriving there is an unknown one.
TEST(ProtocolSchemaTest, UndeclaredNumbers) {
  // Each pair names a message and a number it must not declare. PB_Auth_Response shows the
  // pattern: totalBanner is 16 and createDate 18 in the rows above, with 17 left open between
  // them.
  const std::pair<const Descriptor*, int> gaps[] = {
      {zone::PB_Auth_Response::descriptor(), 11},
      {zone::PB_Auth_Response::descriptor(), 12},
      {zone::PB_Auth_Response::descriptor(), 17},
      {zone::PB_Auth_Request::descriptor(), 7},
      {::game::message::protobuf::push::PB_Push_TopupConfig::descriptor(), 6},
      {::game::message::protobuf::push::PB_BuyCoin::descriptor(), 3},
      {::game::message::protobuf::web::PB_ServerMetaData::descriptor(), 4},
      {::game::message::protobuf::freecoin::PB_FreeCoin_Config::descriptor(), 13},
      {ingame::common::PBNewPlayer::descriptor(), 1},
      {ingame::common::PBPlayerExit::descriptor(), 1},
      {ingame::common::PBRestartGame::descriptor(), 1},
      {ingame::sam::PB_Sam_Hand::descriptor(), 3},
      {ingame::phom::PB_Phom_Finish::descriptor(), 1},
      {ingame::maubinh::PB_MauBinh_1User::descriptor(), 2},
      {ingame::bacay::PB_Bacay_SelectChuong::descriptor(), 1},
      {ingame::bacay::PB_Bacay_NewChuong::descriptor(), 1},
      {ingame::bacay::PB_Bacay_Bet::descriptor(), 1},
      {ingame::bacay::PB_Bacay_DealCards::descriptor(), 1},
      {ingame::bacay::PB_Bacay_Reveal::descriptor(), 1},
  };
  for (const auto& [type, number] : gaps) {
    // FindFieldByNumber returns null for an undeclared number, so null is the passing result, the
    // reverse of the check on FindField above.
    EXPECT_EQ(type->FindFieldByNumber(number), nullptr) << type->name() << " " << number;
  }
}

}  // namespace
}  // namespace Orvane
