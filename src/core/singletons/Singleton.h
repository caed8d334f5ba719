#pragma once

#include <mutex>
#include <vector>

#include "core/singletons/TypeName.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"

namespace Orvane {

// A class-wide engine component of type T, found in the loaded scenes or
// made on a node of its own that survives scene loads:
//
//   class DialogService final : public Singleton<DialogService> {
//    public:
//     explicit DialogService(Engine::Node* node) : Singleton(node) {}
//    protected:
//     void Init() override;   // runs once, only for an instance made here
//   };
//   if (auto* service = DialogService::Instance()) service->ShowDialog(data);
//
// Once the component has been destroyed, Instance() answers null for the
// rest of that engine's run (it is going away; callers at quit tolerate
// null). A later engine (tests make many) starts afresh.
template <class T>
class Singleton : public Engine::Component {
 public:
  static T* Instance();
  // The live instance, never made on demand.
  static T* Existing() {
    T* t = instance_.Get();
    return t != nullptr && !t->IsDestroying() ? t : nullptr;
  }
  // True once the instance of the current engine has been destroyed.
  static bool ApplicationIsQuitting() {
    Engine::Engine* engine = Engine::Engine::Current();
    return engine != nullptr && !quittingEngine_.IsNull() && quittingEngine_ == engine->AnchorId();
  }

 protected:
  explicit Singleton(Engine::Node* node) : Component(node) {}
  virtual void Init() = 0;
  // What a subclass does when it is destroyed (the base's bookkeeping runs
  // first, whatever the subclass does).
  virtual void OnDestroyed() {}

  void OnDestroy() final {
    quittingEngine_ = GetEngine().AnchorId();
    OnDestroyed();
  }

 private:
  inline static Engine::Ref<T> instance_;
  inline static std::recursive_mutex lock_;
  inline static Engine::ObjectId quittingEngine_;
};

template <class T>
T* Singleton<T>::Instance() {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr || ApplicationIsQuitting()) return nullptr;
  std::lock_guard guard(lock_);
  if (T* live = Existing()) return live;

  std::vector<T*> found;
  engine->FindObjectsOfType<T>(found);
  T* instance = nullptr;
  if (!found.empty()) {
    if (found.size() > 1) {
      Logger::Log(
          "[Singleton] Something went really wrong - there should never be more than 1 singleton! Reopenning the "
          "scene might fix it.");
    }
    instance = found.front();
    instance_ = instance;
  } else {
    Engine::Node* node = engine->CreateNode("(Singleton) " + FullTypeNameOf<T>());
    instance = node->AddComponent<T>();
    node->DontDestroyOnLoad();
    instance_ = instance;
    Logger::Log("[Singleton] An instance of {0} is needed in the scene, so '{1}' was created with DontDestroyOnLoad.",
                {FullTypeNameOf<T>(), node->Name()});
    static_cast<Singleton<T>*>(instance)->Init();
  }
  Logger::Log("[Singleton] Using instance already created: {0}", {instance->GetNode().Name()});
  return instance_.Get();
}

}  // namespace Orvane
