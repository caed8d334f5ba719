// Sections: helpers · the core (plumbing, TableEnv) · logins · lobby and
// rooms · HallService (scripting, inspection, the default hall).

#include "testserver/HallService.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"
#include "testserver/HallCore.h"
#include "testserver/sam/SamReferee.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::TestServer {

namespace {

namespace Zone = ::game::message::protobuf::zone;
namespace InGame = ::v2::game::message::protobuf::ingame::common;
using Realtime::Milliseconds;

// The text holds the message in protobuf's binary form, not readable characters, and is copied
// into a byte array under the key.
template <class Message>
KvObject Payload(const std::string& key, const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

// 32 hexadecimal digits, each from the low four bits of one draw, which keeps the index between 0
// and 15.
std::string RandomToken() {
  static thread_local std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token.push_back(kHex[device() & 0xf]);
  return token;
}

}  // namespace

// A player needs the stake times this number in gold to sit down: at stake 100 that is 2000 for
// game 5 and 500 for game 1. SeatPlayer, QuickJoin and CreateRoom all apply it.
std::int32_t ChipMultiple(std::int32_t game) {
  // By game code: Sam 4, Lieng 8, Mau Binh 11, Phom 1, Xoc Dia 9, Ba Cay 3,
  // TLDL 5; any other game (TLMN) 6.
  static const std::map<std::int32_t, std::int32_t> kMultiple = {{4, 20}, {8, 10}, {11, 20}, {1, 5},
                                                                 {9, 1},  {3, 5},  {5, 20}};
  auto it = kMultiple.find(game);
  return it != kMultiple.end() ? it->second : 6;
}

// CreateRoom takes a position in this list from the client, so the order is part of the protocol.
// Index 3 means 1000, and the 10 at the end is index 10; sorting the list would change what the
// client asks for.
const std::vector<std::int32_t>& ServerStakes() {
  static const std::vector<std::int32_t> kStakes = {1, 100, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 10};
  return kStakes;
}

// --- the core ----------------------------------------------------------------

HallService::Core::Core(RealtimeServer& server, HallSettings settings) : server(server), settings(std::move(settings)) {
  // The parameter of the same name has been moved from by now, hence this-> for the member. Timers
  // given in the settings win over the server's own.
  timers = this->settings.timers ? this->settings.timers : server.Timers();
  for (const HallAccount& account : this->settings.accounts) {
    accounts[account.userName] = account;
    // New accounts are numbered above the highest configured id: with 1001 and 1002 taken, the
    // next is at least 1003. Room ids below work the same way.
    nextUserId = std::max(nextUserId, account.userId + 1);
  }
  for (const RoomSetup& setup : this->settings.rooms) nextRoomId = std::max(nextRoomId, setup.roomId + 1);
}

// A game without a referee, or whose factory returns none, still gets a table, with a null
// referee. The moves are installed before the referee passes to the table.
std::unique_ptr<TableHost> HallService::Core::MakeTable(const RoomSetup& setup) {
  std::unique_ptr<ITableReferee> referee;
  if (auto it = settings.referees.find(setup.game); it != settings.referees.end() && it->second) {
    referee = it->second();
    if (referee) InstallMoves(*referee);
  }
  return std::make_unique<TableHost>(*this, setup, std::move(referee));
}

// The common frame of the hall's requests: take the mutex, do nothing once the hall has stopped,
// run the handler, then settle. Handlers therefore run with the mutex held and do not take it
// themselves.
void HallService::Core::Install(const std::string& cmd, Handler handler) {
  // The server keeps this callback, so it must not keep the core alive; after the hall is gone the
  // lock fails and the request is dropped.
  server.OnExtension(cmd, [weak = weak_from_this(), handler](Session& session, const RequestRecord& request) {
    auto core = weak.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    if (core->stopped) return;
    (core.get()->*handler)(session.Id(), request);
    core->Settle();
  });
}

// Depends on hallCommands being complete, so the constructor fills that set before it makes a
// table.
void HallService::Core::InstallMoves(const ITableReferee& referee) {
  for (const std::string& cmd : referee.MoveCommands()) {
    if (hallCommands.count(cmd)) {
      Log("a referee's move \"" + cmd + "\" is a hall request; the hall keeps it");
      continue;
    }
    // Many tables may share a kind of referee. The insert succeeds for the first of them, so a
    // move is installed once.
    if (movesInstalled.insert(cmd).second) Install(cmd, &Core::TableRequest);
  }
}

// Runs with the mutex held after each request and timer, when their changes are complete. It
// removes created rooms that have emptied, then sends the room list to the lobby sessions it
// concerns, once per session however many changes there were.
void HallService::Core::Settle() {
  std::set<std::int32_t> games;
  for (auto it = rooms.begin(); it != rooms.end();) {
    const TableHost& table = *it->second.table;
    // Rooms from the settings stay even when empty. A created one also stays while its table is in
    // a phase other than waiting.
    if (it->second.created && table.Seats().empty() && table.CurrentPhase() == TableHost::Phase::Waiting) {
      // The game has to be noted before the erase, which destroys the table it is read from.
      games.insert(table.Setup().game);
      it = rooms.erase(it);
    } else {
      ++it;
    }
  }
  games.insert(changedGames.begin(), changedGames.end());
  changedGames.clear();
  for (const auto& [id, info] : sessions) {
    if (info.userName.empty() || info.roomId) continue;
    // A session due a list gets one whatever its game. Others get one only if the game they have
    // selected changed, and game 0 means none is selected.
    if (listsDue.count(id) || (info.game != 0 && games.count(info.game))) SendRooms(id);
  }
  listsDue.clear();
}

// All messages of the hall's core pass through here, which is what makes the count behind SentTo
// complete for them.
void HallService::Core::Send(SessionId session, const std::string& cmd, const KvObject& params,
                             std::optional<std::int32_t> roomId) {
  ++sent[session];
  server.Push(session, cmd, params, roomId);
}

// Points into the accounts themselves, so gold changed through it is changed for good. Null means
// there is no such account.
HallAccount* HallService::Core::Account(const std::string& userName) {
  auto it = accounts.find(userName);
  return it != accounts.end() ? &it->second : nullptr;
}

// Gives a delayed action the same frame as a request: mutex held, nothing after the stop, Settle
// at the end. The core is locked while fn runs, so an fn may capture a plain this, as Cashout's
// does.
Realtime::TimerHandle HallService::Core::After(Milliseconds delay, std::function<void()> fn) {
  return timers->Start(delay, [weak = weak_from_this(), fn = std::move(fn)] {
    auto core = weak.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    if (core->stopped) return;
    fn();
    core->Settle();
  });
}

void HallService::Core::LeftTable(SessionId session) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  // Cleared before Settle runs, since Settle passes over sessions that are still in a room.
  it->second.roomId.reset();
  Send(session, "lj", KvObject(), std::nullopt);
  // Its list comes with the other lobbies' (Settle), once.
  listsDue.insert(session);
}

