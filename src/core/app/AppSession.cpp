/*
 * Keeps the saved login and game options, moving them between memory and the cache, and runs the
 * callbacks registered around loading and saving. Passwords and tokens pass through Sealed on the
 * way into a login record and through Opened on the way out, both using one SecretBox tied to the
 * current key file. Start fills the records that are still missing after the cache load, and
 * SaveSession hands both back to the cache. RegisterCacheRecords binds the same two keys to their
 * record types.
 */
#include "core/app/AppSession.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "core/app/SecretBox.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/storage/CacheHandler.h"
#include "network/model/CacheRecordCodec.h"
#include "network/model/ContentRecords.h"

namespace Orvane {

namespace {

std::mutex& KeyMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
// Access only while holding KeyMutex(). An empty path means that no file was set and KeyFile uses
// its default.
std::filesystem::path& KeyFilePath() {
  static std::filesystem::path path;
  return path;
}

// One box per key file, so the key is read once.
Core::SecretBox& Box() {
  // This lock covers the choice of box, not its later use. After the key file changes, the next
  // call destroys the old box, so fetch Box() for each operation instead of keeping the reference.
  static std::mutex mutex;
  static std::unique_ptr<Core::SecretBox> box;
  std::lock_guard lock(mutex);
  const auto file = AppSessionLogin::KeyFile();
  if (!box || box->KeyFile() != file) box = std::make_unique<Core::SecretBox>(file);
  return *box;
}

// Three results: "" for an empty secret, sealed text on success, and none when sealing fails. The
// save methods assign the result directly, so a failure also removes the previously stored secret.
std::optional<std::string> Sealed(const std::string& plain) {
  if (plain.empty()) return std::string();
  return Box().Seal(plain);  // none: the secret is not saved at all
}

// Missing, empty, unsealed and unopenable values all give "", so a caller cannot tell a failed
// decryption from a secret that was never saved.
std::string Opened(const std::optional<std::string>& stored) {
  if (!stored || stored->empty()) return "";
  if (!Core::SecretBox::IsSealed(*stored)) return "";  // never saved in clear by this client
  return Box().Open(*stored).value_or("");
}

std::string NowText() {
  // The serialised local date: ticks with the "local" kind in the top bits.
  const auto ticks = static_cast<std::uint64_t>(Core::Model::DataMessageBase::LocalTicksNow());
  // 2 << 62 sets bit 63, so the signed text is negative: ticks of 638000000000000000 are written
  // as -8585372036854775808.
  return std::to_string(static_cast<std::int64_t>(ticks | (std::uint64_t{2} << 62)));
}

struct Hooks {
  std::mutex mutex;
  std::vector<std::function<void()>> loaded;
  std::vector<std::function<void()>> saving;
};
Hooks& TheHooks() {
  static auto* hooks = new Hooks;
  return *hooks;
}

}  // namespace

// An empty path restores the default. Secrets sealed under another key file's key cannot be
// expected to open after a change.
void AppSessionLogin::SetKeyFile(std::filesystem::path file) {
  std::lock_guard lock(KeyMutex());
  KeyFilePath() = std::move(file);
}

// Returns a copy made under the lock. The default is worked out on each call, so it follows a
// change of the cache folder.
std::filesystem::path AppSessionLogin::KeyFile() {
  std::lock_guard lock(KeyMutex());
  if (!KeyFilePath().empty()) return KeyFilePath();
  return std::filesystem::path(Utils::FoundationSettings::Current()->PathCache()) / "key.bin";
}

// Blanks the social fields so that the record describes a password login only; Phone is left as it
// was.
void AppSessionLogin::SaveLoginInfo(const std::string& username, const std::string& password) {
  Time = NowText();
  Username = username;
  Password = Sealed(password);
  FbId = "";
  Token = "";
}

// Username and Password keep their earlier values, unlike the social fields in SaveLoginInfo.
void AppSessionLogin::SaveFbLoginInfo(const std::string& fbId, const std::string& token) {
  Time = NowText();
  FbId = fbId;
  Token = Sealed(token);
}

void AppSessionLogin::SaveRegisterForm(const std::string& username, const std::string& password,
                                       const std::string& phone) {
  Time = NowText();
  Username = username;
  Password = Sealed(password);
  Phone = phone;
}

// Username and Password are not touched.
void AppSessionLogin::Clear() {
  Time = "";
  FbId = "";
  Token = "";
  Phone = "";
}

std::string AppSessionLogin::GetPassword() const { return Opened(Password); }
std::string AppSessionLogin::GetToken() const { return Opened(Token); }

// Password and Token are left out on purpose, since Start writes this text to the log; keep
// secrets out when adding fields. A field without a value appears as null, distinct from "".
std::string AppSessionLogin::ToLogText() const {
  nlohmann::ordered_json json;
  const auto put = [&json](const char* key, const std::optional<std::string>& value) {
    json[key] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  put("Time", Time);
  put("Username", Username);
  put("FbId", FbId);
  put("Phone", Phone);
  return json.dump();
}

// Null until Start, SetLogin or EnsureLogin has provided a record.
std::shared_ptr<AppSessionLogin> AppSession::Login() { return Instance().c_login; }
void AppSession::SetLogin(std::shared_ptr<AppSessionLogin> login) { Instance().c_login = std::move(login); }
std::shared_ptr<AppGameOption> AppSession::Option() { return Instance().c_option; }
void AppSession::SetOption(std::shared_ptr<AppGameOption> option) { Instance().c_option = std::move(option); }

// A record created here before Start runs makes Start skip the stored one.
AppSessionLogin& AppSession::EnsureLogin() {
  auto& self = Instance();
  if (!self.c_login) self.c_login = std::make_shared<AppSessionLogin>();
  return *self.c_login;
}

// The flag is only recorded; the lookups below run either way. Afterwards both records exist,
// because a missing key or a failed read gives a default object.
void AppSession::Start(bool loadFromCacheSuccess) {
  initialized = loadFromCacheSuccess;
  Utils::CacheHandler& cache = Utils::CacheHandler::Instance();

  // A record made in this run before the load finished (a login sent from
  // the login scene meanwhile) is newer than the stored one and stays.
  if (!c_login) {
    auto login = cache.HasKey(kLoginKey) ? cache.GetObjectAs<AppSessionLogin>(kLoginKey)
                                         : Utils::Storage::StorageResult<std::shared_ptr<AppSessionLogin>>::Error("");
    c_login = login.ok && login.value ? login.value : std::make_shared<AppSessionLogin>();
  }
  Logger::Log("Login Session Info: " + c_login->ToLogText());

  // Same rule as for the login: options set before the load finished win over the stored ones.
  if (!c_option) {
    auto option = cache.HasKey(kOptionKey) ? cache.GetObjectAs<AppGameOption>(kOptionKey)
                                           : Utils::Storage::StorageResult<std::shared_ptr<AppGameOption>>::Error("");
    c_option = option.ok && option.value ? option.value : std::make_shared<AppGameOption>();
  }
  Logger::Log("Game Option Info: " + c_option->ToJson());
}

// Expects Start to have run, which guarantees that both pointers are set.
void AppSession::SaveSession() {
  Utils::CacheHandler& cache = Utils::CacheHandler::Instance();
  cache.SetObject(kLoginKey, c_login);
  cache.SetObject(kOptionKey, c_option);
}

// The type given for a key here must match the one Start requests for it.
void AppSession::RegisterCacheRecords() {
  Core::Model::RegisterCacheRecord<AppSessionLogin>(kLoginKey);
  Core::Model::RegisterCacheRecord<AppGameOption>(kOptionKey);
}

void AppLifecycle::OnCacheLoaded(std::function<void()> hook) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().loaded.push_back(std::move(hook));
}
void AppLifecycle::OnBeforeSave(std::function<void()> hook) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().saving.push_back(std::move(hook));
}
// The list is copied under the lock and run after its release, so a hook may itself register hooks
// or call Clear without deadlocking. A hook added during the run waits for the next one.
void AppLifecycle::RunCacheLoaded() {
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(TheHooks().mutex);
    hooks = TheHooks().loaded;
  }
  for (auto& hook : hooks) hook();
}
// Same copy-then-run scheme as RunCacheLoaded; hooks run in the order they were registered.
void AppLifecycle::RunBeforeSave() {
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(TheHooks().mutex);
    hooks = TheHooks().saving;
  }
  for (auto& hook : hooks) hook();
}
// A run already in progress works on its own copy and still finishes its hooks.
void AppLifecycle::Clear() {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().loaded.clear();
  TheHooks().saving.clear();
}

}  // namespace Orvane
