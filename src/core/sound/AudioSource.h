#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/backend/AudioBackend.h"

namespace Orvane::Core {

// One voice of the engine's audio backend on a node: a clip with its
// volume, pitch, pan, loop and mute. Destroying the component (or its node)
// stops the voice.
class AudioSource final : public Engine::Component {
 public:
  explicit AudioSource(Engine::Node* node) : Component(node) {}

  std::string clip;  // the backend's clip name; empty: nothing
  float volume = 1;
  float pitch = 1;
  float pan = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool loop = false;

  // Starts the clip from its beginning (stopping what played before).
  void Play();
  void Stop();
  bool IsPlaying() const;
  bool Mute() const { return mute_; }
  // A muted source keeps playing silently.
  void SetMute(bool mute);
  // How many times Play() started the clip.
  int PlayCount() const { return playCount_; }

 protected:
  void OnDestroy() override { Stop(); }

 private:
  Engine::IAudioBackend& Backend() const;
  Engine::VoiceId voice_ = 0;
  bool mute_ = false;
  int playCount_ = 0;
};

}  // namespace Orvane::Core
