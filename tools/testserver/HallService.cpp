#include "testserver/HallService.h"

#include <algorithm>

#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"

namespace Orvane::TestServer {

namespace {

template <class Message>
Realtime::KvBytes Bytes(const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return Realtime::KvBytes(text.begin(), text.end());
}

}  // namespace

HallService::HallService(RealtimeServer& server, HallSettings settings) : server_(server), settings_(std::move(settings)) {
  for (const auto& account : settings_.accounts) nextUserId_ = std::max(nextUserId_, account.userId + 1);
  server_.OnLogin("", [this](Session& session, const RequestRecord& login) { OnLogin(session, login); });
  server_.OnExtension("sg", [this](Session& session, const RequestRecord& request) {
    {
      std::lock_guard lock(mutex_);
      selected_[session.Id()] = request.params.GetByte("g").ValueOr(0);
    }
    session.Send("lj", KvObject());
    SendRooms(session);
  });
  server_.OnExtension("f5", [this](Session& session, const RequestRecord&) { SendRooms(session); });
  server_.OnExtension("jr", [this](Session& session, const RequestRecord& request) {
    const std::int32_t id = request.params.GetInt("r").ValueOr(-1);
    std::lock_guard lock(mutex_);
    auto it = std::find_if(settings_.rooms.begin(), settings_.rooms.end(),
                           [id](const HallRoom& room) { return room.roomId == id; });
    Join(session, it != settings_.rooms.end() ? &*it : nullptr);
  });
  server_.OnExtension("pl", [this](Session& session, const RequestRecord&) {
    std::lock_guard lock(mutex_);
    Join(session, settings_.rooms.empty() ? nullptr : &settings_.rooms.front());
  });
  server_.OnExtension("lr", [](Session& session, const RequestRecord&) { session.Send("rlo", KvObject()); });
  server_.OnExtension("ug", [](Session& session, const RequestRecord&) { session.Send("ll", KvObject()); });
}

KvObject HallService::Error(const std::string& message, std::int32_t code) {
  ::game::message::protobuf::zone::PB_Error error;
  error.set_errormessage(message);
  error.set_errorcode(code);
  KvObject params;
  params.PutByteArray("m", Bytes(error));
  return params;
}

void HallService::OnLogin(Session& session, const RequestRecord& login) {
  const std::string kind = login.params.GetText("$").ValueOr("");
  std::unique_lock lock(mutex_);
  auto& accounts = settings_.accounts;
  auto byName = [&](const std::string& name) {
    return std::find_if(accounts.begin(), accounts.end(), [&](const HallAccount& a) { return a.userName == name; });
  };
  HallAccount account;
  if (kind == "1") {
    const std::string password = login.params.GetText("7").ValueOr("");
    auto it = byName(login.userName);
    if (it == accounts.end() && settings_.acceptUnknownUsers && !password.empty()) {
      accounts.push_back({login.userName, password, nextUserId_++, 50000, login.userName, 0});
      it = accounts.end() - 1;
    }
    if (it == accounts.end() || it->password != password) {
      lock.unlock();
      session.Send("er", Error(kWrongPassword, 1));
      return;
    }
    account = *it;
  } else if (kind == "2") {
    const std::string token = login.params.GetText("6").ValueOr("");
    if (token.empty()) {
      lock.unlock();
      session.Send("er", Error(kWrongPassword, 1));
      return;
    }
    auto it = byName("fb" + login.userName);
    if (it == accounts.end()) {
      std::int64_t fbId = 0;
      for (char c : login.userName) fbId = c >= '0' && c <= '9' ? fbId * 10 + (c - '0') : fbId;
      accounts.push_back({"fb" + login.userName, "", nextUserId_++, 50000, "fb" + login.userName, fbId});
      it = accounts.end() - 1;
    }
    account = *it;
  } else if (kind == "3") {
    if (byName(login.userName) != accounts.end()) {
      lock.unlock();
      session.Send("er", Error(kAccountExists, 2));
      return;
    }
    accounts.push_back({login.userName, login.params.GetText("7").ValueOr(""), nextUserId_++, 50000,
                        login.userName, 0});
    account = accounts.back();
  } else {
    lock.unlock();
    session.RejectLogin("unknown login kind", 3);
    return;
  }
  lock.unlock();
  session.AcceptLogin(account.userName, {}, account.userId);
  SendAuth(session, account);
}

void HallService::SendAuth(Session& session, const HallAccount& account) {
  ::game::message::protobuf::zone::PB_Auth_Response auth;
  auth.set_sessionid("S" + std::to_string(session.Id()) + "-" + std::to_string(account.userId));
  auth.set_userid(account.userId);
  auth.set_username(account.userName);
  auth.set_fullname(account.fullName);
  auth.set_gold(account.gold);
  auth.set_fbid(account.fbId);
  std::vector<HallPush> pushes;
  {
    std::lock_guard lock(mutex_);
    auth.set_jar(settings_.jar);
    pushes = settings_.afterLogin;
    if (pushes.empty()) {
      KvObject config;
      config.PutByteArray("", Bytes(settings_.config));
      pushes.push_back({"cfg", config});
    }
  }
  KvObject params;
  params.PutByteArray("m", Bytes(auth));
  session.Send("auth", params);
  for (const auto& push : pushes) session.Send(push.cmd, push.params);
}

void HallService::SendRooms(Session& session) {
  ::game::message::protobuf::zone::PBRoomList list;
  {
    std::lock_guard lock(mutex_);
    for (const HallRoom& room : settings_.rooms) {
      auto* wire = list.add_goldrooms();
      wire->set_roomid(room.roomId);
      wire->set_stakes(room.stakes);
      wire->set_playing(room.playing);
      wire->set_usercount(room.userCount);
      wire->set_size(room.size);
      wire->set_gameruletype(room.gameRuleType);
      wire->set_locked(room.locked);
    }
  }
  KvObject params;
  params.PutByteArray("c", Bytes(list));
  session.Send("rs", params);
}

// Called with the lock held.
void HallService::Join(Session& session, const HallRoom* room) {
  if (room == nullptr) {
    session.Send("er", Error(kNoRoom, 4));
    return;
  }
  ::v2::game::message::protobuf::ingame::common::PB_RoomJoin join;
  join.set_roomid(room->roomId);
  join.set_roomnumber(room->roomNumber);
  auto it = selected_.find(session.Id());
  join.set_gametype(it != selected_.end() ? it->second : 2);
  join.set_roomtype(0);
  KvObject params;
  params.PutByteArray("m", Bytes(join));
  session.Send("rj", params, room->roomId);
}

std::int32_t HallService::SelectedGame(SessionId session) const {
  std::lock_guard lock(mutex_);
  auto it = selected_.find(session);
  return it != selected_.end() ? it->second : 0;
}

::game::message::protobuf::push::PB_ConfigGame HallService::DefaultConfig() {
  ::game::message::protobuf::push::PB_ConfigGame config;
  config.mutable_commonconfig()->set_startgamecountdownseconds(5);
  config.mutable_commonconfig()->set_transferfeepercent(2);
  config.mutable_tlconfig()->set_turnseconds(20);
  config.mutable_tlconfig()->set_finishtorestartseconds(8);
  config.mutable_phomconfig()->set_throwturnseconds(15);
  config.mutable_phomconfig()->set_restartseconds(9);
  config.mutable_samconfig()->set_turnseconds(18);
  config.mutable_liengconfig()->set_turnseconds(12);
  config.mutable_mbconfig()->set_playseconds(60);
  return config;
}

HallSettings HallService::LocalPlay() {
  HallSettings settings;
  settings.accounts = {{"alice", "alice123", 1001, 250000, "Alice", 0}, {"bob", "bob123", 1002, 80000, "Bob", 0}};
  settings.acceptUnknownUsers = true;
  settings.jar = 1500000;
  settings.config = DefaultConfig();
  for (std::int32_t i = 0; i < 6; ++i) {
    const std::int32_t stakes[] = {100, 500, 1000, 2000, 5000, 10000};
    settings.rooms.push_back({100 + i, i + 1, stakes[i], 4, i % 4, i % 2 == 1, false, "normal"});
  }
  return settings;
}

}  // namespace Orvane::TestServer
