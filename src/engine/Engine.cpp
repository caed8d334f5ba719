/*
 * Runs the main loop over a tree of nodes. Frame advances the clocks and then takes a fixed series
 * of steps, from input and fixed ticks through updates, timers, routines and tweens to deletion
 * and rendering. Components sit in three lists, one per update hook; a removed entry becomes null
 * and is squeezed out later, so hooks may add or remove components during a walk. Starts,
 * deletions and application events wait in queues that are swapped out before they run. Since a
 * hook can delete objects, code that goes on afterwards checks a Ref or the list slot first.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineLog.h"
#include "engine/SafeCall.h"

namespace Orvane::Engine {

namespace {
std::vector<Engine*>& Engines() {
  // Built on first use, so it does not depend on the order in which globals are initialized. The
  // newest engine is last, and Current() returns that one.
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine()
    : anchor_(std::make_unique<Anchor>(this)),
      activeScene_(std::make_unique<Scene>("", true)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      timers_(anchor_->Id()),
      routines_(anchor_->Id()),
      tweens_(this, anchor_->Id()),
      input_(*this),
      scenes_(*this),
      templates_(*this),
      random_(std::make_unique<DefaultRandom>()),
      textMeasurer_(std::make_shared<FixedAdvanceTextMeasurer>()),
      audio_(std::make_shared<NullAudioBackend>()),
      graphics_(std::make_shared<HeadlessGraphicsDevice>()) {
  runner_.reset(new Node(this, "ApplicationRunner"));
  // The runner belongs to no scene, so its active flag is set by hand. GetRoots does not list it
  // either; ForEachComponent adds it itself.
  runner_->activeInHierarchy_ = true;
  Engines().push_back(this);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Every node gets its OnDisable/OnDestroy, as at the end of a run.
  for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    while (!scene->roots_.empty()) scene->roots_.back()->DestroyImmediate();
  }
  // The runner goes after the scene nodes, so it still exists while their hooks run.
  runner_->DestroyImmediate();
  routines_.StopAll();
  runner_.reset();
  auto& engines = Engines();
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

Engine* Engine::Current() {
  auto& engines = Engines();
  return engines.empty() ? nullptr : engines.back();
}

Engine* Engine::FromAnchor(ObjectId anchor) {
  Object* o = Detail::ResolveObject(anchor);
  return o != nullptr ? &o->GetEngine() : nullptr;
}

// A scale of 0 freezes scaled time and the fixed ticks, while unscaled time runs on.
void Engine::SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

void Engine::SetMainThreadQueueStep(std::function<void(double)> step) { mainThreadStep_ = std::move(step); }

void Engine::SetRandom(std::unique_ptr<IRandom> random) {
  // Null keeps the current generator, whereas the setters below replace null with a default
  // object.
  if (random) random_ = std::move(random);
}
void Engine::SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
  textMeasurer_ = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceTextMeasurer>();
}
void Engine::SetAudioBackend(std::shared_ptr<IAudioBackend> audio) {
  audio_ = audio ? std::move(audio) : std::make_shared<NullAudioBackend>();
}
void Engine::SetGraphicsDevice(std::shared_ptr<IGraphicsDevice> device) {
  graphics_ = device ? std::move(device) : std::make_shared<HeadlessGraphicsDevice>();
}

void Engine::SetScreenSize(Vector2 size) {
  if (size.x <= 0 || size.y <= 0 || size == screenSize_) return;
  screenSize_ = size;
  onScreenSizeChanged.Invoke(size);
}

// --- the frame ----------------------------------------------------------------

void Engine::Frame(double dt) {
  if (step_ != FrameStep::Idle) {
    LogError("Frame() called from inside a frame; ignored");
    return;
  }
  // The negated comparison also catches NaN. A bad dt becomes 0, and the frame still runs and is
  // counted.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.time += dt * time_.timeScale;
  gameTimeNow_.store(time_.time, std::memory_order_relaxed);

  step_ = FrameStep::Input;
  DispatchAppEvents();
  input_.ProcessQueued();

  step_ = FrameStep::FixedUpdate;
  fixedAccumulator_ += dt * time_.timeScale;
  int ticks = 0;
  // The epsilon keeps rounding from delaying a tick that is due. With a 0.02 s step, a dt of 0.05
  // runs two ticks and carries 0.01 over to the next frame.
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
    if (ticks == maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall: drop the backlog
      break;
    }
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    RunList(2);
    timers_.RunFixed();
    ++ticks;
  }
  // A tick let through early by the epsilon leaves a tiny negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  step_ = FrameStep::Update;
  // Starts come first, so a component enabled earlier in this frame gets Start and then Update
  // now; one enabled during Update waits for the next frame.
  RunStarts();
  RunList(0);
  timers_.RunFrame(time_);

  step_ = FrameStep::MainThreadQueue;
  if (mainThreadStep_) SafeCall("main-thread queue", [this] { mainThreadStep_(time_.time); });

  step_ = FrameStep::Routines;
  timers_.RunTimers(time_);
  routines_.RunFrameStep(time_);

  step_ = FrameStep::Tweens;
  tweens_.Update(time_);

  step_ = FrameStep::LateUpdate;
  // LateUpdate follows the tweens, so it sees the values they set in this frame.
  RunList(1);

  step_ = FrameStep::EndOfFrame;
  routines_.RunEndOfFrameStep();

  step_ = FrameStep::Destroy;
  // Objects queued by Destroy() normally live until here. Compaction comes second, so the entries
  // cleared by this step go in the same frame.
  RunDestroyQueue();
  CompactLists();

  step_ = FrameStep::Render;
  RenderStep();

  step_ = FrameStep::Idle;
}

void Engine::RegisterComponent(Component* c) {
  // A new component enters all three lists; RunList drops it from those whose hook it does not
  // override.
  for (int l = 0; l < 3; ++l) {
    c->listIndex_[l] = static_cast<std::int32_t>(lists_[l].size());
    lists_[l].push_back(c);
  }
}

void Engine::UnregisterComponent(Component* c) {
  for (int l = 0; l < 3; ++l) {
    std::int32_t i = c->listIndex_[l];
    // The slot must still hold c, so a stale index cannot clear another component's entry. It is
    // set to null, not erased, because RunList may be walking the list.
    if (i >= 0 && static_cast<std::size_t>(i) < lists_[l].size() && lists_[l][static_cast<std::size_t>(i)] == c) {
      lists_[l][static_cast<std::size_t>(i)] = nullptr;
      listsDirty_ = true;
    }
    c->listIndex_[l] = -1;
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int l = 0; l < 3; ++l) {
    auto& list = lists_[l];
    // Entries slide down in order and get their new index. This must not happen during RunList,
    // whose position would then point at another component.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == nullptr) continue;
      list[out] = list[i];
      list[out]->listIndex_[l] = static_cast<std::int32_t>(out);
      ++out;
    }
    list.resize(out);
  }
}

void Engine::RunList(int l) {
  static constexpr std::uint8_t kBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
  auto& list = lists_[l];
  // Hooks may make the list grow, so it is walked by index, and components added meanwhile wait
  // for the next walk.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
    switch (l) {
      case 0: SafeCall("Update", [c] { c->Update(); }); break;
      case 1: SafeCall("LateUpdate", [c] { c->LateUpdate(); }); break;
      default: SafeCall("FixedUpdate", [c] { c->FixedUpdate(); }); break;
    }
    // The base hook ran: the class does not override it.
    if (list[i] == c && !(c->hooks_ & kBits[l])) {
      // Reached only while the slot still holds c. Deleting a component clears its slot, so the
      // test above stops before it reads a deleted c.
      list[i] = nullptr;
      c->listIndex_[l] = -1;
      listsDirty_ = true;
    }
  }
}

void Engine::AddPendingStart(Component* c) {
  if (!c->started_) pendingStart_.emplace_back(c);
}

void Engine::RunStarts() {
  // Components made by a Start get theirs in the same step.
  for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
    // The swap leaves pendingStart_ free for entries added by this batch. What remains after 16
    // passes waits for the next frame, so an endless chain of Starts cannot hang this one.
    startsRunning_.clear();
    std::swap(startsRunning_, pendingStart_);
    for (auto& ref : startsRunning_) {
      Component* c = ref.Get();
      // A component disabled before its turn is dropped here; SetEnabled queues it again when it
      // is turned back on.
      if (c == nullptr || c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
      // Set before the call, so neither a second entry in the queue nor disabling and enabling
      // inside Start runs it again.
      c->started_ = true;
      SafeCall("Start", [c] { c->Start(); });
    }
  }
}

void Engine::QueueDestroy(Object* object) { destroyQueue_.emplace_back(object); }

void Engine::RunDestroyQueue() {
  for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
    destroying_.clear();
    // Objects queued by the hooks below go into the next pass, with at most 16 passes a frame.
    std::swap(destroying_, destroyQueue_);
    for (auto& ref : destroying_) {
      Object* o = ref.Get();
      // An earlier entry may have deleted this object already, as when its node went first.
      if (o == nullptr) continue;
      if (auto* node = dynamic_cast<Node*>(o)) {
        node->DestroyImmediate();
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  // Either hook may delete c, so ref is tested after each one before c is used again.
  Ref<Component> ref(c);
  c->destroying_ = true;
  if (c->enableCalled_) {
    // Cleared before the call, so a nested destruction from inside OnDisable does not run the hook
    // twice.
    c->enableCalled_ = false;
    SafeCall("OnDisable", [c] { c->OnDisable(); });
  }
  if (!ref) return;
  c->destroyed_ = true;
  if (c->awoken_) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
  if (!ref) return;
  UnregisterComponent(c);
  routines_.StopAllOwnedBy(c->Id());
  auto& list = c->node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  // The node owns the component, so this erase deletes c; anything that needs c must come before
  // it.
  if (it != list.end()) list.erase(it);
}

// The three Inject calls only queue an event; the next Frame delivers it in its input step.
void Engine::InjectApplicationPause(bool paused) { appEvents_.push_back({AppEvent::Kind::Pause, paused}); }
void Engine::InjectApplicationFocus(bool focused) { appEvents_.push_back({AppEvent::Kind::Focus, focused}); }
void Engine::InjectQuit() { appEvents_.push_back({AppEvent::Kind::Quit, true}); }

// Works in two phases: it first collects references from the active nodes, parents before
// children, and then calls fn. The tree can therefore change during the calls, and each component
// is checked again just before its turn.
void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
  std::vector<Ref<Component>> all;
  std::vector<Node*> roots;
  GetRoots(roots);
  roots.push_back(runner_.get());
  // Pushed in reverse, so that the stack hands the roots out in their own order; the same goes for
  // children.
  std::vector<Node*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveInHierarchy()) continue;
    for (auto& c : n->components_) all.emplace_back(c.get());
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (auto& ref : all) {
    Component* c = ref.Get();
    if (c != nullptr && c->IsActiveAndEnabled() && !c->destroying_) fn(*c);
  }
}

void Engine::DispatchAppEvents() {
  if (appEvents_.empty()) return;
  appEventsRunning_.clear();
  // An event injected by a handler lands in the emptied queue and waits for the next frame.
  std::swap(appEventsRunning_, appEvents_);
  for (const AppEvent& e : appEventsRunning_) {
    switch (e.kind) {
      case AppEvent::Kind::Pause:
        paused_ = e.value;
        ForEachComponent([&](Component& c) { SafeCall("OnApplicationPause", [&] { c.OnApplicationPause(e.value); }); });
        SafeCall("onApplicationPause", [&] { onApplicationPause.Invoke(e.value); });
        break;
      case AppEvent::Kind::Focus:
        ForEachComponent([&](Component& c) { SafeCall("OnApplicationFocus", [&] { c.OnApplicationFocus(e.value); }); });
        SafeCall("onApplicationFocus", [&] { onApplicationFocus.Invoke(e.value); });
        break;
      case AppEvent::Kind::Quit:
        // Only the first quit is announced; later ones are dropped.
        if (quitRequested_) break;
        quitRequested_ = true;
        ForEachComponent([&](Component& c) { SafeCall("OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
        SafeCall("onApplicationQuit", [&] { onApplicationQuit.Invoke(); });
        break;
    }
  }
}

// --- nodes --------------------------------------------------------------------

Node* Engine::CreateNode(std::string name, Node* parent) {
  auto node = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node* raw = node.get();
  if (parent != nullptr) {
    // A child made under a dying node is marked as dying too, so the plain-name and tag searches
    // pass over it.
    if (parent->destroying_) raw->destroying_ = true;
    raw->AttachTo(parent, std::move(node));
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    // While a scene is being built, new root nodes go into it and not into the active scene.
    Scene* scene = scenes_.building_ != nullptr ? scenes_.building_ : activeScene_.get();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(node));
    raw->activeInHierarchy_ = scene->IsLoaded();
  }
  return raw;
}

void Engine::GetRoots(std::vector<Node*>& out) const {
  for (auto& r : activeScene_->roots_) out.push_back(r.get());
  for (auto& r : persistentScene_->roots_) out.push_back(r.get());
}

Node* Engine::Find(std::string_view path) const {
  // "Canvas/Panel/Title" splits into the root name "Canvas" and the rest "Panel/Title", which the
  // root's own Find resolves.
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
  std::vector<Node*> roots;
  GetRoots(roots);
  if (path.find('/') != std::string_view::npos) {
    for (Node* r : roots) {
      if (r->Name() != first || !r->ActiveInHierarchy()) continue;
      Node* n = r->Find(rest);
      // If this root has no active match, the next root of the same name is tried.
      if (n != nullptr && n->ActiveInHierarchy()) return n;
    }
    return nullptr;
  }
  // A plain name: any active node with it, roots first.
  for (Node* r : roots)
    if (r->ActiveInHierarchy() && r->Name() == path && !r->destroying_) return r;
  std::vector<Node*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Skipping a node here skips its whole subtree, since its children are never pushed.
    if (!n->ActiveInHierarchy() || n->destroying_) continue;
    if (n->Name() == path) return n;
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// Appends matches to out without clearing it, in tree order with the active scene first;
// FindWithTag takes the first of them.
void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<Node*>& out) const {
  std::vector<Node*> roots;
  GetRoots(roots);
  std::vector<Node*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveInHierarchy() || n->destroying_) continue;
    if (n->Tag() == tag) out.push_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
}

Node* Engine::FindWithTag(std::string_view tag) const {
  std::vector<Node*> found;
  FindGameObjectsWithTag(tag, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace Orvane::Engine
