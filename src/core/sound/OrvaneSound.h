#pragma once

#include <string>
#include <vector>

#include "core/singletons/SingletonPrefab.h"
#include "core/sound/SoundType.h"

namespace Orvane::Core {

// The sound table: which clip each named sound plays. The single entry
// point of the screens and tables:
//
//   OrvaneSound::Play(SoundType::ClickButton, 1);
//
// Made from the template "Sounds/SoundMapping" (RegisterSoundTemplates),
// outside the interface canvas, so it lives for the whole run.
class OrvaneSound final : public SingletonPrefab<OrvaneSound> {
 public:
  struct SoundClip {
    SoundType type = SoundType::Background;
    std::string clip;  // the audio backend's clip name; empty: none
  };

  explicit OrvaneSound(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Sounds/SoundMapping", 1, false}; }

  // Several entries may share a type: the first one with a clip wins.
  std::vector<SoundClip> DataMapping;

  // Background: music volume 0.5, then the first Background clip as looping
  // music. Any other type: its first clip as an effect played loopTime
  // times (negative: looping). A type without a clip does nothing.
  static void Play(SoundType type, int loopTime);

  // The first clip of a type, "" when it has none.
  const std::string& ClipFor(SoundType type) const;

  // Every sound type mapped to the clip of the same name.
  static std::vector<SoundClip> DefaultMapping();
};

// Plays the scene-change sound when its node starts; scenes place it.
class SoundChangScene final : public Engine::Component {
 public:
  explicit SoundChangScene(Engine::Node* node) : Component(node) {}

 protected:
  void Start() override { OrvaneSound::Play(SoundType::changescreen, 1); }
};

// Registers "Sounds/SoundMapping": the sound table with DefaultMapping().
void RegisterSoundTemplates(Engine::TemplateRegistry& templates);
}  // namespace Orvane::Core
