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

  std::string EntryJson(const std::string& fullKey) const {
    for (const auto& [key, json] : service->MemCacheToString()) {
      if (key == fullKey) return json;
    }
    return "";
  }

  ManualRunner runner;
  CacheObjectRegistry registry;
  std::shared_ptr<DeviceCacheService> service;
};

TEST_F(CacheEntriesTest, AKeyKeepsTheTypeItWasFirstStoredWith) {
  ASSERT_TRUE(service->SetInt("k", 1));
  const StorageStatus text = service->SetString("k", "x");
  ASSERT_FALSE(text);
  EXPECT_EQ(text.Code(), StorageErrorCode::KeyUsedForOtherType);
  EXPECT_EQ(text.Error().message, "Key has already been used for other value types");
  ASSERT_TRUE(service->SetInt("k", 2));  // the same type replaces the value
  EXPECT_EQ(service->GetInt("k").ValueOr(0), 2);
  EXPECT_EQ(service->Count(), 1u);
}

TEST_F(CacheEntriesTest, GettersFindOnlyTheirOwnTypeAndNameTheFailure) {
  ASSERT_TRUE(service->SetInt("number", 5));
  struct Case {
    const char* name;
    StorageErrorCode code;
    std::string message;
    std::function<StorageErrorCode(std::string&)> call;
  };
  auto errorOf = [](const auto& result, std::string& message) {
    message = result.Error().message;
    return result.Code();
  };
  const Case cases[] = {
      {"text of an integer", StorageErrorCode::KeyNotFound, "Key not found",
       [&](std::string& m) { return errorOf(service->GetString("number"), m); }},
      {"float of an integer", StorageErrorCode::KeyNotFound, "Key not found",
       [&](std::string& m) { return errorOf(service->GetFloat("number"), m); }},
      {"object of an integer", StorageErrorCode::TypeInvalid, "Type invalid: INT - not is: OBJECT",
       [&](std::string& m) { return errorOf(service->GetObject("number"), m); }},
      {"missing integer", StorageErrorCode::KeyNotFound, "Key not found",
       [&](std::string& m) { return errorOf(service->GetInt("missing"), m); }},
      {"missing object", StorageErrorCode::KeyNotFound, "Key not found",
       [&](std::string& m) { return errorOf(service->GetObject("missing"), m); }},
      {"delete of a missing key", StorageErrorCode::KeyNotFound, "",
       [&](std::string& m) { return errorOf(service->DeleteKey("missing"), m); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_EQ(c.call(message), c.code);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(CacheEntriesTest, NumbersAreStoredAsInvariantText) {
  struct Case {
    std::function<void()> store;
    const char* fullKey;
    const char* json;
  };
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
    EXPECT_EQ(EntryJson(c.fullKey), c.json);
  }
  EXPECT_EQ(service->GetFloat("f").ValueOr(0), 0.1f);
  EXPECT_EQ(service->GetInt("min").ValueOr(0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(service->GetString("s").ValueOr(""), "a \"quoted\" \\ text");
}

TEST_F(CacheEntriesTest, StoredTextsThatDoNotReadAsTheirTypeFailSoftly) {
  service->SetKeyValue("Caching_i", "1,5", AbstractCacheService::KEY_VALUE_INT);
  service->SetKeyValue("Caching_f", "1,5", AbstractCacheService::KEY_VALUE_FLOAT);
  service->SetKeyValue("Caching_huge", "1e300", AbstractCacheService::KEY_VALUE_FLOAT);
  EXPECT_EQ(service->GetInt("i").Code(), StorageErrorCode::ValueUnreadable);
  EXPECT_EQ(service->GetFloat("f").Code(), StorageErrorCode::ValueUnreadable);
  EXPECT_EQ(service->GetFloat("huge").ValueOr(0), std::numeric_limits<float>::infinity());
}

TEST_F(CacheEntriesTest, TheFacadeAddsThePrefixTheServiceDoesNot) {
  CacheHandler cache(service, "cache");
  auto login = std::make_shared<StoredLogin>();
  ASSERT_TRUE(cache.SetObject("SessionLogin", login));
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
  ASSERT_TRUE(cache.SetObject("SessionLogin", login));

  // The entry: Base64 of the record's serialisation form.
  const auto entry = AbstractCacheService::CacheModel::FromJson(EntryJson("Caching_SessionLogin"));
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->type, "OBJECT");
  EXPECT_EQ(Base64::Decode(entry->value),
            R"({"Time":"638000000000000000","Username":"an","Password":"pw","tries":2})");

  const StorageResult<std::shared_ptr<StoredLogin>> back = cache.GetObjectAs<StoredLogin>("SessionLogin");
  ASSERT_TRUE(back) << back.Error().message;
  EXPECT_NE(back.Value(), login);
  EXPECT_EQ(back.Value()->ToJson(), login->ToJson());

  // Another type under the key counts as absent, never as a crash.
  EXPECT_FALSE(cache.GetObjectAs<StoredOptions>("SessionLogin"));
}

TEST_F(CacheEntriesTest, ObjectsThatCannotBeStoredLeaveTheCacheUnchanged) {
  CacheHandler cache(service, "cache");
  EXPECT_TRUE(cache.SetObject("SessionLogin", std::shared_ptr<StoredLogin>()));  // ignored
  EXPECT_EQ(cache.SetObject("Unregistered", std::make_shared<StoredLogin>()).Code(),
            StorageErrorCode::ObjectNotRegistered);
  EXPECT_EQ(cache.SetObject("SessionLogin", std::make_shared<StoredOptions>()).Code(),
            StorageErrorCode::ObjectNotRegistered);
  EXPECT_EQ(service->Count(), 0u);
}

TEST_F(CacheEntriesTest, StoredBytesNeverChooseTheTypeAndBadOnesFailWithoutTheirContent) {
  const auto Base64Encode = [](std::string_view bytes) { return Base64::Encode(bytes); };
  struct Case {
    const char* name;
    std::string key;
    std::string value;
    StorageErrorCode code;
  };
  const Case cases[] = {
      {"a key without a codec", "Evil", Base64Encode(R"({"Time":"1"})"), StorageErrorCode::ObjectNotRegistered},
      {"not Base64", "SessionLogin", "@@not base64@@", StorageErrorCode::ObjectUnreadable},
      {"not an object", "SessionLogin", Base64Encode("[1,2]"), StorageErrorCode::ObjectUnreadable},
      {"a member of another type", "SessionLogin", Base64Encode(R"({"Password":"TOPSECRET","tries":"x"})"),
       StorageErrorCode::ObjectUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service->DeleteAll();
    service->SetKeyValue(AbstractCacheService::FullKey(c.key), c.value, AbstractCacheService::KEY_VALUE_OBJECT);
    LogCapture log;
    const StorageResult<std::any> object = service->GetObject(c.key);
    ASSERT_FALSE(object);
    EXPECT_EQ(object.Code(), c.code);
    EXPECT_EQ(object.Error().message.find("TOPSECRET"), std::string::npos);
    EXPECT_EQ(log.Count("TOPSECRET"), 0);
  }
}

TEST(CacheFileFormatTest, TheChecksumIsTheStandardCrc32) {
  EXPECT_EQ(CacheFileFormat::Crc32("123456789"), 0xCBF43926u);  // the CRC-32 check value
  EXPECT_EQ(CacheFileFormat::Crc32(""), 0u);
}

}  // namespace
}  // namespace Orvane::Utils::Storage
