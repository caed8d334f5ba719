// The software renderer draws only what changed: an unchanged frame draws
// nothing, and a changed one redraws its regions with cached shapes. Each
// case changes one thing the picture depends on and checks that the frame
// was drawn and that its pixels match a whole, uncached redraw of the same
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "SampleTableScene.h"
#include "SdlTestSupport.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"

namespace Orvane::Engine::Sdl {
namespace {

// Built once, on the first call, with the text renderer passed then; later calls return the same
// art and ignore their argument. This spares each test the cost of generating it.
const ArtSet& SharedArt(TextRenderer& text) {
  static const ArtSet art = GeneratedArt::Build(text);
  return art;
}

// Hands every frame to two renderers: the one under test and a reference
// that draws everything, piece by piece, every time.
class TeeBackend final : public IRenderBackend {
 public:
  // Keeps references to both backends, so they must outlive this object.
  TeeBackend(SdlRenderBackend& tested_, SdlRenderBackend& reference_) : tested(tested_), reference(reference_) {}
  void Render(const RenderList& list) override {
    tested.Render(list);
    // Makes the reference draw this list afresh, so that its picture does not rest on what it kept
    // from the frame before.
    reference.Invalidate();
    reference.Render(list);
  }
  SdlRenderBackend& tested;
  SdlRenderBackend& reference;
};

// The share of wrong pixels is off / total. The largest difference also takes in those within the
// rounding step, so it can be above 0 while off is 0.
struct PixelDifference {
  int largest = 0;    // channel difference
  long long off = 0;  // pixels differing by more than a rounding step
  long long total = 0;
};

// Compares red, green and blue and leaves alpha out. With a rounding of 0, a single step in one
// channel counts as a difference.
PixelDifference Compare(const Pixmap& a, const Pixmap& b, int rounding) {
  PixelDifference d;
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    // Pictures of different size must fail the callers' match checks: 255 is above their limits,
    // and with off equal to total, off * 1000 <= total is false.
    d.largest = 255;
    d.off = d.total = 1;
    return d;
  }
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba p = a.At(x, y), q = b.At(x, y);
      const int diff = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.largest = std::max(d.largest, diff);
      d.off += diff > rounding ? 1 : 0;
      ++d.total;
    }
  }
  return d;
}

// One engine feeds two off-screen renderers through the tee, so both draw the same list in the
// same frame. Tests change the table, run a frame and compare the two captures.
class RenderChangeTest : public ::testing::Test {
  // Public: the change cases below reach into the fixture.
 public:
  void SetUp() override {
    ASSERT_TRUE(Testing::Runtime().Ok());
    RegisterAtlases(engine.Atlases(), SharedArt(*text));
    engine.SetTextMeasurer(std::make_shared<SdlTextMeasurer>(text));
    ASSERT_TRUE(screen.Ok());
    ASSERT_TRUE(reference.Ok());
    // Set before the first frame, so the reference never draws by regions or from cached shapes.
    // The tested renderer keeps its defaults.
    reference.Backend().redrawPolicy = SdlRenderBackend::RedrawPolicy::WholeFrame;
    reference.Backend().shapeCaches = false;
    engine.SetRenderBackend(&tee);
    // Comes after the atlases and the text measurer are set, since building the scene looks its
    // sprites up by name.
    table = Testing::BuildSampleTable(engine);
    // Three frames: every shape seen twice and cached.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  }
  // Members are destroyed in reverse order, so the tee and both renderers go before the engine,
  // which must not be left pointing at them.
  void TearDown() override { engine.SetRenderBackend(nullptr); }

  const Sprite* CardSprite(const char* name) { return engine.Atlases().GetSprite(GeneratedArt::CardAtlas, name); }
  // The index follows SampleHand: 0 is the leftmost card, d3, and 12 is h1, on top of the others.
  Image* CardImage(std::size_t i) { return table.cards[i]->GetComponent<Image>(); }

  std::shared_ptr<TextRenderer> text = std::make_shared<TextRenderer>(FontLocator::FindDejaVuSans());
  Engine engine;
  OffscreenRenderer screen{1280, 720, text};
  OffscreenRenderer reference{1280, 720, text};
  // Declared after both renderers because it is built from references to their backends.
  TeeBackend tee{screen.Backend(), reference.Backend()};
  Testing::SampleTable table;
};

TEST_F(RenderChangeTest, AnUnchangedFrameDrawsNothing) {
  const Pixmap before = screen.Capture();
  const auto drawn = screen.Backend().GetStats().drawnFrames;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(screen.Backend().WasDrawn());
  }
  EXPECT_EQ(screen.Backend().GetStats().drawnFrames, drawn);
  // Skipped frames must leave the picture exactly as it was, so no rounding is allowed here.
  EXPECT_EQ(Compare(before, screen.Capture(), 0).off, 0);
  // The scene is still the same, so the draw that follows comes from the invalidation alone. It
  // also shows that WasDrawn can turn true again after the skipped frames.
  screen.Backend().Invalidate();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(screen.Backend().WasDrawn());
}

