#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/device/BrowseImage.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Device {

// Picks the player's avatar picture. Main thread only.
//
//   BrowseImageService::Instance().BrowseImageFromGallary(
//       Engine::Schedule::Guard(this, [this](bool ok, std::shared_ptr<Engine::Texture> picture) { ... }));
//
// The callback of the latest request answers every later pick; a view that
// may close before the answer guards its callback with its own lifetime.
class BrowseImageService final : public BaseSingleton<BrowseImageService> {
 public:
  using Callback = std::function<void(bool loaded, std::shared_ptr<Engine::Texture> picture)>;
  static constexpr const char* kObjectName = "BrowseImageService";
  static constexpr const char* kAnswerMethod = "GetImage";
  static constexpr const char* kCacheFileName = "avatar.png";

  void SetBridge(std::unique_ptr<IBrowseImage> image);

  // Keeps the callback (a later call replaces it) and asks the bridge.
  void BrowseImageFromGallary(Callback callback);
  // The bridge's answer: "" → (false, none) without reading anything; a
  // file → (true, its picture), or (false, none) when it cannot be read or
  // decoded.
  void GetImage(const std::string& imagePath);

 protected:
  friend BaseSingleton<BrowseImageService>;
  BrowseImageService() = default;
  void Init() override;

 private:
  std::unique_ptr<IBrowseImage> image_;
  Callback callback_;
};

}  // namespace Orvane::Device
