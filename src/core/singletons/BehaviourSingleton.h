#pragma once

#include <mutex>
#include <vector>

#include "core/singletons/TypeName.h"
#include "engine/Engine.h"

namespace Orvane {

// A class-wide engine component for models and controllers (the advert
// controller): found in the loaded scenes or made on a node named
// "[TypeName]" that survives scene loads. After the instance has been
// destroyed without Purged(), Api() answers null for the rest of that
// engine's run.
template <class T>
class BehaviourSingleton : public Engine::Component {
 public:
  static T* Api() { return Lookup(true); }
  // The same, without the engine log line on creation.
  static T* ApiMVC() { return Lookup(false); }

  // Destroys the instance on purpose: a later Api() makes a fresh one.
  void Purged() {
    isPurged_ = true;
    GetNode().Destroy();
  }

 protected:
  explicit BehaviourSingleton(Engine::Node* node) : Component(node) {}
  // Runs when the component is destroyed.
  virtual void CleanUp() {
    if (!isPurged_) quitEngine_ = GetEngine().AnchorId();
  }
  void OnDestroy() final { CleanUp(); }

 private:
  static T* Lookup(bool logCreation);

  bool isPurged_ = false;
  inline static Engine::Ref<T> instance_;
  inline static std::recursive_mutex lock_;
  inline static Engine::ObjectId quitEngine_;
};

template <class T>
T* BehaviourSingleton<T>::Lookup(bool logCreation) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  if (!quitEngine_.IsNull() && quitEngine_ == engine->AnchorId()) return nullptr;
  std::lock_guard guard(lock_);
  if (T* live = instance_.Get(); live != nullptr && !live->IsDestroying()) return live;
  std::vector<T*> found;
  engine->FindObjectsOfType<T>(found);
  if (!found.empty()) {
    if (found.size() > 1) {
      Engine::LogError("There is more than 1 instance of this class in scene view , please check it");
    }
    instance_ = found.front();
    return found.front();
  }
  Engine::Node* node = engine->CreateNode("[" + ShortTypeNameOf<T>() + "]");
  T* instance = node->AddComponent<T>();
  node->DontDestroyOnLoad();
  instance_ = instance;
  if (logCreation) Engine::LogInfo("MODEL_NAME {}", ShortTypeNameOf<T>());
  return instance;
}

}  // namespace Orvane
