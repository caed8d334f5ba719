/*
 * Turns the JSON text of a scenario's hall section into HallSettings. ParseHall fills a copy of
 * the settings it was given and hands it back only when nothing failed. The readers for the
 * section and its nested objects share one error string, so the first problem makes the later
 * reads do nothing and is the one the caller sees. Sections are read in a fixed order, whatever
 * their order in the text, because a room takes its default size from the games read before it.
 * Referees and push commands are looked up by name in two tables, and an unknown name fails the
 * parse.
 */
#include "testserver/HallScenario.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/freecoin.pb.h"
#include "game/jar.pb.h"
#include "game/leaderboard.pb.h"
#include "game/lucky.pb.h"
#include "game/message.pb.h"
#include "game/push.pb.h"
#include "testserver/bacay/BaCayReferee.h"
#include "testserver/lieng/LiengReferee.h"
#include "testserver/maubinh/MauBinhReferee.h"
#include "testserver/phom/PhomReferee.h"
#include "testserver/sam/SamReferee.h"
#include "testserver/taixiu/TaiXiuHouse.h"
#include "testserver/tienlen/TienLenReferee.h"
#include "testserver/xocdia/XocDiaReferee.h"

namespace Orvane::TestServer {

namespace {

using Json = nlohmann::json;
namespace Push = ::game::message::protobuf::push;

// Reads typed keys of one object; the first problem is kept and every
// later read is skipped.
class Reader {
 public:
  // The object and the error string are held by reference and must outlive the reader; the path is
  // its own copy.
  Reader(const Json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  // A missing key leaves the target as it was, so the value already there serves as the default. A
  // value of another type sets the error and also leaves the target alone.
  template <class T>
  void Get(const char* key, T& out) {
    if (!error_.empty() || !object_.contains(key)) return;
    const Json& value = object_[key];
    bool fits = false;
    // bool has to be tested first, because C++ counts it among the integral types and the next
    // branch would then ask for a number.
    if constexpr (std::is_same_v<T, bool>) {
      fits = value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
      // A number written as 5.0 is a float to the JSON library and does not pass.
      fits = value.is_number_integer();
    } else if constexpr (std::is_same_v<T, std::string>) {
      fits = value.is_string();
    } else {
      // Whatever is left is read as a list of strings, such as the bot names. An empty list passes
      // and replaces the default.
      fits = value.is_array() &&
             std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
    }
    if (!fits) {
      error_ = where_ + "." + key + " has the wrong type";
      return;
    }
    out = value.get<T>();
  }

  // Reads a whole number and multiplies it by the scale: 5 under "countdownSeconds" with scale
  // 1000 gives 5000 ms.
  void Millis(const char* key, Realtime::Milliseconds& out, int scale = 1) {
    std::int64_t value = 0;
    // Without this a missing key would leave value at 0 and overwrite the default duration with
    // zero.
    bool present = object_.contains(key);
    Get(key, value);
    if (present && error_.empty()) out = Realtime::Milliseconds(value * scale);
  }

  // Each element of an array of objects.
  void Each(const char* key, const std::function<void(Reader&)>& read) {
    if (!error_.empty() || !object_.contains(key)) return;
    const Json& list = object_[key];
    if (!list.is_array()) {
      error_ = where_ + "." + key + " must be a list";
      return;
    }
    for (std::size_t i = 0; i < list.size() && error_.empty(); ++i) {
      if (!list[i].is_object()) {
        error_ = where_ + "." + key + "[" + std::to_string(i) + "] must be an object";
        return;
      }
      // The path grows with the nesting, so a problem in the third room reads "hall.rooms[2].stake
      // has the wrong type". The shared error string also ends the loop here and the reads that
      // follow.
      Reader element(list[i], where_ + "." + key + "[" + std::to_string(i) + "]", error_);
      read(element);
    }
  }

  // A protocol message written with its field names.
  void Message(const char* key, google::protobuf::Message& message) {
    if (!error_.empty() || !object_.contains(key)) return;
    // Protobuf's JSON reader takes text, so the parsed value is written out again for it. With its
    // default options a field name the message does not have is an error.
    auto status = google::protobuf::util::JsonStringToMessage(object_[key].dump(), &message);
    if (!status.ok()) error_ = where_ + "." + key + " does not read: " + std::string(status.message());
  }

  bool Has(const char* key) const { return object_.contains(key); }
  // The key must be present, since the library does not define this lookup for a missing one.
  // Callers ask Has first.
  const Json& At(const char* key) const { return object_[key]; }
  const std::string& Where() const { return where_; }
  // Keeps an earlier problem. A userName given as a number stays empty and would fail the check
  // for a name too, but the message about its type is the one that remains.
  void Fail(std::string problem) {
    if (error_.empty()) error_ = where_ + ": " + std::move(problem);
  }
  bool Ok() const { return error_.empty(); }

 private:
  const Json& object_;
  std::string where_;
  std::string& error_;
};

// One push a scenario may name: its command, the key its bytes travel under, and a maker of an
// empty message of the right type for the JSON to fill.
struct PushKind {
  const char* cmd;
  const char* key;
  std::function<std::unique_ptr<google::protobuf::Message>()> make;
};

template <class M>
std::unique_ptr<google::protobuf::Message> Make() {
  return std::make_unique<M>();
}

// Built on the first call and shared afterwards. A new push command needs a line here, and
// ParseHall then accepts it.
const std::vector<PushKind>& PushKinds() {
  static const std::vector<PushKind> kinds = {
      {"cfg", "", Make<Push::PB_ConfigGame>},
      {"p3", "m", Make<Push::PB_Push_TopupConfig>},
      {"p4", "m", Make<Push::PB_Push_Announcements>},
      {"p5", "m", Make<::game::message::protobuf::freecoin::PB_FreeCoinInfo>},
      {"p6", "m", Make<Push::PB_ChatMessages>},
      {"p7", "m", Make<Push::PB_DailyGift>},
      {"mm", "m", Make<::game::message::protobuf::message::PB_Messages>},
      {"ag", "", Make<Push::PB_Agencies>},
      {"lr1", "m", Make<::game::message::protobuf::lucky::PB_LR_Config>},
      {"lrh", "m", Make<::game::message::protobuf::lucky::PB_LR_Histories>},
      {"-1", "m", Make<::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin>},
  };
  return kinds;
}

KvObject Bytes(const char* key, const google::protobuf::Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

}  // namespace

namespace {

// Differs from the Make above in its return type alone, and the pointer type in NamedReferee picks
// this one. It has to stay below PushKinds, where std::function could not choose between the two.
template <typename R>
std::unique_ptr<ITableReferee> Make() {
  return std::make_unique<R>();
}

// The referees a scenario file may name, one line per game.
struct NamedReferee {
  // The view points at a string literal, and the maker is a plain function pointer, which lets the
  // table be a compile-time constant.
  std::string_view name;
  std::unique_ptr<ITableReferee> (*make)();
};
constexpr NamedReferee kReferees[] = {
    {"highcard", &Make<HighCardReferee>}, {"tienlen", &Make<TienLenReferee>}, {"sam", &Make<SamReferee>},
    {"phom", &Make<PhomReferee>},         {"bacay", &Make<BaCayReferee>},     {"lieng", &Make<LiengReferee>},
    {"xocdia", &Make<XocDiaReferee>},     {"maubinh", &Make<MauBinhReferee>},
};

}  // namespace

// The name must match exactly, including case. An unknown one gives an empty factory, which the
// caller has to test before use.
RefereeFactory RefereeNamed(const std::string& name) {
  for (const NamedReferee& referee : kReferees) {
    if (referee.name == name) return referee.make;
  }
  return {};
}

bool ParseHall(std::string_view text, HallSettings& hall, std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value and is reported below
  // like a value that is no object.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "\"hall\" must be an object";
    return false;
  }
  // A reader takes any text in here as a failure, so a message left from an earlier call would
  // silently skip the whole section.
  error.clear();
  // Working on a copy leaves the caller's settings untouched when a later key fails.
  HallSettings result = hall;
  Reader read(root, "hall", error);
  // A list that is given replaces the default one, so an empty list removes all accounts. The same
  // goes for zone games, rooms and pushes.
  if (read.Has("accounts")) result.accounts.clear();
  read.Each("accounts", [&](Reader& entry) {
    HallAccount account;
    entry.Get("userName", account.userName);
    entry.Get("password", account.password);
    entry.Get("userId", account.userId);
    entry.Get("gold", account.gold);
    entry.Get("fullName", account.fullName);
    // The name shown falls back to the login name.
    if (account.fullName.empty()) account.fullName = account.userName;
    if (account.userName.empty()) entry.Fail("an account needs a userName");
    result.accounts.push_back(account);
  });
  read.Get("acceptUnknownUsers", result.acceptUnknownUsers);
  read.Get("acceptAnySocialToken", result.acceptAnySocialToken);
  read.Get("newAccountGold", result.newAccountGold);
  read.Get("jar", result.jar);
  read.Get("feePercent", result.feePercent);
  read.Get("seed", result.seed);
  read.Millis("countdownSeconds", result.countdown, 1000);
  read.Get("lobbyMessage", result.lobbyMessage);
  read.Get("loginMessage", result.loginMessage);
  if (read.Ok() && read.Has("bots")) {
    if (!read.At("bots").is_object()) {
      read.Fail("\"bots\" must be an object");
    } else {
      Reader bots(read.At("bots"), "hall.bots", error);
      bots.Millis("delayMs", result.bots.delay);
      bots.Millis("thinkMs", result.bots.think);
      bots.Get("gold", result.bots.gold);
      bots.Get("fillTo", result.bots.fillTo);
      bots.Get("names", result.bots.names);
    }
  }
  read.Each("games", [&](Reader& entry) {
    std::int32_t game = 0;
    std::int32_t seats = 0;
    std::string referee;
    entry.Get("game", game);
    entry.Get("seats", seats);
    entry.Get("referee", referee);
    // An entry may set the seats, the referee or both; what it leaves out keeps its default for
    // that game.
    if (seats > 0) result.seatsByGame[game] = seats;
    if (!referee.empty()) {
      if (auto factory = RefereeNamed(referee)) {
        result.referees[game] = factory;
      } else {
        entry.Fail("no referee is called \"" + referee + "\"");
      }
    }
  });
  if (read.Has("zoneGames")) result.zoneGames.clear();
  read.Each("zoneGames", [&](Reader& entry) {
    std::string name;
    entry.Get("name", name);
    if (name != "taixiu") return entry.Fail("no zone game is called \"" + name + "\"");
    TaiXiuSettings tx;
    entry.Millis("bettingSeconds", tx.betting, 1000);
    entry.Millis("resultSeconds", tx.result, 1000);
    entry.Get("bots", tx.bots);
    entry.Get("botGold", tx.botGold);
    entry.Get("feePercent", tx.feePercent);
    // The settings are captured by value, because the factory runs after this reader is gone, and
    // each call makes a house of its own.
    result.zoneGames.push_back([tx] { return std::make_unique<TaiXiuHouse>(tx); });
  });
  if (read.Has("rooms")) result.rooms.clear();
  read.Each("rooms", [&](Reader& entry) {
    RoomSetup room;
    entry.Get("id", room.roomId);
    entry.Get("number", room.roomNumber);
    entry.Get("game", room.game);
    entry.Get("stake", room.stakes);
    // The size starts from the seats of the room's game, or 4 when none are set, and the room's
    // own "seats" then overrides it. With 5 seats set for game 2, a room of game 2 without "seats"
    // gets 5.
    auto seats = result.seatsByGame.find(room.game);
    room.size = seats != result.seatsByGame.end() ? seats->second : 4;
    entry.Get("seats", room.size);
    entry.Get("password", room.password);
    entry.Get("locked", room.locked);
    entry.Get("playing", room.playing);
    entry.Get("ruleType", room.gameRuleType);
    entry.Get("bots", room.bots);
    // A stake of 0 is allowed; the id and the size must be above 0.
    if (room.roomId <= 0 || room.size <= 0 || room.stakes < 0) entry.Fail("a room needs an id, seats and a stake");
    result.rooms.push_back(room);
  });
  if (read.Has("pushes")) result.afterLogin.clear();
  read.Each("pushes", [&](Reader& entry) {
    std::string cmd;
    entry.Get("cmd", cmd);
    const auto& kinds = PushKinds();
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const PushKind& k) { return cmd == k.cmd; });
    if (kind == kinds.end()) return entry.Fail("no push is called \"" + cmd + "\"");
    // The command decides the message type, and with it the field names the JSON may use.
    auto message = kind->make();
    entry.Message("message", *message);
    if (!entry.Ok()) return;
    // The table makes a PB_ConfigGame for this command, so the copy through the base type fits.
    // With several "cfg" entries each is pushed, but the last one is the configuration the hall
    // works with.
    if (cmd == "cfg") result.config.CopyFrom(*message);
    result.afterLogin.push_back({cmd, Bytes(kind->key, *message)});
  });
  // Gift codes, cards, exchange prices and store products are added to those already in the
  // settings; they do not replace them.
  read.Each("giftCodes", [&](Reader& entry) {
    GiftCode gift;
    entry.Get("code", gift.code);
    entry.Get("gold", gift.gold);
    entry.Get("message", gift.message);
    if (gift.code.empty()) entry.Fail("a gift code needs its code");
    result.giftCodes.push_back(gift);
  });
  read.Each("cards", [&](Reader& entry) {
    ScratchCard card;
    entry.Get("telco", card.telco);
    entry.Get("code", card.code);
    entry.Get("serial", card.serial);
    entry.Get("amount", card.amount);
    entry.Get("gold", card.gold);
    if (card.code.empty() || card.serial.empty()) entry.Fail("a card needs its code and serial");
    result.cards.push_back(card);
  });
  read.Each("exchange", [&](Reader& entry) {
    ExchangeCard card;
    entry.Get("cardValue", card.cardValue);
    entry.Get("goldCost", card.goldCost);
    if (card.cardValue <= 0 || card.goldCost <= 0) entry.Fail("an exchange card needs a face value and a price");
    result.exchange.push_back(card);
  });
  read.Millis("exchangeDeliverySeconds", result.exchangeDelivery, 1000);
  read.Each("storeProducts", [&](Reader& entry) {
    StoreProduct product;
    entry.Get("id", product.id);
    entry.Get("gold", product.gold);
    if (product.id.empty() || product.gold <= 0) entry.Fail("a store product needs an id and its gold");
    result.storeProducts.push_back(product);
  });
  read.Get("treasury", result.treasury);
  if (read.Ok() && read.Has("freeCoin")) {
    if (!read.At("freeCoin").is_object()) {
      read.Fail("\"freeCoin\" must be an object");
    } else {
      Reader coin(read.At("freeCoin"), "hall.freeCoin", error);
      coin.Get("like", result.freeCoin.like);
      coin.Get("share", result.freeCoin.share);
      coin.Get("rate", result.freeCoin.rate);
      coin.Get("video", result.freeCoin.video);
      coin.Get("banner", result.freeCoin.banner);
    }
  }
  if (read.Ok() && read.Has("jarHistories")) {
    ::game::message::protobuf::jar::PB_Jar_Histories histories;
    read.Message("jarHistories", histories);
    // Kept as ready bytes, and set only if the message could be read.
    if (read.Ok()) result.jarHistories = Bytes("", histories);
  }
  if (!error.empty()) return false;
  // The one place where the caller's settings change.
  hall = std::move(result);
  return true;
}

}  // namespace Orvane::TestServer
