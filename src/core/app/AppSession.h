#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/BaseSingleton.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

namespace Orvane {

// The saved login, kept in the key-value cache under "SessionLogin". The
// password and the social token are held sealed (SecretBox): the record and
// the cache file never carry them in clear; read them with GetPassword and
// GetToken. An empty Time means that no login is saved.
class AppSessionLogin : public Core::Model::DataModel {
 public:
  std::optional<std::string> Time;
  std::optional<std::string> Username;
  std::optional<std::string> Password;  // sealed
  std::optional<std::string> FbId;
  std::optional<std::string> Token;  // sealed
  std::optional<std::string> Phone;

  ORVANE_MEMBERS(AppSessionLogin, Core::Model::DataModel,
                 ORVANE_PROPERTY(Time),
                 ORVANE_PROPERTY(Username),
                 ORVANE_SECRET(ORVANE_PROPERTY(Password)),
                 ORVANE_PROPERTY(FbId),
                 ORVANE_SECRET(ORVANE_PROPERTY(Token)),
                 ORVANE_PROPERTY(Phone))

  AppSessionLogin() = default;

  void SaveLoginInfo(const std::string& username, const std::string& password);
  // Username and Password keep their values.
  void SaveFbLoginInfo(const std::string& fbId, const std::string& token);
  // FbId and Token keep their values.
  void SaveRegisterForm(const std::string& username, const std::string& password, const std::string& phone);
  // Time, FbId, Token and Phone become empty; the user name and password
  // stay for the login form.
  void Clear();

  // The secrets in clear; "" when none is saved or it does not open.
  std::string GetPassword() const;
  std::string GetToken() const;
  bool HasSavedLogin() const { return Time && !Time->empty(); }

  // The JSON form without the password and the token, for the log.
  std::string ToLogText() const;

  // Where the installation key lives; the settings install it at start-up
  // (default: "key.bin" in the foundation settings' cache path).
  static void SetKeyFile(std::filesystem::path file);
  static std::filesystem::path KeyFile();
};

// The player's game options, kept under "GameOption".
class AppGameOption : public Core::Model::DataModel {
 public:
  bool isEnableSoundBG = false;
  bool isEnableSoundEffect = true;
  bool isEnableVibrate = false;
  // True keeps the screen awake.
  bool isAutoLockScreen = true;

  ORVANE_MEMBERS(AppGameOption, Core::Model::DataModel,
                 ORVANE_PROPERTY(isEnableSoundBG),
                 ORVANE_PROPERTY(isEnableSoundEffect),
                 ORVANE_PROPERTY(isEnableVibrate),
                 ORVANE_PROPERTY(isAutoLockScreen))

  AppGameOption() = default;
};

// Loads both records from the cache after start-up and puts them back
// before the cache file is written. Main thread.
class AppSession final : public BaseSingleton<AppSession> {
 public:
  static constexpr const char* kLoginKey = "SessionLogin";
  static constexpr const char* kOptionKey = "GameOption";

  bool initialized = false;

  // Both null until Start.
  static std::shared_ptr<AppSessionLogin> Login();
  static void SetLogin(std::shared_ptr<AppSessionLogin> login);
  static std::shared_ptr<AppGameOption> Option();
  static void SetOption(std::shared_ptr<AppGameOption> option);
  // The saved login, made empty first when none was loaded (a login made on
  // a road that skipped the cache load still has a record to save into).
  static AppSessionLogin& EnsureLogin();

  // Reads both records from the cache; a missing one, or one of another
  // type, gives an empty login or the default options.
  void Start(bool loadFromCacheSuccess);
  void SaveSession();

  // The cache codecs of both records (the start-up registers them).
  static void RegisterCacheRecords();

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<AppSession>;
  AppSession() = default;
  std::shared_ptr<AppSessionLogin> c_login;
  std::shared_ptr<AppGameOption> c_option;
};

// Work that the web layer adds around the cache: after the cache load (the
// download index) and before each save.
class AppLifecycle {
 public:
  static void OnCacheLoaded(std::function<void()> hook);
  static void OnBeforeSave(std::function<void()> hook);
  static void RunCacheLoaded();
  static void RunBeforeSave();
  static void Clear();
};

}  // namespace Orvane
