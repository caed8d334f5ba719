#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"

namespace Orvane::Engine {

class Engine;
class Node;
class SceneManager;
class SceneLoadOperation;

// The asynchronous load, run as a routine of the application runner.
Routine RunSceneLoad(SceneManager* manager, std::shared_ptr<SceneLoadOperation> op, std::uint64_t serial);

// A set of root nodes. The engine has the active scene, a scene of roots
// that survive loads, and while loading, the scene being built (its roots
// stay inactive until it is activated).
class Scene {
 public:
  Scene(std::string name, bool loaded) : name_(std::move(name)), loaded_(loaded) {}
  ~Scene();
  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }

 private:
  friend class Engine;
  friend class Node;
  friend class SceneManager;
  std::string name_;
  bool loaded_;
  std::vector<std::unique_ptr<Node>> roots_;
};

// What a scene builder gets: the scene's canvas root (named and tagged
// "Canvas", stretched to the screen) and a way to report progress.
class SceneContext {
 public:
  SceneContext(Engine& engine, Scene& scene, Node* canvas) : engine_(engine), scene_(scene), canvas_(canvas) {}
  Engine& GetEngine() const { return engine_; }
  Node* Canvas() const { return canvas_; }
  // Another root of the scene being built.
  Node* CreateRoot(std::string name);
  // 0..1 of the building work; the load operation shows 0..0.9 for it.
  void ReportProgress(float progress);
  float Progress() const { return progress_; }

 private:
  friend Routine RunSceneLoad(SceneManager* manager, std::shared_ptr<SceneLoadOperation> op, std::uint64_t serial);
  Engine& engine_;
  Scene& scene_;
  Node* canvas_;
  float progress_ = 0;
  SceneLoadOperation* op_ = nullptr;
};

using SceneBuilder = std::function<void(SceneContext&)>;
// A builder that spreads its work over frames (co_await between steps).
using AsyncSceneBuilder = std::function<Routine(SceneContext&)>;

// The state of one asynchronous load. Progress runs 0 .. 0.9 while the
// builder works and becomes 1 when the scene is activated.
class SceneLoadOperation {
 public:
  SceneLoadOperation() = default;
  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Succeeded() const { return succeeded_; }
  Event<> onCompleted;

 private:
  friend class SceneManager;
  friend class SceneContext;
  friend Routine RunSceneLoad(SceneManager* manager, std::shared_ptr<SceneLoadOperation> op, std::uint64_t serial);
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  bool succeeded_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(std::string name, SceneBuilder builder);
  void RegisterAsync(std::string name, AsyncSceneBuilder builder);
  bool Has(std::string_view name) const;

  // Builds from the next frame on (an async builder's nodes: children of the
  // canvas, or roots made with SceneContext::CreateRoot), then replaces the
  // active scene (its roots
  // are destroyed, the surviving ones stay). An unknown name logs an error
  // and completes at once without success. A newer load supersedes one that
  // has not finished yet.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Builds and activates at once.
  bool LoadScene(const std::string& name);

  const std::string& ActiveSceneName() const;
  bool IsLoading() const { return loading_ != nullptr; }

  Event<const std::string&> onSceneLoaded;
  Event<const std::string&> onSceneUnloaded;

 private:
  struct Entry {
    SceneBuilder builder;
    AsyncSceneBuilder asyncBuilder;
  };
  friend Routine RunSceneLoad(SceneManager* manager, std::shared_ptr<SceneLoadOperation> op,
                              std::uint64_t serial);

  std::unique_ptr<Scene> BeginBuild(const std::string& name, Node** canvas);
  void Activate(std::unique_ptr<Scene> scene);

  friend class Engine;
  friend class SceneContext;
  Engine& engine_;
  std::map<std::string, Entry, std::less<>> builders_;
  std::shared_ptr<SceneLoadOperation> loading_;
  Scene* building_ = nullptr;  // roots made now go here
  std::uint64_t serial_ = 0;
};

// Object templates (prefabs) by path, such as "Dialog/DialogMessage": C++
// builders that fill a fresh root node named after the path's last part.
class TemplateRegistry {
 public:
  using Builder = std::function<void(Node& root)>;
  explicit TemplateRegistry(Engine& engine) : engine_(engine) {}
  void Register(std::string path, Builder builder);
  bool Has(std::string_view path) const;
  // A new instance under `parent` (null: a root of the active scene), or
  // null with a log line when no template has that path.
  Node* Instantiate(std::string_view path, Node* parent = nullptr);

 private:
  Engine& engine_;
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace Orvane::Engine
