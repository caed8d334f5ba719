/*
 * Turns a login reply into the user record kept in AppGlobal. UpdateUserVariable decodes the
 * payload, stores the jar and the user, then announces the user through the dispatcher. The static
 * helpers work on AppGlobal's mUserInfo and not on mySelf_, which serves to tell whether a later
 * reply is for another account.
 */
#include "core/app/UserHandler.h"

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "game/zone.pb.h"
#include "network/payload/PayloadUtility.h"

namespace Orvane::Core {

bool UserHandler::UpdateUserVariable(const Realtime::KvObject* obj) {
  auto reply = Utils::Utility::ProtobufToObject<::game::message::protobuf::zone::PB_Auth_Response>(obj, "m");
  // Returning before the first assignment leaves the jar and the user as they were.
  if (!reply) {
    Logger::LogError("Login reply without a readable user: ignored");
    return false;
  }
  AppGlobal& global = AppGlobal::Instance();
  global.jar = std::make_shared<Model::DataJar>(reply->jar());

  auto user = std::make_shared<Model::UserInfo>(
      reply->userid(), reply->username(), reply->fullname(), reply->avatar(), reply->mobile(),
      std::to_string(reply->fbid()), reply->gold(), reply->sessionid(), reply->totalbanner(), reply->totalvideo(),
      reply->createdate());

  if (mySelf_ && mySelf_->id != user->id) {
    // Another account signed in without a reset in between (the network
    // watch disconnects without one): it becomes the own user, so the header
    // and the gold receipts follow the account actually signed in.
    mySelf_ = user;
    global.mUserInfo = user;
  } else {
    mySelf_ = user;
    // Updating in place keeps the object that other holders of this pointer already have; the new
    // record is stored only when there is none.
    if (global.mUserInfo) {
      global.mUserInfo->UpdateInfo(*user);
    } else {
      global.mUserInfo = user;
    }
  }
  Logger::Log(ELogColor::GREEN, "Updated User Infomations!!!");
  // Sent last, so that whatever reacts to it finds AppGlobal already filled.
  OrvaneMain::Dispatcher().SetUpdateUserInfo(user);
  return true;
}

std::shared_ptr<Model::UserInfo> UserHandler::Self() { return AppGlobal::Instance().mUserInfo; }
void UserHandler::SetSelf(std::shared_ptr<Model::UserInfo> user) { AppGlobal::Instance().mUserInfo = std::move(user); }

std::int64_t UserHandler::GetGoldSelf() {
  auto self = Self();
  return self ? self->gold : 0;
}

void UserHandler::UpdateAsset(std::int64_t gold) {
  if (auto self = Self()) self->UpdateAsset(gold);
}

void UserHandler::UpdateAvatar(std::optional<std::string> avatar) {
  if (auto self = Self()) self->UpdateAvatar(std::move(avatar));
}

}  // namespace Orvane::Core