void HallService::Core::Log(const std::string& line) {
  if (server.Settings().log) {
    server.Settings().log(line);
  } else {
    std::fprintf(stderr, "testserver: %s\n", line.c_str());
  }
}

// The general refusal: a text for the player and a code for the client. It returns nothing, so
// handlers can refuse and leave in one statement.
void HallService::Core::Refuse(SessionId session, const std::string& message, HallError code) {
  Zone::PB_Error error;
  error.set_errormessage(message);
  error.set_errorcode(static_cast<std::int32_t>(code));
  Send(session, "er", Payload("m", error), std::nullopt);
}

// Used for a lost session, a logout and a second login alike. An unknown session is ignored, so a
// logout followed by the end of the session does its work once.
void HallService::Core::SessionEnded(SessionId session) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  if (it->second.roomId) {
    // The table and the zone games are told while the session's entry still exists; it is erased
    // last.
    if (auto room = rooms.find(*it->second.roomId); room != rooms.end()) room->second.table->SessionEnded(session);
  }
  for (const auto& game : zoneGames) game->SessionEnded(session);
  sessions.erase(session);
}

// --- logins ------------------------------------------------------------------

void HallService::Core::OnLogin(Session& session, const RequestRecord& login) {
  // "1" is a name with a password, "2" a social token and "3" a new account. Each branch either
  // returns with an answer or leaves account set for the common end.
  const std::string kind = login.params.GetText("$").ValueOr("");
  // A second login on the session starts it afresh.
  if (sessions.count(session.Id())) SessionEnded(session.Id());
  // A refused login leaves the session without an entry, since any former one has just been ended.
  auto refuse = [&](const char* text, std::int32_t code) {
    Zone::PB_Error error;
    error.set_errormessage(text);
    error.set_errorcode(code);
    Send(session.Id(), "er", Payload("m", error), std::nullopt);
  };
  HallAccount* account = nullptr;
  if (kind == "1") {
    const std::string password = login.params.GetText("7").ValueOr("");
    account = Account(login.userName);
    // An unknown name can become an account on the spot. It stores the password just sent, so the
    // comparison below passes; an empty name or password creates nothing.
    if (!account && settings.acceptUnknownUsers && !password.empty() && !login.userName.empty()) {
      account = &(accounts[login.userName] = {login.userName, password, nextUserId++, settings.newAccountGold,
                                              login.userName, 0});
    }
    // An unknown name and a wrong password get the same answer.
    if (!account || account->password != password) return refuse(kWrongPassword, 1);
  } else if (kind == "2") {
    const std::string token = login.params.GetText("6").ValueOr("");
    auto issued = socialTokens.find(token);
    // A token counts only together with the id it was issued for, which the client sends as its
    // user name.
    const bool known = issued != socialTokens.end() && issued->second == login.userName;
    // Even when any token is accepted, an empty one is not.
    if (token.empty() || (!known && !settings.acceptAnySocialToken)) return refuse(kWrongPassword, 1);
    // The prefix sets these accounts apart from the bare id: id 12 becomes "fb12", which is also
    // the key in accounts.
    const std::string name = "fb" + login.userName;
    account = Account(name);
    if (!account) {
      std::int64_t fbId = 0;
      for (char c : login.userName) fbId = c >= '0' && c <= '9' ? fbId * 10 + (c - '0') : fbId;
      account = &(accounts[name] = {name, "", nextUserId++, settings.newAccountGold, name, fbId});
    }
  } else if (kind == "3") {
    // A new account needs a name that is neither empty nor taken; both cases get the same answer.
    if (Account(login.userName) || login.userName.empty()) return refuse(kAccountExists, 2);
    account = &(accounts[login.userName] = {login.userName, login.params.GetText("7").ValueOr(""), nextUserId++,
                                            settings.newAccountGold, login.userName, 0});
  } else {
    session.RejectLogin("unknown login kind", 3);
    return;
  }
  // The session starts in the lobby with no game and no room. The entry is made before anything is
  // sent to the player, so the hall already knows who the session is.
  sessions[session.Id()] = SessionInfo{account->userName, 0, std::nullopt};
  session.AcceptLogin(account->userName, {}, account->userId);
  SendAuth(session.Id(), *account);
}

