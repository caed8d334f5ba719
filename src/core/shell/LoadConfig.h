#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Core::Manager {

// The start-up loader: five steps, each reported as a fraction with a text.
// It fetches the meta data, stops at a maintenance message or a forced
// update, takes the game server's port from the meta data, loads the cache
// with the saved session, then logs in with the saved login or opens the
// login scene. Everything after the cache load runs on the main thread.
//
// Beyond the plain road: a failed meta request offers a retry (or the login
// scene), and the roads that stop early still load the cache (without the
// automatic login), so the saved login and options are never lost to a
// save of an unloaded cache.
class LoadConfig : public std::enable_shared_from_this<LoadConfig> {
 public:
  using LoadCallback = std::function<void(float progress, const std::string& text)>;

  static constexpr int TOTAL_STEP_LOAD = 5;
  static constexpr const char* kMetaFailedText =
      "Không thể kết nối đến server. Vui lòng kiểm tra lại mạng và thử lại.";

  explicit LoadConfig(LoadCallback onLoadCallback);
  // The first two reports and the meta request.
  void Start();

  // Reports one step (queued onto the main thread).
  void Dispatch(const std::string& text);
  void AutoLogin();
  void onAutoLoginCallback(bool status, const std::string& message);

  int CountStep() const { return countStep_; }

 private:
  void RequestMeta();
  void OnMeta(bool status, const std::string& message);
  // Loads the cache; then the session, and the automatic login when asked.
  void LoadCache(bool autoLogin);
  void OnCacheLoaded(bool status, bool autoLogin);

  LoadCallback onLoadCallback_;
  int countStep_ = 0;
};

}  // namespace Orvane::Core::Manager
