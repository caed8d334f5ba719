#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Orvane::Engine {

// Pixels that a render backend can draw. The headless backend's textures
// have a size and no pixels; a window backend subclasses this with its own.
class Texture {
 public:
  Texture(int width, int height) : width_(width), height_(height) {}
  virtual ~Texture() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
};

// A named region of a texture.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // may be null (headless)
  Rect textureRect;                  // in texture pixels, origin bottom-left
  Vector2 size;                      // native size in design units
  Vector2 pivot{0.5f, 0.5f};
};

// Sprites registered under one atlas name. GetSprite never opens a file: an
// unknown name is simply null.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // Adds or replaces a sprite; returns it.
  const Sprite* AddSprite(Sprite sprite);
  // A sprite without pixels (headless atlases).
  const Sprite* AddSprite(std::string name, Vector2 size);
  const Sprite* GetSprite(std::string_view name) const;
  std::size_t SpriteCount() const { return sprites_.size(); }
  template <class F>
  void ForEach(F&& f) const {
    for (auto& [name, sprite] : sprites_) f(*sprite);
  }

 private:
  std::string name_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

// The atlases of an engine, by name.
class AtlasRegistry {
 public:
  void Register(std::shared_ptr<SpriteAtlas> atlas);
  SpriteAtlas* Get(std::string_view name) const;
  // Shortcut: the sprite `sprite` of atlas `atlas`, or null.
  const Sprite* GetSprite(std::string_view atlas, std::string_view sprite) const;
  void Clear() { atlases_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
};

}  // namespace Orvane::Engine
