/*
 * Connects the application to the engine: it supplies the settings used by the foundation code,
 * starts configuration loading, and loads the engine scene that belongs to each flow change. The
 * constructor works in a fixed order, with paths and cache first, then the installed settings, the
 * scene listener and finally the loader. After that the shell forwards its updates, pauses and
 * quit to the installed settings. A scene change runs as a routine on the shell, and a newer
 * change replaces one still running.
 */
#include "core/shell/AppSetting.h"

#include <mutex>

#include "core/app/AppConfig.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/app/UserHandler.h"
#include "core/shell/LoadConfig.h"
#include "core/shell/OrvaneApp.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/Preferences.h"
#include "foundation/device/InstallationId.h"
#include "foundation/logging/Logger.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/storage/EnginePreferences.h"
#include "foundation/threading/EngineThread.h"
#include "foundation/threading/ThreadHandler.h"
#include "foundation/util/Convert.h"
#include "network/model/ContentRecords.h"
#include "network/model/MetaRecords.h"

namespace Orvane::Core {

// Shared by all instances. A value set before construction is kept; an empty path is filled in by
// the constructor.
std::filesystem::path AppSetting::persistentDataPath;
std::string AppSetting::UniqueDeviceId;
std::string AppSetting::DeviceModelId;
std::filesystem::path AppSetting::assetsPath;

namespace {

// Takes the name by value because the routine outlives the call that started it. changingScene
// stays true from the first step until the load has finished or failed.
Engine::Routine LoadEngineScene(OrvaneApp* shell, std::string sceneName) {
  shell->changingScene = true;
  Engine::Engine* engine = Engine::Engine::Current();
  std::shared_ptr<Engine::SceneLoadOperation> load = engine->Scenes().LoadSceneAsync(sceneName);
  for (;;) {
    co_await Engine::Wait::EndOfFrame();
    // Being done is not enough: a successful load that reports progress 0.9 is checked again at
    // the end of the next frame.
    if (load->IsDone() && load->Progress() >= 1) break;
    if (load->IsDone() && !load->Succeeded()) {
      // No scene of that name: the flow stays where it is on screen.
      Logger::LogError("Engine scene {0} could not be loaded", {sceneName});
      // Breaks instead of returning, so that changingScene is cleared after a failure as well.
      break;
    }
  }
  shell->changingScene = false;
}

}  // namespace

// ---- the engine settings ----------------------------------------------------------

AppSetting::CurrentSetting::CurrentSetting(Utils::FoundationConfig config) : DefaultSetting(std::move(config)) {}

// Drops messages of all levels unless debug is on. Exceptions share the engine's error level.
void AppSetting::CurrentSetting::ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) {
  if (!IsDebug()) return;
  switch (type) {
    case Utils::Loggers::ELogType::Info:
      Engine::Log(Engine::LogLevel::Info, message);
      break;
    case Utils::Loggers::ELogType::Warning:
      Engine::Log(Engine::LogLevel::Warning, message);
      break;
    case Utils::Loggers::ELogType::Error:
    case Utils::Loggers::ELogType::Exception:
      Engine::Log(Engine::LogLevel::Error, message);
      break;
  }
}

Utils::Threading::IThread& AppSetting::CurrentSetting::Threading() { return Utils::Threading::EngineThread::Instance(); }
std::string AppSetting::CurrentSetting::PathCache() const { return persistentDataPath.string(); }
std::string AppSetting::CurrentSetting::PathAssets() const {
  return assetsPath.empty() ? DefaultSetting::PathAssets() : assetsPath.string();
}
std::string AppSetting::CurrentSetting::HttpUrl() const { return AppConfig::HttpUrl(); }

Realtime::TlsOptions AppSetting::CurrentSetting::SocketTls() const {
  Realtime::TlsOptions tls;
  tls.enabled = AppConfig::SocketTls();
  return tls;
}

// A UniqueDeviceId set from outside wins. Otherwise the installation id is read once per data
// path: if persistentDataPath changes from "a" to "b", the next call reads it again.
std::string AppSetting::CurrentSetting::UniqueDeviceIdentification() {
  if (!UniqueDeviceId.empty()) return UniqueDeviceId;
  static std::mutex mutex;
  static std::string cached;
  static std::filesystem::path cachedFor;
  // The id and the path it belongs to must change together, so one lock covers both.
  std::lock_guard lock(mutex);
  if (cached.empty() || cachedFor != persistentDataPath) {
    cached = Device::InstallationId::Get(persistentDataPath);
    cachedFor = persistentDataPath;
  }
  return cached;
}

// Checked at each call, so storage becomes available as soon as the engine's shared preferences
// exist; until then callers get null.
Utils::Storage::IStorage* AppSetting::CurrentSetting::PlayerPref() {
  return Engine::Preferences::Shared() != nullptr ? &EnginePreferences::Instance() : nullptr;
}

