/*
 * Animates node, image, text and canvas group properties, custom float values, and sequences that
 * nest other tweens. A factory fills a table entry and returns a weak handle, which looks the
 * entry up again on each call. Once per frame Update walks the top-level tweens in creation order:
 * Advance counts delay and time, Apply turns time into a loop and an eased fraction, and
 * ApplyValue writes to the target. For a sequence, Apply positions the children instead. Callbacks
 * may kill tweens midway, so liveness is checked again after them and slots are freed later, in
 * Reap.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/SafeCall.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr float kTwoPi = 6.28318530717958647692f;

// Depends on nothing but its arguments, so a shake can work out any of its points again from the
// seed without storing them.
std::uint32_t Hash(std::uint32_t seed, std::uint32_t k) {
  std::uint32_t h = seed ^ (k * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

// The oscillation of a punch: fades to zero, `vibrato` full swings.
float PunchCurve(float f, float vibrato, float elasticity) {
  // The guard also covers eases that overshoot the 0 to 1 range. With vibrato 1, f = 0.25 gives
  // 0.75; f = 0.75 gives -0.25, which an elasticity of 0.5 reduces to -0.125.
  if (f <= 0 || f >= 1) return 0;
  float s = std::sin(kTwoPi * vibrato * f) * (1 - f);
  if (s < 0) s *= elasticity;
  return s;
}

}  // namespace

// --- handle -------------------------------------------------------------------

TweenManager* Tween::Manager() const {
  // The engine is looked up by id on each use, so a handle that outlives its engine gets null
  // here.
  Engine* e = Engine::FromAnchor(engine_);
  return e != nullptr ? &e->TweenSystem() : nullptr;
}

// Declares m and d in the calling method and leaves it with the given value when the tween is
// gone. Setters pass *this, so a chain of calls on a dead handle runs through without effect.
#define TWEEN_DATA_OR_RETURN(ret)                               \
  TweenManager* m = Manager();                                  \
  TweenManager::Data* d = m ? m->Get(slot_, generation_) : nullptr; \
  if (d == nullptr) return ret

bool Tween::IsActive() const {
  TweenManager* m = Manager();
  return m != nullptr && m->Get(slot_, generation_) != nullptr;
}
bool Tween::IsPlaying() const {
  TWEEN_DATA_OR_RETURN(false);
  return d->playing && !d->complete;
}
bool Tween::IsComplete() const {
  TWEEN_DATA_OR_RETURN(false);
  return d->complete;
}
float Tween::Duration(bool includeLoops) const {
  TWEEN_DATA_OR_RETURN(0);
  // Neither figure includes the start delay. With loops included, an endless top-level tween
  // reports infinity.
  return static_cast<float>(includeLoops ? m->TotalDuration(*d) : m->LoopDuration(*d));
}
float Tween::Elapsed(bool includeLoops) const {
  TWEEN_DATA_OR_RETURN(0);
  if (includeLoops || d->duration <= 0) return static_cast<float>(d->elapsed);
  // Time within the current loop: a 2 second loop at 5 seconds gives 1. At the exact end of a loop
  // the result is 0, not the loop length.
  return static_cast<float>(std::fmod(d->elapsed, static_cast<double>(d->duration)));
}
int Tween::CompletedLoops() const {
  TWEEN_DATA_OR_RETURN(0);
  return d->completedLoops;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  TWEEN_DATA_OR_RETURN(*this);
  d->ease = ease;
  d->amplitude = amplitude;
  d->period = period;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  TWEEN_DATA_OR_RETURN(*this);
  // Stored as -1 for endless or as at least 1, so Apply can use loops - 1 as the index of the last
  // loop.
  d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  d->loopType = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  d->delay = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  TWEEN_DATA_OR_RETURN(*this);
  d->relative = relative;
  return *this;
}
Tween& Tween::From() {
  TWEEN_DATA_OR_RETURN(*this);
  d->from = true;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  TWEEN_DATA_OR_RETURN(*this);
  d->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  TWEEN_DATA_OR_RETURN(*this);
  d->autoKill = autoKill;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  d->onKill = std::move(fn);
  return *this;
}

namespace {
// The child's slot is passed separately because it is a private member of the handle, which this
// free function cannot read.
bool CanNest(std::uint32_t seqSlot, const Tween& child, std::uint32_t childSlot) {
  if (!child.IsActive()) {
    LogWarning("a sequence was given a tween that is no longer active; ignored");
    return false;
  }
  if (childSlot == seqSlot) {
    LogError("a sequence cannot contain itself");
    return false;
  }
  return true;
}
}  // namespace

Tween& Tween::Append(Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !CanNest(slot_, t, t.slot_)) return *this;
  // The current duration is the sequence's end, so the child starts when everything so far has
  // finished. After appending 1 and 2 second tweens, the second starts at 1 and the duration is 3.
  m->AddItem(slot_, d->duration, t.slot_, {}, false);
  return *this;
}
Tween& Tween::Prepend(Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !CanNest(slot_, t, t.slot_)) return *this;
  m->AddItem(slot_, 0, t.slot_, {}, true);
  return *this;
}
Tween& Tween::Join(Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !CanNest(slot_, t, t.slot_)) return *this;
  // Starts together with whatever was added last, wherever that was: after an Insert at 0.2, a
  // Join also starts at 0.2.
  m->AddItem(slot_, d->lastInsert, t.slot_, {}, false);
  return *this;
}
Tween& Tween::Insert(float at, Tween t) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !CanNest(slot_, t, t.slot_)) return *this;
  m->AddItem(slot_, at > 0 ? at : 0, t.slot_, {}, false);
  return *this;
}
Tween& Tween::AppendInterval(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !(seconds > 0)) return *this;
  // The gap counts as the last insertion, so a following Join starts at the beginning of the gap,
  // while a following Append starts after it.
  d->lastInsert = d->duration;
  d->duration += seconds;
  return *this;
}
Tween& Tween::PrependInterval(float seconds) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !(seconds > 0)) return *this;
  // Everything already placed moves back by the same amount, which keeps the items sorted. With
  // lastInsert at 0, a following Join starts at the very beginning.
  for (auto& item : d->items) item.at += seconds;
  d->duration += seconds;
  d->lastInsert = 0;
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !fn) return *this;
  // The child slot 0 is only a filler here: AddItem looks at the callback first and ignores the
  // slot when there is one.
  m->AddItem(slot_, d->duration, 0, std::move(fn), false);
  return *this;
}
Tween& Tween::InsertCallback(float at, std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !fn) return *this;
  m->AddItem(slot_, at > 0 ? at : 0, 0, std::move(fn), false);
  return *this;
}
Tween& Tween::JoinCallback(std::function<void()> fn) {
  TWEEN_DATA_OR_RETURN(*this);
  if (d->prop != TweenManager::Prop::Sequence || !fn) return *this;
  m->AddItem(slot_, d->lastInsert, 0, std::move(fn), false);
  return *this;
}

void Tween::Kill(bool complete) {
  TWEEN_DATA_OR_RETURN();
  // The parent field holds the sequence's slot plus one, so that 0 can mean no parent; hence the
  // subtraction while climbing to the outermost sequence.
  std::uint32_t root = slot_;
  // A nested tween is not driven on its own: killing it kills the sequence.
  while (m->At(root).parent != 0) root = m->At(root).parent - 1;
  m->Kill(root, complete, false);
}
void Tween::Complete() { Kill(true); }
void Tween::Pause() {
  TWEEN_DATA_OR_RETURN();
  // The flag takes effect in Advance, which returns before counting delay or time.
  d->playing = false;
}
void Tween::Play() {
  TWEEN_DATA_OR_RETURN();
  d->playing = true;
}
void Tween::Restart() {
  TWEEN_DATA_OR_RETURN();
  // The start values sampled at the first start are kept, so the tween replays the same path and
  // OnStart is not called again. The delay is waited for once more, although the target goes back
  // to its start value at once. A tween that was killed on completion cannot be restarted, as its
  // handle no longer finds an entry.
  d->elapsed = 0;
  d->delayElapsed = 0;
  d->completedLoops = 0;
  d->complete = false;
  d->playing = true;
  // Below any item time, so callbacks placed at 0 count as not yet passed.
  d->lastSequenceTime = -1;
  if (d->started) m->Apply(slot_, *d, 0);
}

#undef TWEEN_DATA_OR_RETURN

// --- factories ----------------------------------------------------------------

namespace {
using Prop = TweenManager::Prop;

// At most four values fit; components that are not given stay 0. The target must be of the type
// that the property implies, because ReadValue and WriteValue cast it without a check.
Tween Make(const Object* target, Prop prop, std::uint8_t mask, std::initializer_list<float> end, float duration) {
  if (target == nullptr) {
    LogError("a tween needs a target");
    return {};
  }
  float values[4] = {};
  std::size_t i = 0;
  for (float v : end) values[i++] = v;
  return target->GetEngine().TweenSystem().Create(prop, target->Id(), mask, values, duration);
}
}  // namespace

// In the mask, bit i selects component i: 1, 2 and 4 are x, y and z, so 7 is all three. For colors
// 8 is alpha alone and 15 is all four channels.
Tween Tweens::LocalMove(Node* t, Vector3 to, float d) { return Make(t, Prop::LocalPosition, 7, {to.x, to.y, to.z}, d); }
Tween Tweens::LocalMoveX(Node* t, float to, float d) { return Make(t, Prop::LocalPosition, 1, {to, 0, 0}, d); }
Tween Tweens::LocalMoveY(Node* t, float to, float d) { return Make(t, Prop::LocalPosition, 2, {0, to, 0}, d); }
Tween Tweens::LocalMoveZ(Node* t, float to, float d) { return Make(t, Prop::LocalPosition, 4, {0, 0, to}, d); }
Tween Tweens::Move(Node* t, Vector3 to, float d) { return Make(t, Prop::Position, 7, {to.x, to.y, to.z}, d); }
Tween Tweens::MoveX(Node* t, float to, float d) { return Make(t, Prop::Position, 1, {to, 0, 0}, d); }
Tween Tweens::MoveY(Node* t, float to, float d) { return Make(t, Prop::Position, 2, {0, to, 0}, d); }
Tween Tweens::AnchorPos(Node* t, Vector2 to, float d) { return Make(t, Prop::AnchoredPosition, 3, {to.x, to.y}, d); }
Tween Tweens::SizeDelta(Node* t, Vector2 to, float d) { return Make(t, Prop::SizeDelta, 3, {to.x, to.y}, d); }
Tween Tweens::Scale(Node* t, Vector3 to, float d) { return Make(t, Prop::Scale, 7, {to.x, to.y, to.z}, d); }
Tween Tweens::Scale(Node* t, float to, float d) { return Make(t, Prop::Scale, 7, {to, to, to}, d); }
Tween Tweens::ScaleX(Node* t, float to, float d) { return Make(t, Prop::Scale, 1, {to, 0, 0}, d); }
Tween Tweens::ScaleY(Node* t, float to, float d) { return Make(t, Prop::Scale, 2, {0, to, 0}, d); }
Tween Tweens::LocalRotate(Node* t, float deg, float d) { return Make(t, Prop::LocalRotation, 1, {deg}, d); }
Tween Tweens::Rotate(Node* t, float deg, float d) { return Make(t, Prop::Rotation, 1, {deg}, d); }
Tween Tweens::Color(Image* t, ::Orvane::Engine::Color c, float d) {
  return Make(t, Prop::ImageColor, 15, {c.r, c.g, c.b, c.a}, d);
}
// Only alpha is in the mask, so the zeros given for the other channels are never used and the
// image keeps its own color.
Tween Tweens::Fade(Image* t, float a, float d) { return Make(t, Prop::ImageColor, 8, {0, 0, 0, a}, d); }
Tween Tweens::FillAmount(Image* t, float to, float d) { return Make(t, Prop::ImageFill, 1, {to}, d); }
Tween Tweens::Color(Text* t, ::Orvane::Engine::Color c, float d) {
  return Make(t, Prop::TextColor, 15, {c.r, c.g, c.b, c.a}, d);
}
Tween Tweens::Fade(Text* t, float a, float d) { return Make(t, Prop::TextColor, 8, {0, 0, 0, a}, d); }
Tween Tweens::Fade(CanvasGroup* t, float a, float d) { return Make(t, Prop::GroupAlpha, 1, {a}, d); }

Tween Tweens::PunchScale(Node* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween tw = Make(t, Prop::PunchScale, 7, {punch.x, punch.y, punch.z}, duration);
  // A null target has already been reported by Make, so the settings are skipped and the empty
  // handle is returned.
  if (auto* d = t ? t->GetEngine().TweenSystem().Get(tw.slot_, tw.generation_) : nullptr) {
    d->vibrato = static_cast<float>(vibrato > 0 ? vibrato : 1);
    // Scales the swings against the punch direction: at 0 the value never passes to the other side
    // of its start, at 1 both sides swing alike.
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  }
  return tw;
}

Tween Tweens::PunchPosition(Node* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween tw = Make(t, Prop::PunchPosition, 7, {punch.x, punch.y, punch.z}, duration);
  if (auto* d = t ? t->GetEngine().TweenSystem().Get(tw.slot_, tw.generation_) : nullptr) {
    d->vibrato = static_cast<float>(vibrato > 0 ? vibrato : 1);
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  }
  return tw;
}

Tween Tweens::ShakePosition(Node* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Tween tw = Make(t, Prop::Shake, 7, {strength.x, strength.y, strength.z}, duration);
  if (auto* d = t ? t->GetEngine().TweenSystem().Get(tw.slot_, tw.generation_) : nullptr) {
    d->vibrato = static_cast<float>(vibrato > 0 ? vibrato : 1);
    d->randomness = std::clamp(randomness, 0.0f, 180.0f);
    d->fadeOut = fadeOut;
    // Drawn once for each shake, so its whole path is fixed from here on and a restart repeats it.
    d->seed = t->GetEngine().Random().NextUInt();
    // Apply feeds the eased fraction to the shake, so a linear ease spaces the jolts evenly in
    // time.
    d->ease = Ease::Linear;
  }
  return tw;
}

Tween Tweens::To(const Object* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
  // Checked up front because both functions are later called without a test for being empty.
  if (!getter || !setter) {
    LogError("Tweens::To needs a getter and a setter");
    return {};
  }
  Tween tw = Make(owner, Prop::Custom, 1, {to}, duration);
  if (auto* d = owner ? owner->GetEngine().TweenSystem().Get(tw.slot_, tw.generation_) : nullptr) {
    // Nothing has called the getter yet: the start value is read in Startup, at the first advance
    // after any delay.
    d->getter = std::move(getter);
    d->setter = std::move(setter);
  }
  return tw;
}

Tween Tweens::Sequence(const Object* owner) {
  // The duration starts at 0 and grows as items are added. The owner serves as the target, so the
  // sequence ends when the owner is destroyed.
  Tween tw = Make(owner, Prop::Sequence, 0, {}, 0);
  if (auto* d = owner ? owner->GetEngine().TweenSystem().Get(tw.slot_, tw.generation_) : nullptr) {
    // The ease bends the time of the whole sequence; a linear one lets the children run at their
    // own speed.
    d->ease = Ease::Linear;
  }
  return tw;
}

int Tweens::Kill(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  return target->GetEngine().TweenSystem().KillTarget(target->Id(), complete);
}

// --- manager ------------------------------------------------------------------

TweenManager::~TweenManager() = default;

Tween TweenManager::Create(Prop prop, ObjectId target, std::uint8_t mask, const float* end, float duration) {
  std::uint32_t slot = entries_.Add();
  Data& d = entries_[slot];
  d.prop = prop;
  d.target = target;
  d.mask = mask;
  for (int i = 0; i < 4; ++i) d.end[i] = end[i];
  // A zero or negative duration jumps to the end at the first advance.
  d.duration = duration > 0 && std::isfinite(duration) ? duration : 0;
  // When set, Advance counts the first step as zero time, so the tween first shows its start value
  // instead of jumping ahead by a frame.
  d.skipFirst = engine_->TweenStepPending();
  order_.push_back(slot);
  return Tween(engineAnchor_, slot, entries_.Generation(slot));
}

TweenManager::Data* TweenManager::Get(std::uint32_t slot, std::uint32_t generation) {
  return entries_.Find(slot, generation);
}

const TweenManager::Data* TweenManager::Get(std::uint32_t slot, std::uint32_t generation) const {
  return entries_.Find(slot, generation);
}

double TweenManager::LoopDuration(const Data& d) const { return d.duration; }

double TweenManager::TotalDuration(const Data& d) const {
  if (d.duration <= 0) return 0;
  // Inside a sequence the total has to stay finite, because the child's position is clamped to it;
  // an endless child therefore counts as one loop.
  if (d.loops < 0) return d.parent != 0 ? d.duration : kInfinite;
  return static_cast<double>(d.duration) * d.loops;
}

bool TweenManager::TargetUsable(const Data& d) const { return Object::IsUsable(d.target); }

// A sequence depends on its children's targets as well as its own: if one child's target is
// destroyed, the whole sequence is unusable. Children that are no longer alive do not count.
bool TweenManager::TreeUsable(const Data& d) const {
  if (!TargetUsable(d)) return false;
  for (const Item& item : d.items) {
    if (item.slot == 0 && item.callback) continue;
    if (Alive(item.slot) && !TreeUsable(entries_[item.slot])) return false;
  }
  return true;
}

void TweenManager::AddItem(std::uint32_t seqSlot, float at, std::uint32_t child, std::function<void()> callback,
                           bool prepend) {
  Data& seq = entries_[seqSlot];
  Item item;
  item.at = at;
  item.callback = std::move(callback);
  float length = 0;
  // An item is either a callback, which takes no time, or a child tween.
  if (!item.callback) {
    Data& c = entries_[child];
    if (c.parent != 0) {
      LogWarning("a tween can belong to one sequence only; ignored");
      return;
    }
    // From here on the sequence drives the child: Update skips it, and Reap drops it from the
    // top-level order because the order is now marked dirty.
    c.parent = seqSlot + 1;
    orderDirty_ = true;
    item.slot = child;
    // Measured once, now. A child's delay, loops and duration should be set before it is added,
    // because later changes do not lengthen the sequence. A 0.5 second tween with delay 0.25 and 2
    // loops takes 1.25.
    length = c.delay + static_cast<float>(c.loops < 0 ? c.duration : c.duration * static_cast<float>(c.loops));
    if (c.loops < 0) c.loops = 1;  // no endless loops inside a sequence
  }
  if (prepend) {
    // Existing items move back by the new child's length, delay included, which frees the time
    // from 0 on. Putting the item first keeps the list sorted.
    for (Item& other : seq.items) other.at += length;
    seq.duration += length;
    item.at = 0;
    seq.items.insert(seq.items.begin(), std::move(item));
    seq.lastInsert = 0;
    return;
  }
  seq.lastInsert = at;
  // An item that lies inside the present span does not lengthen the sequence: inserting 0.5
  // seconds at 1 into a 3 second sequence leaves it at 3.
  seq.duration = std::max(seq.duration, at + length);
  // upper_bound places the item after others with the same time, so items that share a time run in
  // the order they were added.
  auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                              [](float value, const Item& i) { return value < i.at; });
  seq.items.insert(pos, std::move(item));
}

void TweenManager::Call(std::function<void()>& fn) {
  if (!fn) return;
  // While the depth is above 0 neither Kill nor Update reaps, so a callback that kills its own
  // tween does not free the function it is running in.
  ++callbackDepth_;
  SafeCall("tween callback", [&fn] { fn(); });
  --callbackDepth_;
}

// Fills only the components the property has and leaves the rest of the array as it was, so
// callers pass a zeroed one. A destroyed target gives false.
bool TweenManager::ReadValue(const Data& d, float* out) const {
  Object* o = Detail::ResolveObject(d.target);
  if (o == nullptr) return false;
  switch (d.prop) {
    case Prop::LocalPosition: {
      Vector3 p = static_cast<Node*>(o)->LocalPosition();
      out[0] = p.x, out[1] = p.y, out[2] = p.z;
      return true;
    }
    case Prop::Position: {
      Vector3 p = static_cast<Node*>(o)->Position();
      out[0] = p.x, out[1] = p.y, out[2] = p.z;
      return true;
    }
    case Prop::PunchPosition:
    case Prop::Shake: {
      Vector3 p = static_cast<Node*>(o)->LocalPosition();
      out[0] = p.x, out[1] = p.y, out[2] = p.z;
      return true;
    }
    case Prop::AnchoredPosition: {
      Vector2 p = static_cast<Node*>(o)->AnchoredPosition();
      out[0] = p.x, out[1] = p.y;
      return true;
    }
    case Prop::SizeDelta: {
      Vector2 p = static_cast<Node*>(o)->SizeDelta();
      out[0] = p.x, out[1] = p.y;
      return true;
    }
    case Prop::Scale:
    case Prop::PunchScale: {
      Vector3 s = static_cast<Node*>(o)->LocalScale();
      out[0] = s.x, out[1] = s.y, out[2] = s.z;
      return true;
    }
    case Prop::LocalRotation: out[0] = static_cast<Node*>(o)->LocalRotation(); return true;
    case Prop::Rotation: out[0] = static_cast<Node*>(o)->Rotation(); return true;
    case Prop::ImageColor: {
      ::Orvane::Engine::Color c = static_cast<Image*>(o)->GetColor();
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return true;
    }
    case Prop::TextColor: {
      ::Orvane::Engine::Color c = static_cast<Text*>(o)->GetColor();
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return true;
    }
    case Prop::ImageFill: out[0] = static_cast<Image*>(o)->FillAmount(); return true;
    case Prop::GroupAlpha: out[0] = static_cast<CanvasGroup*>(o)->alpha; return true;
    case Prop::Custom: out[0] = d.getter(); return true;
    case Prop::Sequence: return true;
  }
  return false;
}

void TweenManager::WriteValue(Data& d, const float* v) {
  Object* o = Detail::ResolveObject(d.target);
  if (o == nullptr) return;
  switch (d.prop) {
    case Prop::LocalPosition:
    case Prop::PunchPosition:
    case Prop::Shake: static_cast<Node*>(o)->SetLocalPosition({v[0], v[1], v[2]}); break;
    case Prop::Position: static_cast<Node*>(o)->SetPosition({v[0], v[1], v[2]}); break;
    case Prop::AnchoredPosition: static_cast<Node*>(o)->SetAnchoredPosition({v[0], v[1]}); break;
    case Prop::SizeDelta: static_cast<Node*>(o)->SetSizeDelta({v[0], v[1]}); break;
    case Prop::Scale:
    case Prop::PunchScale: static_cast<Node*>(o)->SetLocalScale({v[0], v[1], v[2]}); break;
    case Prop::LocalRotation: static_cast<Node*>(o)->SetLocalRotation(v[0]); break;
    case Prop::Rotation: {
      Node* n = static_cast<Node*>(o);
      // The target angle is in world terms, but only the local one can be set, so the parent's
      // rotation is taken off: 90 under a parent at 30 becomes a local 60.
      float parent = n->Parent() != nullptr ? n->Parent()->Rotation() : 0.0f;
      n->SetLocalRotation(v[0] - parent);
      break;
    }
    case Prop::ImageColor: static_cast<Image*>(o)->SetColor({v[0], v[1], v[2], v[3]}); break;
    case Prop::TextColor: static_cast<Text*>(o)->SetColor({v[0], v[1], v[2], v[3]}); break;
    case Prop::ImageFill: static_cast<Image*>(o)->SetFillAmount(v[0]); break;
    case Prop::GroupAlpha: static_cast<CanvasGroup*>(o)->alpha = v[0]; break;
    case Prop::Custom: d.setter(v[0]); break;
    case Prop::Sequence: break;
  }
}

// Runs at the first advance rather than at creation, so the start value is whatever the target has
// by then, including changes made by tweens that ran before it.
void TweenManager::Startup(Data& d) {
  d.started = true;
  if (d.prop == Prop::Sequence) return;
  float current[4] = {};
  ReadValue(d, current);
  for (int i = 0; i < 4; ++i) {
    if (!(d.mask & (1 << i))) {
      d.start[i] = current[i];
      d.change[i] = 0;
      continue;
    }
    // For these the end value is an amplitude around the start, so relative and from do not apply.
    if (d.prop == Prop::PunchScale || d.prop == Prop::PunchPosition || d.prop == Prop::Shake) {
      d.start[i] = current[i];
      d.change[i] = d.end[i];  // the punch or the strength
      continue;
    }
    // At a current value of 10 with end 5, a relative tween runs from 10 to 15 and a plain one
    // from 10 to 5. From swaps the ends: 15 to 10 and 5 to 10.
    float target = d.relative ? current[i] + d.end[i] : d.end[i];
    if (d.from) {
      d.start[i] = target;
      d.change[i] = current[i] - target;
    } else {
      d.start[i] = current[i];
      d.change[i] = target - current[i];
    }
  }
  Call(d.onStart);
}

void TweenManager::ApplyValue(Data& d, float eased, int loopIndex) {
  float v[4] = {};
  // The current value is read again each time so that components outside the mask are written back
  // unchanged. This lets a tween on x and another on y of the same position run side by side.
  ReadValue(d, v);
  // Each incremental loop starts where the last one ended: from 0 with change 10, halfway through
  // loop index 2 gives 10 * (2 + 0.5) = 25.
  float offsetLoops = d.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
  switch (d.prop) {
    case Prop::PunchScale:
    case Prop::PunchPosition: {
      float k = PunchCurve(eased, d.vibrato, d.elasticity);
      for (int i = 0; i < 3; ++i)
        if (d.mask & (1 << i)) v[i] = d.start[i] + d.change[i] * k;
      break;
    }
    case Prop::Shake: {
      // The time is cut into equal segments with a random point at each inner boundary: vibrato 10
      // over 0.5 seconds makes 5 segments. At fraction 0.5, s is 2.5, so the position is halfway
      // between points 2 and 3.
      float shakes = std::max(1.0f, std::round(d.vibrato * d.duration));
      float s = eased * shakes;
      int k = static_cast<int>(std::floor(s));
      float local = s - static_cast<float>(k);
      auto offset = [&](int index, int axis) -> float {
        if (index <= 0 || static_cast<float>(index) >= shakes) return 0;  // starts and ends at rest
        std::uint32_t h = Hash(d.seed, static_cast<std::uint32_t>(index));
        float base = Unit(Hash(d.seed, 0)) * 360.0f;
        // Each point lies roughly opposite the one before, because of the added half turn, and
        // strays from that line by up to randomness degrees either way.
        float angle = base + 180.0f * static_cast<float>(index) + (Unit(h) * 2 - 1) * d.randomness;
        float radians = angle * kTwoPi / 360.0f;
        // With fading on and 5 segments, point 1 has strength 0.8 and point 4 has 0.2.
        float fade = d.fadeOut ? 1 - static_cast<float>(index) / shakes : 1.0f;
        // Varies each jolt between half and full strength before the fade. It reads a shifted part
        // of the same hash, so no further random draw is needed.
        float magnitude = fade * (0.5f + 0.5f * Unit(h >> 7));
        float dir = axis == 0 ? std::cos(radians) : axis == 1 ? std::sin(radians) : (Unit(h >> 3) * 2 - 1);
        return dir * magnitude;
      };
      for (int i = 0; i < 3; ++i) {
        if (!(d.mask & (1 << i))) continue;
        float a = offset(k, i), b = offset(k + 1, i);
        v[i] = d.start[i] + d.change[i] * (a + (b - a) * local);
      }
      break;
    }
    default:
      for (int i = 0; i < 4; ++i)
        if (d.mask & (1 << i)) v[i] = d.start[i] + d.change[i] * (offsetLoops + eased);
      break;
  }
  WriteValue(d, v);
}

void TweenManager::Apply(std::uint32_t slot, Data& d, double position) {
  double dur = d.duration;
  int loopIndex = 0;
  // A tween without duration keeps this fraction, so it lands on its end value at once.
  double frac = 1;
  if (dur > 0) {
    double loopsDone = std::floor(position / dur);
    // At or past the end the last loop is held at its finish. With 3 loops of 2 seconds, position
    // 6 is loop 2 at fraction 1; the division alone would give loop 3 at fraction 0 and snap back
    // to the start.
    if (d.loops >= 0 && loopsDone >= d.loops) {
      loopIndex = d.loops - 1;
      frac = 1;
    } else {
      loopIndex = static_cast<int>(loopsDone);
      // With 2 second loops, position 5 is loop index 2 at fraction 0.5.
      frac = (position - loopsDone * dur) / dur;
    }
  }
  // Odd loops run from end to start: a quarter into loop 1 the fraction is 0.75. The ease is
  // applied after mirroring, so the way back retraces the way out.
  bool backwards = d.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  float linear = static_cast<float>(backwards ? 1 - frac : frac);
  float eased = Evaluate(d.ease, linear, d.amplitude, d.period);
  if (linear >= 1) eased = Evaluate(d.ease, 1, d.amplitude, d.period);

  if (d.prop != Prop::Sequence) {
    ApplyValue(d, eased, loopIndex);
    return;
  }
  // A sequence: drive the items to the sequence time.
  double seqTime = static_cast<double>(eased) * dur;
  // NOTE: each loop that ended since the last advance runs its remaining
  // items to the end first (callbacks included), then the next loop starts.
  while (d.loopType == LoopType::Restart && d.completedLoops < loopIndex && Alive(slot)) {
    for (std::size_t i = 0; i < d.items.size() && Alive(slot); ++i) {
      Item& item = d.items[i];
      if (item.callback) {
        // Only callbacks the ended loop had not reached yet are called. With duration 1, a
        // callback at 0.9 and a step from 0.8 to 2.3, it runs once for each of the two loops that
        // ended.
        if (d.lastSequenceTime < item.at && item.at <= dur + kTimeEpsilon) Call(d.items[i].callback);
      } else if (Alive(item.slot)) {
        Data& child = entries_[item.slot];
        // A long step can pass over a child that never began, so its start value is sampled before
        // it is moved to its end.
        if (!child.started) Startup(child);
        double total = TotalDuration(child);
        Apply(item.slot, child, std::clamp(dur - item.at - child.delay, 0.0, total));
      }
    }
    d.lastSequenceTime = -1;
    ++d.completedLoops;
  }
  if (!Alive(slot)) return;
  d.completedLoops = loopIndex;
  // Kept from the previous step, since callbacks are chosen by the span between the last time and
  // the new one.
  double last = d.lastSequenceTime;
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    if (!Alive(slot)) return;
    Item& item = d.items[i];
    if (item.callback) {
      // The first half covers time moving forward, the second time moving backward, as in a yoyo
      // loop. A callback at 0.5 is crossed both by a step from 0.4 to 0.6 and by one from 0.6 to
      // 0.4.
      bool crossed = (last < item.at && item.at <= seqTime + kTimeEpsilon) ||
                     (seqTime - kTimeEpsilon <= item.at && item.at < last);
      if (crossed) Call(d.items[i].callback);
      continue;
    }
    if (!Alive(item.slot)) continue;
    std::uint32_t childSlot = item.slot;
    Data& child = entries_[childSlot];
    // The child's own clock: at sequence time 2, a child placed at 1 with delay 0.25 is at 0.75.
    double childPos = seqTime - item.at - child.delay;
    if (childPos < -kTimeEpsilon) {
      if (child.started) Apply(childSlot, child, 0);
      continue;
    }
    // Sampled only when the child's turn comes, so it picks up from where earlier items left the
    // target.
    if (!child.started) Startup(child);
    double total = TotalDuration(child);
    double clamped = std::clamp(childPos, 0.0, total);
    child.elapsed = clamped;
    Apply(childSlot, child, clamped);
    // The complete flag makes the child's callbacks run on reaching the end, not on each later
    // step that holds it there. Clearing the flag when time is before the end lets them run again
    // in another loop.
    if (clamped + kTimeEpsilon >= total && !child.complete) {
      child.complete = true;
      Call(child.onStepComplete);
      Call(child.onComplete);
    } else if (clamped + kTimeEpsilon < total) {
      child.complete = false;
    }
  }
  d.lastSequenceTime = seqTime;
}

void TweenManager::Advance(std::uint32_t slot, double dt) {
  Data& d = entries_[slot];
  if (!TreeUsable(d)) {
    Kill(slot, false, true);  // the target is gone: killed without callbacks
    return;
  }
  if (!d.playing || d.complete) return;
  if (d.skipFirst) {
    d.skipFirst = false;
    dt = 0;
  }
  if (d.delayElapsed < d.delay) {
    d.delayElapsed += static_cast<float>(dt);
    if (d.delayElapsed + kTimeEpsilon < d.delay) return;
    // Time beyond the delay goes to the animation: with delay 0.5, 0.4 already waited and a step
    // of 0.3, the tween begins 0.2 in.
    dt = d.delayElapsed - d.delay;
    d.delayElapsed = d.delay;
  }
  if (!d.started) {
    Startup(d);
    // User callbacks can kill this very tween, so liveness is tested after each call that may run
    // one, before the next step uses the entry.
    if (!Alive(slot)) return;
  }
  double total = TotalDuration(d);
  double prev = d.elapsed;
  // Held at the total, so a late frame still applies the exact end. For an endless tween the total
  // is infinite and the time keeps growing.
  d.elapsed = std::min(d.elapsed + dt, total);
  Apply(slot, d, d.elapsed);
  if (!Alive(slot)) return;
  Call(d.onUpdate);
  if (!Alive(slot)) return;
  if (d.duration > 0 && d.prop != Prop::Sequence) {
    double dur = d.duration;
    // Counts the loop ends passed in this step: from 0.9 to 2.1 with 1 second loops is index 0 to
    // 2, so OnStepComplete is called twice. The small tolerance counts a loop that rounding left
    // just short of its end.
    auto before = static_cast<long long>(std::floor(prev / dur + kTimeEpsilon));
    auto after = static_cast<long long>(std::floor(d.elapsed / dur + kTimeEpsilon));
    for (long long k = before; k < after && Alive(slot); ++k) {
      d.completedLoops = static_cast<int>(k + 1);
      Call(d.onStepComplete);
    }
  }
  if (!Alive(slot)) return;
  if (d.elapsed + kTimeEpsilon >= total) {
    d.complete = true;
    // Tweens without duration and sequences skip the loop counting above, so their step callback
    // is made here, before OnComplete.
    if (d.duration <= 0 || d.prop == Prop::Sequence) Call(d.onStepComplete);
    if (!Alive(slot)) return;
    Call(d.onComplete);
    // With auto-kill off, the finished tween stays in the table, marked complete, and can be
    // restarted.
    if (Alive(slot) && d.autoKill) Kill(slot, false, false);
  }
}

void TweenManager::Kill(std::uint32_t slot, bool complete, bool silent) {
  if (!Alive(slot)) return;
  Data& d = entries_[slot];
  // Completing first puts a tween with a finite number of loops at its final value, skipping any
  // remaining delay, and calls OnComplete. A tween already complete, or one whose target is gone,
  // goes straight to being retired.
  if (complete && !d.complete && TreeUsable(d)) {
    if (!d.started) Startup(d);
    double total = TotalDuration(d);
    if (!std::isfinite(total)) total = LoopDuration(d);
    d.elapsed = total;
    Apply(slot, d, total);
    d.complete = true;
    if (!Alive(slot)) return;
    Call(d.onComplete);
    if (!Alive(slot)) return;
  }
  // Retired before OnKill runs, so a second Kill from inside that callback finds the tween dead
  // and returns at once. The entry is kept until Reap, which is why its callback can still be
  // called.
  entries_.Retire(slot);
  reap_.push_back(slot);
  if (!silent) Call(d.onKill);
  RetireChildren(slot);
  orderDirty_ = true;
  // During a walk over the order or inside a callback the freeing is left to whoever finishes
  // last, because compacting would shift the indexes in use.
  if (!walkingOrder_ && callbackDepth_ == 0) Reap();
}

// The tweens a killed sequence drives die with it, without callbacks, and so
// do theirs.
void TweenManager::RetireChildren(std::uint32_t sequence) {
  for (const Item& item : entries_[sequence].items) {
    // Comparing the parent makes sure that only tweens still belonging to this sequence are
    // retired.
    if (item.callback || !Alive(item.slot) || entries_[item.slot].parent != sequence + 1) continue;
    entries_.Retire(item.slot);
    reap_.push_back(item.slot);
    RetireChildren(item.slot);
  }
}

void TweenManager::Reap() {
  if (!orderDirty_ || reaping_) return;
  // Cleared first, so a kill made while slots are being freed marks the order dirty again for the
  // next Reap.
  orderDirty_ = false;
  // NOTE: a slot is reused only once it has left the order, so a tween made
  // during an update is never advanced twice.
  std::size_t out = 0;
  for (std::uint32_t slot : order_) {
    // Besides dead slots this drops nested tweens, which their sequence drives from now on.
    if (Alive(slot) && entries_[slot].parent == 0) order_[out++] = slot;
  }
  // The order is cut to size before anything is freed, so a tween created while captures are
  // destroyed is appended to a finished list.
  order_.resize(out);
  // Freeing drops the callbacks, whose captures may kill or make tweens.
  reaping_ = true;
  // Swapping leaves reap_ empty for kills made during the loop below; they wait for the next Reap
  // and do not change the list being walked.
  freeing_.swap(reap_);
  for (std::uint32_t slot : freeing_) entries_.Free(slot);
  freeing_.clear();
  reaping_ = false;
}

void TweenManager::Update(const FrameTime& time) {
  walkingOrder_ = true;
  // Tweens created by callbacks during this walk lie beyond the count and are first advanced in
  // the next update.
  std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t slot = order_[i];
    if (!Alive(slot)) continue;
    Data& d = entries_[slot];
    if (d.parent != 0) continue;
    // The choice of clock matters only for top-level tweens; a nested one takes its time from its
    // sequence.
    Advance(slot, d.unscaled ? time.unscaledDeltaTime : time.deltaTime);
  }
  walkingOrder_ = false;
  if (callbackDepth_ == 0) Reap();
}

// Counts top-level tweens, so a sequence is one however many children it has. One whose target is
// gone is left out even before Advance has killed it.
std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (std::uint32_t slot : order_) {
    if (!Alive(slot)) continue;
    const Data& d = entries_[slot];
    if (d.parent == 0 && TargetUsable(d)) ++n;
  }
  return n;
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  int n = 0;
  // NOTE: each Kill would otherwise reap at once and compact the order under
  // this loop, which would then skip the tween after each one it kills.
  bool outer = std::exchange(walkingOrder_, true);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    std::uint32_t slot = order_[i];
    if (!Alive(slot)) continue;
    Data& d = entries_[slot];
    // Nested tweens are passed over: they die with their sequence, which is matched by its own
    // owner.
    if (d.parent == 0 && d.target == target) {
      Kill(slot, complete, false);
      ++n;
    }
  }
  // Restores the earlier state, so a call made from within Update leaves the freeing to Update.
  walkingOrder_ = outer;
  if (!walkingOrder_ && callbackDepth_ == 0) Reap();
  return n;
}

}  // namespace Orvane::Engine
