#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "core/sound/AudioSource.h"

namespace Orvane::Core {

// The player's sound options as the saved game options hold them.
struct SoundOptions {
  bool musicOn = false;  // the background-music option
  bool sfxOn = true;     // the sound-effect option
};

// Owns the audio sources: plays clips as music or as effects, on a given
// source or on a fresh one, and keeps the music and effect sources in two
// lists so the options can switch them all at once.
//
// Two flags say what may sound: music sounds only while SoundEnabled and
// IsMusicOn(), effects only while SoundEnabled and IsSfxOn(). Callers pass
// the option values as they are (SetMusicOn(option.isEnableSoundBG),
// SetSfxOn(option.isEnableSoundEffect)); MuteMusic/MuteSFX take the muted
// sense (MuteMusic(true) silences the music).
//
// The static operations act on the single instance (made on first use) and
// do nothing while no engine runs.
class SoundManager final : public Singleton<SoundManager> {
 public:
  explicit SoundManager(Engine::Node* node) : Singleton(node) {}

  // Where the saved options come from; the manager asks each frame from its
  // start until an answer comes, then applies it once. Unset: it keeps its
  // defaults (music off, effects on, as the options' own defaults).
  using OptionsSource = std::function<std::optional<SoundOptions>()>;
  static void SetOptionsSource(OptionsSource source);

  std::vector<Engine::Ref<AudioSource>> SFXSources;
  std::vector<Engine::Ref<AudioSource>> MusicSources;
  float MusicVolume = 1;
  float SFXVolume = 1;
  float Pitch = 1;
  float MinDistance = 1;
  float MaxDistance = 500;
  float pan = 0;  // centre
  bool SoundEnabled = true;

  // With a source: plays on it (looping for a negative loopTime). Without:
  // on a fresh source of the manager that plays loopTime times in a row (a
  // negative loopTime loops for good) and is removed after its last play.
  static void StartSound(AudioSource* source, const std::string& clip, int loopTime);
  static void StartMusic(AudioSource* source, const std::string& clip, int loopTime);
  // Once, as an effect, on a fresh source added to `object` (the manager's
  // own node when null).
  static void StartOneShotSound(Engine::Node* object, const std::string& clip);
  static void StopSound(AudioSource* source);
  static void PauseSound(AudioSource* source, bool isPause);
  static void SetEnableSound(bool enabled);

  static void MuteMusic(bool mute) { SetMusicOn(!mute); }
  static void MuteSFX(bool mute) { SetSfxOn(!mute); }
  // Switches every registered source of the kind on (played, unmuted) or
  // off (stopped, muted), and new ones with them.
  static void SetMusicOn(bool on);
  static void SetSfxOn(bool on);
  static bool IsMusicOn();
  static bool IsSfxOn();
  static bool IsMuteMusic() { return !IsMusicOn(); }
  static bool IsMuteSFX() { return !IsSfxOn(); }
  // Stops every registered source of the kind (they stay registered).
  static void StopAllSource(bool isMusic);

  // Sets the source's clip and loop, and starts it when its kind may sound.
  void PlaySound(AudioSource& source, const std::string& clip, bool loop, bool isMusic);

 protected:
  void Init() override {}
  void Start() override;

 private:
  static SoundManager* Self();
  void StartOn(AudioSource* source, const std::string& clip, int loopTime, bool isMusic, Engine::Node* object);
  void Register(AudioSource& source, bool isMusic);
  void Unregister(AudioSource& source);
  void ApplyToSources(bool isMusic, bool on);
  void ApplyOptions(const SoundOptions& options);
  std::vector<Engine::Ref<AudioSource>>& ListFor(bool isMusic) { return isMusic ? MusicSources : SFXSources; }

  friend Engine::Routine PlayOnFreshSource(Engine::Ref<SoundManager> manager, Engine::Ref<AudioSource> source,
                                          std::string clip, int loopTime, bool isMusic);
  friend Engine::Routine WaitForSoundOptions(Engine::Ref<SoundManager> manager);

  bool musicOn_ = false;
  bool sfxOn_ = true;
};

}  // namespace Orvane::Core
