#pragma once

// Inside the hall (HallService.h): its state and the handlers, shared by
// HallService.cpp (logins, lobby, rooms, scripting) and HallEconomy.cpp
// (gift codes, free coin, jackpot history, inbox and password requests).
// Every member runs with `mutex` held.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "testserver/HallService.h"

namespace Orvane::TestServer {

struct HallService::Core final : TableEnv, std::enable_shared_from_this<HallService::Core> {
  struct SessionInfo {
    std::string userName;  // empty until logged in
    std::int32_t game = 0;
    std::optional<std::int32_t> roomId;
  };
  struct Room {
    std::unique_ptr<TableHost> table;
    bool created = false;
  };
  using Handler = void (Core::*)(SessionId, const RequestRecord&);

  Core(RealtimeServer& server, HallSettings settings);

  // Installs cmd's handler on the server; it runs under the lock and ends
  // with Settle().
  void Install(const std::string& cmd, Handler handler);
  // After each request or timer: empty made rooms go, lobbies of changed
  // games get their list.
  void Settle();

  // TableEnv
  void Send(SessionId session, const std::string& cmd, const KvObject& params,
            std::optional<std::int32_t> roomId) override;
  HallAccount* Account(const std::string& userName) override;
  Realtime::TimerHandle After(Realtime::Milliseconds delay, std::function<void()> fn) override;
  void RoomChanged(std::int32_t game) override { changedGames.insert(game); }
  void LeftTable(SessionId session) override;
  void FeeCollected(std::int64_t fee) override { fees += fee; }
  std::int64_t TakeFromJar(std::int64_t amount) override;
  std::int64_t Jar() const override { return jar; }
  void Log(const std::string& line) override;
  const HallSettings& Settings() const override { return settings; }
  std::int32_t NextBotId() override { return nextBotId++; }
  std::uint64_t Seed() const override { return settings.seed; }

  // Logins (HallService.cpp).
  void OnLogin(Session& session, const RequestRecord& login);
  void SendAuth(SessionId session, const HallAccount& account);
  // Lobby and rooms (HallService.cpp).
  void SelectGame(SessionId session, const RequestRecord& request);
  void UnselectGame(SessionId session, const RequestRecord& request);
  void Refresh(SessionId session, const RequestRecord& request);
  void JoinRoom(SessionId session, const RequestRecord& request);
  void QuickJoin(SessionId session, const RequestRecord& request);
  void CreateRoom(SessionId session, const RequestRecord& request);
  void LeaveRoom(SessionId session, const RequestRecord& request);
  void TableRequest(SessionId session, const RequestRecord& request);
  void SessionEnded(SessionId session);
  void SendRooms(SessionId session);
  void Refuse(SessionId session, const std::string& message, HallError code);
  // Checks gold and seats, sends "rj" and seats the player.
  void SeatPlayer(SessionId session, SessionInfo& info, Room& room);
  void InstallMoves(const ITableReferee& referee);
  std::unique_ptr<TableHost> MakeTable(const RoomSetup& setup);
  // Economy (HallEconomy.cpp).
  void InstallEconomy();
  void GiftCode(SessionId session, const RequestRecord& request);
  void FreeCoin(SessionId session, const RequestRecord& request);
  void JarHistories(SessionId session, const RequestRecord& request);
  void MessageSeen(SessionId session, const RequestRecord& request);
  void ChangePassword(SessionId session, const RequestRecord& request);
  // Top-ups (HallTopUp.cpp).
  void InstallTopUp();
  void TopUpCard(SessionId session, const RequestRecord& request);
  void StoreReceipt(SessionId session, const RequestRecord& request);
  // The reward exchange (HallExchange.cpp).
  void InstallExchange();
  void SendExchange(SessionId session, const HallAccount& account);
  void Cashout(SessionId session, const RequestRecord& request);
  void CancelCashout(SessionId session, const RequestRecord& request);
  void Deliver(const std::string& code);
  void TransferGold(SessionId session, const RequestRecord& request);
  // The user's new gold in a "$" receipt, then "am" with the text.
  void Credit(SessionId session, HallAccount& account, std::int64_t gold, const std::string& message);

  // Zone games (HallZoneGames.cpp): made and started once; their requests
  // are hall requests.
  void InstallZoneGames();
  struct ZoneEnv;

  RealtimeServer& server;
  std::shared_ptr<Realtime::ITimerSource> timers;
  std::mutex mutex;
  bool stopped = false;
  HallSettings settings;
  std::map<std::string, HallAccount> accounts;
  std::map<SessionId, SessionInfo> sessions;
  std::map<std::int32_t, Room> rooms;  // by room id: the list's order
  std::set<std::int32_t> changedGames;
  std::set<SessionId> listsDue;  // back in the lobby: a room list owed
  std::set<std::string> hallCommands;  // requests a referee cannot take
  std::set<std::string> movesInstalled;
  std::map<std::string, std::string> socialTokens;  // token → social id
  std::set<std::pair<std::string, std::string>> rewardsTaken;  // user, gift code or free-coin command
  std::map<SessionId, std::size_t> sent;  // extension responses per session
  std::int64_t fees = 0;
  std::int64_t treasury = 0;                 // settings.treasury at the start
  std::int64_t jar = 0;                      // settings.jar at the start; bursts pay from it
  std::set<std::string> cardsUsed;           // code and serial of taken cards
  std::set<std::string> ordersTaken;         // store orders already credited
  struct ExchangeRecord {
    std::string userName;
    std::int32_t telco = 0;
    std::int32_t cardValue = 0;
    std::int64_t goldCost = 0;
    std::int64_t timestamp = 0;
    std::int32_t status = 1;  // 1 pending, 2 delivered, 3 cancelled
    std::string cardCode, cardSerial;
    Realtime::TimerHandle delivery;
  };
  std::map<std::string, ExchangeRecord> exchanges;  // by code
  std::vector<std::string> exchangeOrder;           // codes, oldest first
  std::int32_t nextExchange = 1;
  std::int32_t nextUserId = 1000;
  std::int32_t nextRoomId = 1;
  std::int32_t nextBotId = 900001;
  std::int64_t nextSocialId = 100000000001;
  std::unique_ptr<IZoneEnv> zoneEnv;
  std::vector<std::unique_ptr<IZoneGame>> zoneGames;
};

}  // namespace Orvane::TestServer
