/*
 * Builds scenes off to the side and swaps them in whole, and creates node trees from registered
 * templates. A load makes an unloaded scene with a canvas root, lets the registered builder fill
 * it, then Activate destroys the old roots, installs the new scene and raises the events. The
 * building_ pointer directs new roots into the scene under construction, and serial_ lets a
 * pending asynchronous load notice that a newer one has replaced it.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/SafeCall.h"
#include "engine/controls/CanvasGroup.h"

namespace Orvane::Engine {

Scene::~Scene() {
  // A scene that never became active (a superseded load) still ends its
  // nodes properly.
  while (!roots_.empty()) roots_.back()->DestroyImmediate();
}

// Redirects root creation for this one call and then restores it, so an async builder can add
// roots in later frames without capturing roots that other code makes between its steps.
Node* SceneContext::CreateRoot(std::string name) {
  SceneManager& m = engine_.Scenes();
  Scene* previous = m.building_;
  m.building_ = &scene_;
  Node* node = engine_.CreateNode(std::move(name));
  m.building_ = previous;
  return node;
}

void SceneContext::ReportProgress(float progress) {
  // Progress does not go backwards: a lower value is ignored. A report of 0.5 shows as 0.45 on the
  // operation, and 1.5 is capped to 1 and shows as 0.9.
  if (progress < progress_) return;
  progress_ = progress > 1 ? 1 : progress;
  if (op_ != nullptr) op_->progress_ = 0.9f * progress_;
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its entry. Just one of the two builders is filled, and the
  // loaders test that to tell the kinds apart.
  builders_[std::move(name)] = Entry{std::move(builder), {}};
}

void SceneManager::RegisterAsync(std::string name, AsyncSceneBuilder builder) {
  builders_[std::move(name)] = Entry{{}, std::move(builder)};
}

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

const std::string& SceneManager::ActiveSceneName() const { return engine_.activeScene_->Name(); }

std::unique_ptr<Scene> SceneManager::BeginBuild(const std::string& name, Node** canvas) {
  auto scene = std::make_unique<Scene>(name, false);
  Scene* previous = building_;
  building_ = scene.get();
  Node* root = engine_.CreateNode("Canvas");
  building_ = previous;
  root->SetTag("Canvas");
  root->StretchToParent();
  root->AddComponent<Canvas>();
  *canvas = root;
  return scene;
}

// The loop relies on DestroyImmediate taking each root out of the list. The old name is copied
// first because the scene that holds it is freed before the unload event.
void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  std::string oldName = engine_.activeScene_->Name();
  // The old scene ends: its roots are destroyed now, surviving ones stay.
  Scene& old = *engine_.activeScene_;
  while (!old.roots_.empty()) old.roots_.back()->DestroyImmediate();
  engine_.activeScene_ = std::move(scene);
  Scene& now = *engine_.activeScene_;
  now.loaded_ = true;
  // Activating a node can run code that destroys other roots or adds new ones, so the loop walks a
  // snapshot of weak references and skips those that have gone.
  std::vector<Ref<Node>> roots;
  for (auto& r : now.roots_) roots.emplace_back(r.get());
  for (auto& ref : roots)
    if (Node* r = ref.Get()) r->UpdateActiveInHierarchy(true);
  if (!oldName.empty()) SafeCall("onSceneUnloaded", [&] { onSceneUnloaded.Invoke(oldName); });
  SafeCall("onSceneLoaded", [&] { onSceneLoaded.Invoke(now.Name()); });
}

bool SceneManager::LoadScene(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    LogError("LoadScene: no scene is registered as '{}'", name);
    return false;
  }
  if (!it->second.builder) {
    LogError("LoadScene: '{}' builds over several frames; use LoadSceneAsync", name);
    return false;
  }
  // Reached only after the name and builder checks, so a rejected call leaves a pending load
  // running.
  ++serial_;  // supersedes a load in progress
  loading_.reset();
  Node* canvas = nullptr;
  auto scene = BeginBuild(name, &canvas);
  SceneContext context(engine_, *scene, canvas);
  Scene* previous = building_;
  building_ = scene.get();
  // If the builder throws, the error is logged and the scene is activated with what was built so
  // far.
  SafeCall("scene builder", [&] { it->second.builder(context); });
  building_ = previous;
  Activate(std::move(scene));
  return true;
}

// The load as a routine of the application runner: it outlives every view.
Routine RunSceneLoad(SceneManager* manager, std::shared_ptr<SceneLoadOperation> op, std::uint64_t serial) {
  Engine& engine = manager->engine_;
  co_await Wait::NextFrame();  // the caller's frame finishes first, as with a real load
  // Another load may have started during the wait; its higher serial ends this one before it
  // builds anything.
  if (serial != manager->serial_) co_return;
  auto it = manager->builders_.find(op->sceneName_);
  if (it == manager->builders_.end()) co_return;
  Node* canvas = nullptr;
  auto scene = manager->BeginBuild(op->sceneName_, &canvas);
  SceneContext context(engine, *scene, canvas);
  if (it->second.builder) {
    manager->building_ = scene.get();
    SafeCall("scene builder", [&] { it->second.builder(context); });
    manager->building_ = nullptr;
    op->progress_ = 0.9f;
  } else {
    Routine steps;
    SafeCall("scene builder", [&] { steps = it->second.asyncBuilder(context); });
    // Set in time for the first step, because a routine's body does not run until it is awaited.
    // The context lives in this coroutine's frame, so the builder's reference to it stays valid
    // across waits.
    context.op_ = op.get();
    // The builder's steps run nested here, one wait at a time.
    co_await std::move(steps);
    op->progress_ = 0.9f;
  }
  if (serial != manager->serial_) co_return;  // superseded while building
  manager->Activate(std::move(scene));
  op->progress_ = 1;
  op->done_ = true;
  op->succeeded_ = true;
  // Listeners called by Activate may have begun another load, whose operation must stay in place.
  if (manager->loading_ == op) manager->loading_.reset();
  SafeCall("onCompleted", [&] { op->onCompleted.Invoke(); });
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  // An unknown name leaves the serial unchanged, so a load in progress goes on. The returned
  // operation is done but not succeeded, and its completion event is not raised.
  if (!Has(name)) {
    LogError("LoadSceneAsync: no scene is registered as '{}'", name);
    op->done_ = true;
    op->progress_ = 1;
    return op;
  }
  loading_ = op;
  // The new serial supersedes older loads. The routine's first step, run inside this call, only
  // reaches its wait for the next frame.
  StartRoutine(&engine_.Runner(), RunSceneLoad(this, op, ++serial_));
  return op;
}

// --- templates ----------------------------------------------------------------

void TemplateRegistry::Register(std::string path, Builder builder) { builders_[std::move(path)] = std::move(builder); }

bool TemplateRegistry::Has(std::string_view path) const { return builders_.find(path) != builders_.end(); }

Node* TemplateRegistry::Instantiate(std::string_view path, Node* parent) {
  auto it = builders_.find(path);
  if (it == builders_.end()) {
    LogError("no object template at '{}'", path);
    return nullptr;
  }
  // "Dialog/DialogMessage" gives the name "DialogMessage"; a path without a slash is used whole.
  std::size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  Node* root = engine_.CreateNode(std::move(name), parent);
  // The builder may destroy its own root, in which case the weak reference yields null instead of
  // a dangling pointer.
  Ref<Node> ref(root);
  SafeCall("template builder", [&] { it->second(*root); });
  return ref.Get();
}

}  // namespace Orvane::Engine
