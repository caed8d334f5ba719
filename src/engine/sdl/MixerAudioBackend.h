#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/AudioBackend.h"
#include "engine/sdl/SoundSynth.h"

struct Mix_Chunk;

namespace Orvane::Engine::Sdl {

// Sound through SDL_mixer: named clips played on a fixed set of channels
// (at least 32). A play that finds every channel busy is dropped without a
// word, as the engine expects. Pitch is made by resampling (each pitch a
// clip is played at is made once); pan is a stereo balance; a muted voice
// keeps playing silently, so unmuting resumes it where it would be.
class MixerAudioBackend final : public IAudioBackend {
 public:
  static constexpr int DefaultChannels = 32;

  explicit MixerAudioBackend(const std::map<std::string, SoundClip, std::less<>>& clips,
                             int channels = DefaultChannels);
  explicit MixerAudioBackend(PcmClips clips, int channels = DefaultChannels);
  // Every synthesised clip, each made the first time it is played: a run
  // holds only the sounds it has played.
  struct OnFirstPlay {};
  explicit MixerAudioBackend(OnFirstPlay, int channels = DefaultChannels);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  // False when no sound device could be opened (the reason is logged);
  // every call then does nothing.
  bool Ok() const { return open; }
  int Channels() const { return channelCount; }

  bool HasClip(std::string_view clip) const override;
  VoiceId Play(std::string_view clip, const AudioPlayParams& params) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;

  void SetMuted(VoiceId voice, bool muted);
  void SetPan(VoiceId voice, float pan);
  // The mixer volume (0..128) a voice is set to, -1 when it is not playing.
  int MixerVolume(VoiceId voice) const;
  int PlayingCount() const;

 private:
  struct Voice {
    VoiceId id = 0;
    float volume = 1;
    bool muted = false;
  };
  struct Clip {
    PcmClip sound;
    bool made = true;                   // false until a clip made on its first play is made
    std::map<int, Mix_Chunk*> byPitch;  // pitch in hundredths
  };
  Mix_Chunk* ChunkFor(Clip& clip, float pitch);
  int ChannelOf(VoiceId voice) const;
  void OpenDevice(int channels);
  void ApplyVolume(int channel);

  std::map<std::string, Clip, std::less<>> clips;
  std::vector<Voice> voices;  // by channel
  VoiceId nextId = 1;
  int channelCount = 0;
  bool open = false;
  bool audioSubsystem = false;
};

// The mixer when a sound device opens, otherwise the silent backend, with
// every synthesised clip, each made on its first play.
std::shared_ptr<IAudioBackend> MakeAudioBackend();
// The same with clips synthesised beforehand (on another thread, while the
// art is painted).
std::shared_ptr<IAudioBackend> MakeAudioBackend(PcmClips clips);

}  // namespace Orvane::Engine::Sdl
