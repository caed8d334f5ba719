#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "core/singletons/TypeName.h"
#include "engine/Engine.h"

namespace Orvane {

// Where a view made by SingletonPrefab<T> comes from: the object template
// registered under `Name` (empty: the view's short type name) and whether
// the copy goes under the scene's interface canvas. `Depth` is declared by
// views and read by nothing.
struct PrefabAttribute {
  std::string_view Name;
  int Depth = 1;
  bool IsAttachedToCanvas = false;
};

// A view that names its template:
//   class DialogMessageView : public ... {
//    public:
//     static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogMessage", 1, true}; }
//   };
template <class T>
concept HasPrefabAttribute = requires {
  { T::Prefab() } -> std::convertible_to<PrefabAttribute>;
};

// A single interface view made from its object template on first use:
// Instance() uses an active node named after T's short type name when one
// exists (left as it is), else instantiates T's template (under the node
// tagged "Canvas" when the template says so, stretched to fill it), else
// makes an empty node; T's component is added when the node has none.
//
// A copy placed under the canvas belongs to the current scene and ends with
// it; one without a parent survives scene loads. A destroyed view counts as
// none: the next Instance() builds a fresh one.
//
// `Base` is the component class T derives through (the dialog views share
// a common base below their typed one).
template <class T, class Base = Engine::Component>
class SingletonPrefab : public Base {
 public:
  static T* Instance();
  // Whether a live view exists now.
  static bool IsAwake() { return Live() != nullptr; }
  // The live view, never made on demand.
  static T* Existing() { return Live(); }

  // Moves the view under `parent` (nothing for null).
  void Load(Engine::Node* parentObj) { SetParent(parentObj); }
  void SetParent(Engine::Node* parentGO) {
    if (parentGO != nullptr) this->GetNode().SetParent(parentGO, false);
  }
  virtual void Reset() {}

 protected:
  explicit SingletonPrefab(Engine::Node* node) : Base(node) {}

 private:
  static T* Live() {
    T* t = instance_.Get();
    return t != nullptr && !t->IsDestroying() ? t : nullptr;
  }
  static Engine::Node* MakeFromTemplate(Engine::Engine& engine, const std::string& shortName);

  inline static Engine::Ref<T> instance_;
  inline static std::recursive_mutex lock_;
};

template <class T, class Base>
T* SingletonPrefab<T, Base>::Instance() {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  std::lock_guard guard(lock_);
  if (T* live = Live()) return live;

  const std::string& shortName = ShortTypeNameOf<T>();
  Engine::Node* node = engine->Find(shortName);
  if (node == nullptr) {
    node = MakeFromTemplate(*engine, shortName);
    if (node == nullptr) node = engine->CreateNode(shortName);
    // NOTE: only a node without a parent can survive loads; a copy under the
    // canvas stays part of the current scene.
    if (node->Parent() == nullptr) node->DontDestroyOnLoad();
    node->SetName(shortName);
  }
  T* view = node->template GetComponent<T>();
  if (view == nullptr) view = node->template AddComponent<T>();
  instance_ = view;
  return view;
}

template <class T, class Base>
Engine::Node* SingletonPrefab<T, Base>::MakeFromTemplate(Engine::Engine& engine, const std::string& shortName) {
  if constexpr (HasPrefabAttribute<T>) {
    constexpr PrefabAttribute attribute = T::Prefab();
    const std::string path = attribute.Name.empty() ? shortName : std::string(attribute.Name);
    if (!engine.Templates().Has(path)) {
      Engine::LogWarning("view {} has no object template at '{}'; it is made empty", shortName, path);
      return nullptr;
    }
    Engine::Node* canvas = attribute.IsAttachedToCanvas ? engine.FindWithTag("Canvas") : nullptr;
    Engine::Node* node = engine.Templates().Instantiate(path, canvas);
    if (node != nullptr && canvas != nullptr) {
      node->SetOffsetMin({0, 0});
      node->SetOffsetMax({0, 0});
      node->SetLocalPosition({0, 0, 0});
      node->SetLocalScale({1, 1, 1});
    }
    return node;
  } else {
    (void)engine;
    (void)shortName;
    return nullptr;
  }
}

}  // namespace Orvane