struct ChangeCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest demands.
  const char* name;
  std::function<void(RenderChangeTest&, Testing::SampleTable&)> change;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RenderChangeKinds : public RenderChangeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RenderChangeKinds, IsDrawnAndMatchesAWholeRedraw) {
  // Confirms that the scene is at rest before the change, so that the draw checked below is caused
  // by the change and nothing earlier.
  engine.Frame(1.0 / 60);
  ASSERT_FALSE(screen.Backend().WasDrawn());
  const Pixmap before = screen.Capture();
  GetParam().change(*this, table);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(screen.Backend().WasDrawn()) << GetParam().name;
  const Pixmap after = screen.Capture();
  // Guards the case itself: a change that alters no pixel would pass the comparison with the
  // reference without testing anything.
  EXPECT_GT(Compare(before, after, 0).off, 0) << "the change shows nowhere: " << GetParam().name;
  const PixelDifference d = Compare(after, reference.Capture(), 6);
  EXPECT_LE(d.largest, 8) << GetParam().name;
  // At most one pixel in a thousand may differ by more than 6: of 1280 * 720 = 921600 pixels, 921
  // may. Multiplying instead of dividing keeps the check in whole numbers.
  EXPECT_LE(d.off * 1000, d.total) << GetParam().name << ": " << d.off << " pixels off, largest " << d.largest;
  // And settles: the next frame is still again.
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(screen.Backend().WasDrawn()) << GetParam().name;
}

