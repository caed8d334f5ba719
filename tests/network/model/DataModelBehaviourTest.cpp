/*
 * Checks what the data records do when they are built, updated, copied and converted. Many tests
 * share one path: build a record, attach an EventLog once the setup is done, call one update, then
 * compare both the fields and the ordered list of announcements. The helper classes near the top
 * offer members whose names match a real record but whose types differ, which shows how UpdateData
 * pairs members. Some tests install shared static sources for the unique id, the sender or the
 * clock; these must be in place before the record is constructed and are set back to nullptr so
 * that other tests do not see them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/common.pb.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"

namespace Orvane::Core::Model {
namespace {

// Records what a record announces, in order: "attr:<name>" and "changed".
class EventLog {
 public:
  // Both callbacks capture this, so a log has to stay where it was built: a copied or moved one
  // would leave them writing into the old object. Declare it after the record and after any setup
  // calls, otherwise those calls show up in the expected lists.
  explicit EventLog(AbstractData& record)
      : attribute_(record.onAttributeChange.Subscribe(
            [this](const IDataModel&, const std::string& name) { events.push_back("attr:" + name); })),
        changed_(record.onDataChanged.Subscribe([this](const IDataModel&) { events.push_back("changed"); })) {}

  // Attribute entries carry the "attr:" prefix, so none of them can equal the bare word, whatever
  // the attribute is called.
  int Changed() const { return static_cast<int>(std::count(events.begin(), events.end(), "changed")); }

  // Stands before the two subscriptions on purpose. Members are destroyed in reverse order, so
  // both listeners are gone before the list they append to.
  std::vector<std::string> events;

 private:
  // Holding the handle keeps the listener attached; it detaches when the log goes out of scope.
  Engine::Subscription attribute_;
  Engine::Subscription changed_;
};

// ---- events ------------------------------------------------------------------------

TEST(DataEventTest, DispatchAttributeRaisesTheAttributeFirstAndTheChangeOnlyWhenAsked) {
  DataRoomInfo room;
  EventLog log(room);
  // With false the attribute listeners run and the record-wide change stays silent.
  room.DispatchAttribute("roomId", false);
  EXPECT_EQ(log.events, (std::vector<std::string>{"attr:roomId"}));
  room.DispatchAttribute("gameState", true);
  // The log is not cleared between the calls, so the first entry is still at the front.
  EXPECT_EQ(log.events, (std::vector<std::string>{"attr:roomId", "attr:gameState", "changed"}));
}

TEST(DataEventTest, ListenersRunInAddOrderAndRemovalTakesOutExactlyOne) {
  DataJar jar(0);
  std::vector<std::string> calls;
  // Add returns a token and the listener stays until Remove is called with it, while Subscribe
  // below returns a handle that removes its listener at the end of the scope.
  Engine::ListenerToken first = jar.onDataChanged.Add([&](const IDataModel&) { calls.push_back("a"); });
  jar.onDataChanged.Add([&](const IDataModel&) { calls.push_back("b"); });
  {
    // Lives only for this block, so "c" hears the first update and not the second.
    auto scoped = jar.onDataChanged.Subscribe([&](const IDataModel&) { calls.push_back("c"); });
    jar.UpdateInbox(1);
  }
  EXPECT_TRUE(jar.onDataChanged.Remove(first));
  EXPECT_FALSE(jar.onDataChanged.Remove(first));  // already gone
  // A default token belongs to no listener. Removing it must return false and leave "b" attached,
  // which the next update proves.
  Engine::ListenerToken never;
  EXPECT_FALSE(jar.onDataChanged.Remove(never));  // never added: nothing changes
  jar.UpdateInbox(2);
  // The first update gives a, b, c. By the second, "a" was removed by token and "c" by its scope,
  // which leaves only "b".
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "b"}));
}

TEST(DataEventTest, AHandleOutlivingItsRecordDoesNothing) {
  // Declared outside the block so that it is still there after the jar has been destroyed.
  Engine::Subscription handle;
  {
    DataJar jar(5);
    handle = jar.onDataChanged.Subscribe([](const IDataModel&) {});
    EXPECT_TRUE(handle.IsActive());
  }
  EXPECT_FALSE(handle.IsActive());
  // No expectation follows: the point is that resetting after the record has gone neither throws
  // nor touches freed memory.
  handle.Reset();
}

TEST(DataEventTest, AListenerExceptionReachesTheCodeThatRaised) {
  DataJar jar(5);
  jar.onDataChanged.Add([](const IDataModel&) { throw std::runtime_error("listener"); });
  EXPECT_THROW(jar.UpdateInbox(7), std::runtime_error);
  // The new amount is stored before the listeners run, so a throwing listener does not undo the
  // update.
  EXPECT_EQ(jar.jar, 7);
}

TEST(DataEventTest, CopiesOfARecordStartWithoutListeners) {
  DataJar jar(5);
  int calls = 0;
  jar.onDataChanged.Add([&](const IDataModel&) { ++calls; });
  // The copy takes the value 5 but not the listener. If listeners were copied too, the update
  // below would raise calls to 1.
  DataJar copy = jar;
  copy.UpdateInbox(9);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(copy.jar, 9);
}

// ---- UpdateData ------------------------------------------------------------------------

class GoldAsInt : public DataModel {
 public:
  std::int32_t gold = 0;  // same name as UserInfo.gold, another type
  // Matches UserInfo in both name and type, so it is the member that must still be copied while
  // gold is skipped.
  std::optional<std::string> avatar;

  ORVANE_MEMBERS(GoldAsInt, DataModel,
                 ORVANE_PROPERTY(gold),
                 ORVANE_PROPERTY(avatar))

  GoldAsInt() = default;
};

// Shows that one member of another container type does not stop the rest of the copy: rewards is
// skipped and dayNumber still goes across.
class RewardsAsArray : public DataModel {
 public:
  std::optional<std::vector<std::int32_t>> rewards;  // DataDailyGift declares it as a list
  std::int32_t dayNumber = 0;

  ORVANE_MEMBERS(RewardsAsArray, DataModel,
                 ORVANE_PROPERTY(rewards),
                 ORVANE_PROPERTY(dayNumber))

  RewardsAsArray() = default;
};

TEST(UpdateDataTest, NullSourceValuesAreCopiedOnlyWhenNullAble) {
  struct Case {
    bool nullAble;
    std::optional<std::string> expectedName;
  };
  for (const Case& c : {Case{false, "held"}, Case{true, std::nullopt}}) {
    SCOPED_TRACE(c.nullAble);
    // Every member that is checked below starts with a value the source lacks, so a copied null or
    // zero can be told from an untouched member.
    UserInfo target(1, "held", "Held", "a1", "090", "0", 10, "s", 1, 1, 5);
    UserInfo source;  // every text null, every number 0
    source.id = 9;
    // The last argument turns the announcements off; only the copying matters here.
    target.UpdateData(source, c.nullAble, false);
    // For userName, false keeps "held" and true overwrites it with null.
    EXPECT_EQ(target.userName, c.expectedName);
    EXPECT_EQ(target.id, 9);  // value types are never null
    // The zero replaces 10 in both cases, because nullAble only holds back nulls and a zero is an
    // ordinary value.
    EXPECT_EQ(target.gold, 0);
  }
}

TEST(UpdateDataTest, AutoDispatchReportsEveryPairInSourceOrderThenTheChange) {
  UserInfo target(1, "held", "Held", "a1", "090", "0", 10, "s", 1, 1, 5);
  // The avatar is null on purpose: with nullAble false it must be announced and yet leave the
  // target's "a1" alone.
  DataLeaderBoardItem source(3, "other", "Other", std::nullopt, 777);
  EventLog log(target);
  target.UpdateData(source, false, true);
  // Shared names and types: gold (64-bit) and avatar (text). "username" is
  // not "userName"; rank and coin have no counterpart.
  EXPECT_EQ(log.events, (std::vector<std::string>{"attr:gold", "attr:avatar", "changed"}));
  EXPECT_EQ(target.gold, 777);
  EXPECT_EQ(target.avatar, "a1");  // null in the source: reported, not copied
  EXPECT_EQ(target.userName, "held");
}

TEST(UpdateDataTest, SameNameWithAnotherTypeIsNotPaired) {
  UserInfo target;
  target.gold = 5;
  GoldAsInt source;
  source.gold = 9;
  source.avatar = "pic";
  EventLog log(target);
  // Both switches are on, so neither a null check nor silence can explain why gold is missing from
  // the log.
  target.UpdateData(source, true, true);
  // The source's 9 would fit easily into 64 bits, but no widening takes place: the types have to
  // be the same.
  EXPECT_EQ(target.gold, 5);
  EXPECT_EQ(target.avatar, "pic");
  EXPECT_EQ(log.events, (std::vector<std::string>{"attr:avatar", "changed"}));

  DataDailyGift gift;
  RewardsAsArray array;
  array.rewards = std::vector<std::int32_t>{1, 2};
  array.dayNumber = 4;
  // Nulls may be copied here and the source holds {1, 2}, so only the type difference can leave
  // rewards empty.
  gift.UpdateData(array, true, false);
  EXPECT_FALSE(gift.rewards.has_value());  // an array is not a list
  EXPECT_EQ(gift.dayNumber, 4);
}

TEST(UpdateDataTest, WithoutPairsOnlyTheChangeIsRaised) {
  DataJar target(5);
  ResponseStartGame source;
  EventLog log(target);
  // These two records share no member of the same name and type, so nothing is copied, yet the
  // change is still announced once.
  target.UpdateData(source, true, true);
  EXPECT_EQ(log.events, (std::vector<std::string>{"changed"}));
}

// ---- users ------------------------------------------------------------------------------

TEST(UserInfoTest, UpdateInfoCopiesExactlyTheEightMembers) {
  UserInfo held(1, "old", "Old", "a-old", "090", "11", 100, "s-old", 3, 4, 1000);
  // The game counters are not constructor arguments. They get different values on each side so
  // that copying one by mistake would show.
  held.numberTotalGames = 7;
  held.numberWinGames = 5;
  held.numberLossGames = 2;
  UserInfo reply(2, "new", "New", "a-new", "091", "22", 200, "s-new", 30, 40, 2000);
  reply.numberTotalGames = 70;
  reply.numberWinGames = 50;
  reply.numberLossGames = 20;
  EventLog log(held);
  held.UpdateInfo(reply);

  const Json after = held.ToDictionary();
  const Json copied = reply.ToDictionary();
  // Rebuilt from the old arguments, because held itself has already been changed by the update.
  const UserInfo before(1, "old", "Old", "a-old", "090", "11", 100, "s-old", 3, 4, 1000);
  Json kept = before.ToDictionary();
  kept["numberTotalGames"] = 7;
  kept["numberWinGames"] = 5;
  kept["numberLossGames"] = 2;
  // These are the eight members taken from the reply. A member that UpdateInfo starts to copy must
  // be added here, or the loop below will expect its old value.
  const std::vector<std::string> fromReply = {"id", "userName", "fullName", "avatar", "mobile", "facebookId", "gold",
                                              "sessionId"};
  // Walks every key of the result rather than a chosen few, so an unexpected copy fails as well.
  // For example gold must be 200 from the reply, while totalBanner must stay 3 and not become 30.
  for (const auto& [name, value] : after.items()) {
    SCOPED_TRACE(name);
    const bool takesReply = std::find(fromReply.begin(), fromReply.end(), name) != fromReply.end();
    EXPECT_EQ(value, takesReply ? copied[name] : kept[name]);
  }
  // The individual members are not announced, only the change as a whole, and only once.
  EXPECT_EQ(log.events, (std::vector<std::string>{"changed"}));
}

TEST(UserInfoTest, AssetAndAvatarUpdatesAnnounceTheChange) {
  UserInfo user;
  EventLog log(user);
  // The amount lies above the 32-bit limit of 2147483647, so a narrowed parameter or member would
  // fail the next check.
  user.UpdateAsset(3'000'000'000);
  EXPECT_EQ(user.gold, 3'000'000'000);
  user.UpdateAvatar("avatar_3");
  EXPECT_EQ(user.avatar, "avatar_3");
  EXPECT_EQ(log.Changed(), 2);
  // Members are plain data; listeners hear about a change only through the update and dispatch
  // methods.
  user.gold = 5;  // a plain set raises nothing
  EXPECT_EQ(log.Changed(), 2);
}

// ---- economy -------------------------------------------------------------------------------

std::shared_ptr<CardHistory> History(const std::string& code, std::int32_t status) {
  // The arguments after the name are the timestamp, status, card type, card code, serial and card
  // value. Code and serial are null, as they are before an update fills them in.
  return std::make_shared<CardHistory>(code, "card " + code, 1000, status, 1, std::nullopt, std::nullopt, 10000);
}

// Turns the list into texts such as "b/1" so that order and status are compared together. The list
// and every code must be present, since both are dereferenced without a check.
std::vector<std::string> Codes(const DataCardHistory& history) {
  std::vector<std::string> codes;
  for (const auto& entry : *history.histories) codes.push_back(*entry->code + "/" + std::to_string(entry->status));
  return codes;
}

TEST(DataCardHistoryTest, BuildingOrdersByStatusKeepingTheGivenOrderAmongEquals) {
  // Both entries with status 1 move to the front as b, d, the order they were given in. An
  // unstable sort could swap them.
  const DataCardHistory history({History("a", 2), History("b", 1), History("c", 3), History("d", 1)});
  EXPECT_EQ(Codes(history), (std::vector<std::string>{"b/1", "d/1", "a/2", "c/3"}));
  // A record built without a list has none at all, which differs from holding an empty one.
  EXPECT_FALSE(DataCardHistory().histories.has_value());
}

TEST(DataCardHistoryTest, UpdateCardHistoryCases) {
  struct Case {
    const char* name;
    std::shared_ptr<CardHistory> update;
    bool withCallback;
    std::vector<std::string> expectedCodes;
    int expectedCallbacks;
    bool expectedNewCard;
  };
  // Builds an update to status 2 whose name, timestamp, type and value differ from the held entry.
  auto done = [](const std::string& code) {
    auto update = std::make_shared<CardHistory>(code, "ignored", 9, 2, 3, "CODE-1", "SERIAL-1", 1);
    return update;
  };
  // Status 1 is pending and 2 is done. The callback and the newCard mark depend on an entry moving
  // from 1 to 2 while a callback is given; an update that finds the entry already at 2 triggers
  // neither.
  const Case cases[] = {
      {"a new request stands first, then status order", History("n", 1), true, {"n/1", "p/1", "d/2"}, 0, false},
      {"pending to done with a callback", done("p"), true, {"p/2", "d/2"}, 1, true},
      {"pending to done without a callback", done("p"), false, {"p/2", "d/2"}, 0, false},
      {"done again never calls back", done("d"), true, {"p/1", "d/2"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Given as d, p but sorted by the constructor, so each case starts from p/1, d/2. A new n/1
    // therefore lands before p/1, and p turned to status 2 stays ahead of d.
    DataCardHistory history({History("d", 2), History("p", 1)});
    EventLog log(history);
    int callbacks = 0;
    std::string text;
    // Stays empty unless the case asks for a callback, so UpdateCardHistory has to test it before
    // calling; calling an empty std::function throws.
    std::function<void(const std::string&)> callback;
    if (c.withCallback) {
      callback = [&](const std::string& t) {
        ++callbacks;
        text = t;
      };
    }
    history.UpdateCardHistory(c.update, callback);
    EXPECT_EQ(Codes(history), c.expectedCodes);
    EXPECT_EQ(callbacks, c.expectedCallbacks);
    EXPECT_EQ(history.newCard, c.expectedNewCard);
    // One announcement in each case, whether the entry was new, changed or already done.
    EXPECT_EQ(log.Changed(), 1);
    if (c.expectedCallbacks > 0) {
      EXPECT_EQ(text,
                "Thẻ điện thoại đổi thưởng của bạn đã được duyệt thành công!\n"
                "Vui lòng kiểm tra lại tại lịch sử đổi thưởng!");
    }
  }
}

TEST(DataCardHistoryTest, AnUpdateCopiesStatusCodeAndSerialOnly) {
  DataCardHistory history({History("p", 1)});
  // Each value other than the code differs from the held entry, so any member copied beyond the
  // three would show in the checks below.
  history.UpdateCardHistory(std::make_shared<CardHistory>("p", "other", 9, 2, 3, "CODE-1", "SERIAL-1", 1), nullptr);
  const CardHistory& entry = *history.histories->front();
  EXPECT_EQ(entry.status, 2);
  EXPECT_EQ(entry.cardCode, "CODE-1");
  EXPECT_EQ(entry.cardSerial, "SERIAL-1");
  EXPECT_EQ(entry.name, "card p");
  EXPECT_EQ(entry.timestamp, 1000);
  EXPECT_EQ(entry.cardType, 1);
  EXPECT_EQ(entry.cardValue, 10000);
}

TEST(DataCardHistoryTest, ANullUpdateClearsTheMarkAndStillAnnounces) {
  DataCardHistory history;
  // Set by hand so that the clearing is visible; a fresh record already starts without the mark.
  history.newCard = true;
  EventLog log(history);
  history.UpdateCardHistory(nullptr, nullptr);
  EXPECT_FALSE(history.newCard);
  // A null update must not create an empty list as a side effect.
  EXPECT_FALSE(history.histories.has_value());
  EXPECT_EQ(log.Changed(), 1);

  history.UpdateCardHistory(History("x", 1), nullptr);  // no list yet: one is made
  EXPECT_EQ(Codes(history), (std::vector<std::string>{"x/1"}));
}

TEST(EconomyRecordsTest, ConstructorsPutArgumentsInTheirMembers) {
  // The rate-application coins come before the gold among the arguments.
  const FreeCoiinConfig config(1, 2, 3, 4, "cap", "desc", "link", 8, 9, true, false, 12, 13, 14, 15);
  // Each number passed above equals its position among the arguments, so a swapped pair shows at
  // once: position 8 must end up in the coin member and 9 in the gold member.
  EXPECT_EQ(config.rateAppCoinAmount, 8);
  EXPECT_EQ(config.rateAppGoldAmount, 9);
  EXPECT_EQ(config.minDayShowAds, 15);

  // Five separate objects, compared by pointer below, so a mix-up between them is caught even
  // though their contents are defaults.
  auto sms = std::make_shared<TopupConfigSMS>();
  auto plus = std::make_shared<TopupConfigSMSPlus>();
  auto card = std::make_shared<TopupConfigCard>();
  auto google = std::make_shared<TopupConfigIAPGoogle>();
  auto apple = std::make_shared<TopupConfigIAPApple>();
  const TopupConfig topup(sms, plus, card, google, apple);
  EXPECT_EQ(topup.sms, sms);
  EXPECT_EQ(topup.smsPlus, plus);
  EXPECT_EQ(topup.card, card);
  EXPECT_EQ(topup.iapGoogle, google);
  EXPECT_EQ(topup.iapApple, apple);
  // There is no constructor argument for buyCoin, so it stays null.
  EXPECT_EQ(topup.buyCoin, nullptr);

  const JarHistoriy win(7, "an", 100, 5000, 90000, 3, 1234);
  EXPECT_EQ(win.timestamp, 1234);
  EXPECT_EQ(win.game, 3);
  const DataLeaderBoardItem row(1, "an", "An", "av", 5'000'000'000);
  EXPECT_EQ(row.gold, 5'000'000'000);
  EXPECT_EQ(row.avatar, "av");
  EXPECT_FALSE(row.fbId.has_value());
  const FreeCoinUserDetails details(true, false, true);
  EXPECT_TRUE(details.likefb);
  EXPECT_FALSE(details.sharefb);
  EXPECT_TRUE(details.ratedApp);
}

// ---- meta data and client details ------------------------------------------------------

TEST(MetaRecordsTest, VersionTextIsTheFourNumbersRunTogether) {
  struct Case {
    Version version;
    const char* text;
    // Empty means that the text does not fit into a 32-bit integer.
    std::optional<std::int32_t> number;
  };
  // The parts are joined without separator or padding: 1, 0, 70, 2 gives "10702". Different
  // versions can share a text, since 10, 7, 0, 2 gives the same one, so it cannot be split back
  // into its parts.
  const Case cases[] = {
      {Version(1, 0, 70, 2), "10702", 10702},
      {Version(10, 0, 0, 0), "10000", 10000},
      {Version(), "0000", 0},
      {Version(100, 100, 100, 100), "100100100100", std::nullopt},  // past 32 bits: no login number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.version.ToString(), c.text);
    EXPECT_EQ(c.version.ToInt32(), c.number);
  }
  Version loaded(1, 2, 3, 4);
  loaded.LoadDefault();
  EXPECT_EQ(loaded.ToString(), "10000");
}

TEST(MetaRecordsTest, ServerAddressesAreDottedUnsignedBytes) {
  using Bytes = std::optional<std::vector<std::uint8_t>>;
  struct Case {
    Bytes bytes;
    std::optional<std::string> text;
  };
  // A byte of 200 must print as 200; read as signed it would come out as -56. An empty array and a
  // missing one both give no text, not an empty text.
  const Case cases[] = {
      {Bytes(std::vector<std::uint8_t>{0, 0, 0, 0}), "0.0.0.0"},
      {Bytes(std::vector<std::uint8_t>{192, 168, 1, 10}), "192.168.1.10"},
      {Bytes(std::vector<std::uint8_t>{200, 1, 2, 255}), "200.1.2.255"},  // a negative wire integer
      {Bytes(std::vector<std::uint8_t>{}), std::nullopt},
      {Bytes(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataServerInfo::ConvertByteArrayToString(c.bytes), c.text);
  }
  // The constructor runs both addresses through the same conversion, so a missing asset address
  // stays null.
  const DataServerInfo server(3, "main", std::vector<std::uint8_t>{10, 0, 0, 7}, std::nullopt, 9933);
  EXPECT_EQ(server.ip, "10.0.0.7");
  EXPECT_FALSE(server.assetIp.has_value());
  EXPECT_EQ(server.port, 9933);
}

TEST(MetaRecordsTest, ClientDetailsStartFromTheDefaults) {
  // The source is read while the record is being constructed, so it has to be installed first.
  DataClientDetails::SetUniqueIdSource([] { return std::string("install-1"); });
  const DataClientDetails details;
  // Cleared before the first check, because a failing ASSERT leaves the test at once and would
  // otherwise keep the source installed.
  DataClientDetails::SetUniqueIdSource(nullptr);
  ASSERT_NE(details.version, nullptr);
  EXPECT_EQ(details.version->ToString(), "10000");
  EXPECT_EQ(details.platform, "i");
  EXPECT_EQ(details.distributor, "1");
  EXPECT_EQ(details.device, "GT-I9999");
  EXPECT_EQ(details.uniqueId, "install-1");
  EXPECT_FALSE(details.bundleId.value_or("").empty());
  // Without a source the id is an empty text rather than null.
  EXPECT_EQ(DataClientDetails().uniqueId, "");  // no source installed
  EXPECT_EQ(DeviceSet::DEVICE_LIST.at(DeviceType::ANDROID), "a");
  EXPECT_EQ(DeviceSet::DEVICE_LIST.at(DeviceType::WEB), "h");
}

// ---- mailbox ----------------------------------------------------------------------------------

std::shared_ptr<DataMessage> Message(std::int32_t id, bool seen, std::int64_t time) {
  // Only the id and the two sort keys, seen and time, are set; the ordering tests need nothing
  // else.
  auto message = std::make_shared<DataMessage>();
  message->id = id;
  message->seen = seen;
  message->time = time;
  return message;
}

// Expects a mailbox that holds a list, and reduces it to ids so that a wrong order is easy to
// read.
std::vector<std::int32_t> Ids(const DataInbox& inbox) {
  std::vector<std::int32_t> ids;
  for (const auto& message : *inbox.inbox) ids.push_back(message->id);
  return ids;
}

TEST(DataInboxTest, UpdateInboxPutsUnreadFirstThenNewestFirst) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<DataMessage>> messages;
    std::vector<std::int32_t> expected;
  };
  // In the first case both unread messages come first, 7 before 5, and the read one is last
  // although its time of 9 is the newest. In the second all times are equal, so unread 2, 4
  // precede read 1, 3 and each pair keeps its given order.
  const Case cases[] = {
      {"unread 5, read 9, unread 7", {Message(1, false, 5), Message(2, true, 9), Message(3, false, 7)}, {3, 1, 2}},
      {"equal keys keep their order", {Message(1, true, 4), Message(2, false, 4), Message(3, true, 4), Message(4, false, 4)},
       {2, 4, 1, 3}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataInbox inbox;
    EventLog log(inbox);
    inbox.UpdateInbox(c.messages);
    EXPECT_EQ(Ids(inbox), c.expected);
    // Holds for the empty mailbox too: the change is announced even when there is nothing to sort.
    EXPECT_EQ(log.Changed(), 1);
  }
}

TEST(DataInboxTest, ReadingAndDeletingReSortTheHeldMailbox) {
  DataInbox inbox(DataInbox::Messages{Message(1, false, 5), Message(2, false, 9), Message(3, true, 7)});
  EXPECT_EQ(Ids(inbox), (std::vector<std::int32_t>{1, 2, 3}));  // as given, unsorted
  // Passes the record's own list back in, so UpdateInbox must cope with an argument that is the
  // very list it replaces. The messages are shared pointers, so edits made through the held list
  // are seen by the next sort.
  inbox.UpdateInbox(*inbox.inbox);
  EXPECT_EQ(Ids(inbox), (std::vector<std::int32_t>{2, 1, 3}));
  // Reading the newest unread message moves it behind every unread one.
  (*inbox.inbox)[0]->seen = true;
  // Message 2, now read, falls behind unread 1 but stays ahead of read 3 because its time of 9
  // beats 7.
  inbox.UpdateInbox(*inbox.inbox);
  EXPECT_EQ(Ids(inbox), (std::vector<std::int32_t>{1, 2, 3}));
  // Deleting an id that is not there changes nothing but still announces.
  EventLog log(inbox);
  // Deleting works on a copy of the list, and the record changes only when UpdateInbox receives
  // the result.
  DataInbox::Messages kept = *inbox.inbox;
  std::erase_if(kept, [](const auto& m) { return m->id == 42; });
  inbox.UpdateInbox(kept);
  EXPECT_EQ(Ids(inbox), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(log.Changed(), 1);
}

// ---- table events ------------------------------------------------------------------------------

TEST(TableEventsTest, ReceiptsAreConvertedInWireOrder) {
  ::game::message::protobuf::common::PBReceiptList list;
  const ResponseMCommand none(list.receipts());
  // An empty receipt list becomes a present but empty list, not a missing one, so a reader may
  // loop over it directly.
  ASSERT_TRUE(none.myReceipts.has_value());
  EXPECT_TRUE(none.myReceipts->empty());

  using Row = std::tuple<std::int32_t, std::int64_t, std::int64_t>;
  // The rows differ in every column and include a negative change, so swapped members, a lost sign
  // or a wrong order would all be noticed.
  for (const auto& [user, gold, change] : {Row{4, 900, -100}, Row{7, 3'000'000'000, 100}}) {
    auto* receipt = list.add_receipts();
    receipt->set_userid(user);
    receipt->set_gold(gold);
    receipt->set_goldamount(change);
  }
  const ResponseMCommand two(list.receipts());
  // Stops the test on a wrong size, since the lines below index both entries.
  ASSERT_EQ(two.myReceipts->size(), 2u);
  EXPECT_EQ((*two.myReceipts)[0]->userId, 4);
  EXPECT_EQ((*two.myReceipts)[0]->goldAmount, -100);
  EXPECT_EQ((*two.myReceipts)[1]->userId, 7);
  EXPECT_EQ((*two.myReceipts)[1]->gold, 3'000'000'000);  // 64-bit balance
}

TEST(TableEventsTest, TheGameEventChannelCallsEachSubscriberOnceInOrder) {
  // Raised before anyone subscribes: the event is dropped, not kept for later, which is why each
  // subscriber below is called only once.
  const auto event = std::make_shared<ResponseUserReady>(3, std::vector<std::int32_t>{1, 3}, false);
  ServerEventDispatcher::SetGameEvent("uy", event);  // nobody listens: nothing happens

  std::vector<std::string> calls;
  // The channel is static and outlives the test. Keeping the handles in locals detaches the
  // lambdas, which refer to calls, when the test ends.
  auto first = ServerEventDispatcher::onGameEvent.Subscribe([&](const std::string& command, const auto& data) {
    calls.push_back("first " + command);
    // Compares the pointers: subscribers receive the same event object, not a copy.
    EXPECT_EQ(data, event);
  });
  auto second = ServerEventDispatcher::onGameEvent.Subscribe(
      [&](const std::string& command, const auto&) { calls.push_back("second " + command); });
  ServerEventDispatcher::SetGameEvent("uy", event);
  EXPECT_EQ(calls, (std::vector<std::string>{"first uy", "second uy"}));
}

// ---- chat lines ----------------------------------------------------------------------------------

TEST(DataChatTest, ALineTakesTheSignedInUserAndTheLocalTime) {
  auto me = std::make_shared<UserInfo>();
  me->userName = "me";
  // 2020-01-01 00:00:00 in ticks of 100 ns since 0001-01-01.
  constexpr std::int64_t kNewYear2020 = 637134336000000000;
  // Sender and time are taken in the constructor, so both sources must be set before the first
  // line is built.
  DataMessageBase::SetSenderSource([me] { return me; });
  DataMessageBase::SetTicksSource([] { return kNewYear2020; });
  // The three constructors take a text with a user name, a text alone, or a text with a seat
  // position.
  const DataChat received("hi", "peer");
  const DataChat sent("yo");
  const DataChat seated("x", 3);
  // Lines already built keep their sender and time, so the sources can go before the checks run.
  DataMessageBase::SetSenderSource(nullptr);
  DataMessageBase::SetTicksSource(nullptr);

  EXPECT_EQ(received.Sender, me);
  EXPECT_EQ(received.username, "peer");
  EXPECT_EQ(sent.Content, "yo");
  EXPECT_EQ(seated.pos, 3);
  EXPECT_EQ(received.TimeSent, kNewYear2020);
  using namespace std::chrono;
  // The ticks count local time, so the result is compared with a local date and no time zone is
  // applied.
  EXPECT_EQ(received.GetTimeSent(), local_days(year(2020) / January / 1));
}

TEST(DataChatTest, LocalTicksNowIsAfterTheUnixEpoch) {
  // A lower bound only, as the clock moves. A count that wrongly started at 1970 would be far
  // below it.
  EXPECT_GT(DataMessageBase::LocalTicksNow(), 621355968000000000);
}

}  // namespace
}  // namespace Orvane::Core::Model
