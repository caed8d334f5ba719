/*
 * Updates the room, mailbox, jackpot and reward-history records that AppGlobal holds. Mailbox,
 * jackpot and history updates fetch the record through Self at the moment of the call and leave
 * the change to the record's own method. A missing mailbox or history is created first, while a
 * jackpot update without a record is dropped.
 */
#include "core/events/DataHandlers.h"

#include <algorithm>

#include "core/app/AppGlobal.h"
#include "foundation/logging/Logger.h"
#include "game/ingame/common.pb.h"
#include "network/payload/PayloadUtility.h"

namespace Orvane::Core {

bool RoomHandler::SetCurrentRoom(const Realtime::KvObject* obj) {
  // Parsed before anything is assigned, so an unreadable reply leaves the previous room and game
  // in place.
  auto join = Utils::Utility::ProtobufToObject<::v2::game::message::protobuf::ingame::common::PB_RoomJoin>(obj, "m");
  if (!join) {
    Logger::LogError("Room-join reply without a readable room: ignored");
    return false;
  }
  AppGlobal& global = AppGlobal::Instance();
  global.SelectedGame = GameType::fromIntValue(join->gametype());
  // A new record, so nothing carries over from the previous room; fields not set here keep their
  // defaults.
  auto room = std::make_shared<Model::DataRoomInfo>();
  room->roomId = join->roomid();
  room->gameType = join->gametype();
  room->roomNumber = join->roomnumber();
  current_ = room;
  Logger::Log(ELogColor::GREEN, "Changed room!");
  // The same object as current_, so a change made through one is seen through the other.
  global.SelectedRoomJoin = room;
  return true;
}

std::shared_ptr<Model::DataInbox> InboxHandler::Self() {
  AppGlobal& global = AppGlobal::Instance();
  if (!global.mailbox) global.mailbox = std::make_shared<Model::DataInbox>(Model::DataInbox::Messages{});
  if (!global.mailbox->inbox) global.mailbox->inbox.emplace();
  // Refreshed at each call, because AppGlobal's mailbox can be replaced without going through
  // SetSelf.
  Instance().inbox_ = global.mailbox;
  return global.mailbox;
}

void InboxHandler::SetSelf(std::shared_ptr<Model::DataInbox> inbox) {
  AppGlobal::Instance().mailbox = inbox;
  Instance().inbox_ = std::move(inbox);
}

void InboxHandler::UpdateInbox(Model::DataInbox::Messages inboxs) { Self()->UpdateInbox(std::move(inboxs)); }

bool InboxHandler::IsNewInbox() {
  const auto& list = Self()->inbox;
  // Null entries are skipped, and an empty list gives false.
  return list && std::any_of(list->begin(), list->end(), [](const auto& m) { return m && !m->seen; });
}

std::shared_ptr<Model::DataJar> JarHandler::Self() { return AppGlobal::Instance().jar; }
void JarHandler::SetSelf(std::shared_ptr<Model::DataJar> jar) { AppGlobal::Instance().jar = std::move(jar); }

void JarHandler::UpdateJar(std::int32_t jar) {
  // The local shared_ptr keeps the record alive during the update even if AppGlobal's jar is
  // replaced meanwhile.
  if (auto record = Self()) record->UpdateInbox(jar);
}

std::shared_ptr<Model::DataCardHistory> HistoryLuckRollHandler::Self() { return AppGlobal::Instance().cardItemsHistory; }
void HistoryLuckRollHandler::SetSelf(std::shared_ptr<Model::DataCardHistory> history) {
  AppGlobal::Instance().cardItemsHistory = std::move(history);
}

void HistoryLuckRollHandler::UpdateHistory(std::shared_ptr<Model::CardHistory> value,
                                           const std::function<void(const std::string&)>& callback) {
  if (!Self()) SetSelf(std::make_shared<Model::DataCardHistory>());
  Self()->UpdateCardHistory(value, callback);
}

}  // namespace Orvane::Core
