/*
 * Drives one backend voice per source; voice_ is 0 when there is none, and Play and Stop keep it
 * so.
 */
#include "core/sound/AudioSource.h"

#include "engine/Engine.h"

namespace Orvane::Core {

Engine::IAudioBackend& AudioSource::Backend() const {
  return GetEngine().Audio();
}

void AudioSource::Play() {
  Stop();
  if (clip.empty()) return;
  Engine::AudioPlayParams params;
  // A muted source still gets a voice, at volume 0, so SetMute(false) can raise it in mid-clip.
  params.volume = mute_ ? 0.0f : volume;
  params.pitch = pitch;
  params.pan = pan;
  params.loop = loop;
  voice_ = Backend().Play(clip, params);
  ++playCount_;
}

void AudioSource::Stop() {
  if (voice_ != 0) Backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  return voice_ != 0 && Backend().IsPlaying(voice_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ != 0) Backend().SetVolume(voice_, mute ? 0.0f : volume);
}

}  // namespace Orvane::Core