// The order on the wire is the login answer, the configuration or the configured pushes, the
// exchange, and last the notice.
void HallService::Core::SendAuth(SessionId session, const HallAccount& account) {
  Zone::PB_Auth_Response auth;
  auth.set_sessionid("S" + std::to_string(session) + "-" + std::to_string(account.userId));
  auth.set_userid(account.userId);
  auth.set_username(account.userName);
  auth.set_fullname(account.fullName);
  auth.set_gold(account.gold);
  auth.set_fbid(account.fbId);
  // The jar is kept in 64 bits but the field has 32, so a larger amount is shown as the highest
  // value that fits: 3000000000 becomes 2147483647.
  auth.set_jar(static_cast<std::int32_t>(std::min<std::int64_t>(jar, std::numeric_limits<std::int32_t>::max())));
  Send(session, "auth", Payload("m", auth), std::nullopt);
  // Configured pushes take the place of the plain "cfg". If they hold no "cfg" of their own, the
  // client is sent none here.
  if (settings.afterLogin.empty()) {
    Send(session, "cfg", Payload("", settings.config), std::nullopt);
  } else {
    for (const HallPush& push : settings.afterLogin) Send(session, push.cmd, push.params, std::nullopt);
  }
  SendExchange(session, account);
  if (!settings.loginMessage.empty()) {
    Zone::PB_Error notice;
    notice.set_errormessage(settings.loginMessage);
    Send(session, "am", Payload("m", notice), std::nullopt);
  }
}

