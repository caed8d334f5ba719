#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/app/DefaultSetting.h"
#include "core/flow/EScene.h"
#include "engine/Event.h"
#include "engine/Routine.h"

namespace Orvane::Core {

class OrvaneApp;

// How the shell owns the live settings: building it installs the engine
// settings, applies the configured servers, makes it the listener that
// loads engine scenes when the flow changes scene, and starts the start-up
// loader.
class AppSetting {
 public:
  using LoadCallback = std::function<void(float progress, const std::string& text)>;

  // The engine settings: endpoints from the selected AppConfig row, the
  // engine's threading and preferences, the persistent data path as the
  // cache path, logging to the engine's log while IsDebug (the debug-build
  // flag: off in release builds).
  class CurrentSetting : public DefaultSetting {
   public:
    explicit CurrentSetting(Utils::FoundationConfig config = {});

    bool UseEngine() const override { return true; }
    void ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) override;
    Utils::Threading::IThread& Threading() override;
    std::string PathCache() const override;
    std::string PathAssets() const override;
    std::string HttpUrl() const override;
    Realtime::TlsOptions SocketTls() const override;
    std::shared_ptr<Model::DataClientDetails> ClientDetails() override { return clientDetail_; }
    std::string UniqueDeviceIdentification() override;
    Utils::Storage::IStorage* PlayerPref() override;
    Utils::ENetworkDataType NetworkDataType() override;

    // The three endpoints from the selected AppConfig row.
    void CustomServer();

   protected:
    void AfterInit() override;

   private:
    std::shared_ptr<Model::DataClientDetails> clientDetail_;
  };

  // Class-wide: the engine's persistent data path, recorded when the first
  // AppSetting is built (tests set it first); and an installation id that
  // overrides the device's when set.
  static std::filesystem::path persistentDataPath;
  static std::string UniqueDeviceId;
  static std::string DeviceModelId;
  // Where the run-time data packaged with the client lives ("assets").
  static std::filesystem::path assetsPath;

  // Builds and installs the settings (`settings`, or fresh engine settings
  // when null) and starts the loader.
  AppSetting(OrvaneApp& shell, LoadCallback onLoadConfig, std::shared_ptr<CurrentSetting> settings = nullptr);
  ~AppSetting();

  void Update();
  void OnApplicationPause(bool pauseStatus);
  void OnApplicationQuit();
  // Loads the engine scene of toScene (a newer change stops the load of an
  // older one).
  void ChangeScene(EScene fromScene, EScene toScene);

  const std::string& SceneName() const { return sceneName_; }
  // Records a scene as the current one before its load (the lobby's back
  // press names the game chooser at once, ahead of the server's answer).
  void SetSceneName(std::string name) { sceneName_ = std::move(name); }

 private:
  OrvaneApp& shell_;
  std::string sceneName_;
  Engine::RoutineHandle changScene_;
  Engine::ListenerToken changeSceneListener_;
};

}  // namespace Orvane::Core
