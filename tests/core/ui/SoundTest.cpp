/*
 * Tests the sound layer from the choice of a sound type down to the voices the backend is asked to
 * play. The sound table turns a type into a clip name, and the manager puts the clip on an audio
 * source and keeps that source in its effect or music list. The fake backend records the result,
 * and a test ends clips itself and then steps the engine so the manager can react. Flags, muting
 * and saved options decide whether a registered source is heard.
 */
#include <gtest/gtest.h>

#include "FakeAudioBackend.h"
#include "UiTestSupport.h"
#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/sound/OrvaneSound.h"
#include "core/sound/SoundManager.h"

namespace Orvane::Testing {
namespace {

using Core::OrvaneSound;
using Core::SoundManager;
using Core::SoundOptions;
using Core::SoundType;

class SoundTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The test keeps its own share of the backend, so it can inspect voices that the engine
    // started.
    audio = std::make_shared<FakeAudioBackend>();
    engine->SetAudioBackend(audio);
  }
  SoundManager& Manager() { return *SoundManager::Instance(); }
  std::shared_ptr<FakeAudioBackend> audio;
};

TEST_F(SoundTest, EffectPlaysOnAFreshCentredSourceThatIsRemovedAfterItsLastPlay) {
  OrvaneSound::Play(SoundType::ClickButton, 1);
  ASSERT_EQ(audio->plays, std::vector<std::string>{"ClickButton"});
  const auto& voice = audio->voices.begin()->second;
  EXPECT_EQ(voice.params.pan, 0) << "centre, not all to the right";
  EXPECT_EQ(voice.params.volume, Manager().SFXVolume);
  EXPECT_FALSE(voice.params.loop);
  EXPECT_EQ(Manager().SFXSources.size(), 1u);
  Step();
  EXPECT_EQ(Manager().SFXSources.size(), 1u) << "still playing";
  audio->EndClips();
  // The end of a clip is noticed during an engine step, so the source stays listed until this
  // call.
  Step();
  EXPECT_TRUE(Manager().SFXSources.empty());
  EXPECT_EQ(Manager().GetNode().GetComponent<Core::AudioSource>(), nullptr);
}

TEST_F(SoundTest, ClipPlayedThreeTimesPlaysInARowOnOneSource) {
  SoundManager::StartSound(nullptr, "DealCard", 3);
  // Each pass finds one more play than the last. Ending the clip and stepping starts the next
  // repeat on the same source, and after the third the source is removed.
  for (int expected = 1; expected <= 3; ++expected) {
    EXPECT_EQ(audio->PlaysOf("DealCard"), expected);
    EXPECT_EQ(audio->PlayingCount(), 1) << "one at a time";
    EXPECT_EQ(Manager().SFXSources.size(), 1u);
    audio->EndClips();
    Step();
  }
  EXPECT_EQ(audio->PlaysOf("DealCard"), 3);
  EXPECT_TRUE(Manager().SFXSources.empty());
}

TEST_F(SoundTest, EffectsAndMusicStartOnlyWhileTheirFlagsAllow) {
  struct Case {
    bool enabled, sfxOn;
    int plays;
  };
  // Both flags must be on for an effect to start, so turning either one off gives zero plays.
  for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    audio->plays.clear();
    SoundManager::SetEnableSound(c.enabled);
    SoundManager::SetSfxOn(c.sfxOn);
    OrvaneSound::Play(SoundType::YourTurn, 1);
    EXPECT_EQ(static_cast<int>(audio->plays.size()), c.plays) << c.enabled << c.sfxOn;
    // Finishing the clip and stepping clears its source, so the next case starts with none left
    // over.
    audio->EndClips();
    Step();
  }
}

TEST_F(SoundTest, BackgroundMakesALoopingMusicSourceThatSoundsWhenMusicIsOn) {
  ASSERT_FALSE(SoundManager::IsMusicOn()) << "the music option is off until the options say otherwise";
  OrvaneSound::Play(SoundType::Background, 1);
  OrvaneSound::Play(SoundType::Background, 1);
  EXPECT_EQ(Manager().MusicSources.size(), 2u);
  EXPECT_FLOAT_EQ(Manager().MusicVolume, 0.5f);
  // The sources are registered while music is off but start no voice; switching music on later
  // starts both of them.
  EXPECT_TRUE(audio->plays.empty());
  Step(3);
  EXPECT_EQ(Manager().MusicSources.size(), 2u) << "looping sources stay";

  SoundManager::SetMusicOn(true);
  EXPECT_EQ(audio->PlaysOf("Background"), 2);
  for (const auto& [id, v] : audio->voices) {
    EXPECT_TRUE(v.params.loop);
    EXPECT_FLOAT_EQ(v.params.volume, 0.5f);
  }
  SoundManager::MuteMusic(true);
  EXPECT_EQ(audio->PlayingCount(), 0);
  EXPECT_TRUE(SoundManager::IsMuteMusic());
}

