#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ease.h"
#include "engine/FrameTime.h"
#include "engine/HandleTable.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scoped.h"

namespace Orvane::Engine {

class Node;
class Image;
class Text;
class CanvasGroup;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

// A weak handle to a tween or sequence. Tweens belong to their target: they
// are killed, without callbacks, when the target is destroyed. By default a
// tween is killed when it completes. Setters return the handle for chaining:
//
//   Tweens::LocalMoveX(card, 300, 0.75f).SetEase(Ease::OutFlash).OnComplete([] { ... });
//
// Values (start values, relative ends) are taken when the tween starts, that
// is at its first advance after the delay; inside a sequence, when the
// sequence first reaches it.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;    // not killed
  bool IsPlaying() const;   // active and not paused
  bool IsComplete() const;  // reached its end (stays true until killed)
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease, float amplitude = kDefaultOvershoot, float period = 0);
  // loops: a count, or -1 for ever. Ignored inside a sequence when infinite.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Runs from the given end value back to the value the target has.
  Tween& From();
  // Unscaled time: runs on while the time scale is 0.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  // Sequences (handles made by Tweens::Sequence). A tween added to a
  // sequence is driven by it from then on.
  Tween& Append(Tween tween);
  Tween& Prepend(Tween tween);
  Tween& Join(Tween tween);  // at the start of the last added item
  Tween& Insert(float atPosition, Tween tween);
  Tween& AppendInterval(float seconds);
  Tween& PrependInterval(float seconds);
  Tween& AppendCallback(std::function<void()> fn);
  Tween& InsertCallback(float atPosition, std::function<void()> fn);
  Tween& JoinCallback(std::function<void()> fn);

  // Kill with complete: jumps to the end, calls OnComplete, then kills.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void Restart();
  // For Scoped<Tween>.
  bool Cancel() {
    bool active = IsActive();
    Kill(false);
    return active;
  }

 private:
  friend class TweenManager;
  friend class Tweens;
  Tween(ObjectId engine, std::uint32_t slot, std::uint32_t generation)
      : engine_(engine), slot_(slot), generation_(generation) {}
  TweenManager* Manager() const;

  ObjectId engine_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

using ScopedTween = Scoped<Tween>;

// Factories of tweens. Each starts at once (on the next advance) and
// returns its handle; the default ease is OutQuad (Linear for sequences).
class Tweens {
 public:
  static Tween LocalMove(Node* target, Vector3 to, float duration);
  static Tween LocalMoveX(Node* target, float to, float duration);
  static Tween LocalMoveY(Node* target, float to, float duration);
  static Tween LocalMoveZ(Node* target, float to, float duration);
  static Tween Move(Node* target, Vector3 to, float duration);  // world position
  static Tween MoveX(Node* target, float to, float duration);
  static Tween MoveY(Node* target, float to, float duration);
  static Tween AnchorPos(Node* target, Vector2 to, float duration);
  static Tween SizeDelta(Node* target, Vector2 to, float duration);
  static Tween Scale(Node* target, Vector3 to, float duration);
  static Tween Scale(Node* target, float to, float duration);
  static Tween ScaleX(Node* target, float to, float duration);
  static Tween ScaleY(Node* target, float to, float duration);
  static Tween LocalRotate(Node* target, float degrees, float duration);
  static Tween Rotate(Node* target, float degrees, float duration);  // world rotation

  static Tween Color(Image* target, ::Orvane::Engine::Color to, float duration);
  static Tween Fade(Image* target, float alpha, float duration);
  static Tween FillAmount(Image* target, float to, float duration);
  static Tween Color(Text* target, ::Orvane::Engine::Color to, float duration);
  static Tween Fade(Text* target, float alpha, float duration);
  static Tween Fade(CanvasGroup* target, float alpha, float duration);

