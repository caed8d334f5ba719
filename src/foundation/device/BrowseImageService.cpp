/*
 * Carries a picture request out to a bridge and its answer back. BrowseImageFromGallary stores the
 * callback and asks the bridge; the bridge answers with a path through GetImage, which reads and
 * decodes the file and hands the result to the stored callback. The desktop bridge answers with an
 * empty path.
 */
#include "foundation/device/BrowseImageService.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Engine.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Device {
namespace {

// Pictures bigger than this are not read (a gallery photo is far smaller).
constexpr std::uintmax_t kMaxPictureBytes = 16u * 1024u * 1024u;

}  // namespace

void BrowseImageDesktop::GetImageFromGallery(const std::string&, const std::string&, const std::string&) {
  if (!answer_) return;
  if (Engine::Engine* engine = Engine::Engine::Current()) {
    // The task takes its own copy of the answer, so it still works if SetBridge has replaced and
    // destroyed this bridge before the task runs.
    Engine::Schedule::After(&engine->Runner(), 0, [answer = answer_] { answer(""); });
  } else {
    answer_("");
  }
}

void BrowseImageService::Init() {
  image_ = std::make_unique<BrowseImageDesktop>([](const std::string& path) { Instance().GetImage(path); });
}

void BrowseImageService::SetBridge(std::unique_ptr<IBrowseImage> image) {
  if (image) image_ = std::move(image);
}

void BrowseImageService::BrowseImageFromGallary(Callback callback) {
  // Stored before the bridge is asked, because the desktop bridge answers inside the next call
  // when no engine runs.
  callback_ = std::move(callback);
  image_->GetImageFromGallery(kObjectName, kAnswerMethod, kCacheFileName);
}

void BrowseImageService::GetImage(const std::string& imagePath) {
  Callback callback = callback_;  // the callback may ask again
  if (!callback) return;
  if (imagePath.empty()) {
    callback(false, nullptr);
    return;
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(imagePath, ec);
  std::vector<std::uint8_t> bytes;
  // A failed size query or a file over the limit leaves the bytes empty, which ends in the warning
  // and (false, null) below.
  if (!ec && size <= kMaxPictureBytes) {
    std::ifstream in(imagePath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Engine::Engine* engine = Engine::Engine::Current();
  std::shared_ptr<Engine::Texture> picture;
  if (!bytes.empty() && engine != nullptr) picture = engine->Graphics().DecodeImage(bytes);
  if (!picture) Logger::LogWarning("The picked picture could not be read: {0}", {imagePath});
  callback(picture != nullptr, picture);
}

}  // namespace Orvane::Device