TEST_F(SoundTest, UnmutingEffectsReplaysTheLiveEffectSources) {
  OrvaneSound::Play(SoundType::Countdown, -1);  // a looping effect stays registered
  EXPECT_EQ(audio->PlaysOf("Countdown"), 1);
  SoundManager::MuteSFX(true);
  EXPECT_EQ(audio->PlayingCount(), 0);
  // Muting stopped the voice but kept the source, so unmuting starts a new voice: two plays in
  // all, one of them sounding.
  SoundManager::MuteSFX(false);
  EXPECT_EQ(audio->PlaysOf("Countdown"), 2);
  EXPECT_EQ(audio->PlayingCount(), 1);
}

TEST_F(SoundTest, SavedOptionsAreAppliedOnceTheyExist) {
  std::optional<SoundOptions> saved;
  // The source reads the variable by reference, so the test can let the options appear later. An
  // empty optional means they are not loaded yet, and the manager goes on asking.
  SoundManager::SetOptionsSource([&] { return saved; });
  OrvaneSound::Play(SoundType::Background, 1);
  Step(3);
  EXPECT_TRUE(audio->plays.empty());
  saved = SoundOptions{.musicOn = true, .sfxOn = false};
  Step();
  // Applying the options also starts the music source that was registered earlier and had been
  // silent.
  EXPECT_TRUE(SoundManager::IsMusicOn());
  EXPECT_FALSE(SoundManager::IsSfxOn());
  EXPECT_EQ(audio->PlaysOf("Background"), 1);
  saved = SoundOptions{.musicOn = false, .sfxOn = true};
  Step(3);
  EXPECT_TRUE(SoundManager::IsMusicOn()) << "applied once, later changes come from the settings dialog";
}

TEST_F(SoundTest, TypeWithoutAClipPlaysNothing) {
  OrvaneSound* table = OrvaneSound::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetNode().Parent(), nullptr) << "the sound table is not on the interface canvas";
  // This is the size of the built-in table, so the number changes with any entry added or removed.
  EXPECT_EQ(table->DataMapping.size(), 49u);
  // The table is replaced by two entries for one type. ClickButton now has no entry and stays
  // silent, while the lookup for the other type has to reach the second entry.
  table->DataMapping.clear();
  table->DataMapping.push_back({SoundType::tuquy, ""});
  table->DataMapping.push_back({SoundType::tuquy, "sanh"});
  OrvaneSound::Play(SoundType::ClickButton, 1);
  EXPECT_TRUE(audio->plays.empty());
  OrvaneSound::Play(SoundType::tuquy, 1);
  EXPECT_EQ(audio->plays, std::vector<std::string>{"sanh"}) << "the first entry with a clip wins";
}

TEST_F(SoundTest, OneShotSoundStopsWithItsNode) {
  Engine::Node* seat = Canvas()->AddChild("Seat");
  SoundManager::StartOneShotSound(seat, "Sit_Down");
  // The source is placed on the seat itself and not on the manager, which ties the sound to the
  // life of that node.
  ASSERT_NE(seat->GetComponent<Core::AudioSource>(), nullptr);
  seat->Destroy();
  Step();
  EXPECT_EQ(audio->PlayingCount(), 0);
  // The manager must also drop its entry for the dead source, or the list would keep growing.
  EXPECT_TRUE(Manager().SFXSources.empty());
}

// The view's base class names the data class, and the data class opens the view, so one needs a
// forward declaration. The view is defined first because ShowDialog uses it as a complete type.
class DialogPopup;
class DialogPopupView final : public Service::BaseDialog<DialogPopup, DialogPopupView> {
 public:
  explicit DialogPopupView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogConfirm", 1, true}; }
};
class DialogPopup final : public Service::AbstractDialogData {
 public:
  // The view is opened with the flag set, and this is the dialog the test expects to hear.
  void ShowDialog() override { OpenView<DialogPopupView>(*this, true); }
};

TEST_F(SoundTest, DialogsThatAskForItPlayThePopupSound) {
  Service::DialogService::Show(std::make_shared<Service::DialogConfirm>("", "", nullptr));
  // The ordinary confirmation is shown first to prove that opening a dialog does not play the
  // sound by itself.
  EXPECT_EQ(audio->PlaysOf("popup"), 0);
  Service::DialogService::Show(std::make_shared<DialogPopup>());
  EXPECT_EQ(audio->PlaysOf("popup"), 1);
}

}  // namespace
}  // namespace Orvane::Testing
