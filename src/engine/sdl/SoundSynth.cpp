/*
 * Synthesises named sounds as mono float samples: Make picks a recipe by name, and the recipe
 * mixes sine tones and noise bursts into one growing buffer. The helpers add to what is already
 * there, so layers may overlap freely, but the scaling to a fixed peak has to come last. A
 * finished clip can then be turned into 16-bit samples, resampled for a pitch or wrapped as a
 * stereo WAV.
 */
#include "engine/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace Orvane::Engine::Sdl {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int Rate = SoundSynth::SampleRate;

std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * Rate); }

// A small deterministic noise source.
struct Noise {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat soonest, so eight are dropped. The 24 left fit a
    // float exactly and map to -1 up to just under 1: a state of 0x80000000 becomes 2^23 / 2^23 -
    // 1 = 0.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};

// Adds a sine tone with an attack and an exponential decay.
void Tone(std::vector<float>& out, float at, float freq, float length, float gain, float decay = 8.0f,
          float attack = 0.004f, float endFreq = -1.0f) {
  const std::size_t start = Samples(at);
  const std::size_t n = Samples(length);
  // Grows the buffer but leaves it alone when it is long enough, so a short layer does not cut a
  // longer one.
  if (out.size() < start + n) out.resize(start + n, 0.0f);
  // The phase is summed sample by sample rather than computed as frequency times time, which keeps
  // the wave continuous while the frequency glides.
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / Rate;
    // An endFreq above zero asks for a straight glide: from 300 to 900 Hz the tone is at 600 Hz
    // halfway through.
    const float f = endFreq > 0 ? freq + (endFreq - freq) * (t / length) : freq;
    phase += TwoPi * f / Rate;
    // Three factors: a linear rise over the attack, the decay, and a fade over the last 5 ms so
    // the cut at the end does not click. With a decay of 8 the second one falls to about 37% after
    // 0.125 s.
    const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) * std::min(1.0f, (length - t) / 0.005f);
    out[start + i] += gain * env * std::sin(phase);
  }
}

// Adds a burst of noise, brightened (difference) or darkened (running mean).
void Burst(std::vector<float>& out, float at, float length, float gain, float decay, bool bright,
           std::uint32_t seed) {
  const std::size_t start = Samples(at);
  const std::size_t n = Samples(length);
  if (out.size() < start + n) out.resize(start + n, 0.0f);
  Noise noise{seed};
  float previous = 0.0f;
  float smooth = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / Rate;
    const float raw = noise.Next();
    float v;
    if (bright) {
      v = raw - previous;
      previous = raw;
    } else {
      smooth += (raw - smooth) * 0.08f;
      v = smooth * 3.0f;
    }
    // There is no closing fade as in Tone, so the decay has to bring the burst down by itself: 45
    // over 0.09 s leaves exp(-4.05), under 2%.
    const float env = std::min(1.0f, t / 0.002f) * std::exp(-decay * t);
    out[start + i] += gain * env * v;
  }
}

// Starts the notes step seconds apart while each rings for 0.45 s, so they overlap into a chord.
// Four notes at a step of 0.09 s start at 0, 0.09, 0.18 and 0.27 s, and the result lasts about
// 0.72 s.
void Arpeggio(std::vector<float>& out, std::initializer_list<float> notes, float step, float gain) {
  float at = 0.0f;
  for (float f : notes) {
    Tone(out, at, f, 0.45f, gain, 5.0f);
    Tone(out, at, f * 2.0f, 0.3f, gain * 0.25f, 7.0f);
    at += step;
  }
}

// Scales up as well as down until the loudest sample sits at peak. Empty or silent input is left
// as it is, which avoids a division by zero.
void Normalise(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0.0f) {
    for (float& v : s) v *= peak / m;
  }
}

// Notes, Hz.
constexpr float C4 = 261.63f, E4 = 329.63f, G4 = 392.0f, A4 = 440.0f, C5 = 523.25f, D5 = 587.33f, E5 = 659.25f,
                G5 = 783.99f, C6 = 1046.5f, Eb4 = 311.13f, Ab3 = 207.65f, F4 = 349.23f, B4 = 493.88f;

}  // namespace

double SoundClip::Seconds() const { return static_cast<double>(samples.size()) / SoundSynth::SampleRate; }

// A name added here needs a branch in Make too, or MakeAll and MakeAllPcm store an empty clip
// under it. The spelling and case must match exactly.
const std::vector<std::string>& SoundSynth::ClipNames() {
  static const std::vector<std::string> names = {
      "Background", "ClickButton", "Sit_Down", "StandUp", "YourTurn", "DealCard", "DealComminity", "FoldCard",
      "RaiseCost", "CheckCard", "UpdatePot", "PlayerWin", "PlayerLose", "GetMoney", "Countdown", "beer", "eggs",
      "grenade", "rose", "tomato", "throwcard", "endGame", "pickCard", "takeCard", "sendCard", "revealCard",
      "sortCard", "OutCoin", "outChip", "diceshake", "ready", "cardflip", "maubinh", "binhlung", "thangChi",
      "thuaChi", "sapho", "thungphasanh", "tuquy", "culu", "thung", "sanh", "xamchi", "thu", "dach", "mauthau",
      "popup", "changescreen", "batsap"};
  return names;
}

