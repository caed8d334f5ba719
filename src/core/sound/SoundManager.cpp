/*
 * Starts clips on audio sources and switches the sources by kind. Each start goes through StartOn,
 * which registers the source in the music or effect list and then plays it directly, or through a
 * routine when the source is fresh. PlaySound checks the flags before it starts anything, while
 * ApplyToSources brings the sources already listed into line when a kind is switched. The saved
 * options take the same path, applied by a routine that begins in Start.
 */
#include "core/sound/SoundManager.h"

#include <algorithm>
#include <mutex>

namespace Orvane::Core {
namespace {

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Kept outside the manager, so the source can be set before an instance exists.
SoundManager::OptionsSource& TheOptionsSource() {
  static SoundManager::OptionsSource source;
  return source;
}

std::optional<SoundOptions> ReadOptions() {
  SoundManager::OptionsSource source;
  {
    // The function is copied under the lock and called after it is released, so a source that
    // calls SetOptionsSource cannot deadlock.
    std::lock_guard lock(SourceMutex());
    source = TheOptionsSource();
  }
  if (!source) return std::nullopt;
  return source();
}

void DropDead(std::vector<Engine::Ref<AudioSource>>& list) {
  std::erase_if(list, [](const Engine::Ref<AudioSource>& s) {
    AudioSource* source = s.Get();
    return source == nullptr || source->IsDestroying();
  });
}

}  // namespace

// Plays the clip and then removes its source. A loopTime of 3 plays it three times, each play
// waiting frame by frame for the one before to end; 0 plays it once. With -1 the source loops, so
// the wait is skipped and the routine ends while the source stays registered and playing. The clip
// is taken by value because the routine can outlive the caller's string.
Engine::Routine PlayOnFreshSource(Engine::Ref<SoundManager> manager, Engine::Ref<AudioSource> source,
                                  std::string clip, int loopTime, bool isMusic) {
  const bool isLoop = loopTime < 0;
  const int plays = loopTime >= 1 ? loopTime : 1;
  for (int i = 0; i < plays; ++i) {
    if (!manager || !source) co_return;
    manager->PlaySound(*source, clip, isLoop, isMusic);
    while (source && !source->IsDestroying() && source->IsPlaying() && !source->loop) {
      co_await Engine::Wait::NextFrame();
    }
  }
  if (AudioSource* s = source.Get(); s != nullptr && !s->IsDestroying() && !s->loop) {
    // Taken off the lists before it is destroyed, so that no later switch of its kind starts it
    // again.
    if (manager) manager->Unregister(*s);
    s->Stop();
    s->Destroy();
  } else if (manager && (s == nullptr || s->IsDestroying())) {
    // Its node went away while it played.
    std::erase(manager->SFXSources, source);
    std::erase(manager->MusicSources, source);
  }
}

Engine::Routine WaitForSoundOptions(Engine::Ref<SoundManager> manager) {
  while (manager) {
    if (std::optional<SoundOptions> options = ReadOptions()) {
      manager->ApplyOptions(*options);
      co_return;
    }
    co_await Engine::Wait::NextFrame();
  }
}

void SoundManager::SetOptionsSource(OptionsSource source) {
  std::lock_guard lock(SourceMutex());
  TheOptionsSource() = std::move(source);
}

void SoundManager::Start() {
  Engine::StartRoutine(this, WaitForSoundOptions(Engine::Ref<SoundManager>(this)));
}

SoundManager* SoundManager::Self() {
  return Engine::Engine::Current() != nullptr ? Instance() : nullptr;
}

void SoundManager::StartSound(AudioSource* source, const std::string& clip, int loopTime) {
  if (SoundManager* self = Self()) self->StartOn(source, clip, loopTime, false, nullptr);
}

void SoundManager::StartMusic(AudioSource* source, const std::string& clip, int loopTime) {
  if (SoundManager* self = Self()) self->StartOn(source, clip, loopTime, true, nullptr);
}

void SoundManager::StartOneShotSound(Engine::Node* object, const std::string& clip) {
  if (SoundManager* self = Self()) self->StartOn(nullptr, clip, 1, false, object);
}

void SoundManager::StartOn(AudioSource* source, const std::string& clip, int loopTime, bool isMusic,
                           Engine::Node* object) {
  if (clip.empty()) return;
  if (source != nullptr) {
    Register(*source, isMusic);
    // PlaySound leaves the source alone when its kind is off, so without this stop the old clip
    // would go on sounding.
    if (source->IsPlaying()) source->Stop();
    PlaySound(*source, clip, loopTime < 0, isMusic);
    return;
  }
  Engine::Node* owner = object != nullptr ? object : &GetNode();
  auto* fresh = owner->AddComponent<AudioSource>();
  // The settings are copied once, here: later changes to the manager's volume, pitch or pan do not
  // reach this source.
  fresh->volume = isMusic ? MusicVolume : SFXVolume;
  fresh->pitch = Pitch;
  fresh->loop = loopTime < 0;
  fresh->minDistance = MinDistance;
  fresh->maxDistance = MaxDistance;
  fresh->pan = pan;
  Register(*fresh, isMusic);
  Engine::StartRoutine(this, PlayOnFreshSource(Engine::Ref<SoundManager>(this), Engine::Ref<AudioSource>(fresh),
                                               clip, loopTime, isMusic));
}

void SoundManager::PlaySound(AudioSource& source, const std::string& clip, bool loop, bool isMusic) {
  // Clip and loop are stored even when the source may not sound. Looping music asked for while
  // music is off therefore stays registered in silence, and SetMusicOn(true) starts it.
  source.loop = loop;
  source.clip = clip;
  const bool kindOn = isMusic ? musicOn_ : sfxOn_;
  if (SoundEnabled && kindOn) {
    source.SetMute(false);
    source.Play();
  }
}

void SoundManager::StopSound(AudioSource* source) {
  SoundManager* self = Self();
  if (self == nullptr || source == nullptr) return;
  source->Stop();
  self->Unregister(*source);
}

void SoundManager::PauseSound(AudioSource* source, bool isPause) {
  if (Self() == nullptr || source == nullptr) return;
  if (isPause) {
    source->Stop();
  } else {
    source->Play();
  }
}

void SoundManager::SetEnableSound(bool enabled) {
  if (SoundManager* self = Self()) self->SoundEnabled = enabled;
}

void SoundManager::SetMusicOn(bool on) {
  if (SoundManager* self = Self()) {
    self->ApplyToSources(true, on);
    self->musicOn_ = on;
  }
}

void SoundManager::SetSfxOn(bool on) {
  if (SoundManager* self = Self()) {
    self->ApplyToSources(false, on);
    self->sfxOn_ = on;
  }
}

bool SoundManager::IsMusicOn() {
  SoundManager* self = Self();
  return self != nullptr && self->musicOn_;
}

bool SoundManager::IsSfxOn() {
  SoundManager* self = Self();
  return self != nullptr && self->sfxOn_;
}

void SoundManager::StopAllSource(bool isMusic) {
  SoundManager* self = Self();
  if (self == nullptr) return;
  auto& list = self->ListFor(isMusic);
  // Dead references go first, since the loop below calls Stop through each one without a check.
  DropDead(list);
  for (auto& s : list) s->Stop();
}

void SoundManager::Register(AudioSource& source, bool isMusic) {
  auto& list = ListFor(isMusic);
  const Engine::Ref<AudioSource> ref(&source);
  // A source given to StartSound again is listed once, so a switch does not start it twice.
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void SoundManager::Unregister(AudioSource& source) {
  const Engine::Ref<AudioSource> ref(&source);
  std::erase(SFXSources, ref);
  std::erase(MusicSources, ref);
}

void SoundManager::ApplyToSources(bool isMusic, bool on) {
  auto& list = ListFor(isMusic);
  DropDead(list);
  // A copy: playing a source never changes the list, but a backend callback
  // might, and the list must not move under the loop.
  const auto sources = list;
  for (const auto& ref : sources) {
    AudioSource* source = ref.Get();
    if (source == nullptr) continue;
    if (!on) {
      source->Stop();
      source->SetMute(true);
    } else {
      source->SetMute(false);
      // Play starts the clip from its beginning, also on a source that is already sounding.
      if (SoundEnabled) source->Play();
    }
  }
}

void SoundManager::ApplyOptions(const SoundOptions& options) {
  // Each kind is switched on its own, so music can go silent while effects stay on.
  ApplyToSources(true, options.musicOn);
  musicOn_ = options.musicOn;
  ApplyToSources(false, options.sfxOn);
  sfxOn_ = options.sfxOn;
}

}  // namespace Orvane::Core
