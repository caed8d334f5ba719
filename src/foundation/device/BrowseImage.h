#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Engine {
class Texture;
}

namespace Orvane::Device {

// Lets the user pick a picture from the device; the answer (the picked
// file's path, "" when nothing was picked) goes to the method `method` of
// the named object, which on this client is BrowseImageService::GetImage.
class IBrowseImage {
 public:
  virtual ~IBrowseImage() = default;
  virtual void GetImageFromGallery(const std::string& objectName, const std::string& method,
                                   const std::string& cacheFileName) = 0;
};

// A computer has no gallery and the client brings no file chooser: every
// request is answered "nothing picked", on the next frame (like a picker
// that answers later), or at once when no engine runs.
class BrowseImageDesktop final : public IBrowseImage {
 public:
  using Answer = std::function<void(const std::string& imagePath)>;
  explicit BrowseImageDesktop(Answer answer) : answer_(std::move(answer)) {}
  void GetImageFromGallery(const std::string& objectName, const std::string& method,
                           const std::string& cacheFileName) override;

 private:
  Answer answer_;
};

}  // namespace Orvane::Device
