#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineLog.h"
#include "engine/Event.h"
#include "engine/FrameTime.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Schedule.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/backend/AudioBackend.h"
#include "engine/backend/GraphicsDevice.h"
#include "engine/backend/RenderBackend.h"
#include "engine/backend/TextMeasurer.h"

namespace Orvane::Engine {

// The steps of one frame, in order.
enum class FrameStep : std::uint8_t {
  Idle,            // between frames
  Input,           // queued input and application events
  FixedUpdate,     // 50 Hz ticks: FixedUpdate hooks, fixed callbacks
  Update,          // Start of new components, Update, per-frame callbacks
  MainThreadQueue, // the application's main-thread queue
  Routines,        // timers, then routines
  Tweens,
  LateUpdate,
  EndOfFrame,      // routines waiting for the end of the frame
  Destroy,         // nodes and components marked for destruction
  Render,          // layout, then the render backend
};

// The engine: the node tree, the frame loop and its services. Headless by
// default (no window, a manual clock): call Frame(dt) to run one frame.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently created engine that still exists.
  static Engine* Current();

  // --- the frame loop ---------------------------------------------------------
  // Runs one frame that advances the clocks by dt real seconds.
  void Frame(double dt);
  const FrameTime& Time() const { return time_; }
  void SetTimeScale(float scale);
  FrameStep CurrentStep() const { return step_; }
  bool InFrame() const { return step_ != FrameStep::Idle; }
  // The game (scaled) time, readable from any thread.
  double GameTimeNow() const { return gameTimeNow_.load(std::memory_order_relaxed); }
  // Most fixed ticks one frame runs; time beyond them is dropped.
  int maxFixedStepsPerFrame = 8;

  // The single slot at the "main-thread queue" step, given the game time.
  // The application's main-thread dispatcher drains its queue here.
  void SetMainThreadQueueStep(std::function<void(double gameTime)> step);

  // --- nodes ------------------------------------------------------------------
  // A new node under `parent`, or a root of the active scene.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // A root that never belongs to a scene and survives every load: the owner
  // of work that outlives views (the application runner).
  Node& Runner() { return *runner_; }
  // Active nodes only, like the original engine's lookups. `path` may be a
  // name or "Root/Child/...".
  Node* Find(std::string_view path) const;
  Node* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<Node*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // Roots in drawing order: the active scene's, then the surviving ones.
  void GetRoots(std::vector<Node*>& out) const;
  Scene& ActiveScene() { return *activeScene_; }

  // --- services ---------------------------------------------------------------
  Input& GetInput() { return input_; }
  SceneManager& Scenes() { return scenes_; }
  TemplateRegistry& Templates() { return templates_; }
  AtlasRegistry& Atlases() { return atlases_; }
  TimerScheduler& Timers() { return timers_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& TweenSystem() { return tweens_; }
  IRandom& Random() { return *random_; }
  void SetRandom(std::unique_ptr<IRandom> random);

  // --- backends ---------------------------------------------------------------
  // Null: nothing is drawn (the render step is skipped).
  void SetRenderBackend(IRenderBackend* backend) { renderBackend_ = backend; }
  IRenderBackend* RenderBackend() const { return renderBackend_; }
  void SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer);
  ITextMeasurer& TextMeasurer() const { return *textMeasurer_; }
  void SetAudioBackend(std::shared_ptr<IAudioBackend> audio);
  IAudioBackend& Audio() const { return *audio_; }
  void SetGraphicsDevice(std::shared_ptr<IGraphicsDevice> device);
  IGraphicsDevice& Graphics() const { return *graphics_; }
  // The drawing list the render step builds (also without a backend, when
  // asked: BuildRenderList).
  const RenderList& LastRenderList() const { return renderList_; }
  void BuildRenderList(RenderList& out);
  // Runs the layout groups and size fitters now.
  void RebuildLayout();

  // --- screen and application -------------------------------------------------
  Vector2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size);
  Event<Vector2> onScreenSizeChanged;

  // Application events, raised at the input step of the next frame; the
  // components' OnApplicationPause/Focus/Quit hooks run first.
  void InjectApplicationPause(bool paused);
  void InjectApplicationFocus(bool focused);
  void InjectQuit();
  Event<bool> onApplicationPause;
  Event<bool> onApplicationFocus;
  Event<> onApplicationQuit;
  bool QuitRequested() const { return quitRequested_; }
  bool IsPaused() const { return paused_; }

  // --- internals used by nodes and components ----------------------------------
  void QueueDestroy(Object* object);
  // Layout groups and size fitters, run before drawing.
  void RegisterLayout(Component* layout);
  void UnregisterLayout(Component* layout);
  ObjectId AnchorId() const { return anchor_->Id(); }
  static Engine* FromAnchor(ObjectId anchor);
  // True while a tween made now should wait for the next frame to advance.
  bool TweenStepPending() const { return step_ != FrameStep::Idle && step_ <= FrameStep::Tweens; }

 private:
  friend class Node;
  friend class Component;
  friend class SceneManager;

  // Lets weak handles find their engine (and notice when it is gone).
  class Anchor final : public Object {
   public:
    explicit Anchor(Engine* engine) : Object(engine) {}
  };
  struct AppEvent {
    enum class Kind : std::uint8_t { Pause, Focus, Quit } kind;
    bool value;
  };

  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  void AddPendingStart(Component* component);
  void RunStarts();
  void RunList(int list);
  void CompactLists();
  void RunDestroyQueue();
  void DestroyComponentNow(Component* component);
  void DispatchAppEvents();
  void ForEachComponent(const std::function<void(Component&)>& fn);
  void RenderStep();
  template <class T>
  static void CollectFrom(const Node* node, std::vector<T*>& out, bool includeInactive, bool firstOnly);

  std::unique_ptr<Anchor> anchor_;
  FrameTime time_;
  std::atomic<double> gameTimeNow_{0};
  FrameStep step_ = FrameStep::Idle;
  double fixedAccumulator_ = 0;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Node> runner_;

  std::vector<Component*> lists_[3];
  bool listsDirty_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startsRunning_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroying_;
  std::vector<AppEvent> appEvents_;
  std::vector<AppEvent> appEventsRunning_;
  std::vector<Ref<Component>> layouts_;
  std::vector<std::pair<int, Component*>> layoutOrder_;

  TimerScheduler timers_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  Input input_;
  SceneManager scenes_;
  TemplateRegistry templates_;
  AtlasRegistry atlases_;
  std::unique_ptr<IRandom> random_;
  std::function<void(double)> mainThreadStep_;

  IRenderBackend* renderBackend_ = nullptr;
  std::shared_ptr<ITextMeasurer> textMeasurer_;
  std::shared_ptr<IAudioBackend> audio_;
  std::shared_ptr<IGraphicsDevice> graphics_;
  RenderList renderList_;

  Vector2 screenSize_{1280, 720};
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
  bool paused_ = false;
};

template <class T>
void Engine::CollectFrom(const Node* node, std::vector<T*>& out, bool includeInactive, bool firstOnly) {
  if (!includeInactive && !node->ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
    Component* c = node->ComponentAt(i);
    if (c->IsDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (!includeInactive && !c->Enabled()) continue;
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& child : node->Children()) {
    CollectFrom(child.get(), out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  std::vector<Node*> roots;
  GetRoots(roots);
  std::vector<T*> found;
  for (Node* r : roots) {
    CollectFrom(r, found, includeInactive, true);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  std::vector<Node*> roots;
  GetRoots(roots);
  for (Node* r : roots) CollectFrom(r, out, includeInactive, false);
}

}  // namespace Orvane::Engine
