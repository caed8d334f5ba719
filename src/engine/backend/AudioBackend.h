#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Engine {

struct AudioPlayParams {
  float volume = 1;  // 0..1
  float pitch = 1;
  float pan = 0;  // -1 left .. 1 right
  bool loop = false;
};

using VoiceId = std::uint32_t;  // 0: nothing is playing

// Plays named clips. When no channel is free a play is dropped quietly
// (VoiceId 0). All calls on the main thread.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual bool HasClip(std::string_view clip) const = 0;
  virtual VoiceId Play(std::string_view clip, const AudioPlayParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void StopAll() = 0;
};

// Plays nothing: for tests and machines without a sound device. Counts the
// plays it was asked for.
class NullAudioBackend final : public IAudioBackend {
 public:
  bool HasClip(std::string_view) const override { return true; }
  VoiceId Play(std::string_view clip, const AudioPlayParams&) override {
    ++plays_;
    lastClip_ = std::string(clip);
    return 0;
  }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void StopAll() override {}

  int Plays() const { return plays_; }
  const std::string& LastClip() const { return lastClip_; }

 private:
  int plays_ = 0;
  std::string lastClip_;
};

}  // namespace Orvane::Engine
