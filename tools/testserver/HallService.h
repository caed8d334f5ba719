#pragma once

// The hall of a local game server: logins of the three kinds answered with
// "auth", the pushed configuration, the lobby's room list and the room
// join. It installs its handlers on a RealtimeServer:
//
//   RealtimeServer server;
//   HallService hall(server, HallSettings{...});   // handlers installed
//   server.Start();
//
// Logins ("$" = "1" user name and password "7", "2" social id as user name
// and token "6", "3" registration with password "7" and phone "8") are
// accepted, then answered with "auth" (PB_Auth_Response under "m") and the
// pushes (by default "cfg" under ""), or refused with "er" (PB_Error under
// "m"). Extension requests: "sg" → "lj" then "rs" (PBRoomList under "c");
// "f5" → "rs"; "jr" ("r" room id) → "rj" (PB_RoomJoin under "m") or "er";
// "pl" → "rj" of the first room; "lr" → "rlo"; "ug" → "ll".

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/push.pb.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::TestServer {

struct HallAccount {
  std::string userName;
  std::string password;  // user-name accounts; a social account's token is any non-empty text
  std::int32_t userId = 0;
  std::int64_t gold = 0;
  std::string fullName;
  std::int64_t fbId = 0;
};

struct HallRoom {
  std::int32_t roomId = 0;
  std::int32_t roomNumber = 0;
  std::int32_t stakes = 0;
  std::int32_t size = 4;
  std::int32_t userCount = 0;
  bool playing = false;
  bool locked = false;
  std::string gameRuleType;
};

// One extension response the hall sends after a login.
struct HallPush {
  std::string cmd;
  KvObject params;
};

struct HallSettings {
  std::vector<HallAccount> accounts;
  // Unknown user names log in as new accounts (local play) instead of "er".
  bool acceptUnknownUsers = false;
  std::vector<HallRoom> rooms;
  std::int32_t jar = 0;
  // Sent after "auth"; empty: the configuration push "cfg" with `config`.
  std::vector<HallPush> afterLogin;
  ::game::message::protobuf::push::PB_ConfigGame config;
};

class HallService {
 public:
  static constexpr const char* kWrongPassword = "Sai tên đăng nhập hoặc mật khẩu";
  static constexpr const char* kAccountExists = "Tài khoản đã tồn tại";
  static constexpr const char* kNoRoom = "Bàn chơi không tồn tại";

  HallService(RealtimeServer& server, HallSettings settings);
  HallService(const HallService&) = delete;
  HallService& operator=(const HallService&) = delete;

  // The default local hall: two accounts, a room list, the configuration.
  static HallSettings LocalPlay();
  // The configuration push the default hall sends.
  static ::game::message::protobuf::push::PB_ConfigGame DefaultConfig();

  // The game chosen by each live session ("sg").
  std::int32_t SelectedGame(SessionId session) const;

 private:
  void OnLogin(Session& session, const RequestRecord& login);
  void SendAuth(Session& session, const HallAccount& account);
  void SendRooms(Session& session);
  void Join(Session& session, const HallRoom* room);
  static KvObject Error(const std::string& message, std::int32_t code);

  RealtimeServer& server_;
  mutable std::mutex mutex_;
  HallSettings settings_;
  std::map<SessionId, std::int32_t> selected_;
  std::int32_t nextUserId_ = 1000;
};

}  // namespace Orvane::TestServer
