/*
 * Plays named clips through SDL_mixer and hands out voice ids for controlling them. Clips arrive
 * as ready PCM or are synthesised on first play, and each becomes a Mix_Chunk per pitch step,
 * cached until the backend is destroyed. The voices table, indexed by mixer channel, links ids to
 * channels; the controls look the id up on each call, so one whose sound has ended or whose
 * channel was reused has no effect. Without a sound device Play returns 0, and the factory
 * functions choose between this backend and a silent one.
 */
#include "engine/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {
PcmClips ToPcm(const std::map<std::string, SoundClip, std::less<>>& sounds) {
  PcmClips out;
  for (const auto& [name, sound] : sounds) out.emplace(name, PcmClip::From(sound));
  return out;
}
}  // namespace

MixerAudioBackend::MixerAudioBackend(const std::map<std::string, SoundClip, std::less<>>& sounds,
                                     int channels)
    : MixerAudioBackend(ToPcm(sounds), channels) {}

MixerAudioBackend::MixerAudioBackend(PcmClips sounds, int channels) {
  for (auto& [name, sound] : sounds) {
    clips[name].sound = std::move(sound);
  }
  OpenDevice(channels);
}

// Enters the names alone, so HasClip can answer before anything is synthesised; Play fills in the
// samples.
MixerAudioBackend::MixerAudioBackend(OnFirstPlay, int channels) {
  for (const std::string& name : SoundSynth::ClipNames()) clips[name].made = false;
  OpenDevice(channels);
}

// The two flags record how far start-up got, and the destructor undoes exactly that much: the
// subsystem may be running though the device did not open.
void MixerAudioBackend::OpenDevice(int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("No sound: the audio subsystem did not start ({0})", SDL_GetError());
    return;
  }
  audioSubsystem = true;
  if (Mix_OpenAudio(SoundSynth::SampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning("No sound: the sound device could not be opened ({0})", Mix_GetError());
    return;
  }
  open = true;
  // A request below DefaultChannels is raised to it. The table is sized by what the mixer actually
  // allocated, so a channel number can index it directly.
  channelCount = Mix_AllocateChannels(std::max(channels, DefaultChannels));
  voices.assign(static_cast<std::size_t>(channelCount), Voice{});
}

MixerAudioBackend::~MixerAudioBackend() {
  if (open) {
    // Order matters: playback stops before its chunks are freed, and the chunks are freed while
    // the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips) {
      for (auto& [pitch, chunk] : clip.byPitch) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
  }
  if (audioSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool MixerAudioBackend::HasClip(std::string_view clip) const { return clips.find(clip) != clips.end(); }

Mix_Chunk* MixerAudioBackend::ChunkFor(Clip& clip, float pitch) {
  // Pitch is rounded to whole percent and held to 10..400, so 1.004 shares key 100 with 1.0 and
  // 5.0 becomes 400. This also bounds the number of chunks cached per clip.
  const int key = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 10, 400);
  if (auto it = clip.byPitch.find(key); it != clip.byPitch.end()) {
    return it->second;
  }
  // Resampling uses the key rather than the raw pitch, so the cached chunk does not depend on
  // which nearby pitch asked first.
  const std::vector<std::uint8_t> wav =
      key == 100 ? SoundSynth::EncodeWav(clip.sound.samples)
                 : SoundSynth::EncodeWav(SoundSynth::Resample(clip.sound.samples, key / 100.0f));
  // The mixer decodes into memory of its own, so the local WAV buffer may go when this returns;
  // the 1 makes it close the stream.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk == nullptr) {
    LogError("A sound could not be prepared: {0}", Mix_GetError());
    return nullptr;
  }
  clip.byPitch.emplace(key, chunk);
  return chunk;
}

