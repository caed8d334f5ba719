/*
 * Keeps named pools of scene nodes, so that objects are reused instead of being made and destroyed
 * each time. Awake builds one pool for each distinct name in the asset and registers the manager
 * as the current one. Renting looks the name up and falls back to the asset, while returning
 * checks the name and the object before the pool takes it back.
 */
#include "core/pools/PoolManager.h"

#include "foundation/logging/Logger.h"

namespace Orvane::Pool {
namespace {

Engine::Ref<PoolManager>& Latest() {
  static Engine::Ref<PoolManager> latest;
  return latest;
}

const Poolable* FindEntry(const PoolScriptableObject& asset, std::string_view name) {
  for (const auto& entry : asset.dataPool) {
    if (entry.namePool == name) return &entry;
  }
  return nullptr;
}

}  // namespace

PoolManager::PoolManager(Engine::Node* node, PoolScriptableObject asset) : Component(node), assest(std::move(asset)) {}

// Only the manager that woke last is remembered. Once it is being destroyed the result is null,
// even if an earlier one still exists.
PoolManager* PoolManager::Instance() {
  PoolManager* manager = Latest().Get();
  return manager != nullptr && !manager->IsDestroying() ? manager : nullptr;
}

void PoolManager::Awake() {
  Latest() = this;
  for (const auto& entry : assest.dataPool) {
    // Without this check AddPool would replace the first pool and create a second holder. Two
    // "Card" entries thus give one "Card-Pool" with the template of the first.
    if (poolDict.contains(entry.namePool)) {
      Logger::LogError("The pool asset names the pool '{0}' twice; the first entry is kept", {entry.namePool});
      continue;
    }
    AddPool(entry);
  }
}

// The map owns the pool; the returned pointer is valid as long as the entry stays in poolDict.
Pool<Engine::Node>* PoolManager::AddPool(const Poolable& entry) {
  Engine::Node* holder = GetNode().AddChild(entry.namePool + "-Pool");
  auto pool = std::make_unique<Pool<Engine::Node>>(entry.objectPool, holder);
  Pool<Engine::Node>* raw = pool.get();
  poolDict[entry.namePool] = std::move(pool);
  return raw;
}

Engine::Node* PoolManager::GetObjectFromPool(const std::string& poolName, bool autoActive) {
  (void)autoActive;  // a rented object is always active
  auto it = poolDict.find(poolName);
  Pool<Engine::Node>* pool = it != poolDict.end() ? it->second.get() : nullptr;
  if (pool == nullptr) {
    // Covers an entry that was added to the asset after Awake: its pool is made on first request.
    const Poolable* entry = FindEntry(assest, poolName);
    if (entry == nullptr) {
      Logger::LogError("No pool named '{0}' in the pool asset", {poolName});
      return nullptr;
    }
    pool = AddPool(*entry);
  }
  Engine::Node* object = pool->Rent();
  if (object == nullptr) Logger::LogError("The pool '{0}' could not make an object", {poolName});
  return object;
}

void PoolManager::ReturnObjectToPool(Engine::Node* go, const std::string& poolName) {
  auto it = poolDict.find(poolName);
  if (it == poolDict.end()) {
    Logger::LogWarning("An object was returned to '{0}', which is not a pool; it is left as it is", {poolName});
    return;
  }
  if (go == nullptr) return;
  // An object queued twice would later be handed to two users at once. The pool refuses this too,
  // but checking here allows a warning that names the object.
  if (it->second->IsIdle(go)) {
    Logger::LogWarning("'{0}' was returned to the pool '{1}' twice; the second return is ignored",
                       {go->Name(), poolName});
    return;
  }
  it->second->Return(go);
}

void GameObjectExtension::DestroyAndReturnToPool(Engine::Node* obj, const std::string& poolName) {
  if (PoolManager* manager = PoolManager::Instance()) manager->ReturnObjectToPool(obj, poolName);
}

}  // namespace Orvane::Pool
