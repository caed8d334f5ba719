#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/util/BaseSingleton.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/UserInfo.h"
#include "platform/realtime/KvObject.h"

// One place to read and update parts of the global state. Except for the
// current room they keep no data of their own. Main thread.
namespace Orvane::Core {

// The room last joined.
class RoomHandler final : public BaseSingleton<RoomHandler> {
 public:
  std::shared_ptr<Model::DataRoomInfo> Current() const { return current_; }
  // From the room-join reply ("rj"): the PB_RoomJoin under "m". Sets the
  // selected game (none for an unknown code), the current room and the room
  // being played. False, logged, when the payload holds no readable reply.
  bool SetCurrentRoom(const Realtime::KvObject* obj);

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<RoomHandler>;
  RoomHandler() = default;
  std::shared_ptr<Model::DataRoomInfo> current_;
};

// The mailbox (AppGlobal::mailbox).
class InboxHandler final : public BaseSingleton<InboxHandler> {
 public:
  // Makes an empty mailbox first when there is none.
  static std::shared_ptr<Model::DataInbox> Self();
  static void SetSelf(std::shared_ptr<Model::DataInbox> inbox);
  // Re-sorts (unread first, newest first) and raises the change event.
  static void UpdateInbox(Model::DataInbox::Messages inboxs);
  static bool IsNewInbox();

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<InboxHandler>;
  InboxHandler() = default;
  std::shared_ptr<Model::DataInbox> inbox_;
};

// The jackpot (AppGlobal::jar).
class JarHandler final : public BaseSingleton<JarHandler> {
 public:
  static std::shared_ptr<Model::DataJar> Self();
  static void SetSelf(std::shared_ptr<Model::DataJar> jar);
  // Nothing happens without a jackpot record (before the login reply).
  static void UpdateJar(std::int32_t jar);

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<JarHandler>;
  JarHandler() = default;
};

// The reward-exchange history (AppGlobal::cardItemsHistory).
class HistoryLuckRollHandler final : public BaseSingleton<HistoryLuckRollHandler> {
 public:
  static std::shared_ptr<Model::DataCardHistory> Self();
  static void SetSelf(std::shared_ptr<Model::DataCardHistory> history);
  // Merges one exchange record (an empty history is made first when none
  // was received); an approval calls callback with its text.
  static void UpdateHistory(std::shared_ptr<Model::CardHistory> value,
                            const std::function<void(const std::string&)>& callback);

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<HistoryLuckRollHandler>;
  HistoryLuckRollHandler() = default;
};

}  // namespace Orvane::Core
