#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace Orvane::Engine {
struct Sprite;
}

namespace Orvane::Screens {

// Shows a picture the application packages under a name on the image of
// its object: templates put it on an image and set `name`. When it starts
// it reads "<name>.png" from the packaged pictures folder, makes a sprite
// of the whole texture with its pivot in the centre and hands it to the
// image. A name that is not a plain file name (letters, digits, '-', '_',
// '.' inside), or that no picture has, leaves the image as the template
// made it, with a warning.
class LoadSpriteData final : public Engine::Component {
 public:
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

  explicit LoadSpriteData(Engine::Node* node) : Component(node) {}

  std::string name;

  // The folder of the packaged pictures: "<assets>/pictures" unless set
  // (an empty path goes back to that).
  static void SetPicturesFolder(std::filesystem::path folder);
  static std::filesystem::path PicturesFolder();
  static bool IsPlainName(const std::string& name);

  // The sprite shown (null until a picture was loaded).
  const Engine::Sprite* Shown() const { return sprite_.get(); }

 protected:
  void Start() override;

 private:
  std::shared_ptr<Engine::Sprite> sprite_;
};

}  // namespace Orvane::Screens
