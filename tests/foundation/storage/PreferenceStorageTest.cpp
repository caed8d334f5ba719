/*
 * Checks the preference stores layer by layer: a prefixing store writes through a plain adapter
 * into the engine's preferences. The fixture stacks the three over an empty directory, so a test
 * can write at the top and look at the raw keys at the bottom. It covers key naming, object
 * encoding, defaults, deletion and the absence of a store, and ends with the Base64 code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Preferences.h"
#include "foundation/storage/EnginePreferences.h"
#include "foundation/storage/PlayerPrefStorage.h"
#include "support/output/TestOutput.h"

namespace Orvane::Utils::Storage {
namespace {

struct PreferenceStorageTest : ::testing::Test {
  // Empties the directory as well as naming it, so a second call within a test would delete the
  // files of prefs. The test name in the path keeps tests apart.
  static std::filesystem::path Dir() {
    auto dir = ::Orvane::Testing::OutputDir() / "pref-storage" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    return dir;
  }
  // Each layer refers to the one declared before it, so the order of these members matters for
  // construction and destruction.
  Engine::Preferences prefs{Dir()};
  EnginePreferences engineStore{&prefs};
  PlayerPrefStorage prefixed{[this] { return static_cast<IStorage*>(&engineStore); }};
};

TEST_F(PreferenceStorageTest, PrefixedTextLandsUnderTheFullKey) {
  ASSERT_TRUE(prefixed.SetString("WebplayerCacheService-SaveFileKey", "{}").ok);
  EXPECT_EQ(prefs.GetString("PlayerPrefStorage_WebplayerCacheService-SaveFileKey"), "{}");
  EXPECT_EQ(prefixed.GetString("WebplayerCacheService-SaveFileKey").value, "{}");
  EXPECT_EQ(prefixed.GetFullKey("k"), std::optional<std::string>("PlayerPrefStorage_k"));
  EXPECT_TRUE(prefixed.HasKey("WebplayerCacheService-SaveFileKey"));
}

TEST_F(PreferenceStorageTest, ObjectsRoundTripUnderTheDoublePrefix) {
  // The explicit length keeps the zero byte and what follows: 7 + 1 + 6 + 1 = 15 bytes. Without it
  // the text would end after the brace.
  StorageObject object{"SessionLogin", std::string("{\"a\":1}\0binary\xff", 15)};
  ASSERT_TRUE(prefixed.SetObject("SessionLogin", object).ok);
  EXPECT_TRUE(prefs.HasKey("PlayerPrefStorage_PlayerPrefStorage_SessionLogin"));
  EXPECT_FALSE(prefs.HasKey("PlayerPrefStorage_SessionLogin"));
  auto back = prefixed.GetObject("SessionLogin");
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.value, object);
  // Survives a restart of the store.
  Engine::Preferences reopened(prefs.FilePath().parent_path());
  EnginePreferences store2(&reopened);
  PlayerPrefStorage prefixed2([&] { return static_cast<IStorage*>(&store2); });
  EXPECT_EQ(prefixed2.GetObject("SessionLogin").value, object);
}

TEST_F(PreferenceStorageTest, MissingOrMalformedObjectsFailSoft) {
  EXPECT_FALSE(prefixed.GetObject("absent").ok) << "empty text decodes to nothing readable";
  for (const char* bad : {"not base64!", "QUJD", "T1NPMQ==", "T1NPMQAAAP9h"}) {  // ..., "OSO1", a length past the end
    prefs.SetString("PlayerPrefStorage_PlayerPrefStorage_bad", bad);
    EXPECT_FALSE(prefixed.GetObject("bad").ok) << bad;
  }
}

TEST_F(PreferenceStorageTest, EnginePreferencesPassThroughWithDefaults) {
  EXPECT_EQ(engineStore.GetInt("UserQuit").value, 0);
  EXPECT_FLOAT_EQ(engineStore.GetFloat("PauseGame").value, 0);
  EXPECT_EQ(engineStore.GetString("x").value, "");
  engineStore.SetInt("UserQuit", 1);
  engineStore.SetFloat("PauseGame", 1);
  EXPECT_EQ(prefs.GetInt("UserQuit"), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("PauseGame"), 1);
  EXPECT_TRUE(engineStore.SetObject("o", {"t", "d"}).ok);
  // Reading the object back succeeds but yields no value, so callers of this store must test the
  // optional and not just ok.
  auto object = engineStore.GetObject("o");
  EXPECT_TRUE(object.ok);
  EXPECT_FALSE(object.value.has_value());
  EXPECT_FALSE(engineStore.GetFullKey("o").has_value());
}

// Deleting through the prefixing store is not limited to its own prefix: the three keys written
// directly to prefs go too.
TEST_F(PreferenceStorageTest, PrefixedDeleteAllClearsEveryPreference) {
  prefs.SetInt("newCard", 1);
  prefs.SetFloat("PauseGame", 1);
  prefs.SetInt("UserQuit", 1);
  prefixed.SetInt("mine", 3);
  ASSERT_TRUE(prefixed.DeleteAll().ok);
  EXPECT_EQ(prefs.Count(), 0u);
}

TEST_F(PreferenceStorageTest, WithoutAStoreEveryOperationFails) {
  PlayerPrefStorage orphan;
  EXPECT_FALSE(orphan.SetInt("a", 1).ok);
  EXPECT_FALSE(orphan.GetString("a").ok);
  EXPECT_FALSE(orphan.HasKey("a"));
  EXPECT_FALSE(orphan.DeleteAll().ok);
  EnginePreferences noEngine;  // no shared store set
  // The shared store is looked up at each call: the same object fails while it is null and works
  // once it is set.
  Engine::Preferences::SetShared(nullptr);
  EXPECT_FALSE(noEngine.SetInt("a", 1).ok);
  Engine::Preferences::SetShared(&prefs);
  EXPECT_TRUE(noEngine.SetInt("a", 1).ok);
  EXPECT_EQ(prefs.GetInt("a"), 1);
  // The shared pointer must not outlast prefs, which dies with the fixture.
  Engine::Preferences::SetShared(nullptr);
}

TEST(ObjectFormat, Base64MatchesTheStandardAlphabet) {
  EXPECT_EQ(ObjectFormat::Base64Encode("Ma"), "TWE=");
  EXPECT_EQ(ObjectFormat::Base64Encode("any carnal pleas"), "YW55IGNhcm5hbCBwbGVhcw==");
  EXPECT_EQ(ObjectFormat::Base64Decode("YW55IGNhcm5hbCBwbGVhcw=="), std::optional<std::string>("any carnal pleas"));
  // Padding may stand only at the end, and the length must be a multiple of four.
  EXPECT_FALSE(ObjectFormat::Base64Decode("YW5=IGNh").has_value());
  EXPECT_FALSE(ObjectFormat::Base64Decode("YW5").has_value());
}

}  // namespace
}  // namespace Orvane::Utils::Storage
