/*
 * Checks how the cache is saved, loaded and deleted as a whole, in a file or in one preference
 * entry. Requests queue work on a hand-driven runner, and nothing happens until a test runs it, so
 * the tests can look at the state between request and result. A new AppRun over the same directory
 * stands for a restart of the application. A load must have finished, even with a false result,
 * before a save is accepted, which is why most tests load first. The remaining tests damage the
 * file, make requests overlap or make them fail.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/storage/CacheFileFormat.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/storage/DeviceCacheService.h"
#include "foundation/storage/WebplayerCacheService.h"
#include "foundation/storage_cache/CacheTestSupport.h"
#include "support/logging/LogCapture.h"

namespace Orvane::Utils::Storage {
namespace {

using Testing::LogCapture;
using Testing::ManualRunner;
using Testing::ReadFile;
using Testing::StoredLogin;
using Testing::WriteFile;

// One run of the application: a service and its facade over the directory.
struct AppRun {
  AppRun(const std::filesystem::path& directory, CacheObjectRegistry& registry)
      : service(DeviceCacheService::Create(directory, runner.Runner(), registry)), cache(service, directory) {}

  // Loads and waits for the answer.
  bool Load() {
    // Starts as true, so a false result can only have come from the callback.
    bool result = true;
    cache.LoadFile([&](bool ok) { result = ok; });
    runner.RunAll();
    return result;
  }
  bool Save() {
    // Starts as false, so a true result can only have come from the callback.
    bool result = false;
    cache.SaveFile([&](bool ok) { result = ok; });
    runner.RunAll();
    return result;
  }

  // The constructor builds the service from the runner and the facade from the service, so these
  // three must stay in this order. Destruction then runs the other way round.
  ManualRunner runner;
  std::shared_ptr<DeviceCacheService> service;
  CacheHandler cache;
};

class CacheFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = Testing::TestDirectory();
    file = directory / "Caching.save";
    registry.Register("SessionLogin", Core::Model::CacheRecordCodec<StoredLogin>());
  }

  // Each run begins with nothing in memory and shares just the directory and the codecs with the
  // others.
  std::unique_ptr<AppRun> NewRun() { return std::make_unique<AppRun>(directory, registry); }

  // The file of a saved cache with two entries.
  std::string TwoEntryFile() {
    auto run = NewRun();
    // There may be no file yet and the answer is ignored, but without this load the save below
    // would be refused.
    run->Load();
    run->cache.SetInt("a", 1);
    run->cache.SetString("b", "two");
    EXPECT_TRUE(run->Save());
    return ReadFile(file);
  }

  std::filesystem::path directory;
  std::filesystem::path file;
  CacheObjectRegistry registry;
};

// With no file at all, entries set before the load survive it, unlike with a damaged file, which
// leaves the cache empty. The load still counts as finished, so the application can save.
TEST_F(CacheFileTest, AFirstStartWithoutAFileReportsFalseAndKeepsTheEntries) {
  auto run = NewRun();
  run->cache.SetInt("early", 1);
  std::vector<bool> events;
  run->cache.onLoadCache.Add([&](bool ok) { events.push_back(ok); });
  LogCapture log;
  EXPECT_FALSE(run->Load());
  EXPECT_EQ(events, (std::vector<bool>{false}));
  EXPECT_EQ(log.Count("LoadCache file " + directory.string() + ": False"), 1);
  EXPECT_EQ(Testing::ValueOr(run->cache.GetInt("early"), 0), 1);
  EXPECT_TRUE(run->cache.LoadFinished());
}

TEST_F(CacheFileTest, ASaveIsLoadedWholeByTheNextRun) {
  auto login = std::make_shared<StoredLogin>();
  login->Time = "638000000000000000";
  login->Username = "an";
  // Declared outside the block so that the snapshot outlives the first run, which is gone before
  // the second one starts.
  std::vector<std::pair<std::string, std::string>> saved;
  {
    auto first = NewRun();
    first->Load();
    first->cache.SetInt("count", 3);
    first->cache.SetFloat("volume", 0.25f);
    first->cache.SetString("name", "Tiến Lên");
    first->cache.SetObject("SessionLogin", login);
    std::vector<bool> events;
    first->cache.onSaveCache.Add([&](bool ok) { events.push_back(ok); });
    LogCapture log;
    EXPECT_TRUE(first->Save());
    EXPECT_EQ(events, (std::vector<bool>{true}));
    EXPECT_EQ(log.Count("StoreCache file " + directory.string() + ": True"), 1);
    saved = first->service->MemCacheToString();
  }
  auto second = NewRun();
  EXPECT_TRUE(second->Load());
  EXPECT_EQ(second->service->MemCacheToString(), saved);  // same keys, order, types and texts
  EXPECT_EQ(Testing::ValueOr(second->cache.GetFloat("volume"), 0), 0.25f);
  EXPECT_EQ(Testing::ValueOr(second->cache.GetString("name"), ""), "Tiến Lên");
  const auto restored = second->cache.GetObjectAs<StoredLogin>("SessionLogin");
  ASSERT_TRUE(restored.ok) << restored.message;
  EXPECT_EQ(restored.value->ToJson(), login->ToJson());
}

// The layout is a 16-byte header followed by the JSON payload. Bytes 0 to 7 are fixed, bytes 8 to
// 11 hold the payload length and bytes 12 to 15 its CRC-32. A change here makes files that are
// already on devices unreadable.
TEST_F(CacheFileTest, TheFileHasTheDocumentedLayoutAndIsPrivate) {
  auto run = NewRun();
  run->Load();
  run->cache.SetInt("a", 5);
  ASSERT_TRUE(run->Save());
  const std::string bytes = ReadFile(file);
  // Each entry is JSON text inside a JSON string, hence the escaped quotes. This payload has 50
  // bytes, so the file has 66.
  const std::string payload = R"({"Caching_a":"{\"type\":\"INT\",\"value\":\"5\"}"})";
  ASSERT_EQ(bytes.size(), 16 + payload.size());
  // The length is given because the text contains zero bytes.
  EXPECT_EQ(bytes.substr(0, 8), std::string("OVKC\x00\x01\x00\x00", 8));
  // Reads four bytes with the highest first: 00 00 00 32 gives 50. The step through unsigned char
  // matters where char is signed, as a byte such as 0x80 would otherwise widen to 0xFFFFFF80.
  const auto u32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  EXPECT_EQ(u32(8), payload.size());
  EXPECT_EQ(u32(12), CacheFileFormat::Crc32(payload));
  EXPECT_EQ(bytes.substr(16), payload);

  // The struct keyword is needed because a function of the same name hides the type.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The file may be read and written by its owner alone, and the directory is closed to everyone
  // else too.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(directory.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // No temporary file may stay behind next to the saved one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  // An empty cache is still saved as a valid file with an empty object; the file is not removed.
  run->cache.DeleteAll();
  ASSERT_TRUE(run->Save());
  EXPECT_EQ(ReadFile(file).substr(16), "{}");
}

TEST_F(CacheFileTest, ASmallerSaveOverALargerFileLeavesOnlyTheNewContent) {
  auto run = NewRun();
  run->Load();
  // Three entries of 4000 characters make the first file far longer than the second.
  for (const char* key : {"a", "b", "c"}) run->cache.SetString(key, std::string(4000, key[0]));
  ASSERT_TRUE(run->Save());
  const auto larger = std::filesystem::file_size(file);
  run->cache.DeleteKey("b");
  run->cache.DeleteKey("c");
  run->cache.SetString("a", "short");
  ASSERT_TRUE(run->Save());
  const std::string bytes = ReadFile(file);
  EXPECT_LT(bytes.size(), larger);
  // Compares everything from byte 16 to the end of the file, so a leftover tail of the larger save
  // would show.
  EXPECT_EQ(bytes.substr(16), R"({"Caching_a":"{\"type\":\"STRING\",\"value\":\"short\"}"})");

  auto next = NewRun();
  EXPECT_TRUE(next->Load());
  EXPECT_EQ(next->service->Count(), 1u);
}

// Damage to the container or to the JSON around the entries costs the whole content, including
// entries set before the load. The application must still be able to go on and save.
TEST_F(CacheFileTest, ADamagedFileLoadsAsNoEntriesAndIsReplacedByTheNextSave) {
  const std::string good = TwoEntryFile();
  auto damaged = [&](std::size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Byte 5 belongs to the version and byte 8 is the highest of the length, so 0x7f there claims
  // over two billion bytes. Byte 20 is the c of Caching_a; flipping 0x20 makes it C, which is
  // still valid JSON, so only the checksum can tell. The cases built with Encode have a correct
  // header and checksum and fail at the JSON instead.
  const Case cases[] = {
      {"truncated by one byte", good.substr(0, good.size() - 1)},
      {"truncated in the header", good.substr(0, 10)},
      {"empty", ""},
      {"another magic", damaged(0, 'X')},
      {"a newer format version", damaged(5, '\x02')},
      {"a byte of the payload changed", damaged(20, static_cast<char>(good[20] ^ 0x20))},
      {"a length past the limit", damaged(8, '\x7f')},
      {"trailing bytes", good + "x"},
      {"a payload that is not an object", CacheFileFormat::Encode("[1,2]")},
      {"a payload that is not JSON", CacheFileFormat::Encode(R"({"Caching_a":)")},
      {"plain text", "{\"Caching_a\":\"{}\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, c.bytes);
    auto run = NewRun();
    run->cache.SetInt("early", 1);
    LogCapture log;
    EXPECT_FALSE(run->Load());
    // The entry set before the load is gone as well.
    EXPECT_EQ(run->service->Count(), 0u);
    EXPECT_TRUE(run->cache.LoadFinished());
    run->cache.SetInt("fresh", 2);
    EXPECT_TRUE(run->Save());
    // Another restart shows that the save replaced the damaged bytes with a readable file.
    auto next = NewRun();
    EXPECT_TRUE(next->Load());
    EXPECT_EQ(Testing::ValueOr(next->cache.GetInt("fresh"), 0), 2);
  }
}

// Entries are read in file order up to the first bad one. The load reports false but keeps what it
// has read, and the valid entry after the bad one is not reached.
TEST_F(CacheFileTest, AnUnreadableEntryStopsTheLoadKeepingTheEntriesBeforeIt) {
  const std::string first = R"("Caching_a":"{\"type\":\"INT\",\"value\":\"1\"}")";
  const std::string last = R"("Caching_c":"{\"type\":\"INT\",\"value\":\"3\"}")";
  // In turn: a number, text that is not JSON, a missing value, an unknown type, a value that is
  // not text, and an array in place of an object.
  for (const char* bad : {R"(42)", R"("oops")", R"("{\"type\":\"INT\"}")", R"("{\"type\":\"LONG\",\"value\":\"1\"}")",
                          R"("{\"type\":\"INT\",\"value\":7}")", R"("[\"INT\",\"1\"]")"}) {
    SCOPED_TRACE(bad);
    // Encode supplies a correct header and checksum, so the middle entry is the one thing wrong
    // with the file.
    WriteFile(file, CacheFileFormat::Encode("{" + first + R"(,"Caching_b":)" + bad + "," + last + "}"));
    auto run = NewRun();
    LogCapture log;
    EXPECT_FALSE(run->Load());
    EXPECT_EQ(Testing::ValueOr(run->cache.GetInt("a"), 0), 1);
    EXPECT_FALSE(run->cache.HasKey("b"));
    EXPECT_FALSE(run->cache.HasKey("c"));
    // The log names the key of the bad entry, once.
    EXPECT_EQ(log.Count("Caching_b"), 1);
  }
}

TEST_F(CacheFileTest, EntriesNeverReachTheLog) {
  // Opened before the first run, so it covers the save, the load and the decoding of the object.
  LogCapture log;
  {
    auto run = NewRun();
    run->Load();
    auto login = std::make_shared<StoredLogin>();
    login->Password = "TOPSECRET-PASSWORD";
    run->cache.SetObject("SessionLogin", login);
    run->cache.SetString("token", "TOPSECRET-TOKEN");
    ASSERT_TRUE(run->Save());
  }
  auto next = NewRun();
  ASSERT_TRUE(next->Load());
  ASSERT_TRUE(next->cache.GetObjectAs<StoredLogin>("SessionLogin").ok);
  // Makes sure something was logged, as an empty log would pass the next check without proving
  // anything.
  EXPECT_GT(log.Lines().size(), 0u);
  EXPECT_EQ(log.Count("TOPSECRET"), 0);
}

TEST_F(CacheFileTest, SavesWaitForALoadToHaveFinished) {
  auto run = NewRun();
  run->cache.SetInt("a", 1);
  EXPECT_FALSE(run->Save());  // never loaded
  bool loaded = false;
  // Starts as true, so the false below shows that the refused save still called back.
  bool saved = true;
  run->cache.LoadFile([&](bool) { loaded = true; });
  // The load runs first in RunAll, yet this save is refused: what counts is the state when it was
  // asked for, not when its turn comes.
  run->cache.SaveFile([&](bool ok) { saved = ok; });  // asked while the load waits
  run->runner.RunAll();
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(std::filesystem::exists(file));
  // No further load is needed. The queued one has finished by now, even though it found no file.
  EXPECT_TRUE(run->Save());
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Two saves are asked for before the worker runs. They end in one write holding the newer value,
// and both callers are told of success, in the order they asked.
TEST_F(CacheFileTest, AWaitingSaveIsReplacedByTheNewerOne) {
  auto run = NewRun();
  run->Load();
  std::vector<std::string> results;
  run->cache.SetInt("v", 1);
  run->cache.SaveFile([&](bool ok) { results.push_back(std::string("first ") + (ok ? "true" : "false")); });
  run->cache.SetInt("v", 2);
  run->cache.SaveFile([&](bool ok) { results.push_back(std::string("second ") + (ok ? "true" : "false")); });
  // The timeout is zero because this same thread has to run the queue; a longer wait could not
  // make the work finish.
  EXPECT_FALSE(run->cache.WaitForPendingWork(std::chrono::milliseconds(0)));
  LogCapture log;
  run->runner.RunAll();
  EXPECT_TRUE(run->cache.WaitForPendingWork(std::chrono::milliseconds(0)));
  EXPECT_EQ(results, (std::vector<std::string>{"first true", "second true"}));
  EXPECT_EQ(log.Count("StoreCache: saving"), 1);  // one write for both
  auto next = NewRun();
  next->Load();
  EXPECT_EQ(Testing::ValueOr(next->cache.GetInt("v"), 0), 2);
}

TEST_F(CacheFileTest, FailuresReachCallbacksAndEventsAsFalse) {
  // A plain file stands where the cache directory should be, so nothing can be stored beneath it.
  WriteFile(directory / "not-a-directory", "x");
  ManualRunner runner;
  auto service = DeviceCacheService::Create(directory / "not-a-directory", runner.Runner(), registry);
  CacheHandler cache(service, directory / "not-a-directory");
  std::vector<std::string> calls;
  cache.onSaveCache.Add([&](bool ok) { calls.push_back(ok ? "event true" : "event false"); });
  cache.LoadFile([&](bool) { throw std::runtime_error("a callback that throws"); });
  cache.SaveFile([&](bool ok) { calls.push_back(ok ? "saved" : "not saved"); });
  LogCapture log;
  runner.RunAll();  // the throwing callback does not stop the worker
  // Listeners of the event hear the result before the callback of the request does.
  EXPECT_EQ(calls, (std::vector<std::string>{"event false", "not saved"}));
  EXPECT_EQ(log.Count("a callback that throws"), 1);
}

// Deleting needs no load first. The second request finds the file already gone and reports false.
TEST_F(CacheFileTest, DeleteFileRemovesTheFileAndAMissingOneIsFalse) {
  TwoEntryFile();
  auto run = NewRun();
  std::vector<bool> results;
  run->cache.DeleteFile([&](bool ok) { results.push_back(ok); });
  run->cache.DeleteFile([&](bool ok) { results.push_back(ok); });
  run->runner.RunAll();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CacheFileTest, WorkIsDoneEvenWhenNoWorkerCanBeHad) {
  // The runner throws instead of taking the task, so the service does the work itself. Callers
  // must therefore be ready for their callback to run before LoadFile returns.
  auto service = DeviceCacheService::Create(
      directory, [](std::function<void()>) { throw std::runtime_error("no worker"); }, registry);
  bool loaded = true;
  LogCapture log;
  service->LoadFile([&](bool ok) { loaded = ok; });
  EXPECT_FALSE(loaded);  // ran on the calling thread: no file yet
  EXPECT_TRUE(service->LoadFinished());
}

class FakePreferences final : public IStorage {
 public:
  StorageStatus SetInt(const std::string&, int) override { return StorageStatus::Ok(); }
  StorageStatus SetFloat(const std::string&, float) override { return StorageStatus::Ok(); }
  StorageStatus SetString(const std::string& key, const std::string& value) override {
    texts[key] = value;
    return StorageStatus::Ok();
  }
  StorageStatus SetObject(const std::string&, const StorageObject&) override { return StorageStatus::Ok(); }
  StorageResult<int> GetInt(const std::string&) override { return StorageResult<int>::Ok(0); }
  StorageResult<float> GetFloat(const std::string&) override { return StorageResult<float>::Ok(0); }
  // A missing key gives empty text with a success status, so a caller cannot tell it from a stored
  // empty text without HasKey.
  StorageResult<std::string> GetString(const std::string& key) override {
    const auto it = texts.find(key);
    return StorageResult<std::string>::Ok(it == texts.end() ? std::string() : it->second);
  }
  StorageResult<std::optional<StorageObject>> GetObject(const std::string&) override {
    return StorageResult<std::optional<StorageObject>>::Ok(std::nullopt);
  }
  StorageStatus DeleteAll() override {
    texts.clear();
    return StorageStatus::Ok();
  }
  StorageStatus DeleteKey(const std::string& key) override {
    texts.erase(key);
    return StorageStatus::Ok();
  }
  bool HasKey(const std::string& key) override { return texts.contains(key); }
  std::optional<std::string> GetFullKey(const std::string& key) override { return key; }

  std::map<std::string, std::string> texts;
};

TEST_F(CacheFileTest, TheApplicationsCacheIsBuiltFromTheSettings) {
  ManualRunner runner;
  CacheHandler::Configure({.platform = 0, .preferences = nullptr, .pathCache = directory, .runner = runner.Runner()});
  // Drops any instance built earlier, so the next Instance() call builds one from the settings
  // just given. Configure has to come first.
  CacheHandler::ResetSingleton();
  CacheHandler& cache = CacheHandler::Instance();
  EXPECT_EQ(&cache, &CacheHandler::Instance());
  auto* device = dynamic_cast<DeviceCacheService*>(&cache.Service());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->FilePath(), file);
  bool loaded = true;
  LogCapture log;
  cache.LoadFile([&](bool ok) { loaded = ok; });
  // The load waits on the runner from the settings and has not run on this thread.
  EXPECT_EQ(runner.Pending(), 1u);  // on the configured worker
  runner.RunAll();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(log.Count("LoadCache file " + directory.string() + ": False"), 1);

  // The web-player platform keeps the cache in a preference entry.
  FakePreferences preferences;
  CacheHandler::Configure({.platform = 3, .preferences = &preferences, .pathCache = {}, .runner = runner.Runner()});
  // The reference cache taken above must not be used after this, since its object is gone.
  CacheHandler::ResetSingleton();
  EXPECT_NE(dynamic_cast<WebplayerCacheService*>(&CacheHandler::Instance().Service()), nullptr);

  // Puts the defaults back, because the settings refer to a runner and preferences that die with
  // this test.
  CacheHandler::Configure({});
  CacheHandler::ResetSingleton();
}

// ---- the preference-entry variant --------------------------------------------------

TEST(WebplayerCacheServiceTest, KeepsThePayloadInOnePreferenceEntry) {
  FakePreferences preferences;
  ManualRunner runner;
  CacheObjectRegistry registry;
  // This variant has no directory: the preference store takes its place, and the whole payload
  // lives in a single text entry.
  auto service = WebplayerCacheService::Create(preferences, runner.Runner(), registry);
  bool result = false;
  service->SetInt("early", 1);
  service->LoadFile([&](bool ok) { result = ok; });
  runner.RunAll();
  EXPECT_TRUE(result);  // nothing stored yet is not a failure here
  // The early entry is gone: finding nothing stored counts as loading an empty cache. The file
  // variant keeps such entries and reports false.
  EXPECT_EQ(service->Count(), 0u);

  service->SetString("name", "an");
  service->SaveFile([&](bool ok) { result = ok; });
  runner.RunAll();
  EXPECT_TRUE(result);
  // The entry holds the bare JSON payload, without the header and checksum the file has.
  EXPECT_EQ(preferences.texts["WebplayerCacheService-SaveFileKey"],
            R"({"Caching_name":"{\"type\":\"STRING\",\"value\":\"an\"}"})");

  auto next = WebplayerCacheService::Create(preferences, runner.Runner(), registry);
  next->LoadFile([&](bool ok) { result = ok; });
  runner.RunAll();
  EXPECT_TRUE(result);
  EXPECT_EQ(Testing::ValueOr(next->GetString("name"), ""), "an");

  preferences.texts["WebplayerCacheService-SaveFileKey"] = "not json";
  // A service can load again after its first load. This one holds the name entry, and the
  // unreadable text must clear it.
  next->LoadFile([&](bool ok) { result = ok; });
  LogCapture log;
  runner.RunAll();
  EXPECT_FALSE(result);
  EXPECT_EQ(next->Count(), 0u);

  // Deleting removes the preference entry itself and does not just blank its text, which HasKey
  // confirms.
  next->DeleteFile([&](bool ok) { result = ok; });
  runner.RunAll();
  EXPECT_TRUE(result);
  EXPECT_FALSE(preferences.HasKey("WebplayerCacheService-SaveFileKey"));
}

}  // namespace
}  // namespace Orvane::Utils::Storage
