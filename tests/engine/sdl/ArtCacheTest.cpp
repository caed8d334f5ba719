#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "SdlTestSupport.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/sdl/ArtCache.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {
namespace {

// Two small atlases with a sliced frame and distinct pixels.
ArtSet SmallArt() {
  ArtSet set;
  for (int a = 0; a < 2; ++a) {
    AtlasBuilder builder(a == 0 ? "first" : "second");
    for (int i = 0; i < 3; ++i) {
      Pixmap p(10 + i, 7 + a, Rgba{static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(90 * a), 200,
                                   static_cast<std::uint8_t>(255 - i)});
      p.Set(1, 1, Rgba{1, 2, 3, 4});
      builder.Add("sprite" + std::to_string(i), std::move(p), i, i + 1, i + 2, i + 3);
    }
    set.atlases.push_back(builder.Build());
  }
  return set;
}

void ExpectSameArt(const ArtSet& a, const ArtSet& b) {
  ASSERT_EQ(a.atlases.size(), b.atlases.size());
  for (std::size_t i = 0; i < a.atlases.size(); ++i) {
    const ArtAtlas& x = *a.atlases[i];
    const ArtAtlas& y = *b.atlases[i];
    EXPECT_EQ(x.Name(), y.Name());
    ASSERT_EQ(x.Page().Width(), y.Page().Width());
    ASSERT_EQ(x.Page().Height(), y.Page().Height());
    EXPECT_EQ(0, std::memcmp(x.Page().Data(), y.Page().Data(), x.Page().ByteSize()));
    ASSERT_EQ(x.Frames().size(), y.Frames().size());
    for (std::size_t f = 0; f < x.Frames().size(); ++f) {
      const SpriteFrame& p = x.Frames()[f];
      const SpriteFrame& q = y.Frames()[f];
      EXPECT_EQ(p.name, q.name);
      EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height, p.borderLeft, p.borderTop, p.borderRight, p.borderBottom),
                std::tie(q.x, q.y, q.width, q.height, q.borderLeft, q.borderTop, q.borderRight, q.borderBottom));
    }
  }
}

class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Testing::OutputPath("art_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(ArtCacheTest, SavedArtLoadsBackTheSame) {
  const ArtCache cache(dir);
  const ArtSet art = SmallArt();
  ASSERT_TRUE(cache.Save(42, art));
  const auto loaded = cache.Load(42);
  ASSERT_TRUE(loaded.has_value());
  ExpectSameArt(art, *loaded);
  EXPECT_NE(loaded->atlases[1]->Find("sprite2"), nullptr);
  // Another key (new painter or fonts) is a miss, and saving it drops the old file.
  EXPECT_FALSE(cache.Load(43).has_value());
  ASSERT_TRUE(cache.Save(43, art));
  EXPECT_FALSE(std::filesystem::exists(cache.PathFor(42)));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);  // no temporary left behind
}

// Every way a file can be damaged is a miss, never a crash or wrong art.
TEST_F(ArtCacheTest, DamagedFilesAreMisses) {
  const ArtCache cache(dir);
  ASSERT_TRUE(cache.Save(7, SmallArt()));
  const auto path = cache.PathFor(7);
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 100u);
  const auto write = [&path](const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  };
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  std::string bigSide = good;
  bigSide[4 + 4 + 8 + 4 + 2 + 5] = '\x7f';  // the first atlas's width
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),
      good + "x",
      flipped,
      bigSide,
      "OVAC" + std::string(40, '\0'),
  };
  for (const std::string& bytes : cases) {
    write(bytes);
    EXPECT_FALSE(cache.Load(7).has_value()) << bytes.size();
    EXPECT_FALSE(cache.Open(7).has_value()) << bytes.size();
  }
  write(good);
  EXPECT_TRUE(cache.Load(7).has_value());
  EXPECT_TRUE(cache.Open(7).has_value());
}

