/*
 * Hands out ids for engine objects from one process-wide table and turns an id back into its
 * object, or into null. The Object constructor takes a slot and the destructor returns it under a
 * new generation, so handles kept elsewhere go stale without being told.
 */
#include "engine/Object.h"

#include <vector>

namespace Orvane::Engine {
namespace Detail {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Main thread only, like every engine object.
struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null id
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

ObjectId RegisterObject(Object* object) {
  Table& t = GetTable();
  std::uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot].object = object;
  ++t.live;
  return {slot, t.slots[slot].generation};
}

void UnregisterObject(ObjectId id) {
  Table& t = GetTable();
  if (id.slot == 0 || id.slot >= t.slots.size()) return;
  Slot& s = t.slots[id.slot];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  // With slot 3 at generation 1, this step makes it 2, and an old id {3, 1} no longer matches.
  // Generation 0 is skipped on wrap-around.
  if (++s.generation == 0) s.generation = 1;
  t.freeSlots.push_back(id.slot);
  --t.live;
}

Object* ResolveObject(ObjectId id) {
  Table& t = GetTable();
  if (id.slot == 0 || id.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t LiveObjectCount() { return GetTable().live; }

}  // namespace Detail

Object::Object(Engine* engine) : engine_(engine), id_(Detail::RegisterObject(this)) {}

// Runs after the derived class's destructor, so the id still resolves while that one executes.
Object::~Object() { Detail::UnregisterObject(id_); }

}  // namespace Orvane::Engine
