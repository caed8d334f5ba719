/*
 * Serves the bytes behind an address from a file when the index has its key and the file can be
 * read, and downloads them otherwise. GetImage decodes what HttpRequestCache delivers;
 * HttpRequestCache tries ContainsCache first and starts a transfer on a miss. The transfer's end
 * writes the file, then queues the index entry and the answer. Pending closures share State, not
 * the AppDLCache object, so a download can finish after that object is gone. Start has to run
 * before pictures of earlier runs count as hits, and SaveCache before new entries can outlast the
 * process.
 */
#include "core/download/AppDLCache.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Schedule.h"
#include "foundation/crypto/StringUtil.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/threading/ThreadHandler.h"
#include "network/model/CacheRecordCodec.h"
#include "platform/http/CurlTransport.h"

namespace Orvane::Core::Manager {
namespace {

namespace fs = std::filesystem;
using Platform::Http::TransferResult;

std::mutex& ConfiguredMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
AppDLCache::Settings& Configured() {
  static auto* settings = new AppDLCache::Settings;
  return *settings;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return AppDLCache::FormatIndexTime(local);
}

// The whole file, or none when it cannot be read or is larger than `limit`.
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file, std::size_t limit) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  // Checked before the buffer is allocated, so an oversized file costs no memory; a file of
  // exactly limit bytes is still read.
  if (error || size > limit) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and yields an empty vector, which counts as found; a short read
  // yields none.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return bytes;
}