// --- lobby and rooms ---------------------------------------------------------

void HallService::Core::SendRooms(SessionId session) {
  // Lists the rooms of the session's selected game; a session the hall does not know is treated as
  // having selected game 0.
  auto info = sessions.find(session);
  const std::int32_t game = info != sessions.end() ? info->second.game : 0;
  Zone::PBRoomList list;
  for (const auto& [id, room] : rooms) {
    const TableHost& table = *room.table;
    if (table.Setup().game != game) continue;
    auto* wire = list.add_goldrooms();
    wire->set_roomid(id);
    wire->set_stakes(table.Setup().stakes);
    // What the table chooses to show, which need not be the flag in its setup.
    wire->set_playing(table.ShownPlaying());
    wire->set_usercount(static_cast<std::int32_t>(table.Seats().size()));
    wire->set_size(table.Setup().size);
    wire->set_gameruletype(table.Setup().gameRuleType);
    // A room with a password is shown as locked too, although JoinRoom lets in a player who knows
    // the password. The locked flag itself admits nobody.
    wire->set_locked(table.Setup().locked || !table.Setup().password.empty());
  }
  Send(session, "rs", Payload("c", list), std::nullopt);
}

void HallService::Core::SelectGame(SessionId session, const RequestRecord& request) {
  auto it = sessions.find(session);
  // A session at a table cannot change its game; the request is dropped without an answer.
  if (it == sessions.end() || it->second.roomId) return;
  // A missing "g" reads as 0, which means no game.
  it->second.game = request.params.GetByte("g").ValueOr(0);
  Send(session, "lj", KvObject(), std::nullopt);
  SendRooms(session);
  if (!settings.lobbyMessage.empty()) {
    Zone::PB_Error notice;
    notice.set_errormessage(settings.lobbyMessage);
    Send(session, "am", Payload("m", notice), std::nullopt);
  }
}

void HallService::Core::UnselectGame(SessionId session, const RequestRecord&) {
  auto it = sessions.find(session);
  if (it == sessions.end() || it->second.roomId) return;
  // With no game selected, Settle no longer sends this session lists when rooms change.
  it->second.game = 0;
  Send(session, "ll", KvObject(), std::nullopt);
}

void HallService::Core::Refresh(SessionId session, const RequestRecord&) { SendRooms(session); }

// The last step of joining, quick joining and creating. It checks the free seat and the gold
// itself, so none of the three can seat a player past these limits.
void HallService::Core::SeatPlayer(SessionId session, SessionInfo& info, Room& room) {
  TableHost& table = *room.table;
  HallAccount* account = Account(info.userName);
  const RoomSetup& setup = table.Setup();
  if (!account) return Refuse(session, kWrongPassword, HallError::WrongLogin);
  if (table.Full()) return Refuse(session, kRoomFull, HallError::RoomFull);
  // The stake is widened to 64 bits before it is multiplied, so a high stake cannot overflow.
  if (account->gold < static_cast<std::int64_t>(setup.stakes) * ChipMultiple(setup.game))
    return Refuse(session, kNotEnoughGold, HallError::NotEnoughGold);
  InGame::PB_RoomJoin join;
  join.set_roomid(setup.roomId);
  join.set_roomnumber(setup.roomNumber);
  join.set_gametype(setup.game);
  join.set_roomtype(0);
  // Sent before Sit, so that anything the table sends while seating the player reaches the client
  // after it knows its room.
  Send(session, "rj", Payload("m", join), setup.roomId);
  // The session is marked as seated before the table gets it. Taking over the room's game also
  // means that leaving leads back to the lobby of that game.
  info.roomId = setup.roomId;
  info.game = setup.game;
  table.Sit(session, *account);
}

void HallService::Core::JoinRoom(SessionId session, const RequestRecord& request) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  if (it->second.roomId) return Refuse(session, kAtATable, HallError::AtATable);
  // A missing "r" becomes -1, which is not an id that the scenario or CreateRoom gives out.
  auto room = rooms.find(request.params.GetInt("r").ValueOr(-1));
  if (room == rooms.end()) return Refuse(session, kNoRoom, HallError::NoRoom);
  const RoomSetup& setup = room->second.table->Setup();
  // Tested before the password, so a locked room refuses even the right one.
  if (setup.locked) return Refuse(session, kRoomLocked, HallError::RoomLocked);
  if (!setup.password.empty() && request.params.GetText("p").ValueOr("") != setup.password)
    return Refuse(session, kWrongRoomPassword, HallError::WrongPassword);
  SeatPlayer(session, it->second, room->second);
}

