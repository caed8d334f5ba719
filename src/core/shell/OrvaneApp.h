#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/app/AppServices.h"
#include "core/shell/AppSetting.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Schedule.h"
#include "engine/Sprite.h"
#include "foundation/util/NetworkDataType.h"

namespace Orvane::Core::Model {
class DataDailyGift;
class DataAnnouncements;
}  // namespace Orvane::Core::Model

namespace Orvane::Core {

// The application shell: one engine object from the splash to the end of the
// run, surviving scene loads. It starts the application, drives the live
// settings on every fixed-update tick (where the socket's queued events are
// processed), watches for loss of the network, turns application events into
// pop-ups, polls the meta data for maintenance and version notices, forwards
// pause and quit to the settings, and offers back navigation and delayed
// calls. Main thread.
class OrvaneApp final : public Engine::Component {
 public:
  using LoadCallback = AppSetting::LoadCallback;

  static constexpr const char* kNoServerText =
      "Không thể kết nối đến server. Vui lòng kiểm tra lại mạng và thử lại.";

  explicit OrvaneApp(Engine::Node* node) : Component(node) {}

  // The shell of the current engine: found, or made on a root that survives
  // scene loads.
  static OrvaneApp& Instance();
  static bool HasInstance();

  // Starts the application once (a second call is ignored). `settings`:
  // the engine settings to install (tests configure them first); null makes
  // fresh ones.
  void StartApplication(LoadCallback onLoadConfig,
                        std::shared_ptr<AppSetting::CurrentSetting> settings = nullptr);
  // Starts the maintenance and version polls; only the first call counts.
  void CheckVersionAndMainT();
  void BackScene();
  // Runs callback after delayTime seconds of game time (owned by the shell).
  void ExecuteFuntion(float delayTime, std::function<void()> callback);
  void ShowReconnectPopup();
  // A picture by its address through the download cache; the callback
  // (none once the shell is gone) gets the texture or null.
  void GetImage(const std::string& path, std::function<void(std::shared_ptr<Engine::Texture>)> callback);
  bool IsShowReconnectPopup() const;

  AppSetting* Setting() const { return setting_.get(); }

  // Raised when StartApplication has run (the social-network service starts
  // from here).
  Engine::Event<> onApplicationStarted;

  bool changingScene = false;
  bool IsShowLucky = false;
  bool IsShowSupport = false;
  int sleepTimeout = 0;
  Utils::ENetworkReachability currentNetworkType = Utils::ENetworkReachability::NotReachable;
  bool isMainTer = false;
  bool isTriggerPolls = false;
  bool isversionUpdate = false;
  std::shared_ptr<Model::DataDailyGift> dailyGift;
  std::shared_ptr<Model::DataAnnouncements> announcements;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void NetworkWatch();
  void MaintenancePoll();
  void VersionPoll();
  void SubscribeApplicationEvents();
  static EScene CurrentSceneType();

  std::unique_ptr<AppSetting> setting_;
  bool started_ = false;
  Engine::ScopedTimer cancelVersionUpdate;
  // The notices on screen, so that a notice lost to another dialog of its
  // class (or a scene change) comes back.
  DialogTicket mainTerTicket_;
  DialogTicket versionTicket_;
  bool versionForced_ = false;
  bool versionAccepted_ = false;
};

}  // namespace Orvane::Core
