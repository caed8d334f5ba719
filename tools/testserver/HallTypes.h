#pragma once

// What a hall is made of: accounts, rooms per game, bots, the economy and
// the pushes a login receives. Filled in code (HallService::LocalPlay) or
// from the "hall" section of a scenario file (Scenario.h, README.md).

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/push.pb.h"
#include "platform/realtime/KvObject.h"
#include "platform/realtime/Timers.h"
#include "testserver/Referee.h"
#include "testserver/ZoneGame.h"

namespace Orvane::TestServer {

// The "er" codes of the hall. The lobby reacts to kNotEnoughGold with its
// top-up offer; the others are shown as the server's text.
enum class HallError : std::int32_t {
  WrongLogin = 1,
  NotEnoughGold = 2,
  AtATable = 3,
  NoRoom = 4,
  RoomFull = 5,
  WrongPassword = 6,
  RoomLocked = 7,
  MoveRefused = 8,
  BadStake = 9,
  BadGiftCode = 10,
  RewardTaken = 11,
  WrongOldPassword = 12,
  BadCard = 13,
  BadExchange = 14,
  BadReceipt = 15,
};

struct HallAccount {
  std::string userName;
  std::string password;  // user-name accounts; a social account has none
  std::int32_t userId = 0;
  std::int64_t gold = 0;
  std::string fullName;
  std::int64_t fbId = 0;
};

// A room's description (the scenario's, or one a player created).
struct RoomSetup {
  std::int32_t roomId = 0;
  std::int32_t roomNumber = 0;
  std::int32_t game = 0;  // the game code (1 Phom, 2 TLMN, ...)
  std::int32_t stakes = 0;
  std::int32_t size = 4;  // seats
  std::string password;   // empty: open
  bool locked = false;    // closed to every join
  bool playing = false;   // shown as playing until a round of its own ends
  std::string gameRuleType = "normal";
  std::int32_t bots = 0;  // bots seated from the start
};

// One extension response a login receives after "auth".
struct HallPush {
  std::string cmd;
  KvObject params;
};

struct BotSettings {
  // Between one bot taking a seat and the next; 0: no bots come.
  Realtime::Milliseconds delay{0};
  // A bot's turn comes after this long (capped by the turn's limit).
  Realtime::Milliseconds think{1000};
  std::int64_t gold = 1'000'000;
  // Bots stop coming when this many seats are taken; 0: every seat.
  std::int32_t fillTo = 0;
  std::vector<std::string> names = {"Bot An", "Bot Binh", "Bot Chi", "Bot Dung", "Bot Giang", "Bot Hoa"};
};

struct GiftCode {
  std::string code;
  std::int64_t gold = 0;
  std::string message;  // the "am" text; empty: a default text
};

// A phone scratch card the hall takes once ("+c"): its carrier number,
// code and serial, its price and the gold it buys.
struct ScratchCard {
  std::int32_t telco = 0;
  std::string code;
  std::string serial;
  std::int64_t amount = 0;
  std::int64_t gold = 0;
};

// Gold for the free-coin actions; 0: the action is refused.
struct FreeCoinRewards {
  std::int64_t like = 0;     // "fcl", once per account
  std::int64_t share = 0;    // "fcs", once per account
  std::int64_t rate = 0;     // "fcr", once per account
  std::int64_t video = 0;    // "frwdV"
  std::int64_t banner = 0;   // "fbanner"
};

// One row of the reward exchange's price list ("lr1"): a phone card's face
// value and its price in gold.
struct ExchangeCard {
  std::int32_t cardValue = 0;
  std::int32_t goldCost = 0;
};

// A store pack ("iapG"): its product id and the gold it credits.
struct StoreProduct {
  std::string id;
  std::int64_t gold = 0;
};

struct HallSettings {
  std::vector<HallAccount> accounts;
  // Unknown user names log in as new accounts (local play) instead of "er".
  bool acceptUnknownUsers = false;
  // Social logins with tokens the web port did not issue are accepted too.
  bool acceptAnySocialToken = false;
  std::int64_t newAccountGold = 50000;
  std::vector<RoomSetup> rooms;
  // Seats of a room created with "pls", by game code; absent: 4.
  std::map<std::int32_t, std::int32_t> seatsByGame;
  std::int32_t jar = 0;
  // Sent after "auth"; empty: the configuration push "cfg" with `config`.
  std::vector<HallPush> afterLogin;
  ::game::message::protobuf::push::PB_ConfigGame config;
  // An administrator's notice after the pushes ("am"); empty: none.
  std::string loginMessage;
  // The lobby's announcement ("am" after "sg"); empty: none.
  std::string lobbyMessage;
  std::vector<GiftCode> giftCodes;
  FreeCoinRewards freeCoin;
  std::vector<ScratchCard> cards;
  // The reward exchange's price list, pushed as "lr1" (with the account's
  // history "lrh") after each login; empty: neither is pushed and "co" is
  // refused. An exchanged card is delivered after `exchangeDelivery`, and
  // the hall then takes it as a scratch card worth its face value.
  std::vector<ExchangeCard> exchange;
  // The store packs whose sandbox receipts ("iapG") the hall takes, once
  // per order.
  std::vector<StoreProduct> storeProducts;
  Realtime::Milliseconds exchangeDelivery{5000};
  // The house's gold: top-ups, gift codes and free coin are paid from it,
  // so the hall's gold (accounts, house, fees) only moves.
  std::int64_t treasury = 1'000'000'000'000;
  // The answer to "jh" (PB_Jar_Histories under ""); empty: no histories.
  KvObject jarHistories;
  BotSettings bots;
  // Start countdown of a table with a referee; negative: the configuration's
  // startGameCountdownSeconds (5 when it has none).
  Realtime::Milliseconds countdown{-1};
  std::int32_t feePercent = 5;
  std::uint64_t seed = 1;
  // Referees by game code; a game without one is a table to sit and chat at.
  std::map<std::int32_t, RefereeFactory> referees;
  // Games run at zone level for the hall's whole life (Tai Xiu).
  std::vector<ZoneGameFactory> zoneGames;
  // Null: the server's timer source.
  std::shared_ptr<Realtime::ITimerSource> timers;
};

// The gold a player needs at a table: the stake times the game's multiple.
std::int32_t ChipMultiple(std::int32_t game);
// The server's numbering of the create-room stakes ("pls" "i").
const std::vector<std::int32_t>& ServerStakes();

}  // namespace Orvane::TestServer
