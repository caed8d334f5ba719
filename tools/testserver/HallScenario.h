#pragma once

// The "hall" section of a scenario file (README.md shows every key):
//
//   "hall": {
//     "accounts": [{"userName": "alice", "password": "alice123", "userId": 1001,
//                   "gold": 250000, "fullName": "Alice"}],
//     "acceptUnknownUsers": true, "acceptAnySocialToken": false,
//     "newAccountGold": 50000, "jar": 1500000, "feePercent": 5, "seed": 1,
//     "countdownSeconds": 5,
//     "bots": {"delayMs": 2000, "thinkMs": 1000, "gold": 1000000, "fillTo": 3,
//              "names": ["Bot An"]},
//     "games": [{"game": 2, "seats": 4, "referee": "highcard"}],
//     "zoneGames": [{"name": "taixiu", "bettingSeconds": 30, "resultSeconds": 15,
//                    "bots": 4, "botGold": 10000000, "feePercent": 2}],
//     "rooms": [{"id": 200, "number": 1, "game": 2, "stake": 100, "seats": 4,
//                "password": "", "locked": false, "playing": false,
//                "ruleType": "normal", "bots": 1}],
//     "pushes": [{"cmd": "cfg", "message": {...}}, {"cmd": "p7", "message": {...}}],
//     "loginMessage": "...", "lobbyMessage": "...",
//     "giftCodes": [{"code": "ORVANE", "gold": 20000, "message": "..."}],
//     "freeCoin": {"like": 1000, "share": 2000, "rate": 3000, "video": 500, "banner": 200},
//     "jarHistories": {...}
//   }
//
// Push messages and "jarHistories" are written with the protocol's field
// names (as "meta" is). Push commands: "cfg", "p3", "p4", "p5", "p6", "p7",
// "mm", "ag", "lr1", "lrh", "-1". A "cfg" push is also the configuration
// whose countdown the tables use.

#include <string>
#include <string_view>

#include "testserver/HallTypes.h"

namespace Orvane::TestServer {

// Starts from `hall` (its defaults) and applies the section; false, with
// the reason, for a key of the wrong type, an unknown push or referee, or a
// message that does not read.
bool ParseHall(std::string_view json, HallSettings& hall, std::string& error);

// The referees the scenario file can name ("highcard").
RefereeFactory RefereeNamed(const std::string& name);

}  // namespace Orvane::TestServer
