#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/BaseSingleton.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

namespace Orvane::Engine {
class Object;
class Texture;
}  // namespace Orvane::Engine

namespace Orvane::Platform::Http {
class IHttpTransport;
}

namespace Orvane::Utils {
class CacheHandler;
}

namespace Orvane::Core::Manager {

// Remote pictures (avatars and the like) kept on the device for good: the
// first request for an address downloads it into a file of the cache
// directory named by the MD5 of the address; later requests are answered
// from the file without the network. The index of cached addresses lives
// in the key-value cache under "CacheDownloadFile".
//
//   AppDLCache::Instance().GetImage(this, url, [this](std::shared_ptr<Engine::Texture> picture) { ... });
//
// Threads: requests and answers are on the main thread. A download runs on
// the transport's thread, which writes the file (a temporary file renamed
// over the old one, so concurrent downloads of one address never mix) and
// then queues the index update and the answer to the main thread. A file
// name is only ever the MD5 text, never a part of the address.
class AppDLCache final : public BaseSingleton<AppDLCache> {
 public:
  class AppDownloadData : public Model::DataModel {
   public:
    // MD5 of the address -> "<address>|<dd/MM/yyyy-hh:mm:ss>" (the time of
    // the last download; never read back).
    std::optional<std::map<std::string, std::string>> md5Dict;

    ORVANE_MEMBERS(AppDownloadData, DataModel,
                   ORVANE_PROPERTY(md5Dict))

    AppDownloadData() = default;
  };

  // (ok, error text, bytes)
  using Callback = std::function<void(bool ok, const std::string& error, const std::vector<std::uint8_t>& bytes)>;
  using Progress = std::function<void(float progress)>;
  using ImageCallback = std::function<void(std::shared_ptr<Engine::Texture> texture)>;

  static constexpr const char* kCacheKey = "CacheDownloadFile";
  static constexpr std::int32_t kPlatformWebPlayer = 3;

  struct Settings {
    // The settings' platform; on the web player nothing is written to files.
    std::int32_t platform = 0;
    // Empty: the foundation settings' cache path.
    std::filesystem::path pathCache;
    // Null: the shared libcurl transport.
    std::shared_ptr<Platform::Http::IHttpTransport> transport;
    // Null: ThreadHandler::QueueOnMainThread.
    std::function<void(std::function<void()>)> queueOnMainThread;
    // Null: CacheHandler::Instance(). Must outlive the download cache.
    Utils::CacheHandler* cache = nullptr;
    // A larger picture is refused before it reaches a file.
    std::size_t maxPictureBytes = 5u * 1024u * 1024u;
    // A decoded picture wider or higher than this is refused.
    int maxPictureSide = 4096;
    // Longest a download may take.
    std::chrono::milliseconds timeLimit{60'000};
  };
  // What the application's instance is built from; the core calls it
  // before the first use (or resets the singleton afterwards).
  static void Configure(Settings settings);

  // An instance of its own (tests, tools).
  explicit AppDLCache(Settings settings);

  // Takes the index from the key-value cache (an entry of another type
  // counts as absent), keeping addresses downloaded before it was called.
  void Start();
  // Puts the index into the key-value cache, before the cache file is
  // written on pause and at quit.
  void SaveCache();

  // The bytes at `path`: from the file (answered at once) or downloaded
  // (answered later on the main thread). With an owner, neither the
  // callback nor the progress runs once the owner is being destroyed.
  void HttpRequestCache(const std::string& path, Callback callback, Progress progress = {});
  void HttpRequestCache(const Engine::Object* owner, const std::string& path, Callback callback,
                        Progress progress = {});
  // True, after callback(true, "", bytes) and then progress(1), when the
  // index has the key and its file can be read.
  bool ContainsCache(const std::string& md5Hash, const Callback& callback, const Progress& progress);

  // A picture as a texture for `owner`'s engine, or null for an empty
  // address, a failed download, or bytes that are no picture; such bytes
  // are dropped from the cache, so the next request downloads again.
  void GetImage(const Engine::Object* owner, const std::string& path, ImageCallback callback);

  // A copy of the index.
  std::map<std::string, std::string> Entries() const;
  // Where the file of a key lives.
  std::filesystem::path FileFor(const std::string& md5Hash) const;

  // "dd/MM/yyyy-hh:mm:ss" with 12-hour hours and no AM/PM mark.
  static std::string FormatIndexTime(const std::tm& time);

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<AppDLCache>;
  AppDLCache();

  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Orvane::Core::Manager
