#pragma once

// The hall of the local game server: accounts and logins, the lobby of each
// game with its rooms, one TableHost per room, the economy requests and the
// pushes after a login. It installs its handlers on a RealtimeServer:
//
//   RealtimeServer server({.timers = clock});
//   HallService hall(server, HallService::LocalPlay());   // handlers installed
//   server.Start();
//
// Requests and answers (payloads under "m" unless said; README.md has the
// whole table):
//   login "$" = "1" user name and password "7", "2" social id as user name
//   and token "6", "3" registration with password "7" and phone "8" →
//   "auth" PB_Auth_Response and the pushes (default "cfg" under ""), or "er".
//   "sg" ("g" game) → "lj", "rs" (PBRoomList under "c"), the lobby's "am".
//   "ug" → "ll". "f5" → "rs". "jr" ("r" room, "p" password), "pl" (quick
//   join), "pls" ("i" stake position) → "rj" PB_RoomJoin and the table, or
//   "er" PB_Error with a HallError code. "lr" → the lobby ("lj", "rs") when
//   no round of the player's runs; during one "rlo" (leave registered; the
//   player goes at its end), asked again "rlc" (cancelled).
//   "ry", "uy", "pm" and the referee's moves go to the table (TableHost.h).
//   "gc" (code under "") and the free-coin requests ("fcl", "fcs", "fcr",
//   "frwdV", "fbanner") → "$" with the new gold and "am", or "er".
//   "jh" → "jh" (PB_Jar_Histories under ""). "mn", "me" ("m" id) → the same
//   code with "i". "pp" ("o" old, "n" new) → "pp" or "er".
// Every lobby of a game gets a fresh "rs" whenever a room of that game
// changes (seats, state, a room made or gone).
//
// Handlers and timers run under one lock; timers on the hall's clock (a
// manual one in tests: moving it runs countdowns, bots and turns on the
// calling thread). Answers go out through RealtimeServer::Push, in the
// order the hall produced them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/push.pb.h"
#include "testserver/HallTypes.h"
#include "testserver/RealtimeServer.h"
#include "testserver/TableHost.h"

namespace Orvane::TestServer {

// A seat as the hall holds it now.
struct SeatView {
  int position = 0;
  std::string userName;
  std::int32_t userId = 0;
  std::int64_t gold = 0;
  bool bot = false;
  bool ready = false;
  bool leaving = false;  // registered to leave at the round's end
};

// A room as the hall holds it now.
struct RoomView {
  RoomSetup setup;  // stake, seats, password, lock; `playing` as listed
  TableHost::Phase phase = TableHost::Phase::Waiting;
  int rounds = 0;
  std::vector<SeatView> seats;
  bool created = false;  // made with "pls"; goes when it empties
};

struct SocialToken {
  std::string id;  // the social-network user id to log in with
  std::string token;
};

class HallService {
 public:
  static constexpr const char* kWrongPassword = "Sai tên đăng nhập hoặc mật khẩu";
  static constexpr const char* kAccountExists = "Tài khoản đã tồn tại";
  static constexpr const char* kNoRoom = "Bàn chơi không tồn tại";
  static constexpr const char* kNotEnoughGold = "Bạn không đủ Vàng để vào bàn";
  static constexpr const char* kRoomFull = "Bàn chơi đã đủ người";
  static constexpr const char* kWrongRoomPassword = "Sai mật khẩu bàn chơi";
  static constexpr const char* kRoomLocked = "Bàn chơi đã bị khoá";
  static constexpr const char* kBadStake = "Mức cược không hợp lệ";
  static constexpr const char* kAtATable = "Bạn đang ở trong một bàn chơi";

  HallService(RealtimeServer& server, HallSettings settings);
  ~HallService();
  HallService(const HallService&) = delete;
  HallService& operator=(const HallService&) = delete;

  // The default local hall: two accounts, six Phom rooms, the configuration.
  static HallSettings LocalPlay();
  // The configuration push the default hall sends.
  static ::game::message::protobuf::push::PB_ConfigGame DefaultConfig();

  // --- scripting (any thread) -------------------------------------------------
  void SetBotDelay(Realtime::Milliseconds delay);
  void SetBotThink(Realtime::Milliseconds think);
  void SetBotFillTo(std::int32_t seats);
  void SetCountdown(Realtime::Milliseconds countdown);
  void SetSeed(std::uint64_t seed);
  // For rooms made later, and for the game's rooms where nobody sits now.
  void RegisterReferee(std::int32_t game, RefereeFactory factory);
  // An extension response to the user's live session; false when none.
  bool PushTo(const std::string& userName, const std::string& cmd, const KvObject& params);
  // A token the social login then accepts (the web port's /zq/social/token).
  SocialToken IssueSocialToken();

  // --- inspection (any thread) -----------------------------------------------
  // The game chosen by each live session ("sg"); 0 when none.
  std::int32_t SelectedGame(SessionId session) const;
  std::optional<SessionId> SessionOf(const std::string& userName) const;
  // The room the session sits in.
  std::optional<std::int32_t> RoomOf(SessionId session) const;
  // A game's rooms in list order (0: every room).
  std::vector<RoomView> Rooms(std::int32_t game = 0) const;
  std::optional<RoomView> Room(std::int32_t roomId) const;
  std::optional<std::int64_t> Gold(const std::string& userName) const;
  std::int64_t FeesCollected() const;
  // The house's gold (what top-ups and rewards are paid from).
  std::int64_t Treasury() const;
  // Every account's gold, the house's and the fees: constant while gold
  // only moves.
  std::int64_t TotalGold() const;
  // The jackpot: settings.jar at the start, less what bursts have paid.
  std::int64_t Jar() const;
  // Extension responses the hall has sent to the session so far: a test
  // that has received as many has seen everything.
  std::size_t SentTo(SessionId session) const;
  // Runs fn under the hall's lock on the zone game of that name; false when
  // there is none.
  bool InspectZoneGame(const std::string& name, const std::function<void(IZoneGame&)>& fn) const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace Orvane::TestServer
