/*
 * Turns a packaged picture into a sprite in one pass at start: the name is checked before it
 * becomes part of a path, the file is read within a size limit, and the decoded texture is wrapped
 * in a sprite this component owns. A step that fails ends the pass with a warning, before the
 * image is touched. The folder setting is shared by all instances and read in Start, so a change
 * reaches only components that start later.
 */
#include "screens/common/LoadSpriteData.h"

#include <fstream>
#include <optional>
#include <vector>

#include "core/shell/AppSetting.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

namespace {
std::optional<std::filesystem::path>& Folder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// Gives the whole file or nothing. The size is tested before the buffer is allocated; a file of
// exactly cap bytes still passes, an empty one does not.
std::optional<std::vector<std::uint8_t>> ReadCapped(const std::filesystem::path& path, std::size_t cap) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > cap) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A read that comes up short sets the stream's fail state, so a file that shrank after the size
  // check is dropped.
  if (!in) return std::nullopt;
  return bytes;
}
}  // namespace

void LoadSpriteData::SetPicturesFolder(std::filesystem::path folder) {
  if (folder.empty()) {
    Folder().reset();
  } else {
    Folder() = std::move(folder);
  }
}

std::filesystem::path LoadSpriteData::PicturesFolder() {
  return Folder() ? *Folder() : Core::AppSetting::assetsPath / "pictures";
}

bool LoadSpriteData::IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  // Single dots inside are fine, a pair is not: "card.v2" passes, while "a..b", ".card" and "a/b"
  // are refused.
  return name.find("..") == std::string::npos;
}

void LoadSpriteData::Start() {
  auto* image = GetNode().GetComponent<Engine::Image>();
  if (image == nullptr) {
    Logger::LogWarning("LoadSpriteData on {0} has no image to show its picture", {GetNode().Name()});
    return;
  }
  if (!IsPlainName(name)) {
    Logger::LogWarning("LoadSpriteData on {0}: the picture name is not a plain file name", {GetNode().Name()});
    return;
  }
  const auto bytes = ReadCapped(PicturesFolder() / (name + ".png"), kMaxFileBytes);
  // An unreadable file and one that does not decode both end as a null texture, hence one warning
  // for both.
  std::shared_ptr<Engine::Texture> texture =
      bytes ? GetEngine().Graphics().DecodeImage(std::span<const std::uint8_t>(*bytes)) : nullptr;
  if (texture == nullptr) {
    Logger::LogWarning("No packaged picture is named {0}", {name});
    return;
  }
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  sprite->textureRect = {0, 0, w, h};
  sprite->size = {w, h};
  sprite->pivot = {0.5f, 0.5f};
  sprite_ = std::move(sprite);
  // The image receives a bare pointer, so sprite_ has to take ownership first and keep the sprite
  // alive while it is shown.
  image->SetSprite(sprite_.get());
}

}  // namespace Orvane::Screens