VoiceId MixerAudioBackend::Play(std::string_view name, const AudioPlayParams& params) {
  if (!open) {
    return 0;
  }
  auto it = clips.find(name);
  if (it == clips.end()) {
    return 0;
  }
  // The first play pays for the synthesis. The flag is set even when the result is empty, so that
  // work is not repeated.
  if (!it->second.made) {
    it->second.sound = PcmClip::From(SoundSynth::Make(name));
    it->second.made = true;
  }
  if (it->second.sound.samples.empty()) {
    return 0;
  }
  Mix_Chunk* chunk = ChunkFor(it->second, params.pitch);
  if (chunk == nullptr) {
    return 0;
  }
  const int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
  if (channel < 0 || channel >= channelCount) {
    return 0;  // every channel busy: dropped quietly
  }
  Voice& voice = voices[static_cast<std::size_t>(channel)];
  // The id must be stored before SetPan, which finds the channel through it. 0 means no voice, so
  // a counter that wraps round skips it.
  voice.id = nextId++;
  if (nextId == 0) nextId = 1;
  voice.volume = std::clamp(params.volume, 0.0f, 1.0f);
  voice.muted = false;
  // A mixer channel keeps the volume of its previous sound, so it is set anew for every play.
  ApplyVolume(channel);
  SetPan(voice.id, params.pan);
  return voice.id;
}

// Ids are not cleared when a sound ends by itself, hence the Mix_Playing test. A paused channel
// still counts as playing, so it can be resumed or stopped.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) {
    return -1;
  }
  for (std::size_t ch = 0; ch < voices.size(); ++ch) {
    if (voices[ch].id == voice) {
      return Mix_Playing(static_cast<int>(ch)) != 0 ? static_cast<int>(ch) : -1;
    }
  }
  return -1;
}

void MixerAudioBackend::ApplyVolume(int channel) {
  const Voice& v = voices[static_cast<std::size_t>(channel)];
  // Muting leaves the stored volume alone, so unmuting restores it, including changes made
  // meanwhile. With MIX_MAX_VOLUME at 128, 0.5 gives 64.
  Mix_Volume(channel, v.muted ? 0 : static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    voices[static_cast<std::size_t>(ch)].id = 0;
  }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) {
    voices[static_cast<std::size_t>(ch)].volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(ch);
  }
}

void MixerAudioBackend::SetMuted(VoiceId voice, bool muted) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) {
    voices[static_cast<std::size_t>(ch)].muted = muted;
    ApplyVolume(ch);
  }
}

void MixerAudioBackend::SetPan(VoiceId voice, float pan) {
  const int ch = ChannelOf(voice);
  if (ch < 0) {
    return;
  }
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 128 left and 255 right, -1
  // gives 255 and 0.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(ch, left, right);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) {
    if (paused) {
      Mix_Pause(ch);
    } else {
      Mix_Resume(ch);
    }
  }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void MixerAudioBackend::StopAll() {
  if (open) {
    Mix_HaltChannel(-1);
    for (Voice& v : voices) v.id = 0;
  }
}

int MixerAudioBackend::MixerVolume(VoiceId voice) const {
  const int ch = ChannelOf(voice);
  // Passing -1 queries the level without changing it, so a muted voice reports 0 and one no longer
  // playing reports -1.
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

int MixerAudioBackend::PlayingCount() const { return open ? Mix_Playing(-1) : 0; }

std::shared_ptr<IAudioBackend> MakeAudioBackend() {
  auto mixer = std::make_shared<MixerAudioBackend>(MixerAudioBackend::OnFirstPlay{});
  if (mixer->Ok()) {
    return mixer;
  }
  // The caller gets a usable object either way; the failed mixer is destroyed on return and
  // releases what it had started.
  return std::make_shared<NullAudioBackend>();
}

std::shared_ptr<IAudioBackend> MakeAudioBackend(PcmClips clips) {
  auto mixer = std::make_shared<MixerAudioBackend>(std::move(clips));
  if (mixer->Ok()) {
    return mixer;
  }
  return std::make_shared<NullAudioBackend>();
}

}  // namespace Orvane::Engine::Sdl