SoundClip SoundSynth::Make(std::string_view name) {
  SoundClip clip;
  std::vector<float>& s = clip.samples;
  const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
  auto is = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (name == "Background") {
    // Four seconds of a soft chord; every partial is a whole number of
    // cycles long, so the loop joins without a click.
    const float seconds = 4.0f;
    s.assign(Samples(seconds), 0.0f);
    // Over 4 s these make 523, 784, 1046, 1319 and 1568 cycles. A changed frequency must stay a
    // multiple of 0.25 Hz, or the loop would click.
    const float freqs[] = {130.75f, 196.0f, 261.5f, 329.75f, 392.0f};
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / Rate;
      float v = 0.0f;
      for (int k = 0; k < 5; ++k) {
        const float swell = 0.6f + 0.4f * std::sin(TwoPi * (0.25f * (k + 1)) * t);
        v += swell * std::sin(TwoPi * freqs[k] * t) / (1.0f + k * 0.6f);
      }
      s[i] = v;
    }
    clip.loops = true;
    Normalise(s, 0.35f);
    return clip;
  }
  if (is({"ClickButton", "changescreen"})) {
    Tone(s, 0, name == "ClickButton" ? 1400.0f : 700.0f, 0.05f, 0.8f, 60.0f, 0.001f);
    if (name == "changescreen") Tone(s, 0.03f, 1050.0f, 0.12f, 0.5f, 25.0f);
  } else if (is({"DealCard", "DealComminity", "throwcard", "pickCard", "takeCard", "sendCard", "sortCard",
                 "cardflip", "revealCard", "FoldCard"})) {
    // The swish and snap of a card.
    Burst(s, 0, 0.09f, 0.9f, 45.0f, true, seed);
    Burst(s, 0.0f, 0.05f, 0.5f, 60.0f, false, seed + 1);
    if (is({"cardflip", "revealCard"})) Burst(s, 0.05f, 0.05f, 0.6f, 70.0f, true, seed + 2);
    if (name == "FoldCard") Burst(s, 0.0f, 0.18f, 0.4f, 20.0f, false, seed + 3);
  } else if (is({"RaiseCost", "UpdatePot", "GetMoney", "OutCoin", "outChip", "CheckCard"})) {
    // Chips and coins: short inharmonic clinks.
    const int clinks = name == "GetMoney" || name == "UpdatePot" ? 3 : 1;
    for (int i = 0; i < clinks; ++i) {
      const float at = i * 0.07f;
      // 3390 against 2350 Hz is a ratio of about 1.44, not a whole number, which gives the pair
      // its metallic sound. Repeated clinks climb: 2350, 2530, 2710 Hz.
      Tone(s, at, 2350.0f + i * 180.0f, 0.18f, 0.5f, 30.0f, 0.001f);
      Tone(s, at, 3390.0f + i * 150.0f, 0.14f, 0.3f, 38.0f, 0.001f);
      Burst(s, at, 0.02f, 0.3f, 120.0f, true, seed + i);
    }
  } else if (is({"YourTurn", "ready", "Sit_Down"})) {
    Tone(s, 0, E5, 0.35f, 0.6f, 9.0f);
    Tone(s, 0.12f, name == "Sit_Down" ? C5 : A4 * 2, 0.4f, 0.6f, 8.0f);
  } else if (name == "StandUp") {
    Tone(s, 0, A4 * 2, 0.3f, 0.6f, 9.0f);
    Tone(s, 0.12f, E5, 0.35f, 0.6f, 8.0f);
  } else if (name == "Countdown") {
    Tone(s, 0, 880.0f, 0.12f, 0.7f, 12.0f, 0.002f);
  } else if (name == "popup") {
    Tone(s, 0, 300.0f, 0.16f, 0.6f, 10.0f, 0.003f, 900.0f);
  } else if (is({"PlayerWin", "thangChi", "maubinh", "thungphasanh", "tuquy", "batsap", "dach"})) {
    Arpeggio(s, {C5, E5, G5, C6}, 0.09f, 0.5f);
    if (is({"thungphasanh", "tuquy", "maubinh"})) Arpeggio(s, {G4, C5, E5, G5, C6}, 0.07f, 0.3f);
  } else if (is({"PlayerLose", "thuaChi", "binhlung", "sapho", "endGame"})) {
    Arpeggio(s, {G4, Eb4, C4, Ab3}, 0.12f, 0.5f);
  } else if (is({"culu", "thung", "sanh", "xamchi", "thu", "mauthau"})) {
    // Hand announcements: a short chime, higher for stronger hands.
    const float root = name == "culu" ? G4 : name == "thung" ? F4 : name == "sanh" ? E4 : name == "xamchi" ? D5 / 2
                     : name == "thu" ? C4 : B4 / 2;
    Arpeggio(s, {root * 2, root * 2.5f, root * 3}, 0.07f, 0.5f);
  } else if (name == "diceshake") {
    for (int i = 0; i < 9; ++i) {
      // The extra 0, 8 or 16 ms shifts the rattles off an even beat: the first four fall at 0, 63,
      // 126 and 165 ms.
      Burst(s, i * 0.055f + (i % 3) * 0.008f, 0.04f, 0.7f, 90.0f, true, seed + i);
      Tone(s, i * 0.055f, 1800.0f + (i % 4) * 220.0f, 0.03f, 0.15f, 90.0f, 0.001f);
    }
  } else if (is({"beer", "rose"})) {
    Tone(s, 0, 2600.0f, 0.3f, 0.5f, 14.0f, 0.001f);
    Tone(s, 0.08f, 3100.0f, 0.3f, 0.4f, 14.0f, 0.001f);
  } else if (is({"eggs", "tomato"})) {
    // A splat.
    Burst(s, 0, 0.22f, 0.9f, 18.0f, false, seed);
    Tone(s, 0, 180.0f, 0.15f, 0.5f, 20.0f, 0.002f, 90.0f);
  } else if (name == "grenade") {
    Burst(s, 0, 0.7f, 1.0f, 6.0f, false, seed);
    Tone(s, 0, 90.0f, 0.5f, 0.8f, 7.0f, 0.002f, 40.0f);
  } else {
    return clip;
  }
  // Brings the clip to a common peak, so the gains above only set the balance of layers within one
  // clip.
  Normalise(s, 0.8f);
  return clip;
}

