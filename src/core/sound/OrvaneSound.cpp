/*
 * Looks up the clip for a sound type in the table and hands it to the SoundManager, as music for
 * Background and as an effect otherwise. The table itself is filled by the template registered
 * here, so registration must come before the first Play.
 */
#include "core/sound/OrvaneSound.h"

#include "core/sound/SoundManager.h"

namespace Orvane::Core {

const std::string& OrvaneSound::ClipFor(SoundType type) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  for (const auto& entry : DataMapping) {
    if (entry.type == type && !entry.clip.empty()) return entry.clip;
  }
  return none;
}

void OrvaneSound::Play(SoundType type, int loopTime) {
  OrvaneSound* table = Instance();
  if (table == nullptr) return;
  const std::string& clip = table->ClipFor(type);
  if (clip.empty()) return;
  if (type == SoundType::Background) {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr) return;
    // Must come before StartMusic, which copies MusicVolume into the fresh source it makes; a
    // later change would not reach that source.
    manager->MusicVolume = 0.5f;
    SoundManager::StartMusic(nullptr, clip, -1);
    return;
  }
  SoundManager::StartSound(nullptr, clip, loopTime);
}

std::vector<OrvaneSound::SoundClip> OrvaneSound::DefaultMapping() {
  std::vector<SoundClip> mapping;
  mapping.reserve(kSoundTypeCount);
  for (int i = 0; i < kSoundTypeCount; ++i) {
    const auto type = static_cast<SoundType>(i);
    mapping.push_back({type, std::string(SoundTypeName(type))});
  }
  return mapping;
}

void RegisterSoundTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Sounds/SoundMapping", [](Engine::Node& root) {
    root.AddComponent<OrvaneSound>()->DataMapping = OrvaneSound::DefaultMapping();
  });
}

}  // namespace Orvane::Core