// Writes a temporary file beside the target and renames it over the
// target, so a reader sees the old file or the whole new one.
bool WriteFileAtomically(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string& why) {
  // Numbers the temporary files within the process, so two downloads of one address write to
  // different ones, say .part0 and .part1.
  static std::atomic<std::uint64_t> counter{0};
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  const fs::path temp = file.string() + ".part" + std::to_string(counter.fetch_add(1));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      why = "cannot write " + temp.string();
      out.close();
      fs::remove(temp, error);
      return false;
    }
  }
  // The block above has closed the stream, so its buffer is handed over before the rename makes
  // the file visible.
  fs::rename(temp, file, error);
  if (error) {
    // The text is taken first because the remove below overwrites error.
    why = "cannot rename " + temp.string() + ": " + error.message();
    fs::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace

struct AppDLCache::State {
  // Replaces an empty path, transport or queue with its default, so later code uses them
  // unchecked. A null cache stays null and is resolved by Cache() at each call.
  explicit State(Settings given) : settings(std::move(given)) {
    if (settings.pathCache.empty()) settings.pathCache = Utils::FoundationSettings::Current()->PathCache();
    if (!settings.transport) settings.transport = Platform::Http::SharedCurlTransport();
    if (!settings.queueOnMainThread) {
      settings.queueOnMainThread = [](std::function<void()> action) {
        Utils::ThreadHandler::QueueOnMainThread(std::move(action));
      };
    }
    // The optional is filled here and again in Start, so the methods dereference md5Dict without a
    // check.
    downloadData->md5Dict.emplace();
  }

  Utils::CacheHandler& Cache() const {
    return settings.cache != nullptr ? *settings.cache : Utils::CacheHandler::Instance();
  }
  // When false, ContainsCache misses at once and nothing is written, so each request goes to the
  // transport.
  bool KeepsFiles() const { return settings.platform != kPlatformWebPlayer; }
  fs::path FileFor(const std::string& md5Hash) const { return settings.pathCache / md5Hash; }

  bool HasKey(const std::string& md5Hash) const {
    std::lock_guard lock(mutex);
    return downloadData->md5Dict->count(md5Hash) != 0;
  }
  void SetEntry(const std::string& md5Hash, std::string value) {
    std::lock_guard lock(mutex);
    (*downloadData->md5Dict)[md5Hash] = std::move(value);
  }
  // Drops a picture that cannot be shown: its file and its key.
  void Forget(const std::string& md5Hash) {
    {
      std::lock_guard lock(mutex);
      downloadData->md5Dict->erase(md5Hash);
    }
    // Done outside the lock, so disk work does not hold up users of the index. A file already gone
    // is no error.
    std::error_code error;
    fs::remove(FileFor(md5Hash), error);
  }

  Settings settings;
  mutable std::mutex mutex;  // the index: the main thread, and Start from the cache's worker
  std::shared_ptr<AppDownloadData> downloadData = std::make_shared<AppDownloadData>();
};

// An instance copies these settings when it is built, so one that already exists does not notice
// the call.
void AppDLCache::Configure(Settings settings) {
  std::lock_guard lock(ConfiguredMutex());
  Configured() = std::move(settings);
}

// The lambda holds the lock just for the copy; it is released before State is built from that
// copy.
AppDLCache::AppDLCache() : AppDLCache([] {
  std::lock_guard lock(ConfiguredMutex());
  return Configured();
}()) {}

AppDLCache::AppDLCache(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {
  Model::RegisterCacheRecord<AppDownloadData>(kCacheKey, state_->Cache().Service().Registry());
}

std::string AppDLCache::FormatIndexTime(const std::tm& time) {
  // Hours 0 and 12 both print as 12, and 15 prints as 03. tm_mon counts from 0 and tm_year from
  // 1900, so 2 prints as 03 and 100 as 2000.
  const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d-%02d:%02d:%02d", time.tm_mday, time.tm_mon + 1,
                time.tm_year + 1900, hour12, time.tm_min, time.tm_sec);
  return text;
}

void AppDLCache::Start() {
  Utils::Storage::StorageResult<std::shared_ptr<AppDownloadData>> stored =
      state_->Cache().GetObjectAs<AppDownloadData>(kCacheKey);
  // A failed read or a null value becomes an empty index, so the merge below has one path for
  // both.
  std::shared_ptr<AppDownloadData> loaded =
      stored.ok && stored.value ? stored.value : std::make_shared<AppDownloadData>();
  if (!loaded->md5Dict) loaded->md5Dict.emplace();
  std::string json;
  {
    // Merge and swap share one lock, so an entry set meanwhile is not lost. emplace leaves
    // existing keys alone: stored {a:1} and current {a:2, b:3} give {a:1, b:3}.
    std::lock_guard lock(state_->mutex);
    // Addresses downloaded before the index was loaded stay known.
    for (auto& [key, value] : *state_->downloadData->md5Dict) loaded->md5Dict->emplace(key, value);
    state_->downloadData = loaded;
    json = loaded->ToJson();
  }
  Logger::Log("Cache Download File Info: " + json);
}

void AppDLCache::SaveCache() {
  std::lock_guard lock(state_->mutex);
  // The record is encoded inside the call, so later changes never reach
  // this save half done.
  Utils::Storage::StorageStatus status = state_->Cache().SetObject(kCacheKey, state_->downloadData);
  if (!status.ok) Logger::LogError("The download index cannot be put into the cache: " + status.message);
}

std::map<std::string, std::string> AppDLCache::Entries() const {
  std::lock_guard lock(state_->mutex);
  return *state_->downloadData->md5Dict;
}

std::filesystem::path AppDLCache::FileFor(const std::string& md5Hash) const { return state_->FileFor(md5Hash); }

// A key without its file is a miss, and so is a file without its key or one above the size limit.
// On a hit both callbacks run before this returns, so the caller's own state must be ready by
// then.
bool AppDLCache::ContainsCache(const std::string& md5Hash, const Callback& callback, const Progress& progress) {
  if (!state_->KeepsFiles()) return false;
  if (!state_->HasKey(md5Hash)) return false;
  std::optional<std::vector<std::uint8_t>> bytes = ReadFile(state_->FileFor(md5Hash), state_->settings.maxPictureBytes);
  if (!bytes) return false;  // gone or unreadable: downloaded again
  if (callback) callback(true, "", *bytes);
  if (progress) progress(1);
  return true;
}

void AppDLCache::HttpRequestCache(const std::string& path, Callback callback, Progress progress) {
  HttpRequestCache(nullptr, path, std::move(callback), std::move(progress));
}

void AppDLCache::HttpRequestCache(const Engine::Object* owner, const std::string& path, Callback callback,
                                  Progress progress) {
  // Wrapped before the cache is tried, so the immediate and the queued answer are guarded alike.
  // An empty function is left unwrapped to keep the null checks further down meaningful.
  if (owner != nullptr) {
    if (callback) callback = Engine::Schedule::Guard(owner, std::move(callback));
    if (progress) progress = Engine::Schedule::Guard(owner, std::move(progress));
  }
  const std::string md5Hash = Utils::StringUtil::GetMd5Hash(path);
  if (ContainsCache(md5Hash, callback, progress)) return;

  std::shared_ptr<State> state = state_;
  Platform::Http::TransferRequest request;
  request.url = path;
  request.maxBodyBytes = state->settings.maxPictureBytes;
  request.timeLimit = state->settings.timeLimit;
  if (progress) {
    // Starts at -1 so that the first report passes even when it is 0 percent.
    auto lastPercent = std::make_shared<std::atomic<int>>(-1);
    request.onProgress = [state, progress, lastPercent](std::uint64_t received, std::uint64_t total) {
      // An unknown total gives no percentage, and the division below needs a nonzero one.
      if (total == 0) return;
      // Rounded down and capped: 1500 of 4000 bytes gives 37, reported as 0.37, and more bytes
      // than announced still give 100.
      const int percent = static_cast<int>(std::min<std::uint64_t>(100, received * 100 / total));
      // exchange stores the new percentage and returns the previous one, so a repeated value
      // queues nothing on the main thread.
      if (lastPercent->exchange(percent) == percent) return;
      state->settings.queueOnMainThread([progress, percent] { progress(static_cast<float>(percent) / 100.0f); });
    };
  }
  // Requests for one address are not joined: a second one made before the first is indexed starts
  // its own transfer.
  state->settings.transport->Start(std::move(request), [state, md5Hash, path, callback](TransferResult result) {
    const bool ok = result.IsSuccessStatus();
    std::string error;
    if (!ok) {
      error = result.outcome == Platform::Http::TransferOutcome::Completed
                  ? "The server answered HTTP status " + std::to_string(result.status)
                  : result.error;
    }
    // The file is in place before its key is queued. A failed write is just logged, and the caller
    // still gets the bytes from memory.
    if (ok && state->KeepsFiles()) {
      std::string why;
      if (!WriteFileAtomically(state->FileFor(md5Hash), result.body, why)) {
        Logger::LogError("The downloaded file cannot be cached: " + why);
      }
    }
    // Moved only after the file is written, since this empties result.body. Sharing the vector
    // keeps copies of the queued function from copying the picture.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(result.body));
    state->settings.queueOnMainThread([state, md5Hash, path, callback, ok, error, bytes] {
      // A failed download is indexed too; a hit also needs the file, so it
      // is simply tried again next time.
      state->SetEntry(md5Hash, path + "|" + NowText());
      if (callback) callback(ok, ok ? std::string() : error, ok ? *bytes : std::vector<std::uint8_t>{});
    });
  });
}

void AppDLCache::GetImage(const Engine::Object* owner, const std::string& path, ImageCallback callback) {
  if (path.empty()) {
    if (callback) callback(nullptr);
    return;
  }
  // Taken from the owner now, so the closure keeps no pointer to the owner itself.
  Engine::Engine* engine = owner != nullptr ? &owner->GetEngine() : nullptr;
  std::shared_ptr<State> state = state_;
  const std::string md5Hash = Utils::StringUtil::GetMd5Hash(path);
  HttpRequestCache(owner, path,
                   [state, engine, md5Hash, path, callback](bool ok, const std::string& error,
                                                            const std::vector<std::uint8_t>& bytes) {
                     if (!ok) {
                       Logger::LogError("Get Images from path '{0}' error: {1}", {path, error});
                       if (callback) callback(nullptr);
                       return;
                     }
                     // Without an owner the current engine is looked up when the answer arrives,
                     // not when the request is made.
                     Engine::Engine* target = engine != nullptr ? engine : Engine::Engine::Current();
                     // The bytes stay cached here: they have not been found undecodable, so a
                     // later request can still use them.
                     if (target == nullptr) {
                       Logger::LogError("Get Images from path '{0}' error: {1}", {path, "no engine to show it"});
                       if (callback) callback(nullptr);
                       return;
                     }
                     std::shared_ptr<Engine::Texture> texture = target->Graphics().DecodeImage(bytes);
                     const int maxSide = state->settings.maxPictureSide;
                     // One side is enough to refuse: with a limit of 4096, 4096 x 10 passes and
                     // 4097 x 10 does not. The refused texture then takes the same path as
                     // undecodable bytes.
                     if (texture && (texture->Width() > maxSide || texture->Height() > maxSide)) texture = nullptr;
                     if (!texture) {
                       // Served from the cache for good otherwise.
                       Logger::LogWarning("The picture from '{0}' cannot be shown; it leaves the download cache",
                                          {path});
                       state->Forget(md5Hash);
                     }
                     if (callback) callback(std::move(texture));
                   });
}

}  // namespace Orvane::Core::Manager