void HallService::Core::QuickJoin(SessionId session, const RequestRecord&) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  if (it->second.roomId) return Refuse(session, kAtATable, HallError::AtATable);
  const HallAccount* account = Account(it->second.userName);
  Room* best = nullptr;
  // Remembers that some open room failed on gold alone, so the refusal can say so instead of
  // claiming there is no room.
  bool tooPoor = false;
  for (auto& [id, room] : rooms) {
    const TableHost& table = *room.table;
    const RoomSetup& setup = table.Setup();
    // Rooms with a password are passed over, because this request has no way to give one.
    if (setup.game != it->second.game || setup.locked || !setup.password.empty() || table.Full()) continue;
    if (!account || account->gold < static_cast<std::int64_t>(setup.stakes) * ChipMultiple(setup.game)) {
      tooPoor = true;
      continue;
    }
    // The room with the most company; the first such in the list.
    if (!best || table.Seats().size() > best->table->Seats().size()) best = &room;
  }
  if (!best) {
    return tooPoor ? Refuse(session, kNotEnoughGold, HallError::NotEnoughGold)
                   : Refuse(session, kNoRoom, HallError::NoRoom);
  }
  SeatPlayer(session, it->second, *best);
}

void HallService::Core::CreateRoom(SessionId session, const RequestRecord& request) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  if (it->second.roomId) return Refuse(session, kAtATable, HallError::AtATable);
  // The new room takes its game from the lobby the player is in, so one has to be selected.
  if (it->second.game == 0) return Refuse(session, kNoRoom, HallError::NoRoom);
  auto index = request.params.GetByte("i");
  // The index must be given and lie inside the stake list, which has 11 entries, so 10 is the
  // highest.
  if (!index.HasValue() || index.Value() >= ServerStakes().size()) return Refuse(session, kBadStake, HallError::BadStake);
  RoomSetup setup;
  setup.game = it->second.game;
  setup.stakes = ServerStakes()[index.Value()];
  // The gold is checked before the room exists, so a player who cannot afford the stake makes no
  // room and uses up no id.
  const HallAccount* account = Account(it->second.userName);
  if (!account || account->gold < static_cast<std::int64_t>(setup.stakes) * ChipMultiple(setup.game))
    return Refuse(session, kNotEnoughGold, HallError::NotEnoughGold);
  setup.roomId = nextRoomId++;
  for (const auto& [id, room] : rooms) {
    // Ids are shared by all games, while numbers count within one game. The new room gets one
    // above the highest in use: with 1, 2 and 5 taken it is 6, and gaps are not filled.
    if (room.table->Setup().game == setup.game) setup.roomNumber = std::max(setup.roomNumber, room.table->Setup().roomNumber);
  }
  ++setup.roomNumber;
  auto seats = settings.seatsByGame.find(setup.game);
  setup.size = seats != settings.seatsByGame.end() ? seats->second : 4;
  // The true marks the room as created by a player, which allows Settle to remove it when empty.
  // Should SeatPlayer refuse, the Settle at the end of this request clears it away.
  Room& room = rooms[setup.roomId] = Room{MakeTable(setup), true};
  // Makes Settle send the new list to the lobby sessions of this game.
  changedGames.insert(setup.game);
  SeatPlayer(session, it->second, room);
}

void HallService::Core::LeaveRoom(SessionId session, const RequestRecord&) {
  auto it = sessions.find(session);
  if (it == sessions.end()) return;
  auto room = it->second.roomId ? rooms.find(*it->second.roomId) : rooms.end();
  if (room == rooms.end()) {
    // Not at a table (any more): back to the lobby all the same.
    it->second.roomId.reset();
    LeftTable(session);
    return;
  }
  // The table decides whether the player goes now or later. For a registered or cancelled wish the
  // session's room stays set here, and the client just learns which of the two it was.
  switch (room->second.table->RequestLeave(session)) {
    case TableHost::LeaveAnswer::Registered: Send(session, "rlo", KvObject(), std::nullopt); break;
    case TableHost::LeaveAnswer::Cancelled: Send(session, "rlc", KvObject(), std::nullopt); break;
    case TableHost::LeaveAnswer::NotSeated: LeftTable(session); break;
    case TableHost::LeaveAnswer::Left: break;  // LeftTable has answered
  }
}

