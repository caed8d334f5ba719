/*
 * Stores sprites by name within atlases and atlases by name within a registry, answering lookups
 * of unknown names with null.
 */
#include "engine/Sprite.h"

namespace Orvane::Engine {

const Sprite* SpriteAtlas::AddSprite(Sprite sprite) {
  auto owned = std::make_unique<Sprite>(std::move(sprite));
  const Sprite* raw = owned.get();
  // The key is copied out before the sprite's ownership moves into the map. Replacing a name
  // destroys the old sprite, so pointers handed out for it earlier become invalid.
  std::string key = owned->name;
  sprites_[std::move(key)] = std::move(owned);
  return raw;
}

const Sprite* SpriteAtlas::AddSprite(std::string name, Vector2 size) {
  Sprite s;
  s.name = std::move(name);
  s.size = size;
  s.textureRect = {0, 0, size.x, size.y};
  return AddSprite(std::move(s));
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

void AtlasRegistry::Register(std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  // Copied first because the next line moves the atlas pointer away.
  std::string key = atlas->Name();
  atlases_[std::move(key)] = std::move(atlas);
}

SpriteAtlas* AtlasRegistry::Get(std::string_view name) const {
  auto it = atlases_.find(name);
  return it == atlases_.end() ? nullptr : it->second.get();
}

const Sprite* AtlasRegistry::GetSprite(std::string_view atlas, std::string_view sprite) const {
  SpriteAtlas* a = Get(atlas);
  return a != nullptr ? a->GetSprite(sprite) : nullptr;
}

}  // namespace Orvane::Engine
