#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine::Sdl {

// A mono clip: samples in -1..1 at SampleRate.
struct SoundClip {
  std::vector<float> samples;
  bool loops = false;  // made to repeat without a click (the music)
  double Seconds() const;
};

// Makes the client's sounds, since there are no recorded ones: short tones,
// chords and filtered noise, one clip per sound name (the names of the
// sound table: "ClickButton", "DealCard", "Background" ...). Deterministic:
// the same clip every run.
class SoundSynth {
 public:
  static constexpr int SampleRate = 44100;

  static const std::vector<std::string>& ClipNames();
  // Empty for an unknown name.
  static SoundClip Make(std::string_view name);
  static std::map<std::string, SoundClip, std::less<>> MakeAll();

  // The clip resampled for a pitch (2 = an octave up, half as long).
  static std::vector<float> Resample(const std::vector<float>& samples, float pitch);
  // A 16-bit stereo WAV file of the samples (centre pan).
  static std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples);
};

}  // namespace Orvane::Engine::Sdl
