/*
 * Sounds are checked in two stages, first as plain sample data and then as voices in a running
 * mixer. The synth tests need no device: they compare float clips, their 16-bit forms and the WAV
 * bytes made from either. The mixer tests hand the same clips to a backend on SDL's dummy driver
 * and follow each voice by the id that Play returns, where 0 means nothing was started. The last
 * test swaps the driver name in the environment to reach the silent backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SdlTestSupport.h"
#include "engine/sdl/MixerAudioBackend.h"
#include "engine/sdl/SoundSynth.h"

namespace Orvane::Engine::Sdl {
namespace {

TEST(SoundSynthTest, EveryNamedSoundIsShortClippedFreeAndItsOwn) {
  const auto all = SoundSynth::MakeAll();
  ASSERT_EQ(all.size(), 49u);
  std::set<std::size_t> lengths;
  for (const auto& [name, clip] : all) {
    ASSERT_FALSE(clip.samples.empty()) << name;
    float peak = 0;
    for (float v : clip.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.1f) << name;  // audible
    // The music is the one clip meant to run long and loop, so it is exempt from both limits.
    if (name != "Background") {
      EXPECT_LT(clip.Seconds(), 1.5) << name;
      EXPECT_FALSE(clip.loops) << name;
    }
  }
  EXPECT_TRUE(SoundSynth::Make("nosuch").samples.empty());
  // Two separate calls must give equal floats, so any noise in a sound has to start from the same
  // state each time.
  EXPECT_EQ(SoundSynth::Make("DealCard").samples, SoundSynth::Make("DealCard").samples);  // deterministic
}

TEST(SoundSynthTest, MusicLoopJoinsWithoutAJump) {
  const SoundClip music = SoundSynth::Make("Background");
  ASSERT_TRUE(music.loops);
  const auto& s = music.samples;
  // The step from the last sample to the first is no bigger than an
  // ordinary step inside the clip.
  float largest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largest);
}

TEST(SoundSynthTest, PitchResamplesAndWavHeaderIsWellFormed) {
  const std::vector<float> ramp = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f};
  const auto up = SoundSynth::Resample(ramp, 2.0f);
  // Pitch 2 reads every second input sample, here indices 0, 2, 4 and 6. Pitch 0.5 reads at half
  // steps, so 8 samples become 16.
  EXPECT_EQ(up, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f}));
  EXPECT_EQ(SoundSynth::Resample(ramp, 0.5f).size(), 16u);
  const auto wav = SoundSynth::EncodeWav(ramp);
  // Each mono sample takes 4 bytes after the 44-byte header, 16 bits for the left channel and 16
  // for the right.
  ASSERT_EQ(wav.size(), 44u + ramp.size() * 4);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  // The peak sample, left channel, is full scale.
  EXPECT_EQ(wav[44 + 4 * 4], 0xFF);
  // 1.0 becomes 32767, or 0x7FFF, stored low byte first.
  EXPECT_EQ(wav[44 + 4 * 4 + 1], 0x7F);
}

// What the mixer keeps is the 16-bit clip: the same sound to the last bit,
// every name, the loop flag kept, and pitch made from it as from the floats.
TEST(SoundSynthTest, SixteenBitClipsAreTheFloatClips) {
  const auto floats = SoundSynth::MakeAll();
  const PcmClips pcm = SoundSynth::MakeAllPcm();
  ASSERT_EQ(pcm.size(), floats.size());
  for (const auto& [name, clip] : floats) {
    const auto it = pcm.find(name);
    ASSERT_NE(it, pcm.end()) << name;
    ASSERT_EQ(it->second.samples.size(), clip.samples.size()) << name;
    EXPECT_EQ(it->second.loops, clip.loops) << name;
    int worst = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
      // A difference of 1 is allowed because rounding and truncating can disagree: 0.5 scales to
      // 16383.5, which gives 16384 or 16383.
      worst = std::max(
          worst, std::abs(it->second.samples[i] - static_cast<int>(std::lround(clip.samples[i] * 32767.0f))));
    }
    EXPECT_LE(worst, 1) << name;
  }
  const std::vector<std::int16_t> ramp = {0, 8000, 16000, 24000, 32000, 24000, 16000, 8000};
  EXPECT_EQ(SoundSynth::Resample(ramp, 2.0f), (std::vector<std::int16_t>{0, 16000, 32000, 16000}));
  // Output sample 1 falls at input position 0.5, halfway between 0 and 8000.
  EXPECT_EQ(SoundSynth::Resample(ramp, 0.5f)[1], 4000);
  const auto wav = SoundSynth::EncodeWav(ramp);
  ASSERT_EQ(wav.size(), 44u + ramp.size() * 4);
  EXPECT_EQ(wav[44 + 4 * 4], 32000 & 0xFF);
  EXPECT_EQ(wav[44 + 4 * 4 + 3], 32000 >> 8);  // the right channel too
}

// Members are built in declaration order, so `runtime` must stay above `mixer`.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mixer.Ok()) << "the dummy audio driver should open"; }
  SdlRuntime& runtime = Testing::Runtime();  // picks the dummy drivers before the mixer opens
  MixerAudioBackend mixer{SoundSynth::MakeAll()};
};

TEST_F(MixerTest, PlaysWithVolumePanPitchAndStops) {
  EXPECT_GE(mixer.Channels(), 32);
  AudioPlayParams params;
  params.volume = 0.5f;
  params.pan = -1.0f;
  params.pitch = 1.5f;
  params.loop = true;
  const VoiceId voice = mixer.Play("Background", params);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // The mixer's scale runs from 0 to 128, so 0.5 becomes 64 and anything above 1 stops at 128.
  EXPECT_EQ(mixer.MixerVolume(voice), 64);
  mixer.SetVolume(voice, 2.0f);  // clamped
  EXPECT_EQ(mixer.MixerVolume(voice), 128);
  mixer.SetMuted(voice, true);
  EXPECT_EQ(mixer.MixerVolume(voice), 0);
  EXPECT_TRUE(mixer.IsPlaying(voice));  // muted, still running
  mixer.SetMuted(voice, false);
  // Muting must not overwrite the stored volume, or there would be nothing to return to here.
  EXPECT_EQ(mixer.MixerVolume(voice), 128);
  mixer.SetPaused(voice, true);
  mixer.SetPaused(voice, false);
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.MixerVolume(voice), -1);
}

TEST_F(MixerTest, AFullMixerDropsPlaysQuietlyAndOldVoicesNeverAnswerForNewOnes) {
  AudioPlayParams loop;
  loop.loop = true;
  std::vector<VoiceId> voices;
  // Looping clips never free a channel by ending, so the last 8 plays find none. With 32 channels,
  // plays 0 to 31 get ids and 32 to 39 get 0.
  for (int i = 0; i < mixer.Channels() + 8; ++i) voices.push_back(mixer.Play("Background", loop));
  for (int i = 0; i < mixer.Channels(); ++i) EXPECT_NE(voices[static_cast<std::size_t>(i)], 0u) << i;
  for (std::size_t i = static_cast<std::size_t>(mixer.Channels()); i < voices.size(); ++i) EXPECT_EQ(voices[i], 0u);
  EXPECT_EQ(mixer.PlayingCount(), mixer.Channels());
  // A freed channel takes the next play; the stopped voice stays stopped.
  mixer.Stop(voices[3]);
  // Every other channel is still busy, so this sound can only land where voices[3] was. An id that
  // named just the channel would make the old voice look alive again.
  const VoiceId fresh = mixer.Play("ClickButton", AudioPlayParams{});
  ASSERT_NE(fresh, 0u);
  EXPECT_FALSE(mixer.IsPlaying(voices[3]));
  EXPECT_TRUE(mixer.IsPlaying(fresh));
  mixer.Stop(voices[3]);  // stopping a dead voice touches nobody
  EXPECT_TRUE(mixer.IsPlaying(fresh));
  mixer.StopAll();
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(MixerTest, UnknownClipsAndVoicesDoNothing) {
  EXPECT_FALSE(mixer.HasClip("nosuch"));
  EXPECT_TRUE(mixer.HasClip("DealCard"));
  EXPECT_EQ(mixer.Play("nosuch", AudioPlayParams{}), 0u);
  mixer.Stop(12345);
  mixer.SetVolume(0, 1);
  EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST(AudioFallbackTest, WithoutASoundDeviceTheSilentBackendIsUsed) {
  Testing::Runtime();
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  // The driver name is read while the backend opens, so it must be set before this call. It is put
  // back before the first ASSERT, since a failing ASSERT leaves the test at once and later tests
  // would inherit the bad name.
  auto audio = MakeAudioBackend();
  ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_NE(audio, nullptr);
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(audio.get()), nullptr);
  EXPECT_EQ(audio->Play("DealCard", AudioPlayParams{}), 0u);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
