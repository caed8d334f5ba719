/*
 * Checks tween values and callbacks by advancing an engine with frames of chosen length and
 * reading the node afterwards. A tween made between frames moves on with the next Frame call, so
 * one call with the right time lands on the point to be checked. Most moves are linear, or use an
 * ease whose value is worked out by hand, so that the expected number follows from elapsed time
 * over duration. The tests also cover how tweens end: by completing, by being killed, or along
 * with their target.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"

namespace Orvane::Engine {
namespace {

struct TweenTest : ::testing::Test {
  Engine engine;
  Node* node = engine.CreateNode("n");
  float X() const { return node->LocalPosition().x; }
};

struct EaseCase {
  Ease ease;
  // Seconds into the move; as it lasts one second, this is also the fraction t that goes into the
  // ease.
  double at;
  float expected;  // x of a 0 -> 100 move over one second, worked by hand
};

class EaseValues : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseValues, MoveFollowsTheEaseFormula) {
  const EaseCase& c = GetParam();
  node->SetLocalPosition({0, 0});
  Tweens::LocalMoveX(node, 100, 1).SetEase(c.ease);
  engine.Frame(c.at);
  EXPECT_NEAR(X(), c.expected, 0.01);
}

// OutBack expects a value above 100 halfway through, so an eased value must not be clamped between
// start and end.
INSTANTIATE_TEST_SUITE_P(Eases, EaseValues,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25, 25},
                                           EaseCase{Ease::OutQuad, 0.25, 43.75f},      // -t(t-2)
                                           EaseCase{Ease::OutQuad, 0.5, 75},
                                           EaseCase{Ease::InQuad, 0.5, 25},
                                           EaseCase{Ease::InOutQuad, 0.75, 87.5f},     // -2t^2+4t-1
                                           EaseCase{Ease::OutCubic, 0.5, 87.5f},       // (t-1)^3+1
                                           EaseCase{Ease::OutBack, 0.5, 108.76975f},   // overshoot 1.70158
                                           EaseCase{Ease::OutFlash, 0.25, 66.9834f},   // out-quad over 1/1.70158
                                           EaseCase{Ease::OutFlash, 0.8, 100},         // arrived, holds
                                           EaseCase{Ease::OutBounce, 0.5, 76.5625f},   // 7.5625(t-1.5/2.75)^2+0.75
                                           EaseCase{Ease::Linear, 1.0, 100}));

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsTakenWhenItStarts) {
  node->SetLocalPosition({0, 0});
  Tween t = Tweens::LocalMoveX(node, 100, 1);
  node->SetLocalPosition({20, 0});  // moved before the tween's first advance
  engine.Frame(0.5);
  // The start is read as 20, so 80 units remain, and out-quad at half time has covered 0.75 of
  // them: 20 + 60 = 80. A start taken at creation would give 75.
  EXPECT_NEAR(X(), 20 + 80 * 0.75f, 0.01);
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, MadeDuringAFrameItAdvancesFromTheNextFrame) {
  node->SetLocalPosition({0, 0});
  // The delay of 0 makes the callback run inside the next frame, which is how the tween comes to
  // be made in mid-frame. Had it used that frame's 0.5 s, x would already be 50.
  Schedule::After(node, 0, [this] { Tweens::LocalMoveX(node, 100, 1).SetEase(Ease::Linear); });
  engine.Frame(0.5);  // made in the routines step of this frame
  EXPECT_FLOAT_EQ(X(), 0);
  engine.Frame(0.25);
  EXPECT_NEAR(X(), 25, 0.01);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    double at;
    float expected;
  };
  // With two loops of one second, Restart at 1.5 s is halfway through a fresh move (50), Yoyo at
  // 1.25 s is a quarter of the way back (75) and at 2 s is home again (0), and Incremental adds
  // the second move to the first (100 + 50).
  for (Case c : {Case{LoopType::Restart, 1.5, 50}, Case{LoopType::Yoyo, 1.25, 75}, Case{LoopType::Yoyo, 2.0, 0},
                 Case{LoopType::Incremental, 1.5, 150}}) {
    node->SetLocalPosition({0, 0});
    int steps = 0, completes = 0;
    Tweens::LocalMoveX(node, 100, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    for (double t = 0; t < c.at - 1e-9; t += 0.25) engine.Frame(0.25);
    EXPECT_NEAR(X(), c.expected, 0.01) << static_cast<int>(c.type) << " at " << c.at;
    // Also ends the tween before steps and completes go out of scope, as its callbacks hold
    // references to them. The Yoyo case at 2 s is over by now, and the extra frame must not
    // complete it twice.
    engine.Frame(1);  // past the end
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  int completes = 0;
  Tween t = Tweens::Scale(node, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  for (int i = 0; i < 40; ++i) engine.Frame(0.1);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  // 40 frames of 0.1 s are 4 s, which makes 8 loops of 0.5 s.
  EXPECT_EQ(t.CompletedLoops(), 8);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  node->SetLocalPosition({0, 0});
  int completes = 0, kills = 0;
  Tween t = Tweens::LocalMoveX(node, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
    ++kills;
  });
  engine.Frame(0.5);
  t.Kill();
  // Time goes on after the kill to show that the tween no longer moves the node.
  engine.Frame(0.5);
  EXPECT_NEAR(X(), 50, 0.01) << "stays where it was";
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());

  Tween u = Tweens::LocalMoveX(node, 200, 1).OnComplete([&] { ++completes; });
  engine.Frame(0.1);
  // Killing with true first jumps to the end value and fires OnComplete, unlike the plain Kill
  // above. The tween is then gone, so killing by node finds nothing.
  u.Kill(true);
  EXPECT_FLOAT_EQ(X(), 200);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::Kill(node), 0);
}

TEST_F(TweenTest, KillingATargetKillsEachOfItsTweens) {
  // Outside a frame and inside one (from a tween's own callback).
  Node* other = engine.CreateNode("other");
  int kills = 0;
  Tween a = Tweens::LocalMoveX(node, 100, 1).OnKill([&] { ++kills; });
  Tween b = Tweens::ScaleX(node, 2, 1).OnKill([&] { ++kills; });
  // Made between the node's own tweens, so the kill has to pass over it and still reach c.
  Tween keep = Tweens::ScaleX(other, 2, 1);
  Tween c = Tweens::LocalMoveY(node, 100, 1).OnKill([&] { ++kills; });
  EXPECT_EQ(Tweens::Kill(node), 3);
  EXPECT_EQ(kills, 3);
  EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
  EXPECT_TRUE(keep.IsActive());

  // -1 tells a callback that never ran from one that killed nothing.
  int killed = -1;
  Tweens::LocalMoveX(node, 100, 1);
  Tweens::ScaleX(node, 2, 1);
  // With a duration of 0 this tween completes in the next frame, so its callback kills the other
  // two while tweens are being advanced.
  Tweens::To(other, [] { return 0.0f; }, [](float) {}, 1, 0).OnComplete([&] { killed = Tweens::Kill(node); });
  engine.Frame(0.1);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(engine.TweenSystem().ActiveCount(), 1u) << "only the other node's tween is left";
}

TEST_F(TweenTest, ZeroOrNegativeDurationsJumpToTheEndOnce) {
  for (float duration : {0.0f, -1.0f}) {
    node->SetLocalScale({1, 1, 1});
    int completes = 0;
    // Endless loops of no length could never use up the frame's time, so such a tween has to
    // ignore the loop count and complete once.
    Tweens::Scale(node, 2.0f, duration).SetLoops(-1).OnComplete([&] { ++completes; });
    engine.Frame(0.016);
    engine.Frame(0.016);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, DelayFromAndRelative) {
  node->SetLocalPosition({10, 0});
  // Relative makes 5 an offset, so the end is 10 + 5 = 15. The first frame of 0.5 s is used up by
  // the delay.
  Tweens::LocalMoveX(node, 5, 1).SetRelative().SetEase(Ease::Linear).SetDelay(0.5f);
  engine.Frame(0.5);
  EXPECT_FLOAT_EQ(X(), 10);
  engine.Frame(1);
  EXPECT_FLOAT_EQ(X(), 15);

  node->SetLocalPosition({0, 0});
  // From swaps the ends: the move runs from 100 to the current 0, so a quarter of the way is 75.
  Tweens::LocalMoveX(node, 100, 1).From().SetEase(Ease::Linear);
  engine.Frame(0.25);
  EXPECT_NEAR(X(), 75, 0.01);
}

TEST_F(TweenTest, ColourAlphaFillAndGroupAlpha) {
  auto* image = node->AddComponent<Image>();
  auto* group = node->AddComponent<CanvasGroup>();
  image->SetColor({1, 0, 0, 1});
  Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
  Tweens::FillAmount(image, 0, 1).SetEase(Ease::Linear);
  Tweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
  engine.Frame(0.5);
  EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1) << "a fade leaves the colour";
  EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-4);
  // The group fades from 1 to 0.5, so halfway is 0.75.
  EXPECT_NEAR(group->alpha, 0.75f, 1e-4);
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
  node->SetLocalScale({1, 1, 1});
  node->SetLocalPosition({5, 5});
  Tweens::PunchScale(node, {0.2f, 0.2f, 0.2f}, 0.3f, 2, 1).SetEase(Ease::Linear);
  Tweens::ShakePosition(node, 0.5f, {10, 10, 0});
  engine.Frame(0.05);
  // A quarter of the first swing: sin(2*pi*2*(1/6)) * (1 - 1/6) * 0.2.
  EXPECT_NEAR(node->LocalScale().x, 1 + 0.2f * std::sin(2 * 3.14159265f * 2 / 6) * (5.0f / 6), 1e-4);
  // Without this flag, a shake that never moved the node would pass the checks on the final
  // position.
  bool moved = false;
  // Ten more frames bring the total to 0.55 s, past both the 0.3 s punch and the 0.5 s shake.
  for (int i = 0; i < 10; ++i) {
    engine.Frame(0.05);
    moved = moved || node->LocalPosition().x != 5;
  }
  EXPECT_TRUE(moved);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 5);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 5);
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacks) {
  node->SetLocalPosition({0, 0});
  std::vector<std::string> calls;
  Tween seq = Tweens::Sequence(node);
  // Join starts with the item appended before it, at 0, while Insert and InsertCallback take their
  // own times and leave the end alone here. The interval then stretches the sequence from 1 s to
  // 1.5 s, where the last callback sits.
  seq.Append(Tweens::LocalMoveX(node, 100, 1).SetEase(Ease::Linear))
      .Join(Tweens::Scale(node, 2.0f, 1).SetEase(Ease::Linear))
      .Insert(0.25f, Tweens::LocalMoveY(node, 40, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { calls.push_back("half"); })
      .AppendInterval(0.5f)
      .AppendCallback([&] { calls.push_back("end"); })
      .OnComplete([&] { calls.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  engine.Frame(0.5);
  EXPECT_NEAR(X(), 50, 0.01);
  EXPECT_NEAR(node->LocalScale().x, 1.5f, 1e-4);
  // The y move started at 0.25 s, so at 0.5 s it is half done: 20 of 40.
  EXPECT_NEAR(node->LocalPosition().y, 20, 0.01);
  EXPECT_EQ(calls, (std::vector<std::string>{"half"}));
  engine.Frame(0.75);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_EQ(calls.size(), 1u) << "the interval runs";
  engine.Frame(0.25);
  // The callback at the very end comes before the sequence's own OnComplete.
  EXPECT_EQ(calls, (std::vector<std::string>{"half", "end", "complete"}));
  EXPECT_FALSE(seq.IsActive()) << "killed on completion";
}

TEST_F(TweenTest, SequenceLoopsRestartItsItems) {
  node->SetLocalPosition({0, 0});
  int callbacks = 0;
  Tweens::Sequence(node)
      .Append(Tweens::LocalMoveX(node, 100, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(3);
  engine.Frame(1.25);
  // 0.25 s into the second loop: the move has gone back to its start at 0 instead of going on from
  // 100.
  EXPECT_NEAR(X(), 25, 0.01);
  // This one frame runs from 1.25 s to 3.25 s, across the ends of loops two and three, and the
  // callback must fire for both.
  engine.Frame(2);
  EXPECT_EQ(callbacks, 3);
  EXPECT_FLOAT_EQ(X(), 100);
}

TEST_F(TweenTest, KilledSilentlyWithItsTarget) {
  Node* other = engine.CreateNode("other");
  int completes = 0, kills = 0;
  Tween t = Tweens::Scale(other, 2.0f, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  // A sequence linked to one node but moving another dies with either.
  Tween seq = Tweens::Sequence(node).Append(Tweens::Scale(other, 3.0f, 1)).OnComplete([&] { ++completes; });
  engine.Frame(0.1);
  other->Destroy();
  engine.Frame(0.1);
  // Long enough for both to have completed, had they lived. Losing the target fires neither
  // OnComplete nor OnKill.
  engine.Frame(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  node->SetLocalPosition({0, 0});
  // SetUpdate(true) makes this tween follow unscaled time, so a time scale of 0 stops just the y
  // move.
  Tweens::LocalMoveX(node, 100, 1).SetEase(Ease::Linear).SetUpdate(true);
  Tweens::LocalMoveY(node, 100, 1).SetEase(Ease::Linear);
  engine.SetTimeScale(0);
  engine.Frame(0.5);
  EXPECT_NEAR(X(), 50, 0.01);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 0);
}

TEST_F(TweenTest, SlotsAreReusedWithoutDoubleAdvancing) {
  // A tween that completes and starts a new one in its own callback: the
  // new one must advance once per frame.
  node->SetLocalPosition({0, 0});
  int chain = 0;
  std::function<void()> next = [&] {
    if (++chain > 3) return;
    // X() is read inside the callback of the tween that just ended, so its final value must be
    // written before OnComplete runs. The moves then end at 10, 20 and 30.
    Tweens::LocalMoveX(node, X() + 10, 0.1f).SetEase(Ease::Linear).OnComplete(next);
  };
  next();
  for (int i = 0; i < 20; ++i) engine.Frame(0.05);
  EXPECT_NEAR(X(), 30, 0.01);
  EXPECT_EQ(engine.TweenSystem().ActiveCount(), 0u);
}

}  // namespace
}  // namespace Orvane::Engine
