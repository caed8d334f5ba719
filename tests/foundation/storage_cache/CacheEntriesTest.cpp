/*
 * Checks how the cache keeps single entries in memory: their types, their text forms, their key
 * prefix and the encoding of objects. A value goes through a typed setter, or through the facade
 * and the codec registered for its key, and ends as a small JSON text under a full key. The tests
 * compare that text exactly, then read the value back. No test here loads a file or runs the
 * queued work, so everything stays in memory. The last test covers the checksum of the file
 * format.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "foundation/storage/CacheFileFormat.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/storage/DeviceCacheService.h"
#include "foundation/util/Base64.h"
#include "foundation/storage_cache/CacheTestSupport.h"
#include "support/logging/LogCapture.h"

namespace Orvane::Utils::Storage {
namespace {

using Testing::LogCapture;
using Testing::ManualRunner;
using Testing::StoredLogin;
using Testing::StoredOptions;

class CacheEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.Register("SessionLogin", Core::Model::CacheRecordCodec<StoredLogin>());
    service = DeviceCacheService::Create(Testing::TestDirectory(), runner.Runner(), registry);
  }

  // Searches a snapshot of the cache for the key as stored, prefix included. An absent key gives
  // empty text, which equals none of the expected JSON forms.
  std::string EntryJson(const std::string& fullKey) const {
    for (const auto& [key, json] : service->MemCacheToString()) {
      if (key == fullKey) return json;
    }
    return "";
  }

  // Declared before the service so that it outlives the service that queues work on it.
  ManualRunner runner;
  CacheObjectRegistry registry;
  std::shared_ptr<DeviceCacheService> service;
};

// The refused SetString must leave the entry alone: the key still takes an integer afterwards, and
// the count stays at one.
TEST_F(CacheEntriesTest, AKeyKeepsTheTypeItWasFirstStoredWith) {
  ASSERT_TRUE(service->SetInt("k", 1).ok);
  const StorageStatus text = service->SetString("k", "x");
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.message, "Key has already been used for other value types");
  ASSERT_TRUE(service->SetInt("k", 2).ok);  // the same type replaces the value
  EXPECT_EQ(Testing::ValueOr(service->GetInt("k"), 0), 2);
  EXPECT_EQ(service->Count(), 1u);
}

// The text and float getters report a type mismatch as a missing key, while the object getter
// names both types. Deleting a missing key fails with no message at all.
TEST_F(CacheEntriesTest, GettersFindOnlyTheirOwnTypeAndNameTheFailure) {
  ASSERT_TRUE(service->SetInt("number", 5).ok);
  struct Case {
    const char* name;
    std::function<std::pair<bool, std::string>()> call;
    const char* message;
  };
  // Status and result types differ, so this reduces each to a pair the table can hold. The message
  // is copied, as the result is a temporary.
  auto outcome = [](const auto& result) { return std::pair<bool, std::string>(result.ok, result.message); };
  const Case cases[] = {
      {"text of an integer", [&] { return outcome(service->GetString("number")); }, "Key not found"},
      {"float of an integer", [&] { return outcome(service->GetFloat("number")); }, "Key not found"},
      {"object of an integer", [&] { return outcome(service->GetObject("number")); },
       "Type invalid: INT - not is: OBJECT"},
      {"missing integer", [&] { return outcome(service->GetInt("missing")); }, "Key not found"},
      {"missing object", [&] { return outcome(service->GetObject("missing")); }, "Key not found"},
      {"delete of a missing key", [&] { return outcome(service->DeleteKey("missing")); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [ok, message] = c.call();
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(CacheEntriesTest, NumbersAreStoredAsInvariantText) {
  struct Case {
    std::function<void()> store;
    const char* fullKey;
    const char* json;
  };
  // Numbers are kept as quoted text. Floats use a short form that still reads back to the same
  // float: 0.1f gives 0.1, not 0.100000001.
  const Case cases[] = {
      {[&] { service->SetInt("i", -12); }, "Caching_i", R"({"type":"INT","value":"-12"})"},
      {[&] { service->SetInt("min", std::numeric_limits<std::int32_t>::min()); }, "Caching_min",
       R"({"type":"INT","value":"-2147483648"})"},
      {[&] { service->SetFloat("f", 0.1f); }, "Caching_f", R"({"type":"FLOAT","value":"0.1"})"},
      {[&] { service->SetFloat("big", 1e20f); }, "Caching_big", R"({"type":"FLOAT","value":"1e+20"})"},
      {[&] { service->SetFloat("half", -1.5f); }, "Caching_half", R"({"type":"FLOAT","value":"-1.5"})"},
      {[&] { service->SetString("s", "a \"quoted\" \\ text"); }, "Caching_s",
       R"({"type":"STRING","value":"a \"quoted\" \\ text"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullKey);
    c.store();
    // An exact comparison, so the member order and the spacing of the JSON count too.
    EXPECT_EQ(EntryJson(c.fullKey), c.json);
  }
  EXPECT_EQ(Testing::ValueOr(service->GetFloat("f"), 0), 0.1f);
  EXPECT_EQ(Testing::ValueOr(service->GetInt("min"), 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Testing::ValueOr(service->GetString("s"), ""), "a \"quoted\" \\ text");
}

TEST_F(CacheEntriesTest, StoredTextsThatDoNotReadAsTheirTypeFailSoftly) {
  // SetKeyValue takes the full key and stores the text unchecked, which lets a test plant values
  // the typed setters would not write. The getters below take the short key.
  service->SetKeyValue("Caching_i", "1,5", AbstractCacheService::KEY_VALUE_INT);
  service->SetKeyValue("Caching_f", "1,5", AbstractCacheService::KEY_VALUE_FLOAT);
  service->SetKeyValue("Caching_huge", "1e300", AbstractCacheService::KEY_VALUE_FLOAT);
  EXPECT_FALSE(service->GetInt("i").ok);
  EXPECT_FALSE(service->GetFloat("f").ok);
  // 1e300 is beyond the largest float, about 3.4e38, and reads as infinity instead of failing. A
  // decimal comma, as in the two texts above, does fail.
  EXPECT_EQ(Testing::ValueOr(service->GetFloat("huge"), 0), std::numeric_limits<float>::infinity());
}

// The service's HasKey wants the key as stored, although its SetInt and GetInt add the prefix
// themselves. The facade takes the short key throughout.
TEST_F(CacheEntriesTest, TheFacadeAddsThePrefixTheServiceDoesNot) {
  CacheHandler cache(service, "cache");
  auto login = std::make_shared<StoredLogin>();
  ASSERT_TRUE(cache.SetObject("SessionLogin", login).ok);
  EXPECT_TRUE(cache.HasKey("SessionLogin"));
  EXPECT_FALSE(service->HasKey("SessionLogin"));
  EXPECT_TRUE(service->HasKey("Caching_SessionLogin"));
  EXPECT_EQ(cache.GetFullKey("SessionLogin"), "Caching_SessionLogin");
}

TEST_F(CacheEntriesTest, ObjectsGoThroughTheCodecOfTheirKey) {
  CacheHandler cache(service, "cache");
  auto login = std::make_shared<StoredLogin>();
  login->Time = "638000000000000000";
  login->Username = "an";
  login->Password = "pw";
  login->tries = 2;
  ASSERT_TRUE(cache.SetObject("SessionLogin", login).ok);

  // The entry: Base64 of the record's serialisation form.
  const auto entry = AbstractCacheService::CacheModel::FromJson(EntryJson("Caching_SessionLogin"));
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->type, "OBJECT");
  EXPECT_EQ(Base64::Decode(entry->value),
            R"({"Time":"638000000000000000","Username":"an","Password":"pw","tries":2})");

  const StorageResult<std::shared_ptr<StoredLogin>> back = cache.GetObjectAs<StoredLogin>("SessionLogin");
  ASSERT_TRUE(back.ok) << back.message;
  // Reading decodes a new record, so changing it does not alter the one that was stored.
  EXPECT_NE(back.value, login);
  EXPECT_EQ(back.value->ToJson(), login->ToJson());

  // The IStorage form gives the bytes, typed as registered for the key.
  const auto stored = cache.GetObject("SessionLogin");
  ASSERT_TRUE(stored.ok && stored.value.has_value());
  EXPECT_EQ(stored.value->type, "StoredLogin");

  // Another type under the key counts as absent, never as a crash.
  EXPECT_FALSE(cache.GetObjectAs<StoredOptions>("SessionLogin").ok);
}

TEST_F(CacheEntriesTest, ObjectsThatCannotBeStoredLeaveTheCacheUnchanged) {
  CacheHandler cache(service, "cache");
  EXPECT_TRUE(cache.SetObject("SessionLogin", std::shared_ptr<StoredLogin>()).ok);  // ignored
  // Codecs belong to keys, not to record types: StoredLogin is registered, but under another key.
  EXPECT_FALSE(cache.SetObject("Unregistered", std::make_shared<StoredLogin>()).ok);
  EXPECT_FALSE(cache.SetObject("SessionLogin", std::make_shared<StoredOptions>()).ok);
  // The byte form is checked by its type name, which must match the one registered for the key.
  EXPECT_FALSE(cache.SetObject("SessionLogin", StorageObject{"StoredOptions", "{}"}).ok);
  EXPECT_EQ(service->Count(), 0u);
}

TEST_F(CacheEntriesTest, StoredBytesNeverChooseTheTypeAndBadOnesFailWithoutTheirContent) {
  const auto Base64Encode = [](std::string_view bytes) { return Base64::Encode(bytes); };
  struct Case {
    const char* name;
    std::string key;
    std::string value;
  };
  // Each case fails at a later stage: no codec for the key, text that is not Base64, JSON that is
  // not an object, and a member with text where a number belongs. The first one holds well-formed
  // data, so the missing codec alone must stop it.
  const Case cases[] = {
      {"a key without a codec", "Evil", Base64Encode(R"({"Time":"1"})")},
      {"not Base64", "SessionLogin", "@@not base64@@"},
      {"not an object", "SessionLogin", Base64Encode("[1,2]")},
      {"a member of another type", "SessionLogin", Base64Encode(R"({"Password":"TOPSECRET","tries":"x"})")},
  };
  CacheHandler cache(service, "cache");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three cases share a key, so each one starts from an empty cache.
    service->DeleteAll();
    service->SetKeyValue(AbstractCacheService::FullKey(c.key), c.value, AbstractCacheService::KEY_VALUE_OBJECT);
    LogCapture log;
    const auto record = cache.GetObjectAs<StoredLogin>(c.key);
    ASSERT_FALSE(record.ok);
    // The last case carries this marker. A parse error that quoted its input would leak it into
    // the message or the log.
    EXPECT_EQ(record.message.find("TOPSECRET"), std::string::npos);
    EXPECT_EQ(log.Count("TOPSECRET"), 0);
  }
}

TEST(CacheFileFormatTest, TheChecksumIsTheStandardCrc32) {
  EXPECT_EQ(CacheFileFormat::Crc32("123456789"), 0xCBF43926u);  // the CRC-32 check value
  // Without input the initial value and the final inversion cancel out.
  EXPECT_EQ(CacheFileFormat::Crc32(""), 0u);
}

}  // namespace
}  // namespace Orvane::Utils::Storage
