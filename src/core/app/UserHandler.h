#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/util/BaseSingleton.h"
#include "network/model/UserInfo.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Core {

// Turns the login reply into the own user record and applies later changes
// of the user's gold and avatar. Reset at logout and after a lost
// connection. Main thread.
class UserHandler final : public BaseSingleton<UserHandler> {
 public:
  // Applies the login reply ("auth"): the PB_Auth_Response under "m" of the
  // payload. The jackpot is replaced; a reply for the user already held
  // updates that record in place (keeping its counters), a reply for another
  // account replaces the own user. False, logged, when the payload holds no
  // readable reply; nothing changes then.
  bool UpdateUserVariable(const Realtime::KvObject* obj);

  static std::shared_ptr<Model::UserInfo> Self();
  static void SetSelf(std::shared_ptr<Model::UserInfo> user);
  // 0 without an own user.
  static std::int64_t GetGoldSelf();
  // Both do nothing without an own user.
  static void UpdateAsset(std::int64_t gold);
  static void UpdateAvatar(std::optional<std::string> avatar);

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<UserHandler>;
  UserHandler() = default;
  std::shared_ptr<Model::UserInfo> mySelf_;
};

}  // namespace Orvane::Core