Utils::ENetworkDataType AppSetting::CurrentSetting::NetworkDataType() {
  return Util::Convert::ConvertDataType(AppServices::Reachability());
}

// Gathers the client details in one object. The device id depends on persistentDataPath, which the
// constructor sets before it calls Init.
void AppSetting::CurrentSetting::AfterInit() {
  clientDetail_ = std::make_shared<Model::DataClientDetails>();
  clientDetail_->bundleId = AppConfig::BundleId();
  clientDetail_->uniqueId = UniqueDeviceIdentification();
  const auto v = AppConfig::AppVersionValues();
  clientDetail_->version = std::make_shared<Model::Version>(v[0], v[1], v[2], v[3]);
  clientDetail_->distributor = AppConfig::DistributorName();
  clientDetail_->platform = AppConfig::Platform();
  const auto& platform = AppServices::Platform();
  // The platform's own function comes first, then a DeviceModelId set from outside, then the fixed
  // text.
  clientDetail_->device = platform.deviceModel ? platform.deviceModel()
                          : !DeviceModelId.empty() ? DeviceModelId
                                                    : std::string("Linux desktop");
#ifdef NDEBUG
  // With NDEBUG defined, ActionPrintLog prints nothing unless debug is switched on later.
  SetIsDebug(false);
#else
  SetIsDebug(true);
#endif
}

// The two web modes start with the same address and port but are separate objects, so replacing
// one leaves the other as it is.
void AppSetting::CurrentSetting::CustomServer() {
  server = std::make_shared<EngineServerMode>(AppConfig::SocketUrl(), AppConfig::SocketPort());
  serverBundle = std::make_shared<EngineWebServerMode>(AppConfig::HttpUrl(), AppConfig::HttPort());
  serverWebHttp = std::make_shared<EngineWebServerMode>(AppConfig::HttpUrl(), AppConfig::HttPort());
}

// ---- the shell's settings ------------------------------------------------------------

AppSetting::AppSetting(OrvaneApp& shell, LoadCallback onLoadConfig, std::shared_ptr<CurrentSetting> settings)
    : shell_(shell) {
  if (persistentDataPath.empty()) persistentDataPath = Engine::PersistentDataPath();
  if (!settings) settings = std::make_shared<CurrentSetting>();

  // What the records and the cache need before anything reads them.
  AppSession::RegisterCacheRecords();
  AppSessionLogin::SetKeyFile(persistentDataPath / "key.bin");
  Utils::CacheHandler::Settings cache;
  cache.pathCache = persistentDataPath;
  Utils::CacheHandler::Configure(cache);

  // Installed before the thread handler is reset, so that a newly made handler finds these
  // settings and not the former ones.
  OrvaneMain::InstallSetting(settings);
  Utils::ThreadHandler::ResetSingleton();  // it reads the settings' threading once
  // The source is stored outside this object. A weak pointer keeps it from prolonging the life of
  // the settings; once they are gone it yields an empty string.
  std::weak_ptr<CurrentSetting> weak = settings;
  Model::DataClientDetails::SetUniqueIdSource([weak] {
    auto live = weak.lock();
    return live ? live->UniqueDeviceIdentification() : std::string();
  });
  Model::DataMessageBase::SetSenderSource([] { return UserHandler::Self(); });

  settings->Init();
  settings->CustomServer();
  // Added before the loader starts, so a scene change raised during loading is not missed. The
  // callback captures this object and must be cancelled before it goes away.
  changeSceneListener_ = OrvaneMain::Dispatcher().onChangeScene.Add(
      [this](EScene fromScene, EScene toScene) { ChangeScene(fromScene, toScene); });
  auto loader = std::make_shared<Manager::LoadConfig>(std::move(onLoadConfig));
  // Handed over before Start, because the local pointer ends with this constructor while loading
  // may continue.
  OrvaneMain::Instance().KeepLoader(loader);
  loader->Start();
}

// The listener is cancelled first, so no change can start another routine once the current one has
// been stopped.
AppSetting::~AppSetting() {
  changeSceneListener_.Cancel();
  changScene_.Stop();
}

void AppSetting::Update() { OrvaneMain::Setting()->OnUpdate(); }
void AppSetting::OnApplicationPause(bool pauseStatus) { OrvaneMain::Setting()->OnApplicationPause(pauseStatus); }
void AppSetting::OnApplicationQuit() { OrvaneMain::Setting()->OnApplicationQuit(); }

// Only the target matters. If a change to the lobby is followed by one to the table while the
// first routine runs, that routine is stopped before clearing changingScene, and the second one
// clears it when it ends.
void AppSetting::ChangeScene(EScene, EScene toScene) {
  sceneName_ = EngineSceneName(toScene);
  if (changScene_.IsRunning()) changScene_.Stop();
  changScene_ = Engine::StartRoutine(&shell_, LoadEngineScene(&shell_, sceneName_));
}

}  // namespace Orvane::Core