// Requests from a session without a table are dropped without an answer, as late ones may arrive
// after the player has left.
void HallService::Core::TableRequest(SessionId session, const RequestRecord& request) {
  auto it = sessions.find(session);
  if (it == sessions.end() || !it->second.roomId) return;
  auto room = rooms.find(*it->second.roomId);
  if (room == rooms.end()) return;
  TableHost& table = *room->second.table;
  if (request.cmd == "ry" || request.cmd == "uy") {
    table.Ready(session, request.cmd == "ry");
  } else if (request.cmd == "pm") {
    table.Chat(session, request.params.GetText("m").ValueOr(""));
  } else if (table.HandlesMove(request.cmd)) {
    table.Move(session, request.cmd, request.params);
  }
}

// --- HallService -------------------------------------------------------------

HallService::HallService(RealtimeServer& server, HallSettings settings)
    : core_(std::make_shared<Core>(server, std::move(settings))) {
  // The login frame matches Install's, except that a hall already destroyed answers with a
  // rejection, so the client is not left waiting.
  server.OnLogin("", [weak = std::weak_ptr<Core>(core_)](Session& session, const RequestRecord& login) {
    auto core = weak.lock();
    if (!core) return session.RejectLogin("the hall is closed", 3);
    std::lock_guard lock(core->mutex);
    if (core->stopped) return;
    core->OnLogin(session, login);
    core->Settle();
  });
  // A logout leaves the hall as an ended session does: its seat empties
  // (at the round's end when it plays) and its lobby is forgotten.
  auto leave = [weak = std::weak_ptr<Core>(core_)](SessionId session) {
    auto core = weak.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    if (core->stopped) return;
    core->SessionEnded(session);
    core->Settle();
  };
  // Both events may come for one session. The second finds no entry and changes nothing.
  server.OnSessionEnd(leave);
  server.OnLogout(leave);
  // Handlers go live one by one from here. Holding the mutex makes an early request wait until the
  // rooms exist.
  std::lock_guard lock(core_->mutex);
  const std::pair<const char*, Core::Handler> routes[] = {
      {"sg", &Core::SelectGame},   {"ug", &Core::UnselectGame}, {"f5", &Core::Refresh},
      {"jr", &Core::JoinRoom},     {"pl", &Core::QuickJoin},    {"pls", &Core::CreateRoom},
      {"lr", &Core::LeaveRoom},    {"ry", &Core::TableRequest}, {"uy", &Core::TableRequest},
      {"pm", &Core::TableRequest},
  };
  for (const auto& [cmd, handler] : routes) core_->Install(cmd, handler);
  core_->InstallEconomy();
  core_->InstallTopUp();
  core_->InstallZoneGames();
  core_->InstallExchange();
  // Must come before the tables are made, or InstallMoves could install a referee's move under a
  // hall request's name.
  for (const auto& [cmd, handler] : routes) core_->hallCommands.insert(cmd);
  // Made here, not in the core's constructor: a referee's moves install
  // handlers that hold the core weakly.
  for (const RoomSetup& setup : core_->settings.rooms) core_->rooms[setup.roomId] = Core::Room{core_->MakeTable(setup), false};
}

// A callback that has already locked the core keeps it alive, waits for the mutex and then sees
// stopped. The guard goes at the end of this body, before core_ itself is released.
HallService::~HallService() {
  std::lock_guard lock(core_->mutex);
  core_->stopped = true;
  core_->rooms.clear();  // their timers go with them
  core_->zoneGames.clear();
}

// Takes effect on existing tables at once: each is poked, and Settle then sends out what changed.
void HallService::SetBotDelay(Milliseconds delay) {
  std::lock_guard lock(core_->mutex);
  core_->settings.bots.delay = delay;
  for (auto& [id, room] : core_->rooms) room.table->Poke();
  core_->Settle();
}

