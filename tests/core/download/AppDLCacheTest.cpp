/*
 * Runs the picture download cache over a real HTTP transport against a local web server, checking
 * what it answers, what it files on disk and how often the server is asked. The fixture connects
 * the cache to a main-thread queue that the tests pump themselves, so a downloaded answer arrives
 * only while that queue runs, whereas a hit answers inside the request call. Tests use this
 * difference, together with the server's request count, to tell a hit from a download. A second
 * fixture adds an engine and a view node for textures and for callbacks bound to a node's life.
 */
#include "core/download/AppDLCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/crypto/StringUtil.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/storage/DeviceCacheService.h"
#include "platform/http/CurlTransport.h"
#include "support/http/HttpTestSupport.h"

namespace Orvane::Core::Manager {
namespace {

namespace fs = std::filesystem;
using namespace Orvane::Testing;

struct Got {
  bool ok;
  std::string error;
  std::string bytes;
};

// Directory iteration has no fixed order, so the names are sorted to make comparisons with an
// expected list repeatable.
std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Accepts lower-case digits only: 16 hash bytes give 32 hex characters, and an upper-case letter
// makes the check fail.
bool IsMd5Text(const std::string& name) {
  return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class AppDLCacheTest : public ::testing::Test {
 protected:
  AppDLCacheTest() { cache.LoadFile(); }
  // Waiting for the transport first lets finished transfers queue their tasks, which RunPending
  // then runs while the members still exist. The test's own locals are already gone here, so a
  // callback that may still be pending must own what it writes to, as the one in AnsweredAtOnce
  // does.
  ~AppDLCacheTest() override {
    transport->WaitForIdle(kPatience);
    main.RunPending();
  }

  // Each call returns a fresh copy that points at the same folder, transport, queue and key-value
  // cache, so a test can change one value and build a second AppDLCache beside the fixture's own.
  AppDLCache::Settings Settings() {
    AppDLCache::Settings settings;
    settings.pathCache = pictures;
    settings.transport = transport;
    settings.queueOnMainThread = main.Queue();
    settings.cache = &cache;
    return settings;
  }

  // One request, answered from the file at once or after its download.
  Got Fetch(AppDLCache& from, const std::string& url) {
    // Stays empty until the callback runs, which separates "no answer yet" from an answer with ok
    // false. On a hit it is filled before RunUntil is even entered.
    std::optional<Got> got;
    from.HttpRequestCache(url, [&got](bool ok, const std::string& error, const std::vector<std::uint8_t>& bytes) {
      got = Got{ok, error, AsText(bytes)};
    });
    EXPECT_TRUE(main.RunUntil([&] { return got.has_value(); }));
    // If the wait gave up, the expectation above has already failed; the fallback only avoids
    // reading an empty optional.
    return got.value_or(Got{false, "no answer", ""});
  }
  Got Fetch(const std::string& url) { return Fetch(*downloads, url); }

  // Whether the answer came without waiting for the main thread.
  bool AnsweredAtOnce(const std::string& url) {
    auto answered = std::make_shared<bool>(false);  // a miss answers after this returns
    downloads->HttpRequestCache(url, [answered](bool ok, const std::string&, const std::vector<std::uint8_t>&) {
      *answered = ok;
    });
    // Also false when the answer came at once but reported a failure, because the callback stores
    // ok.
    return *answered;
  }

  // The declaration order matters. The initialiser of downloads calls Settings(), which reads
  // pictures, transport, main and cache, so those must be built before it. Destruction runs in
  // reverse, so downloads goes before the objects it points to.
  MainQueue main;
  LocalWebServer server;
  std::string directory = FreshDirectory("core_download");
  std::string pictures = directory + "/cache";
  std::shared_ptr<Platform::Http::CurlTransport> transport = std::make_shared<Platform::Http::CurlTransport>();
  // The runner passed to Create calls a task in place, so storage work handed to it is finished on
  // return and the tests need not wait for a worker thread.
  Utils::CacheHandler cache{Utils::Storage::DeviceCacheService::Create(pictures, [](auto task) { task(); }),
                            pictures};
  std::unique_ptr<AppDLCache> downloads = std::make_unique<AppDLCache>(Settings());
};

TEST_F(AppDLCacheTest, TheFirstRequestDownloadsIntoAFileNamedByTheAddressesMd5AndLaterOnesReadIt) {
  // The added bytes are a zero and 0xff. The explicit length 2 is needed because a plain C string
  // would end at the zero; the comparisons below then show that neither the download nor the file
  // cuts or converts binary data.
  const std::string picture = AsText(PngHeader(8, 8)) + std::string("\0\xff", 2);
  server->SetAnswer("/a.png", Reply(200, picture, "image/png"));
  // Path segments and query text of the address never reach a file name.
  const std::string url = server.Url("/pics/../a.png?name=../../evil");

  Got first = Fetch(url);
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(first.bytes, picture);

  // The key is hashed from the address exactly as the caller gave it, dot segments and query
  // included, although the server sees the request as /a.png.
  const std::string key = Utils::StringUtil::GetMd5Hash(url);
  EXPECT_TRUE(IsMd5Text(key));
  EXPECT_EQ(FilesIn(pictures), (std::vector<std::string>{key}));  // one file, no temporary beside it
  EXPECT_EQ(ReadAll(downloads->FileFor(key)), picture);
  EXPECT_EQ(downloads->FileFor(key), fs::path(pictures) / key);
  ASSERT_EQ(downloads->Entries().count(key), 1u);
  // Searching with rfind from position 0 is a prefix test: the entry has to begin with the address
  // followed by a bar. What follows the bar is left unchecked.
  EXPECT_EQ(downloads->Entries().at(key).rfind(url + "|", 0), 0u);

  EXPECT_TRUE(AnsweredAtOnce(url));
  EXPECT_EQ(server->CountRequests("/a.png"), 1u);
}

// Requests for one address are not merged while a download is in flight. The second call finds no
// file yet and starts its own transfer, so the server counts 2, and the third call adds none.
TEST_F(AppDLCacheTest, TwoRequestsInARowBothDownloadAndAThirdReadsTheFile) {
  server->SetAnswer("/a.png", Reply(200, "picture"));
  const std::string url = server.Url("/a.png");
  int answers = 0;
  auto count = [&](bool ok, const std::string&, const std::vector<std::uint8_t>& bytes) {
    // Only a successful answer with the right body counts, so a failed one would keep the total
    // below 2 and end the wait in a failure.
    answers += ok && AsText(bytes) == "picture" ? 1 : 0;
  };
  downloads->HttpRequestCache(url, count);
  downloads->HttpRequestCache(url, count);
  ASSERT_TRUE(main.RunUntil([&] { return answers == 2; }));
  EXPECT_EQ(server->CountRequests("/a.png"), 2u);

  EXPECT_TRUE(AnsweredAtOnce(url));
  EXPECT_EQ(server->CountRequests("/a.png"), 2u);
}

// Both addresses get the same body from one server path, so only their text sets them apart. The
// key comes from the exact text, hence "?v=a" and "?v=A" make two entries and two downloads.
TEST_F(AppDLCacheTest, AnAddressThatDiffersOnlyInLetterCaseIsAnotherEntry) {
  server->SetAnswer("/pic", Reply(200, "same"));
  Fetch(server.Url("/pic?v=a"));
  Fetch(server.Url("/pic?v=A"));
  EXPECT_EQ(server->CountRequests("/pic"), 2u);
  EXPECT_EQ(downloads->Entries().size(), 2u);
}

TEST_F(AppDLCacheTest, WhatFailsIsNeverFiledAndIsTriedAgainNextTime) {
  // Each case fails for one reason: the first is well under its size limit but has an error
  // status, and the second has status 200 but 101 bytes against a limit of 100, one byte too many.
  struct Case {
    const char* path;
    WebAnswer answer;
    std::size_t limit;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"/error-status", Reply(404, "missing"), 5u * 1024u * 1024u, "The server answered HTTP status 404"},
      {"/over-the-limit", Reply(200, std::string(101, 'x')), 100, "The answer is larger than 100 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AppDLCache::Settings settings = Settings();
    settings.maxPictureBytes = c.limit;
    // The limit is part of the settings, so each case needs its own cache object. It starts with
    // an empty index but shares the fixture's folder.
    AppDLCache limited(settings);
    const std::string path = c.path;
    server->SetAnswer(path, c.answer);
    const std::string url = server.Url(path);
    Got got = Fetch(limited, url);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.error, c.error);
    // A refused body is not handed on, not even in part.
    EXPECT_EQ(got.bytes, "");
    const std::string key = Utils::StringUtil::GetMd5Hash(url);
    EXPECT_FALSE(fs::exists(limited.FileFor(key)));
    EXPECT_EQ(limited.Entries().count(key), 1u);  // indexed, but a hit needs the file too
    Fetch(limited, url);
    // Two fetches gave two requests, so the entry left in the index did not turn the failure into
    // a hit.
    EXPECT_EQ(server->CountRequests(path), 2u);
  }
}

TEST_F(AppDLCacheTest, AFileRemovedOutsideTheClientIsDownloadedAgain) {
  server->SetAnswer("/a.png", Reply(200, "picture"));
  const std::string url = server.Url("/a.png");
  Fetch(url);
  // Removes only the file and leaves the index entry in place, so the next request has to notice
  // the missing file itself.
  fs::remove(downloads->FileFor(Utils::StringUtil::GetMd5Hash(url)));
  EXPECT_TRUE(Fetch(url).ok);
  EXPECT_EQ(server->CountRequests("/a.png"), 2u);
  EXPECT_TRUE(AnsweredAtOnce(url));  // the file is back
  EXPECT_EQ(server->CountRequests("/a.png"), 2u);
}

TEST_F(AppDLCacheTest, OnTheWebPlayerNothingIsFiled) {
  AppDLCache::Settings settings = Settings();
  settings.platform = AppDLCache::kPlatformWebPlayer;
  AppDLCache web(settings);
  server->SetAnswer("/a.png", Reply(200, "picture"));
  const std::string url = server.Url("/a.png");
  EXPECT_TRUE(Fetch(web, url).ok);
  EXPECT_TRUE(Fetch(web, url).ok);
  // A hit needs a file and none is written on this platform, so each of the two fetches goes to
  // the server.
  EXPECT_EQ(server->CountRequests("/a.png"), 2u);
  EXPECT_FALSE(fs::exists(web.FileFor(Utils::StringUtil::GetMd5Hash(url))));
}

TEST_F(AppDLCacheTest, ProgressRunsFromTheDownloadToOneOnTheMainThread) {
  server->SetAnswer("/big.png", Reply(200, std::string(400'000, 'p')));
  const std::string url = server.Url("/big.png");
  std::vector<float> progress;
  bool done = false;
  downloads->HttpRequestCache(
      url, [&](bool, const std::string&, const std::vector<std::uint8_t>&) { done = true; },
      [&](float value) { progress.push_back(value); });
  ASSERT_TRUE(main.RunUntil([&] { return done; }));
  // Stops the test here when nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(progress.empty());
  // The values must rise strictly, so repeating one is a failure. How many reports arrive depends
  // on the transfer, and a single report of 1 passes as well.
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_EQ(progress.back(), 1.0f);

  progress.clear();
  // The answer callback may be null; progress is still reported. The list is read straight after
  // the call, without pumping the queue.
  downloads->HttpRequestCache(url, nullptr, [&](float value) { progress.push_back(value); });
  EXPECT_EQ(progress, (std::vector<float>{1.0f}));  // a hit reports at once
}

class AppDLCacheImageTest : public AppDLCacheTest {
 protected:
  // The picture for the address, for `owner` (the engine's view when null).
  std::optional<std::shared_ptr<Engine::Texture>> GetImage(const std::string& url, Engine::Node* owner = nullptr) {
    // There are two levels of "nothing": an empty optional means the callback never came, and a
    // null pointer inside it means the callback came without a picture.
    std::optional<std::shared_ptr<Engine::Texture>> got;
    downloads->GetImage(owner != nullptr ? owner : view, url,
                        [&got](std::shared_ptr<Engine::Texture> texture) { got = std::move(texture); });
    EXPECT_TRUE(main.RunUntil([&] { return got.has_value(); }));
    return got;
  }

  Engine::Engine engine;
  Engine::Node* view = engine.CreateNode("HeaderMenu");
};

TEST_F(AppDLCacheImageTest, APictureBecomesATextureOfItsOwnSize) {
  server->SetAnswer("/a.png", Reply(200, AsText(PngHeader(40, 30)), "image/png"));
  auto texture = GetImage(server.Url("/a.png"));
  ASSERT_TRUE(texture && *texture);
  EXPECT_EQ((*texture)->Width(), 40);
  EXPECT_EQ((*texture)->Height(), 30);
  EXPECT_TRUE(GetImage(server.Url("/a.png")).value());  // from the file the second time
  EXPECT_EQ(server->CountRequests("/a.png"), 1u);
}

// These bodies pass the download step and are only refused when a texture is made from them, the
// second for its width of 5000. Both the file and the index entry must then go, unlike after a
// failed download, where the entry stays. Otherwise each later request would hit the same bad
// file.
TEST_F(AppDLCacheImageTest, BytesThatAreNoPictureLeaveTheCacheSoTheNextRequestDownloadsAgain) {
  struct Case {
    const char* path;
    std::string body;
  };
  for (const Case& c : {Case{"/not-a-picture", "<html>sorry</html>"},
                        Case{"/wider-than-the-limit", AsText(PngHeader(5000, 10))}}) {
    SCOPED_TRACE(c.path);
    const std::string path = c.path;
    server->SetAnswer(path, Reply(200, c.body));
    const std::string url = server.Url(path);
    const std::string key = Utils::StringUtil::GetMd5Hash(url);
    auto texture = GetImage(url);
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(*texture, nullptr);
    EXPECT_FALSE(fs::exists(downloads->FileFor(key)));
    EXPECT_EQ(downloads->Entries().count(key), 0u);
    GetImage(url);
    EXPECT_EQ(server->CountRequests(path), 2u);
  }
}

TEST_F(AppDLCacheImageTest, NoAddressOrAFailedDownloadGivesNoPicture) {
  std::optional<std::shared_ptr<Engine::Texture>> none;
  downloads->GetImage(view, "", [&none](std::shared_ptr<Engine::Texture> texture) { none = std::move(texture); });
  ASSERT_TRUE(none.has_value());  // at once
  EXPECT_EQ(*none, nullptr);

  auto failed = GetImage(server.Url("/missing.png"));
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(*failed, nullptr);
  // Counting all requests, not just those for one path, shows that the empty address sent nothing:
  // the single request is the one for the missing picture.
  EXPECT_TRUE(server->Requests().size() == 1);
}

TEST_F(AppDLCacheImageTest, AViewThatIsGoneIsNeverCalledBack) {
  server->SetAnswer("/a.png", Held(Reply(200, AsText(PngHeader(4, 4)))));
  Engine::Node* seat = engine.CreateNode("PlayerView");
  bool called = false;
  downloads->GetImage(seat, server.Url("/a.png"), [&called](std::shared_ptr<Engine::Texture>) { called = true; });
  downloads->HttpRequestCache(seat, server.Url("/a.png"), nullptr, [&called](float) { called = true; });
  // Both requests must be waiting at the server before the node is destroyed; otherwise one could
  // be answered while the node still exists.
  ASSERT_TRUE(server->WaitForHeld(2, kPatience));
  seat->Destroy();
  server->ReleaseHeld();
  // The order gives a wrong callback every chance to show itself. Once the transport is idle the
  // finished downloads have queued their tasks, and RunPending then runs them. Without these two
  // steps the final check would pass simply because nothing had run.
  ASSERT_TRUE(transport->WaitForIdle(kPatience));
  main.RunPending();
  EXPECT_FALSE(called);
}

TEST_F(AppDLCacheTest, TheIndexTravelsThroughTheKeyValueCache) {
  server->SetAnswer("/a.png", Reply(200, "picture"));
  const std::string url = server.Url("/a.png");
  Fetch(url);
  // A pause right after the download saves the new entry.
  downloads->SaveCache();
  // The index takes two steps to reach the disk: SaveCache puts it into the key-value cache, and
  // SaveFile writes that cache out for the reloaded handler below to read.
  cache.SaveFile();

  Utils::CacheHandler reloaded(Utils::Storage::DeviceCacheService::Create(pictures, [](auto task) { task(); }),
                               pictures);
  reloaded.LoadFile();
  AppDLCache::Settings settings = Settings();
  settings.cache = &reloaded;
  AppDLCache next(settings);
  // Building the object does not read the index; only Start does. The picture file is already in
  // the shared folder, so after Start the index is all that was needed for a hit.
  EXPECT_TRUE(next.Entries().empty());
  next.Start();
  EXPECT_EQ(next.Entries(), downloads->Entries());
  bool answered = false;
  next.HttpRequestCache(url, [&](bool ok, const std::string&, const std::vector<std::uint8_t>&) { answered = ok; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(server->CountRequests("/a.png"), 1u);
}

TEST_F(AppDLCacheTest, StartTakesAnIndexOfAnotherTypeAsNoneAndKeepsEarlierDownloads) {
  server->SetAnswer("/a.png", Reply(200, "picture"));
  const std::string url = server.Url("/a.png");
  Fetch(url);  // before the index is loaded
  // Stores plain text under the index's key, so Start finds a value there that is not an index. It
  // must neither fail nor clear the entry made by the fetch above.
  ASSERT_TRUE(cache.SetString(AppDLCache::kCacheKey, "not an index").ok);
  downloads->Start();
  EXPECT_EQ(downloads->Entries().count(Utils::StringUtil::GetMd5Hash(url)), 1u);
  EXPECT_TRUE(AnsweredAtOnce(url));
}

// Hours run from 12 through 01 to 11, so hour 0 and hour 12 both print 12, 13 prints 01 and 23
// prints 11. Without a mark, morning and afternoon times can give the same text.
TEST(AppDLCacheTimeTest, TheIndexTimeHasTwelveHourHoursAndNoMark) {
  struct Case {
    int hour, minute, second;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, 0, "05/03/2024-12:00:00"}, Case{9, 7, 5, "05/03/2024-09:07:05"},
                        Case{12, 30, 59, "05/03/2024-12:30:59"}, Case{13, 5, 9, "05/03/2024-01:05:09"},
                        Case{23, 59, 59, "05/03/2024-11:59:59"}}) {
    // Years in std::tm count from 1900 and months from zero, so month 2 is March. With day 5 the
    // expected "05/03/2024" therefore has the day first.
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = c.hour;
    time.tm_min = c.minute;
    time.tm_sec = c.second;
    EXPECT_EQ(AppDLCache::FormatIndexTime(time), c.text);
  }
}

}  // namespace
}  // namespace Orvane::Core::Manager