using T = RenderChangeTest;
using S = Testing::SampleTable;
// Each case runs on a freshly built table, so changes do not add up and their order here is free.
// The lambdas capture nothing and reach the scene through their two arguments.
const ChangeCase kChanges[] = {
    {"MoveCard", [](T&, S& s) { s.cards[5]->SetAnchoredPosition({-62, 30}); }},
    {"MoveCardHalfPixel", [](T&, S& s) { s.cards[5]->SetAnchoredPosition({-61.5f, 2.5f}); }},
    {"RotateCard", [](T&, S& s) { s.cards[3]->SetLocalRotation(20); }},
    {"ScaleCard", [](T&, S& s) { s.cards[12]->SetLocalScale({1.2f, 1.2f, 1}); }},
    {"MirrorCard", [](T&, S& s) { s.cards[0]->SetLocalScale({-1, 1, 1}); }},
    {"ResizeCard", [](T&, S& s) { s.cards[7]->SetSize({100, 140}); }},
    {"PivotOfCard", [](T&, S& s) { s.cards[8]->SetPivot({0, 0}); }},
    {"CardSprite", [](T& t, S&) { t.CardImage(4)->SetSprite(t.CardSprite("back_card")); }},
    {"CardTint", [](T& t, S&) { t.CardImage(9)->SetColor(Color::FromBytes(120, 120, 255)); }},
    {"CardAlpha", [](T& t, S&) { t.CardImage(10)->SetColor(Color(1, 1, 1, 0.5f)); }},
    {"CardHidden", [](T&, S& s) { s.cards[11]->SetActive(false); }},
    {"CardComponentOff", [](T& t, S&) { t.CardImage(6)->SetEnabled(false); }},
    {"CardToFront", [](T&, S& s) { s.cards[2]->SetAsLastSibling(); }},
    {"CardDestroyed", [](T&, S& s) { s.cards[1]->Destroy(); }},
    {"CardAdded",
     [](T& t, S& s) {
       // Hangs under the root and not under the hand, so the hand's offset of -200 does not apply
       // to it.
       Node* extra = s.root->AddChild("Extra");
       extra->AddComponent<Image>(t.CardSprite("hk"))->SetNativeSize();
       extra->SetAnchoredPosition({300, 200});
     }},
    {"HandMoved", [](T&, S& s) { s.cards[0]->Parent()->SetAnchoredPosition({10, -190}); }},
    {"CardPreservesAspect",
     [](T& t, S& s) {
       // The box is reshaped first: the card still has its sprite's native size, where preserving
       // the aspect would change nothing visible.
       s.cards[12]->SetSize({200, 120});
       t.CardImage(12)->SetPreserveAspect(true);
     }},
    {"TimerFill", [](T&, S& s) { s.timer->SetFillAmount(0.25f); }},
    {"TimerFillMethod", [](T&, S& s) { s.timer->SetFillMethod(FillMethod::Horizontal); }},
    {"TimerFillOrigin", [](T&, S& s) { s.timer->SetFillOrigin(0); }},
    {"TimerDirection", [](T&, S& s) { s.timer->SetFillClockwise(false); }},
    {"TimerColour", [](T&, S& s) { s.timer->SetColor(Color::FromBytes(230, 60, 60)); }},
    {"TimerSimple", [](T&, S& s) { s.timer->SetType(ImageType::Simple); }},
    {"ButtonResized", [](T&, S& s) { s.button->SetSize({260, 80}); }},
    {"ButtonMoved", [](T&, S& s) { s.button->SetAnchoredPosition({480, -140}); }},
    {"ButtonNotSliced", [](T&, S& s) { s.button->GetComponent<Image>()->SetType(ImageType::Simple); }},
    {"CaptionText", [](T&, S& s) { s.caption->SetText("Bỏ lượt"); }},
    {"CaptionSize", [](T&, S& s) { s.caption->SetFontSize(24); }},
    {"CaptionBold", [](T&, S& s) { s.caption->SetBold(false); }},
    {"CaptionAlignment", [](T&, S& s) { s.caption->SetAlignment(TextAnchor::MiddleLeft); }},
    {"CaptionColour", [](T&, S& s) { s.caption->SetColor(Color::FromBytes(255, 213, 74)); }},
    {"CaptionFaded", [](T&, S& s) { s.caption->SetColor(Color(1, 1, 1, 0.3f)); }},
    {"CaptionLineSpacing",
     [](T&, S& s) {
       // Line spacing shows only between lines, so the caption first needs a second line.
       s.caption->SetText("Đánh\nbài");
       s.caption->SetLineSpacing(0.8f);
     }},
    {"DialogGroupAlpha", [](T&, S& s) { s.dialogGroup->alpha = 0.4f; }},
    {"DialogGroupGone", [](T&, S& s) { s.dialogGroup->alpha = 0; }},
    {"DialogResized", [](T&, S& s) { s.dialog->SetSize({520, 260}); }},
    {"DialogClipped", [](T&, S& s) { s.dialog->AddComponent<RectMask>(); s.dialog->SetSize({300, 120}); }},
    {"CardOnACanvasBehindTheFelt",
     [](T&, S& s) {
       // Puts the card on a canvas of its own, ordered below the table background, which then
       // covers it. The visible change is the card's disappearance.
       auto* canvas = s.cards[2]->AddComponent<Canvas>();
       canvas->overrideSorting = true;
       canvas->sortingOrder = -1;
     }},
    {"ClearColour",
     [](T& t, S& s) {
       s.root->Children()[0]->SetActive(false);  // the felt: the clear colour shows
       // Both renderers need the new colour; otherwise the reference would clear to the old one
       // and the pictures could not match.
       t.screen.Backend().clearColour = Rgba{40, 0, 0, 255};
       t.reference.Backend().clearColour = Rgba{40, 0, 0, 255};
     }},
};

