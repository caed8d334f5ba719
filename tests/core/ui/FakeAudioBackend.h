/*
 * Stands in for real audio output: it makes no sound and keeps a record that tests can read. Play
 * files a voice under a new id and logs the clip name, while Stop, StopAll and EndClips just clear
 * the voice's playing flag. Voices therefore stay in the map after they end, and their parameters
 * can still be checked. PlayingCount reads the voices' present state and PlaysOf reads the log of
 * past plays.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/backend/AudioBackend.h"

namespace Orvane::Testing {

// Voices that play until the test ends them (or they are stopped); every
// play is recorded with its parameters.
class FakeAudioBackend final : public Engine::IAudioBackend {
 public:
  struct Voice {
    std::string clip;
    Engine::AudioPlayParams params;
    bool playing = true;
  };

  // Accepting any name lets tests play clips without audio files.
  bool HasClip(std::string_view) const override { return true; }
  Engine::VoiceId Play(std::string_view clip, const Engine::AudioPlayParams& params) override {
    const Engine::VoiceId id = next++;
    voices[id] = Voice{std::string(clip), params, true};
    plays.push_back(std::string(clip));
    return id;
  }
  void Stop(Engine::VoiceId voice) override {
    // An id that was not handed out is ignored.
    if (auto it = voices.find(voice); it != voices.end()) it->second.playing = false;
  }
  void SetVolume(Engine::VoiceId voice, float volume) override {
    if (auto it = voices.find(voice); it != voices.end()) it->second.params.volume = volume;
  }
  // Pausing leaves no trace, so a paused voice still counts as playing.
  void SetPaused(Engine::VoiceId, bool) override {}
  bool IsPlaying(Engine::VoiceId voice) const override {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
  }
  void StopAll() override {
    for (auto& [id, v] : voices) v.playing = false;
  }

  // Every voice that does not loop reaches its end.
  void EndClips() {
    for (auto& [id, v] : voices)
      if (!v.params.loop) v.playing = false;
  }
  int PlayingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices) n += v.playing ? 1 : 0;
    return n;
  }
  int PlaysOf(const std::string& clip) const {
    int n = 0;
    for (const auto& p : plays) n += p == clip ? 1 : 0;
    return n;
  }

  std::map<Engine::VoiceId, Voice> voices;
  std::vector<std::string> plays;
  // Ids rise and are not reused, so the map's first entry is the earliest play.
  Engine::VoiceId next = 1;
};

}  // namespace Orvane::Testing
