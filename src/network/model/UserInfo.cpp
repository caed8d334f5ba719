/*
 * Fills a user record and updates it in place. Each update method assigns first and calls
 * DispatchDataChanged last, so listeners read the finished values.
 */
#include "network/model/UserInfo.h"

namespace Orvane::Core::Model {

// The three game counters are not parameters and stay 0 until set directly.
UserInfo::UserInfo(std::int32_t id, std::optional<std::string> userName, std::optional<std::string> fullName,
                   std::optional<std::string> avatar, std::optional<std::string> mobile,
                   std::optional<std::string> facebookId, std::int64_t gold, std::optional<std::string> sessionId,
                   std::int32_t totalBanner, std::int32_t totalVideo, std::int64_t createdDate)
    : id(id),
      userName(std::move(userName)),
      fullName(std::move(fullName)),
      avatar(std::move(avatar)),
      mobile(std::move(mobile)),
      facebookId(std::move(facebookId)),
      gold(gold),
      sessionId(std::move(sessionId)),
      totalBanner(totalBanner),
      totalVideo(totalVideo),
      createdDate(createdDate) {}

void UserInfo::UpdateInfo(const UserInfo& other) {
  // Copied field by field because assigning the whole object would also replace the counters and
  // the creation date. One dispatch covers all eight fields.
  id = other.id;
  userName = other.userName;
  fullName = other.fullName;
  avatar = other.avatar;
  mobile = other.mobile;
  facebookId = other.facebookId;
  gold = other.gold;
  sessionId = other.sessionId;
  DispatchDataChanged();
}

// Dispatches even when the balance is unchanged.
void UserInfo::UpdateAsset(std::int64_t newGold) {
  gold = newGold;
  DispatchDataChanged();
}

void UserInfo::UpdateAvatar(std::optional<std::string> newAvatar) {
  avatar = std::move(newAvatar);
  DispatchDataChanged();
}

}  // namespace Orvane::Core::Model
