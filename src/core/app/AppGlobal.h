#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/gametype/GameType.h"
#include "foundation/util/BaseSingleton.h"
#include "network/model/ContentRecords.h"
#include "network/model/DataGameConfig.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "network/model/UserInfo.h"

namespace Orvane {

// How the user signs in, and so which login the connection event sends (the
// codes the server knows: 1, 2, 3).
enum class LoginKind : std::int32_t { None = 0, Password = 1, Social = 2, Register = 3 };

// The in-memory state of the signed-in session: login data, the user, the
// selected game and room, and what the servers pushed. Replaced by a fresh
// object at logout and after a lost connection, keeping only the meta data.
// Main thread (the start-up meta answer arrives there too).
//
// The credentials live in memory only and are never logged.
class AppGlobal final : public BaseSingleton<AppGlobal> {
 public:
  template <class T>
  using Ptr = std::shared_ptr<T>;
  template <class T>
  using List = std::optional<std::vector<std::shared_ptr<T>>>;

  std::string username;
  std::string password;
  std::string fbId;
  std::string token;
  std::string phone;
  LoginKind loginType = LoginKind::None;
  std::string sessionId;  // nothing writes it: the user record holds the session
  Ptr<Core::Model::DataJar> jar;
  Ptr<Core::Model::UserInfo> mUserInfo;
  const GameType* SelectedGame = nullptr;
  Ptr<Core::Model::DataRoomInfo> SelectedRoomJoin;
  Ptr<Core::Model::DataDailyGift> CurrentDailyGift;
  std::vector<std::string> listDefaultAvatar;
  Ptr<Core::Model::DataMetaInfo> metadata;
  Ptr<Core::Model::DataGameConfig> gameConfig;
  List<Core::Model::DataLeaderBoardItem> boards;
  List<Core::Model::DataCardItem> cardItems;
  Ptr<Core::Model::TopupConfig> topupConfig;
  Ptr<Core::Model::DataInbox> mailbox;
  Ptr<Core::Model::DataCardHistory> cardItemsHistory = std::make_shared<Core::Model::DataCardHistory>();
  List<Core::Model::DataAgency> agency;
  Ptr<Core::Model::DataFreeCoin> freeCoin;
  Ptr<Core::Model::DataChatMessage> chatMessages;
  Ptr<Core::Model::DataAnnouncements> announcements;
  List<Core::Model::DataChat> dataChatGamePlay;

  void AddDataChat(std::shared_ptr<Core::Model::DataChat> value);
  // The turn length of the selected game; 10 for other games, no game or no
  // configuration yet.
  std::int32_t GetTurnSeconds() const;
  // The pause between a hand's end and the next start; 10 likewise.
  std::int32_t GetFinishToRestartSeconds() const;

  // The start-up meta data (for the web layer, which stores it).
  static std::shared_ptr<Core::Model::DataMetaInfo> Metadata() { return Instance().metadata; }
  static void SetMetadata(std::shared_ptr<Core::Model::DataMetaInfo> meta) { Instance().metadata = std::move(meta); }
  // The own user's session id (the web session cookie); "" when signed out.
  static std::string UserSessionId();

  // A fresh state that keeps only the meta data.
  static void ResetKeepingMetadata();

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<AppGlobal>;
  AppGlobal() = default;
};

}  // namespace Orvane