  // Oscillates the scale (or position) around its start by `punch`, with
  // `vibrato` oscillations, fading to nothing; elasticity 0..1 is how far it
  // swings back past the start. Ends exactly at the start value.
  static Tween PunchScale(Node* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchPosition(Node* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Shakes the local position by up to `strength` in random directions
  // (the engine's random source), `vibrato` shakes per second; `randomness`
  // (0..180 degrees) is how far each direction may turn from the last.
  static Tween ShakePosition(Node* target, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  // Any float, through a getter and a setter; killed with `owner`.
  static Tween To(const Object* owner, std::function<float()> getter, std::function<void(float)> setter,
                  float to, float duration);
  // An empty sequence linked to `owner`: killed with it.
  static Tween Sequence(const Object* owner);

  // Kills every tween whose target (or link) is `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
};

// The engine's table of tweens.
class TweenManager {
 public:
  enum class Prop : std::uint8_t {
    LocalPosition, Position, AnchoredPosition, SizeDelta, Scale, LocalRotation, Rotation,
    ImageColor, ImageFill, TextColor, GroupAlpha, PunchScale, PunchPosition, Shake, Custom, Sequence,
  };

  TweenManager(Engine* engine, ObjectId engineAnchor) : engine_(engine), engineAnchor_(engineAnchor) {}
  ~TweenManager();

  Tween Create(Prop prop, ObjectId target, std::uint8_t mask, const float* end, float duration);
  void Update(const FrameTime& time);
  std::size_t ActiveCount() const;
  int KillTarget(ObjectId target, bool complete);

 private:
  friend class Tween;
  friend class Tweens;

  struct Item {
    float at = 0;
    std::uint32_t slot = 0;  // a child tween, or none for a callback
    std::function<void()> callback;
  };

  struct Data {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::vector<Item> items;
    ObjectId target;
    std::uint32_t parent = 0;  // slot + 1 of the sequence driving it
    float start[4] = {}, end[4] = {}, change[4] = {};
    float duration = 0, delay = 0, delayElapsed = 0;
    double elapsed = 0;
    double lastSequenceTime = -1;
    float amplitude = kDefaultOvershoot, period = 0;
    float vibrato = 10, elasticity = 1, randomness = 90;
    float lastInsert = 0;
    std::uint32_t seed = 0;
    int loops = 1, completedLoops = 0;
    Prop prop = Prop::Custom;
    std::uint8_t mask = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool started = false, complete = false, playing = true, unscaled = false;
    bool autoKill = true, relative = false, from = false, skipFirst = false, fadeOut = true;
  };

  Data* Get(std::uint32_t slot, std::uint32_t generation);
  const Data* Get(std::uint32_t slot, std::uint32_t generation) const;
  Data& At(std::uint32_t slot) { return entries_[slot]; }
  // Not killed: its handles still resolve.
  bool Alive(std::uint32_t slot) const { return entries_.IsLive(slot); }
  double TotalDuration(const Data& d) const;
  double LoopDuration(const Data& d) const;
  bool TargetUsable(const Data& d) const;
  bool TreeUsable(const Data& d) const;
  void Startup(Data& d);
  void Apply(std::uint32_t slot, Data& d, double position);
  void ApplyValue(Data& d, float eased, int loopIndex);
  bool ReadValue(const Data& d, float* out) const;
  void WriteValue(Data& d, const float* v);
  void Advance(std::uint32_t slot, double dt);
  void Kill(std::uint32_t slot, bool complete, bool silent);
  void RetireChildren(std::uint32_t sequence);
  void Reap();
  void Call(std::function<void()>& fn);
  void AddItem(std::uint32_t sequence, float at, std::uint32_t child, std::function<void()> callback,
               bool prepend);
  void RecomputeSequence(Data& sequence);

  Engine* engine_;
  ObjectId engineAnchor_;
  HandleTable<Data> entries_;
  std::vector<std::uint32_t> order_;
  // Killed slots, freed once they have left the order.
  std::vector<std::uint32_t> reap_;
  std::vector<std::uint32_t> freeing_;
  int callbackDepth_ = 0;
  // True while a loop walks order_ by index: reaping compacts order_, so it
  // waits until the loop ends.
  bool walkingOrder_ = false;
  bool orderDirty_ = false;
  bool reaping_ = false;
};

}  // namespace Orvane::Engine