// Stored without poking the tables, unlike the delay and the fill target.
void HallService::SetBotThink(Milliseconds think) {
  std::lock_guard lock(core_->mutex);
  core_->settings.bots.think = think;
}

void HallService::SetBotFillTo(std::int32_t seats) {
  std::lock_guard lock(core_->mutex);
  core_->settings.bots.fillTo = seats;
  for (auto& [id, room] : core_->rooms) room.table->Poke();
  core_->Settle();
}

void HallService::SetCountdown(Milliseconds countdown) {
  std::lock_guard lock(core_->mutex);
  core_->settings.countdown = countdown;
}

void HallService::SetSeed(std::uint64_t seed) {
  std::lock_guard lock(core_->mutex);
  core_->settings.seed = seed;
}

// The factory is stored for tables made later, and idle tables of the game are rebuilt right away.
// A table with players keeps its referee, so a game in progress does not change its rules.
void HallService::RegisterReferee(std::int32_t game, RefereeFactory factory) {
  std::lock_guard lock(core_->mutex);
  core_->settings.referees[game] = std::move(factory);
  // The new table is built from the old one's setup before the assignment destroys the old one.
  // The room's id and its created mark stay.
  for (auto& [id, room] : core_->rooms) {
    // Tables where nobody plays take the new referee (their own bots sit again).
    if (room.table->Setup().game == game && !room.table->HasPlayers()) room.table = core_->MakeTable(room.table->Setup());
  }
}

// Reaches the first session found under the name. False means nobody is logged in with it, and
// nothing was sent.
bool HallService::PushTo(const std::string& userName, const std::string& cmd, const KvObject& params) {
  std::lock_guard lock(core_->mutex);
  for (const auto& [id, info] : core_->sessions) {
    if (info.userName != userName) continue;
    core_->Send(id, cmd, params, std::nullopt);
    return true;
  }
  return false;
}

// The id has to come back as the user name of a kind "2" login together with the token. OnLogin
// does not remove the entry, so a token works for more than one login.
SocialToken HallService::IssueSocialToken() {
  std::lock_guard lock(core_->mutex);
  SocialToken issued{std::to_string(core_->nextSocialId++), RandomToken()};
  core_->socialTokens[issued.token] = issued.id;
  return issued;
}

// 0 stands both for an unknown session and for one that has selected no game.
std::int32_t HallService::SelectedGame(SessionId session) const {
  std::lock_guard lock(core_->mutex);
  auto it = core_->sessions.find(session);
  return it != core_->sessions.end() ? it->second.game : 0;
}

std::optional<SessionId> HallService::SessionOf(const std::string& userName) const {
  std::lock_guard lock(core_->mutex);
  for (const auto& [id, info] : core_->sessions) {
    if (info.userName == userName) return id;
  }
  return std::nullopt;
}

// No value stands both for an unknown session and for one in the lobby.
std::optional<std::int32_t> HallService::RoomOf(SessionId session) const {
  std::lock_guard lock(core_->mutex);
  auto it = core_->sessions.find(session);
  return it != core_->sessions.end() ? it->second.roomId : std::nullopt;
}

// Returns copies taken under the mutex, so the caller may keep them while the hall goes on, though
// they do not follow later changes. Game 0 asks for the rooms of all games.
std::vector<RoomView> HallService::Rooms(std::int32_t game) const {
  std::lock_guard lock(core_->mutex);
  std::vector<RoomView> views;
  for (const auto& [id, room] : core_->rooms) {
    const TableHost& table = *room.table;
    if (game != 0 && table.Setup().game != game) continue;
    RoomView view{table.Setup(), table.CurrentPhase(), table.Rounds(), {}, room.created};
    // Replaces the configured flag with the one the lobby list shows, so both views agree.
    view.setup.playing = table.ShownPlaying();
    for (const auto& seat : table.Seats()) {
      view.seats.push_back(
          {seat.position, seat.userName, seat.userId, table.GoldOf(seat), seat.bot, seat.ready, seat.leaving});
    }
    views.push_back(std::move(view));
  }
  return views;
}