// The case's name replaces the default index, giving tests such as
// Changes/RenderChangeKinds.IsDrawnAndMatchesAWholeRedraw/MoveCard.
INSTANTIATE_TEST_SUITE_P(Changes, RenderChangeKinds, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A label's picture depends on the output scale: a new design size lays
// it out again although the label itself did not change.
TEST_F(RenderChangeTest, TextIsLaidOutAgainWhenTheOutputScaleChanges) {
  const auto uploads = screen.Backend().GetStats().textUploads;
  // Half the design size on the same 1280x720 output doubles the scale: 1280 / 640 = 2.
  engine.SetScreenSize({640, 360});
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(screen.Backend().CurrentViewport().scale, 2.0f);
  EXPECT_GE(screen.Backend().GetStats().textUploads, uploads + 3);  // caption, title, body
  const PixelDifference d = Compare(screen.Capture(), reference.Capture(), 6);
  EXPECT_LE(d.off * 1000, d.total) << d.off << " pixels off, largest " << d.largest;
}

// A rotated card drawn from its cached picture against the renderer's own
// rotation of the same card.
TEST_F(RenderChangeTest, CachedRotatedCardMatchesTheDirectRotation) {
  // Drawn whole twice more: the hand's rotated cards come from the cache.
  for (int i = 0; i < 2; ++i) {
    // Without this the unchanged frame would be skipped and no cached shape would be used.
    screen.Backend().Invalidate();
    engine.Frame(1.0 / 60);
  }
  // Twelve of the thirteen cards are rotated; the middle one, index 6, has an angle of 0.
  EXPECT_GE(screen.Backend().GetStats().shapeHits, 12u);
  EXPECT_GT(screen.Backend().GetStats().shapeHits, 0u);
  const PixelDifference d = Compare(screen.Capture(), reference.Capture(), 6);
  EXPECT_LE(d.off * 1000, d.total) << d.off << " pixels off, largest " << d.largest;
  // Stricter than the line above: off counts differences greater than 6, so a largest of 6 also
  // means that off is 0.
  EXPECT_LE(d.largest, 6);
  screen.WritePng(Testing::OutputPath("render_change_cached.png"));
  reference.WritePng(Testing::OutputPath("render_change_direct.png"));
}

// Region redraw against a whole redraw through a run of animated frames.
TEST_F(RenderChangeTest, AnimatedFramesRedrawOnlyRegionsAndMatchAWholeRedraw) {
  for (int frame = 0; frame < 40; ++frame) {
    // Runs from 0 to 39/40 in equal steps, so each frame differs from the one before and has to be
    // drawn.
    table.timer->SetFillAmount(static_cast<float>(frame) / 40.0f);
    // Climbs one unit a frame from 2.5 to 31.5, then jumps back at frame 30, which makes the old
    // and new places of the card lie further apart.
    table.cards[5]->SetAnchoredPosition({-62.0f, 2.5f + static_cast<float>(frame % 30)});
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(screen.Backend().WasDrawn());
    EXPECT_GT(screen.Backend().GetStats().regions, 0u) << "frame " << frame;
    // A quarter of the screen is 230400 pixels; a whole redraw would be 921600.
    EXPECT_LT(screen.Backend().GetStats().regionPixels, 1280 * 720 / 4) << "frame " << frame;
  }
  // Compared once, after the run: pixels left stale by an earlier region redraw still show here
  // unless a later one painted over them.
  const PixelDifference d = Compare(screen.Capture(), reference.Capture(), 6);
  EXPECT_LE(d.off * 1000, d.total) << d.off << " pixels off, largest " << d.largest;
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
