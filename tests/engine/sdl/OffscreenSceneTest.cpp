#include <gtest/gtest.h>

#include "SampleTableScene.h"
#include "SdlTestSupport.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"

namespace Orvane::Engine::Sdl {
namespace {

using Testing::Brightness;
using Testing::IsLight;
using Testing::IsReddish;

const ArtSet& SharedArt(TextRenderer& text) {
  static const ArtSet art = GeneratedArt::Build(text);
  return art;
}

class OffscreenSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Testing::Runtime().Ok());
    RegisterAtlases(engine.Atlases(), SharedArt(*text));
    engine.SetTextMeasurer(std::make_shared<SdlTextMeasurer>(text));
    ASSERT_TRUE(screen.Ok());
    engine.SetRenderBackend(&screen.Backend());
  }
  void TearDown() override { engine.SetRenderBackend(nullptr); }

  Pixmap Frame() {
    engine.Frame(1.0 / 60.0);
    return screen.Capture();
  }

  // Pixel of a point in a node's local space.
  static Rgba At(const Pixmap& p, const Node& node, Vector2 local) {
    const Vector2 w = node.LocalToWorld(local);
    return p.At(static_cast<int>(w.x), static_cast<int>(720.0f - w.y));
  }
  // Counts pixels in a node's local rectangle part (sampled on a grid).
  template <class Pred>
  static int CountIn(const Pixmap& p, const Node& node, Rect local, Pred pred) {
    int n = 0;
    for (float y = local.y; y < local.y + local.height; y += 1.0f) {
      for (float x = local.x; x < local.x + local.width; x += 1.0f) {
        n += pred(At(p, node, {x, y})) ? 1 : 0;
      }
    }
    return n;
  }

  std::shared_ptr<TextRenderer> text = std::make_shared<TextRenderer>(FontLocator::FindDejaVuSans());
  Engine engine;
  OffscreenRenderer screen{1280, 720, text};
};

TEST_F(OffscreenSceneTest, TableWithHandButtonAndDialogRendersToPng) {
  Testing::SampleTable table = Testing::BuildSampleTable(engine);
  const Pixmap frame = Frame();
  ASSERT_EQ(frame.Width(), 1280);
  ASSERT_EQ(frame.Height(), 720);
  EXPECT_TRUE(screen.WritePng(Testing::OutputPath("offscreen_table.png")));

  // The top card of the hand shows its face: light paper in its middle, a
  // red suit in its lower right.
  const Node& top = *table.cards.back();
  EXPECT_TRUE(IsLight(At(frame, top, {0, 0})));
  EXPECT_GT(CountIn(frame, top, {0, -80, 58, 50}, IsReddish), 300);

  // Every card's index shows beside its right neighbour, red for hearts and
  // diamonds, dark ink and no red for spades and clubs.
  const auto& names = Testing::SampleHand();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const Rect index{-54, 14, 30, 64};  // the corner, in the card's own space
    const int red = CountIn(frame, *table.cards[i], index, IsReddish);
    const int ink = CountIn(frame, *table.cards[i], index, [](Rgba c) { return Brightness(c) < 70; });
    if (names[i][0] == 'h' || names[i][0] == 'd') {
      EXPECT_GT(red, 150) << names[i];
    } else {
      EXPECT_EQ(red, 0) << names[i];
      EXPECT_GT(ink, 150) << names[i];
    }
  }

  // The caption on the green button has near-white glyph pixels; the rest
  // of the button stays green.
  const Rect captionArea{-80, -16, 160, 32};
  EXPECT_GT(CountIn(frame, *table.button, captionArea, [](Rgba c) { return Brightness(c) > 225; }), 250);
  const Rgba buttonEdge = At(frame, *table.button, {-100, 0});
  EXPECT_GT(buttonEdge.g, buttonEdge.r + 40);
}

TEST_F(OffscreenSceneTest, DialogIsSemiTransparentThroughItsCanvasGroup) {
  Testing::SampleTable table = Testing::BuildSampleTable(engine);
  const Vector2 probe{150, -60};  // inside the panel, away from its texts
  const Rgba seeThrough = At(Frame(), *table.dialog, probe);
  table.dialogGroup->alpha = 1.0f;
  const Rgba opaque = At(Frame(), *table.dialog, probe);
  table.dialog->SetActive(false);
  const Rgba felt = At(Frame(), *table.dialog, probe);
  // The felt shows through: the colour lies between the bare panel's and
  // the felt's, channel by channel.
  EXPECT_GT(felt.g, opaque.g + 40);
  EXPECT_GT(seeThrough.g, opaque.g + 5);
  EXPECT_LT(seeThrough.g, felt.g - 20);
}

