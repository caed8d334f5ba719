#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/flow/EScene.h"
#include "engine/Event.h"
#include "foundation/util/NetworkDataType.h"

namespace Orvane::Core::Model {
class DataDailyGift;
class DataChat;
class UserInfo;
class DataAnnouncements;
}  // namespace Orvane::Core::Model

namespace Orvane::Core::Manager {

enum class EMessage : std::int32_t { Critical = 0, Warning = 1, Notify = 2, Message = 3, Error = 4 };
enum class EUpgrade : std::int32_t { None = 0, ForceUpdate = 100, MaybeUpdate = 200, NotUpdate = 300 };

// The application events. Listeners run in the order they were added; a
// listener added twice runs twice; raising an event without listeners does
// nothing. Main thread only.
class EventDispatcher {
 public:
  template <class... A>
  using Channel = Engine::Event<A...>;

  // One-shot: every subscription serves one scene change.
  Channel<EScene, EScene> onPreChangeScene;
  Channel<EScene, EScene> onChangeScene;
  Channel<EMessage, const std::string&> onNoticeMessage;
  Channel<const std::string&> onReconnect;
  // The link was lost or resumed and the waits of the requests it carried
  // are over: a loading overlay ends. The text, when not empty, is the one
  // notice to show for the requests that failed.
  Channel<const std::string&> onLinkLost;
  Channel<EUpgrade, const std::string&, const std::string&> onWarningUpgrade;
  Channel<const std::shared_ptr<Model::DataDailyGift>&> onDailyGift;
  Channel<const std::shared_ptr<Model::DataChat>&> onChatMessage;
  Channel<const std::shared_ptr<Model::UserInfo>&> onUserInfoUpdate;
  Channel<const std::shared_ptr<Model::DataAnnouncements>&> onAnnouncement;
  Channel<> onJoinGameEvent;

  // Calls the listeners, then removes every one of them.
  void SetPreChangeScene(EScene fromScene, EScene toScene) { onPreChangeScene.InvokeAndClear(fromScene, toScene); }
  void SetChangeScene(EScene fromScene, EScene toScene) { onChangeScene.Invoke(fromScene, toScene); }
  void SetNoticeMessage(EMessage type, const std::string& message) { onNoticeMessage.Invoke(type, message); }
  void SetReconnect(const std::string& message) { onReconnect.Invoke(message); }
  void SetLinkLost(const std::string& notice) { onLinkLost.Invoke(notice); }
  void SetWarningUpgrade(EUpgrade type, const std::string& message, const std::string& url) {
    onWarningUpgrade.Invoke(type, message, url);
  }
  void SetDailyGift(const std::shared_ptr<Model::DataDailyGift>& gift) { onDailyGift.Invoke(gift); }
  void SetChatMessage(const std::shared_ptr<Model::DataChat>& chat) { onChatMessage.Invoke(chat); }
  void SetUpdateUserInfo(const std::shared_ptr<Model::UserInfo>& user) { onUserInfoUpdate.Invoke(user); }
  void SetAnnouncements(const std::shared_ptr<Model::DataAnnouncements>& value) { onAnnouncement.Invoke(value); }
  void SetJoinGameEvent() { onJoinGameEvent.Invoke(); }
};

// The change of the device's network type.
class ClientDispatcher {
 public:
  Engine::Event<Utils::ENetworkDataType, Utils::ENetworkDataType> onNetworkConnectChange;

  void SetClientChangeNetworkData(Utils::ENetworkDataType fromData, Utils::ENetworkDataType toData) {
    onNetworkConnectChange.Invoke(fromData, toData);
  }
};

}  // namespace Orvane::Core::Manager
