#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"

namespace Orvane::Pool {

// One entry of the pool asset: the pool's name and the object template its
// objects are copied from (a path of the engine's template registry, such
// as "Prefabs/GamePlay/Card").
struct Poolable {
  std::string namePool;
  std::string objectPool;
};

// The list of pools a scene's PoolManager makes.
struct PoolScriptableObject {
  std::vector<Poolable> dataPool;
};

// Idle copies of one template under a holder node, handed out oldest first.
// T is Engine::Node (the copy itself) or a component the copies carry.
template <class T = Engine::Node>
class Pool {
 public:
  Pool(std::string objectTemplate, Engine::Node* hierarchyParent)
      : template_(std::move(objectTemplate)), hierarchyParent_(hierarchyParent) {}

  // The oldest idle copy, else a new one under the holder; active.
  T* Rent();
  // Deactivates the object, moves it under the holder (keeping its place
  // on screen) and queues it as idle. False (and nothing done) for an
  // object that is already idle or is being destroyed.
  bool Return(Engine::Node* object);

  Engine::Node* HierarchyParent() const { return hierarchyParent_.Get(); }
  const std::string& Template() const { return template_; }
  std::size_t IdleCount() const;
  bool IsIdle(const Engine::Node* object) const;

 private:
  Engine::Node* RentNode();
  Engine::Node* CreateInstance();

  std::string template_;
  Engine::Ref<Engine::Node> hierarchyParent_;
  std::deque<Engine::Ref<Engine::Node>> idle_;
};

// The pools of the scene's tables (cards, seats, coins, chips, labels):
//
//   Node* card = PoolManager::Instance()->GetObjectFromPool("Card", true);
//   ...
//   GameObjectExtension::DestroyAndReturnToPool(card, "Card");
//
// Placed in a scene with its asset: node->AddComponent<PoolManager>(asset).
// The pools the asset names exist from then on, each under a holder child
// named "<name>-Pool"; they never shrink.
class PoolManager final : public Engine::Component {
 public:
  PoolManager(Engine::Node* node, PoolScriptableObject asset);

  // The manager made last that is still alive; none before. Never made on
  // demand.
  static PoolManager* Instance();

  PoolScriptableObject assest;
  std::map<std::string, std::unique_ptr<Pool<Engine::Node>>, std::less<>> poolDict;

  // A copy from the named pool, active (autoActive is not read). Null, with
  // a logged error, for a name the asset does not define.
  Engine::Node* GetObjectFromPool(const std::string& poolName, bool autoActive);
  // Back to the named pool. A name without a pool, an object already idle
  // or one being destroyed is left alone (logged).
  void ReturnObjectToPool(Engine::Node* go, const std::string& poolName);

 protected:
  void Awake() override;

 private:
  Pool<Engine::Node>* AddPool(const Poolable& entry);
};

// Extensions of scene objects.
class GameObjectExtension {
 public:
  // Back to the pool when a PoolManager exists; otherwise nothing happens
  // (the object is not destroyed either).
  static void DestroyAndReturnToPool(Engine::Node* obj, const std::string& poolName);
};

}  // namespace Orvane::Pool

namespace Orvane::Utils {

// The T component of the object (of the child's node), added when missing.
template <class T>
T* GetOrAddComponent(Engine::Node* obj) {
  return obj != nullptr ? obj->GetOrAddComponent<T>() : nullptr;
}
template <class T>
T* GetOrAddComponent(Engine::Component* child) {
  return child != nullptr ? child->GetNode().GetOrAddComponent<T>() : nullptr;
}

}  // namespace Orvane::Utils

// ---------------------------------------------------------------------------

namespace Orvane::Pool {

template <class T>
T* Pool<T>::Rent() {
  Engine::Node* node = RentNode();
  if (node == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, Engine::Node>) {
    return node;
  } else {
    return node->GetComponent<T>();
  }
}

template <class T>
Engine::Node* Pool<T>::RentNode() {
  while (!idle_.empty()) {
    Engine::Ref<Engine::Node> ref = idle_.front();
    idle_.pop_front();
    Engine::Node* node = ref.Get();
    // An idle copy destroyed by someone else is skipped.
    if (node == nullptr || node->IsDestroying()) continue;
    node->SetActive(true);
    return node;
  }
  Engine::Node* node = CreateInstance();
  if (node != nullptr) node->SetActive(true);
  return node;
}

template <class T>
Engine::Node* Pool<T>::CreateInstance() {
  Engine::Node* holder = hierarchyParent_.Get();
  if (holder == nullptr) return nullptr;
  return holder->GetEngine().Templates().Instantiate(template_, holder);
}

template <class T>
bool Pool<T>::Return(Engine::Node* object) {
  Engine::Node* holder = hierarchyParent_.Get();
  if (object == nullptr || object->IsDestroying() || holder == nullptr || IsIdle(object)) return false;
  object->SetActive(false);
  object->SetParent(holder, true);
  idle_.emplace_back(object);
  return true;
}

template <class T>
std::size_t Pool<T>::IdleCount() const {
  std::size_t n = 0;
  for (const auto& ref : idle_) n += ref.Get() != nullptr ? 1 : 0;
  return n;
}

template <class T>
bool Pool<T>::IsIdle(const Engine::Node* object) const {
  for (const auto& ref : idle_) {
    if (ref.Get() == object) return true;
  }
  return false;
}

}  // namespace Orvane::Pool