// Takes no lock of its own, because Rooms does.
std::optional<RoomView> HallService::Room(std::int32_t roomId) const {
  for (RoomView& view : Rooms()) {
    // view is a reference into the temporary list, so the move has to be written out to avoid a
    // copy.
    if (view.setup.roomId == roomId) return std::move(view);
  }
  return std::nullopt;
}

// No value means there is no such account, which keeps it apart from an account with 0 gold.
std::optional<std::int64_t> HallService::Gold(const std::string& userName) const {
  std::lock_guard lock(core_->mutex);
  const HallAccount* account = core_->Account(userName);
  return account ? std::optional(account->gold) : std::nullopt;
}

// Counts messages handed to Send, not their delivery. A session that was sent nothing gives 0.
std::size_t HallService::SentTo(SessionId session) const {
  std::lock_guard lock(core_->mutex);
  auto it = core_->sent.find(session);
  return it != core_->sent.end() ? it->second : 0;
}

// Table fees and the fees of gold transfers in one sum.
std::int64_t HallService::FeesCollected() const {
  std::lock_guard lock(core_->mutex);
  return core_->fees;
}

::game::message::protobuf::push::PB_ConfigGame HallService::DefaultConfig() {
  ::game::message::protobuf::push::PB_ConfigGame config;
  config.mutable_commonconfig()->set_startgamecountdownseconds(5);
  // TransferGold reads this percentage: sending 200000 gold costs 4000 more.
  config.mutable_commonconfig()->set_transferfeepercent(2);
  config.mutable_tlconfig()->set_turnseconds(20);
  config.mutable_tlconfig()->set_finishtorestartseconds(8);
  config.mutable_phomconfig()->set_throwturnseconds(15);
  // Every Phom turn is as long as the Phom referee's turn.
  config.mutable_phomconfig()->set_pickortaketurnseconds(15);
  config.mutable_phomconfig()->set_revealphomturnseconds(15);
  config.mutable_phomconfig()->set_sendcardseconds(15);
  config.mutable_phomconfig()->set_restartseconds(9);
  // These two times must agree with the ones LocalPlay passes to SamReferee, or the client's clock
  // would differ from the referee's.
  config.mutable_samconfig()->set_turnseconds(18);
  config.mutable_samconfig()->set_announcesamseconds(10);
  config.mutable_liengconfig()->set_turnseconds(12);
  config.mutable_mbconfig()->set_playseconds(60);
  return config;
}

// A hall that works without a scenario file: two accounts, six rooms of game 1 and referees for
// games 2, 4 and 5. Unknown names and any non-empty social token may log in.
HallSettings HallService::LocalPlay() {
  HallSettings settings;
  settings.accounts = {{"alice", "alice123", 1001, 250000, "Alice", 0}, {"bob", "bob123", 1002, 80000, "Bob", 0}};
  settings.acceptUnknownUsers = true;
  settings.acceptAnySocialToken = true;
  settings.jar = 1500000;
  settings.config = DefaultConfig();
  // In game 1 the highest stake takes 10000 times 5, that is 50000 gold, so both accounts can
  // afford each room.
  const std::int32_t stakes[] = {100, 500, 1000, 2000, 5000, 10000};
  for (std::int32_t i = 0; i < 6; ++i) {
    RoomSetup room;
    room.roomId = 100 + i;
    room.roomNumber = i + 1;
    room.game = 1;
    room.stakes = stakes[i];
    room.size = 4;
    // Rooms 101, 103 and 105 are set up as playing, and the bots run 0, 1, 2, 3, 0, 1, so the
    // lobby list shows varied rooms.
    room.playing = i % 2 == 1;
    room.bots = i % 4;
    settings.rooms.push_back(room);
  }
  // Games 2 and 5 share the kind of referee, but each table gets a new one from the factory. Game
  // 1 has none here, so its rooms get tables without a referee until one is registered.
  for (std::int32_t game : {2, 5}) settings.referees[game] = [] { return std::make_unique<TienLenReferee>(); };
  // The turn and announcement times repeat those of the Sam part of DefaultConfig and have to
  // change with them.
  settings.referees[4] = [] { return std::make_unique<SamReferee>(std::chrono::seconds(18), std::chrono::seconds(10)); };
  return settings;
}

}  // namespace Orvane::TestServer
