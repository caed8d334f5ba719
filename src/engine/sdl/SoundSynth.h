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

// The same clip as 16-bit samples, what the mixer plays: half the memory of
// the float clip, which is only needed while a sound is made.
struct PcmClip {
  std::vector<std::int16_t> samples;
  bool loops = false;
  static PcmClip From(const SoundClip& clip);
};
using PcmClips = std::map<std::string, PcmClip, std::less<>>;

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
  // Every clip, each turned into 16 bits as soon as it is made (never all
  // the float clips at once).
  static PcmClips MakeAllPcm();

  // The clip resampled for a pitch (2 = an octave up, half as long).
  static std::vector<float> Resample(const std::vector<float>& samples, float pitch);
  static std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& samples, float pitch);
  // A 16-bit stereo WAV file of the samples (centre pan).
  static std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples);
  static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);
};

}  // namespace Orvane::Engine::Sdl