// The real art: a second start reads what the first painted and saved.
TEST_F(ArtCacheTest, LoadOrBuildPaintsOnceThenReads) {
  ASSERT_TRUE(Testing::Runtime().Ok());
  TextRenderer text(FontLocator::FindDejaVuSans());
  const ArtSet painted = ArtCache::LoadOrBuild(text, dir);
  const auto key = ArtCache::KeyFor(text.Files());
  ASSERT_TRUE(std::filesystem::exists(ArtCache(dir).PathFor(key)));
  const ArtSet read = ArtCache::LoadOrBuild(text, dir);
  ExpectSameArt(painted, read);
  EXPECT_NE(read.Find(GeneratedArt::CardAtlas), nullptr);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl

namespace Orvane::Engine::Sdl {
namespace {

// Pages taken over by their textures are kept once: released after the
// first renderer's upload, and still drawn by that renderer.
TEST(PixelRetentionTest, PagesAreReleasedAfterTheirUploadAndStillDrawn) {
  ASSERT_TRUE(Testing::Runtime().Ok());
  ArtSet art = SmallArt();
  Engine engine;
  RegisterAtlases(engine.Atlases(), std::move(art), PixelRetention::ReleaseAfterUpload);
  EXPECT_TRUE(art.atlases[0]->Page().Empty());  // taken over, not copied
  const Sprite* sprite = engine.Atlases().GetSprite("first", "sprite0");
  ASSERT_NE(sprite, nullptr);
  const auto* texture = dynamic_cast<const SdlTexture*>(sprite->texture.get());
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->Pixels().Empty());

  OffscreenRenderer screen(64, 64, nullptr);
  engine.SetScreenSize({64, 64});
  engine.SetRenderBackend(&screen.Backend());
  Node* root = engine.CreateNode("Canvas");
  root->AddComponent<Canvas>();
  root->StretchToParent();
  Node* node = root->AddChild("Sprite");
  node->AddComponent<Image>(sprite);
  node->SetSize({64, 64});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(texture->Pixels().Empty());
  EXPECT_GT(texture->Width(), 10);  // the page keeps its size
  const Rgba centre = screen.Capture().At(32, 32);
  EXPECT_EQ(centre.b, 200);  // the sprite's colour, drawn from the upload

  // A second renderer cannot have it any more: it draws nothing, and says so.
  OffscreenRenderer other(64, 64, nullptr);
  engine.SetRenderBackend(&other.Backend());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(other.Capture().At(32, 32).b, 0);
  engine.SetRenderBackend(nullptr);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl

namespace Orvane::Engine::Sdl {
namespace {

// Draws sprite0 of the atlas "first" over a 64x64 screen and returns the
// pixel in the middle, and whether its texture still holds a stored page.
struct DrawnSprite {
  Rgba centre;
  bool stillStored = true;
};
DrawnSprite DrawFirstSprite(ArtSet art) {
  Engine engine;
  RegisterAtlases(engine.Atlases(), std::move(art), PixelRetention::ReleaseAfterUpload);
  const Sprite* sprite = engine.Atlases().GetSprite("first", "sprite0");
  EXPECT_NE(sprite, nullptr);
  if (sprite == nullptr) return {};
  OffscreenRenderer screen(64, 64, nullptr);
  engine.SetScreenSize({64, 64});
  engine.SetRenderBackend(&screen.Backend());
  Node* root = engine.CreateNode("Canvas");
  root->AddComponent<Canvas>();
  root->StretchToParent();
  Node* node = root->AddChild("Sprite");
  node->AddComponent<Image>(sprite);
  node->SetSize({64, 64});
  engine.Frame(1.0 / 60);
  const auto* texture = dynamic_cast<const SdlTexture*>(sprite->texture.get());
  EXPECT_NE(texture, nullptr);
  DrawnSprite drawn{screen.Capture().At(32, 32), texture == nullptr || texture->Stored().Valid()};
  engine.SetRenderBackend(nullptr);
  return drawn;
}

class StoredPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::Runtime().Ok());
    dir = Testing::OutputPath("stored_pages_" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    cache.emplace(dir);
    ASSERT_TRUE(cache->Save(9, SmallArt()));
  }
  std::filesystem::path dir;
  std::optional<ArtCache> cache;
};

// Opened pages stay in the file: the same frames and pixels as a load into
// memory, read back in bands on upload, the file kept open to the end.
TEST_F(StoredPageTest, OpenedPagesReadBackWhatWasSaved) {
  std::optional<ArtSet> opened = cache->Open(9);
  ASSERT_TRUE(opened.has_value());
  const std::optional<ArtSet> loaded = cache->Load(9);
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(opened->atlases.size(), loaded->atlases.size());
  for (std::size_t i = 0; i < opened->atlases.size(); ++i) {
    const ArtAtlas& stored = *opened->atlases[i];
    EXPECT_TRUE(stored.Page().Empty());  // nothing held in memory
    ASSERT_TRUE(stored.Stored().Valid());
    EXPECT_EQ(stored.PageWidth(), loaded->atlases[i]->Page().Width());
    EXPECT_FALSE(stored.Stored().opaque);
    const Pixmap read = stored.Stored().ReadAll();
    ASSERT_EQ(read.ByteSize(), loaded->atlases[i]->Page().ByteSize());
    EXPECT_EQ(0, std::memcmp(read.Data(), loaded->atlases[i]->Page().Data(), read.ByteSize()));
    EXPECT_EQ(stored.Extract("sprite1").At(1, 1), (Rgba{1, 2, 3, 4}));
  }
  // Another client replacing the cache does not take this one's pages away.
  std::filesystem::remove(cache->PathFor(9));
  const DrawnSprite drawn = DrawFirstSprite(std::move(*opened));
  EXPECT_EQ(drawn.centre.b, 200);
  EXPECT_FALSE(drawn.stillStored);  // released once uploaded
}

// A page whose bytes change on disk after the check is not drawn: the
// upload fails with a log line instead of showing other pixels.
TEST_F(StoredPageTest, APageChangedOnDiskIsNotDrawn) {
  std::optional<ArtSet> opened = cache->Open(9);
  ASSERT_TRUE(opened.has_value());
  {
    // The same file, written over in place.
    std::fstream file(cache->PathFor(9), std::ios::binary | std::ios::in | std::ios::out);
    const StoredPage& page = opened->atlases[0]->Stored();
    file.seekp(static_cast<std::streamoff>(page.offset + page.ByteSize() / 2));
    file.put('\x42');
  }
  EXPECT_TRUE(opened->atlases[0]->Stored().ReadAll().Empty());
  EXPECT_EQ(DrawFirstSprite(std::move(*opened)).centre.b, 0);
}

// A first start paints each atlas and writes it at once: the art it hands
// back keeps no page in memory, and is the art another start opens.
TEST_F(StoredPageTest, PaintedArtIsWrittenAtlasByAtlas) {
  TextRenderer text(FontLocator::FindDejaVuSans());
  const std::filesystem::path painted = dir / "painted";
  const ArtSet art = ArtCache::OpenOrPaint(text.Files(), painted, 3);
  ASSERT_EQ(art.atlases.size(), GeneratedArt::AtlasCount);
  for (const auto& atlas : art.atlases) {
    EXPECT_TRUE(atlas->Page().Empty()) << atlas->Name();
    EXPECT_TRUE(atlas->Stored().Valid()) << atlas->Name();
  }
  const ArtCache again(painted);
  const std::optional<ArtSet> loaded = again.Load(ArtCache::KeyFor(text.Files()));
  ASSERT_TRUE(loaded.has_value());
  const ArtSet built = GeneratedArt::Build(text);
  for (const auto& atlas : built.atlases) {
    const ArtAtlas* read = loaded->Find(atlas->Name());
    ASSERT_NE(read, nullptr) << atlas->Name();
    ASSERT_EQ(read->Page().ByteSize(), atlas->Page().ByteSize()) << atlas->Name();
    EXPECT_EQ(0, std::memcmp(read->Page().Data(), atlas->Page().Data(), read->Page().ByteSize()))
        << atlas->Name();
    EXPECT_EQ(read->Frames().size(), atlas->Frames().size());
  }
  // Without a cache folder the art stays in memory.
  const ArtSet inMemory = ArtCache::OpenOrPaint(text.Files(), {}, 2);
  ASSERT_EQ(inMemory.atlases.size(), GeneratedArt::AtlasCount);
  for (const auto& atlas : inMemory.atlases) EXPECT_FALSE(atlas->Page().Empty()) << atlas->Name();
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