TEST_F(OffscreenSceneTest, RadialFillShowsOnlyTheSweptPart) {
  Testing::SampleTable table = Testing::BuildSampleTable(engine);
  Node& ring = table.timer->GetNode();
  // 0.6 of a turn clockwise from the top: right side and bottom are drawn,
  // the upper left (the last 0.4 of the turn) is not.
  const Pixmap frame = Frame();
  auto green = [](Rgba c) { return c.g > 150 && c.r < 150; };
  EXPECT_TRUE(green(At(frame, ring, {52, 0})));    // right, a quarter on
  EXPECT_TRUE(green(At(frame, ring, {0, -52})));   // bottom, half on
  EXPECT_FALSE(green(At(frame, ring, {-52, 0})));  // left, three quarters on
  EXPECT_FALSE(green(At(frame, ring, {-37, 37}))); // upper left
  table.timer->SetFillAmount(1.0f);
  EXPECT_TRUE(green(At(Frame(), ring, {-52, 0})));
  table.timer->SetFillAmount(0.0f);
  EXPECT_FALSE(green(At(Frame(), ring, {52, 0})));
}

TEST_F(OffscreenSceneTest, ClipRectangleCutsTheScrollContent) {
  Node* root = engine.CreateNode("Canvas");
  root->AddComponent<Canvas>();
  root->StretchToParent();
  Node* viewport = root->AddChild("Viewport");
  viewport->SetSize({200, 100});
  viewport->AddComponent<RectMask>();
  Node* content = viewport->AddChild("Content");
  content->SetSize({600, 600});
  content->AddComponent<Image>()->SetColor(Color::FromBytes(255, 0, 0));
  root->AddChild("Outside")->SetAnchoredPosition({400, 0});
  const Pixmap frame = Frame();
  EXPECT_TRUE(IsReddish(frame.At(640, 360)));  // inside the viewport
  EXPECT_TRUE(IsReddish(frame.At(545, 315)));
  EXPECT_FALSE(IsReddish(frame.At(535, 360)));  // just left of it
  EXPECT_FALSE(IsReddish(frame.At(640, 300)));  // just above it
}

TEST_F(OffscreenSceneTest, SortingOrderDrawsHigherCanvasesOnTopWhateverTheTreeOrder) {
  auto layer = [&](const char* name, int order, Color colour) {
    Node* root = engine.CreateNode(name);
    root->AddComponent<Canvas>()->sortingOrder = order;
    root->StretchToParent();
    Node* quad = root->AddChild("Quad");
    quad->SetSize({100, 100});
    quad->AddComponent<Image>()->SetColor(colour);
  };
  layer("Front", 10, Color::FromBytes(255, 0, 0));
  layer("Back", 0, Color::FromBytes(0, 0, 255));
  EXPECT_TRUE(IsReddish(Frame().At(640, 360)));
}

TEST_F(OffscreenSceneTest, UnchangedTextsAreNotRasterisedAgainAcrossFrames) {
  Testing::SampleTable table = Testing::BuildSampleTable(engine);
  Frame();
  const auto uploads = screen.Backend().GetStats().textUploads;
  EXPECT_GE(uploads, 3u);
  table.dialogGroup->alpha = 0.3f;  // fading changes no picture
  table.caption->SetAlpha(0.5f);
  Frame();
  Frame();
  EXPECT_EQ(screen.Backend().GetStats().textUploads, uploads);
  table.caption->SetText("Bỏ lượt");
  Frame();
  EXPECT_EQ(screen.Backend().GetStats().textUploads, uploads + 1);
}

TEST_F(OffscreenSceneTest, LetterboxKeepsTheDesignedShapeOnAWiderOutput) {
  OffscreenRenderer wide(1000, 300, text);
  engine.SetRenderBackend(&wide.Backend());
  Node* root = engine.CreateNode("Canvas");
  root->AddComponent<Canvas>();
  root->StretchToParent();
  root->AddComponent<Image>()->SetColor(Color::FromBytes(255, 0, 0));
  engine.Frame(1.0 / 60);
  const Pixmap p = wide.Capture();
  // 1280x720 scaled to a height of 300 is 533 wide, centred.
  EXPECT_TRUE(IsReddish(p.At(500, 150)));
  EXPECT_FALSE(IsReddish(p.At(200, 150)));
  EXPECT_FALSE(IsReddish(p.At(800, 150)));
  const Vector2 design = wide.Backend().ToDesign(500, 150);
  EXPECT_NEAR(design.x, 640, 3);
  EXPECT_NEAR(design.y, 360, 3);
  engine.SetRenderBackend(&screen.Backend());
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
