/*
 * Checks the forms a record can be turned into: a dictionary or JSON text, a server object, a
 * masked debug text, and a serialised form that Restore reads back. The forms treat the same
 * members differently. The dictionary keeps nulls and includes plain fields, the server object
 * skips nulls, fields and types it has no entry for, and the serialised form keeps nulls but omits
 * fields. Log lines are part of the expected result, so a LogCapture is set up before the call
 * whose messages are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/logging/LogCapture.h"
#include "network/model/ContentRecords.h"
#include "network/model/DataGameConfig.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"

namespace Orvane::Core::Model {
namespace {

using Testing::LogCapture;

// The callers compare against lists in declaration order, so this relies on the Json type keeping
// the order of insertion instead of sorting its keys.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

std::vector<std::string> Keys(const Realtime::KvObject& object) { return object.Keys(); }

// Only the server is filled in; the other members stay null, which lets tests see how each form
// treats nulls beside a nested record.
std::shared_ptr<DataMetaInfo> MetaWithServer() {
  auto meta = std::make_shared<DataMetaInfo>();
  meta->server = std::make_shared<DataServerInfo>(1, "main", std::vector<std::uint8_t>{127, 0, 0, 1}, std::nullopt, 9933);
  return meta;
}

// A saved record of an older build lacks the members added since.
class SavedLogin : public DataModel {
 public:
  std::optional<std::string> Time;
  std::optional<std::string> Username;
  std::optional<std::string> Phone;
  // Starts at 3 so that a restore, which begins from zero values, can be told from a normal
  // construction.
  std::int32_t tries = 3;
  bool remember = true;  // the constructor's value; a restore starts from false
  // Declared as a property like the others, yet the serialised form leaves it out because of its
  // name.
  std::optional<std::string> dict;

  ORVANE_MEMBERS(SavedLogin, DataModel,
                 ORVANE_PROPERTY(Time),
                 ORVANE_PROPERTY(Username),
                 ORVANE_PROPERTY(Phone),
                 ORVANE_PROPERTY(tries),
                 ORVANE_PROPERTY(remember),
                 ORVANE_PROPERTY(dict))

  SavedLogin() = default;
};

// Brings in the value types that UserInfo does not use: floating point, 16-bit, byte, arrays and a
// map.
class Measures : public DataModel {
 public:
  float ratio = 0;
  double exact = 0;
  std::int16_t small = 0;
  std::uint8_t flags = 0;
  std::optional<std::vector<float>> ratios;
  std::optional<std::vector<std::uint8_t>> payload;
  // Has no entry type in the server object but survives the serialised form, so the two forms must
  // not be taken as equal in reach.
  std::optional<std::map<std::string, std::string>> index;

  ORVANE_MEMBERS(Measures, DataModel,
                 ORVANE_PROPERTY(ratio),
                 ORVANE_PROPERTY(exact),
                 ORVANE_PROPERTY(small),
                 ORVANE_PROPERTY(flags),
                 ORVANE_PROPERTY(ratios),
                 ORVANE_PROPERTY(payload),
                 ORVANE_PROPERTY(index))

  Measures() = default;
};

// ---- dictionary and JSON forms ---------------------------------------------------

TEST(DataModelDictionaryTest, KeysArePlainMemberNamesInDeclarationOrderWithNulls) {
  const UserInfo user;
  const Json dictionary = user.ToDictionary();
  // The order follows the declaration, not the constructor: the game counters stand before gold
  // although the constructor does not take them at all.
  EXPECT_EQ(Keys(dictionary),
            (std::vector<std::string>{"id", "userName", "fullName", "avatar", "mobile", "facebookId",
                                      "numberTotalGames", "numberWinGames", "numberLossGames", "gold", "sessionId",
                                      "totalBanner", "totalVideo", "createdDate"}));
  // The key is present with a null value; the dictionary never drops a member for being empty.
  EXPECT_TRUE(dictionary["userName"].is_null());
  EXPECT_EQ(dictionary["gold"], 0);
}

TEST(DataModelDictionaryTest, OwnMembersComeBeforeInheritedOnes) {
  const DataChat chat("hello", "an");
  // Content, pos and username belong to the chat class itself, and the last two keys come from its
  // base.
  EXPECT_EQ(Keys(chat.ToDictionary()), (std::vector<std::string>{"Content", "pos", "username", "Sender", "TimeSent"}));
}

TEST(DataModelDictionaryTest, ASeatedPlayerListsItsOwnMembersFirstAndItsCardsAsText) {
  DataPlayerController player;
  player.id = 9;
  player.cardsList = CardList{&Card::SPADES_A, &Card::HEARTS_10};
  const Json dictionary = player.ToDictionary();
  const std::vector<std::string> keys = Keys(dictionary);
  // Six members of its own plus the fourteen of UserInfo make twenty. The check has to stop the
  // test, because the next line reads the first seven keys.
  ASSERT_EQ(keys.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 7),
            (std::vector<std::string>{"numOfCards", "cardsList", "position", "rank", "roomOwner", "ready", "id"}));
  // Each card is written as its rank followed by its suit sign, not as a nested object.
  EXPECT_EQ(dictionary["cardsList"].dump(), R"(["A♠","10♥"])");
}

TEST(DataModelDictionaryTest, PublicFieldsAreIncluded) {
  const ResponseUserReady ready(2, std::vector<std::int32_t>{1, 2}, true);
  // The field positions comes after the two properties. It appears here but not in the server
  // object of the same record.
  EXPECT_EQ(ready.ToJson(), R"({"isReady":true,"position":2,"positions":[1,2]})");
  const ResponseJarBurn burn("winner", 5000);
  EXPECT_EQ(burn.ToJson(), R"({"name":"winner","gold":5000})");
}

TEST(DataModelDictionaryTest, JsonWritesNestedRecordsInline) {
  // The server must appear as an object, not as a quoted text holding JSON, and the null members
  // are written out.
  EXPECT_EQ(MetaWithServer()->ToJson(),
            R"({"server":{"id":1,"name":"main","ip":"127.0.0.1","assetIp":null,"port":9933},)"
            R"("mainternanceMessage":null,"promotion":null,"supportInfo":null,"smsInfo":null,"versionUpdate":null})");
}

TEST(DataModelDictionaryTest, TextsNeedNoPostProcessing) {
  // Quotes, backslashes and braces in a plain text stay escaped: the JSON
  // stays valid and reads back to the same text.
  const DataSupportInfo support(R"(say "hi" \ {x})", std::nullopt);
  // Parsing throws if the text is not valid JSON, so a missing escape fails here before the
  // comparison.
  const Json parsed = Json::parse(support.ToJson());
  EXPECT_EQ(parsed["phone"], R"(say "hi" \ {x})");
}

TEST(DataModelDictionaryTest, FloatsShowTheirShortestText) {
  Measures measures;
  // 0.1f widened to double would print as 0.10000000149011612, so floats need their own shortest
  // text, inside arrays as well.
  measures.ratio = 0.1f;
  measures.ratios = std::vector<float>{1.5f, 0.3f};
  EXPECT_EQ(measures.ToDictionary().dump(),
            R"({"ratio":0.1,"exact":0.0,"small":0,"flags":0,"ratios":[1.5,0.3],"payload":null,"index":null})");
}

// ---- server-object form ----------------------------------------------------------

TEST(DataModelServerObjectTest, TypedEntriesForPropertiesWithValues) {
  // Avatar, mobile and session id are null, which leaves eleven of the fourteen members to be
  // written.
  UserInfo user(5, "an", "An Nguyen", std::nullopt, std::nullopt, "0", 3'000'000'000, std::nullopt, 1, 2, 77);
  const Realtime::KvObject object = user.ToServerObject();
  EXPECT_EQ(Keys(object), (std::vector<std::string>{"id", "userName", "fullName", "facebookId", "numberTotalGames",
                                                    "numberWinGames", "numberLossGames", "gold", "totalBanner",
                                                    "totalVideo", "createdDate"}));
  // The fallback differs from the expected value, so a missing entry or one of another type fails
  // instead of passing by chance.
  EXPECT_EQ(object.GetInt("id").ValueOr(-1), 5);
  EXPECT_EQ(object.GetText("userName").ValueOr(""), "an");
  EXPECT_EQ(object.GetLong("gold").ValueOr(0), 3'000'000'000);
  EXPECT_EQ(object.GetInt("numberTotalGames").ValueOr(-1), 0);  // a zero is still written
  EXPECT_EQ(object.GetLong("createdDate").ValueOr(0), 77);
}

TEST(DataModelServerObjectTest, EveryValueTypeGetsItsEntryType) {
  Measures measures;
  measures.ratio = 0.5f;
  measures.exact = 2.25;
  measures.small = -3;
  // Above 127, so it only fits a byte that is treated as unsigned.
  measures.flags = 200;
  measures.ratios = std::vector<float>{1.0f};
  measures.payload = std::vector<std::uint8_t>{1, 2, 3};
  using Realtime::KvType;
  const Realtime::KvObject object = measures.ToServerObject();
  EXPECT_EQ(object.TypeOf("ratio"), KvType::Float);
  EXPECT_EQ(object.TypeOf("exact"), KvType::Double);
  // The entry type follows the declared type of the member, not the size of the value: -3 would
  // fit a byte but stays a short.
  EXPECT_EQ(object.TypeOf("small"), KvType::Short);
  EXPECT_EQ(object.TypeOf("flags"), KvType::Byte);
  EXPECT_EQ(object.TypeOf("ratios"), KvType::FloatArray);
  EXPECT_EQ(object.TypeOf("payload"), KvType::ByteArray);
  EXPECT_FALSE(object.ContainsKey("index"));  // null
}

TEST(DataModelServerObjectTest, ListMemberIsLeftOutWithOneErrorNamingItsType) {
  // The list holds a message, so it is not skipped as null and its type is really looked at.
  DataInbox inbox(DataInbox::Messages{std::make_shared<DataMessage>()});
  LogCapture log;
  const Realtime::KvObject object = inbox.ToServerObject();
  EXPECT_TRUE(object.IsEmpty());
  EXPECT_EQ(log.Count("Not found suitable for the type of 'List<DataMessage>'"), 1);
  // Besides the counted error nothing else may be logged, so the total is checked too.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(DataModelServerObjectTest, PlainObjectsAndMapsAreLeftOutButTheRestIsWritten) {
  DataGameConfig config;
  config.tlmnConfig = std::make_shared<TLMNConfig>();
  config.startGameCountdownSeconds = 5;
  Measures measures;
  measures.index = std::map<std::string, std::string>{{"k", "v"}};
  LogCapture log;
  // The unsupported member is dropped with an error and the rest still goes out.
  // transferFeePercent was never set here but is a plain value, so it is written anyway.
  EXPECT_EQ(Keys(config.ToServerObject()), (std::vector<std::string>{"startGameCountdownSeconds", "transferFeePercent"}));
  EXPECT_FALSE(measures.ToServerObject().ContainsKey("index"));
  // Null members are skipped before their type is looked at.
  EXPECT_EQ(log.Count("Not found suitable for the type of 'TLMNConfig'"), 1);
  EXPECT_EQ(log.Count("Not found suitable for the type of 'Dictionary<String,String>'"), 1);
  // One line for the config object and one for the map. The null arrays of Measures add none.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(DataModelServerObjectTest, NestedRecordsAndRecordArraysBecomeNestedObjects) {
  const Realtime::KvObject meta = MetaWithServer()->ToServerObject();
  // The nested object is dereferenced on the next line, so a missing one has to end the test here.
  ASSERT_TRUE(meta.GetObject("server").HasValue());
  const Realtime::KvObject& server = *meta.GetObject("server");
  EXPECT_EQ(server.GetText("ip").ValueOr(""), "127.0.0.1");
  EXPECT_EQ(server.GetInt("port").ValueOr(0), 9933);
  // Nulls are skipped inside nested records just as at the top level.
  EXPECT_FALSE(server.ContainsKey("assetIp"));

  // Builds three levels: the outer record holds an array of telcos, and each telco holds an array
  // of values.
  auto value = std::make_shared<TopupConfigSMSPlusValue>("NAP", 10000, 8000);
  auto telco = std::make_shared<TopupConfigSMSPlusTelco>(std::vector<std::int32_t>{1, 2},
                                                         std::vector<std::shared_ptr<TopupConfigSMSPlusValue>>{value});
  const TopupConfigSMSPlus plus("9029", std::vector<std::shared_ptr<TopupConfigSMSPlusTelco>>{telco});
  const Realtime::KvObject object = plus.ToServerObject();
  ASSERT_TRUE(object.GetObjectArray("telcos").HasValue());
  const std::vector<Realtime::KvObject>& telcos = *object.GetObjectArray("telcos");
  ASSERT_EQ(telcos.size(), 1u);
  // The key "telcos" is used on two levels with different types: an array of records outside and
  // an array of integers inside.
  EXPECT_EQ(telcos[0].GetIntArray("telcos").ValueOr({}), (std::vector<std::int32_t>{1, 2}));
  ASSERT_TRUE(telcos[0].GetObjectArray("values").HasValue());
  EXPECT_EQ((*telcos[0].GetObjectArray("values"))[0].GetInt("smsValue").ValueOr(0), 10000);
}

TEST(DataModelServerObjectTest, ACardListIsLeftOutOfASeatedPlayer) {
  DataPlayerController player;
  player.userName = "an";
  player.cardsList = CardList{&Card::SPADES_A};
  LogCapture log;
  const Realtime::KvObject object = player.ToServerObject();
  EXPECT_FALSE(object.ContainsKey("cardsList"));
  EXPECT_TRUE(object.ContainsKey("position"));
  EXPECT_TRUE(object.ContainsKey("userName"));
  // The card list is the only reason for this error; the player's own and inherited members around
  // it are still written.
  EXPECT_EQ(log.Count("Not found suitable for the type of 'List<Card>'"), 1);
}

TEST(DataModelServerObjectTest, FieldsHaveNoServerObjectForm) {
  const ResponseUserReady ready(2, std::vector<std::int32_t>{1, 2}, false);
  // Positions is a field, so it is missing here even though it holds values, and unlike an
  // unsupported property it is left out by design.
  EXPECT_EQ(Keys(ready.ToServerObject()), (std::vector<std::string>{"isReady", "position"}));
  // Both members of this record are fields, which leaves the object empty.
  EXPECT_TRUE(ResponseJarBurn("winner", 5000).ToServerObject().IsEmpty());
}

TEST(DataModelServerObjectTest, DebugTextMasksSecrets) {
  UserInfo user;
  user.userName = "an";
  // Marked as a session id, the value must not reach the debug text, while the user name above
  // must stay readable.
  user.sessionId = "S3CR3T-SESSION";
  const std::string text = user.ToString();
  EXPECT_NE(text.find("an"), std::string::npos);
  EXPECT_EQ(text.find("S3CR3T-SESSION"), std::string::npos);
  // The sixth and seventh arguments are the card code and the serial, the two values that the text
  // has to hide.
  CardHistory history("c1", "Viettel 10k", 1, 2, 1, "123456789", "SER-987", 10000);
  const std::string historyText = history.ToString();
  EXPECT_EQ(historyText.find("123456789"), std::string::npos);
  EXPECT_EQ(historyText.find("SER-987"), std::string::npos);
}

// ---- serialisation form and restore ---------------------------------------------------

TEST(DataModelSerializationTest, HoldsEveryPropertyButDictWithNullsAndLeavesFieldsOut) {
  SavedLogin login;
  login.Time = "638000000000000000";
  SerializationInfo info;
  login.GetObjectData(info);
  EXPECT_EQ(Keys(info.ToJson()), (std::vector<std::string>{"Time", "Username", "Phone", "tries", "remember"}));
  // Find gives a null pointer for a name that was not stored, whereas a stored null is found and
  // holds a null value. Restore treats the two differently.
  ASSERT_NE(info.Find("Username"), nullptr);
  EXPECT_TRUE(info.Find("Username")->is_null());

  SerializationInfo history;
  // The list is empty but present, so its key would be expected even if nulls were dropped.
  DataCardHistory(DataCardHistory::Histories{}).GetObjectData(history);
  EXPECT_EQ(Keys(history.ToJson()), (std::vector<std::string>{"histories"}));  // newCard is a field
}

TEST(DataModelSerializationTest, RoundTripKeepsEveryPropertyIncludingNestedRecords) {
  const std::shared_ptr<DataMetaInfo> meta = MetaWithServer();
  // An empty text has to come back as empty, not as null; the JSON comparison below would show the
  // difference.
  meta->mainternanceMessage = "";
  meta->versionUpdate = std::make_shared<DataVersionUpdate>("1.2", "update", "com.x", true);
  std::string error;
  const std::shared_ptr<DataMetaInfo> restored = Restore<DataMetaInfo>(SerializationOf(*meta), error);
  ASSERT_NE(restored, nullptr) << error;
  // Comparing the JSON texts covers all members at once, nested records and nulls included.
  EXPECT_EQ(restored->ToJson(), meta->ToJson());
  EXPECT_NE(restored->server, meta->server);  // a new object, not the old one

  DataPlayerController player;
  player.cardsList = CardList{&Card::CLUBS_K, &Card::DIAMONDS_2};
  player.gold = 5'000'000'000;
  const auto seated = Restore<DataPlayerController>(SerializationOf(player), error);
  ASSERT_NE(seated, nullptr) << error;
  EXPECT_EQ(seated->cardsList, player.cardsList);  // the same shared cards
  EXPECT_EQ(seated->gold, 5'000'000'000);

  Measures measures;
  measures.ratio = 0.1f;
  // Too large for a byte but within 16 bits, so a narrower conversion on the way would change it.
  measures.small = -300;
  measures.payload = std::vector<std::uint8_t>{0, 255};
  // The value holds a "|" so that a form which joined the entries with separators would break on
  // it.
  measures.index = std::map<std::string, std::string>{{"a", "b|c"}};
  const std::shared_ptr<Measures> again = Restore<Measures>(SerializationOf(measures), error);
  ASSERT_NE(again, nullptr) << error;
  // Compared exactly: the stored form must give back the same float, with no tolerance.
  EXPECT_EQ(again->ratio, 0.1f);
  EXPECT_EQ(again->small, -300);
  EXPECT_EQ(again->payload, measures.payload);
  EXPECT_EQ(again->index, measures.index);
}

TEST(DataModelSerializationTest, RestoreOfAnOlderFormZeroesTheNewPropertyAndLogsItsName) {
  // Phone and dict are absent and "retired" is unknown to the class, so the three ways in which a
  // stored form can differ are met in one restore.
  const Json stored = Json::parse(R"({"Time":"1","Username":"an","tries":4,"remember":true,"retired":"x"})");
  LogCapture log;
  std::string error;
  const auto restored = Restore<SavedLogin>(*SerializationInfo::FromJson(stored), error);
  ASSERT_NE(restored, nullptr) << error;
  EXPECT_EQ(restored->Username, "an");
  EXPECT_EQ(restored->tries, 4);
  EXPECT_FALSE(restored->Phone.has_value());
  // Exactly one line, for Phone: nothing for "dict", nothing for the
  // stored name the class no longer has.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("SerializationException class type:SavedLogin name: Phone"), std::string::npos);
}

TEST(DataModelSerializationTest, RestoreStartsFromZeroValuesWithoutTheConstructor) {
  std::string error;
  LogCapture log;  // every property is missing here
  const auto login = Restore<SavedLogin>(SerializationInfo(), error);
  ASSERT_NE(login, nullptr);
  // A normal construction would give 3 here, so 0 shows that the constructor's value was not used.
  EXPECT_EQ(login->tries, 0);
  EXPECT_FALSE(login->remember);

  // Its constructor would load the defaults ("i", version 10.0.0.0).
  const auto details = Restore<DataClientDetails>(SerializationInfo(), error);
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->platform.has_value());
  // No default version object is created, so code that reads a restored record must expect a null
  // pointer.
  EXPECT_EQ(details->version, nullptr);

  // Its constructor would take the signed-in user and the clock.
  DataMessageBase::SetTicksSource([] { return std::int64_t{42}; });
  const auto chat = Restore<DataChat>(SerializationInfo(), error);
  DataMessageBase::SetTicksSource(nullptr);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->TimeSent, 0);
}

TEST(DataModelSerializationTest, AValueThatDoesNotConvertStopsTheRestore) {
  struct Case {
    // The stored form holds one bad value, and the error must name the member it belongs to.
    const char* stored;
    const char* member;
  };
  // Conversion is strict: a text is not parsed as a number, a number is not turned into text, 1 is
  // not true, and 3000000000 is refused rather than cut down to 32 bits.
  const Case cases[] = {
      {R"({"tries":"four"})", "tries"},
      {R"({"tries":3000000000})", "tries"},    // past 32 bits
      {R"({"tries":null})", "tries"},          // a value type is never null
      {R"({"remember":1})", "remember"},
      {R"({"Username":42})", "Username"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LogCapture log;
    std::string error;
    // A failed restore returns no object at all, not one that is partly filled.
    EXPECT_EQ(Restore<SavedLogin>(*SerializationInfo::FromJson(Json::parse(c.stored)), error), nullptr);
    EXPECT_NE(error.find(std::string("SavedLogin.") + c.member), std::string::npos) << error;
  }

  std::string error;
  const Json nested = Json::parse(R"({"server":{"id":"one"}})");
  LogCapture log;
  EXPECT_EQ(Restore<DataMetaInfo>(*SerializationInfo::FromJson(nested), error), nullptr);
  // The error names the class and member where the conversion failed, here inside the nested
  // record, not the outer member "server".
  EXPECT_NE(error.find("DataServerInfo.id"), std::string::npos) << error;
  // Only a JSON object can hold named values, so an array gives an empty result. The calls above
  // dereference it directly because their input is an object.
  EXPECT_FALSE(SerializationInfo::FromJson(Json::array()).has_value());
}

}  // namespace
}  // namespace Orvane::Core::Model