std::map<std::string, SoundClip, std::less<>> SoundSynth::MakeAll() {
  std::map<std::string, SoundClip, std::less<>> all;
  for (const std::string& name : ClipNames()) {
    all.emplace(name, Make(name));
  }
  return all;
}

namespace {

// Clamps first because a value beyond 1 would not fit 16 bits. The scale is symmetric: 1 becomes
// 32767 and -1 becomes -32767.
std::int16_t ToPcm(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

template <class Sample>
std::vector<Sample> ResampleLinear(const std::vector<Sample>& samples, float pitch) {
  if (pitch <= 0.0f || samples.empty()) {
    return samples;
  }
  const std::size_t n = static_cast<std::size_t>(static_cast<double>(samples.size()) / pitch);
  std::vector<Sample> out(std::max<std::size_t>(n, 1));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Computed from i afresh, so rounding errors do not add up. At pitch 1.5 output 3 reads
    // position 4.5, halfway between samples 4 and 5.
    const double position = i * static_cast<double>(pitch);
    const std::size_t k = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(k));
    const float a = samples[std::min(k, samples.size() - 1)];
    // At a pitch below 1 the last outputs reach past the end: 3 samples at pitch 0.5 give 6, and
    // output 5 wants samples 2 and 3, so the second is held at 2.
    const float b = samples[std::min(k + 1, samples.size() - 1)];
    if constexpr (std::is_same_v<Sample, float>) {
      out[i] = a + (b - a) * frac;
    } else {
      out[i] = static_cast<Sample>(std::lround(a + (b - a) * frac));
    }
  }
  return out;
}

template <class Sample>
std::vector<std::uint8_t> StereoWav(const std::vector<Sample>& samples) {
  const std::uint32_t channels = 2;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * channels * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(Rate);
  u32(Rate * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (Sample v : samples) {
    std::int16_t pcm;
    if constexpr (std::is_same_v<Sample, float>) {
      // Uses the same rounding as PcmClip::From, so a clip gives the same file from either form.
      pcm = ToPcm(v);
    } else {
      pcm = v;
    }
    for (std::uint32_t c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(pcm));
  }
  return out;
}

}  // namespace

PcmClip PcmClip::From(const SoundClip& clip) {
  PcmClip out;
  out.loops = clip.loops;
  out.samples.reserve(clip.samples.size());
  for (float v : clip.samples) out.samples.push_back(ToPcm(v));
  return out;
}

PcmClips SoundSynth::MakeAllPcm() {
  PcmClips all;
  for (const std::string& name : ClipNames()) {
    all.emplace(name, PcmClip::From(Make(name)));
  }
  return all;
}

std::vector<float> SoundSynth::Resample(const std::vector<float>& samples, float pitch) {
  return ResampleLinear(samples, pitch);
}

std::vector<std::int16_t> SoundSynth::Resample(const std::vector<std::int16_t>& samples, float pitch) {
  return ResampleLinear(samples, pitch);
}

std::vector<std::uint8_t> SoundSynth::EncodeWav(const std::vector<float>& samples) {
  return StereoWav(samples);
}

std::vector<std::uint8_t> SoundSynth::EncodeWav(const std::vector<std::int16_t>& samples) {
  return StereoWav(samples);
}

}  // namespace Orvane::Engine::Sdl
