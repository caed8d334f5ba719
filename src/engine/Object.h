#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Orvane::Engine {

class Engine;

// The identity of a live engine object: a slot in the process-wide object
// table and the generation of that slot. A destroyed object's slot gets a new
// generation, so an old id never answers for a newer object in the same slot.
struct ObjectId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return slot == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

namespace Detail {
ObjectId RegisterObject(Object* object);
void UnregisterObject(ObjectId id);
Object* ResolveObject(ObjectId id);
// Live objects, for leak checks in tests.
std::size_t LiveObjectCount();
}  // namespace Detail

// Base of nodes and components: everything that can own scheduled work and
// be pointed at by a weak Ref.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }
  Engine& GetEngine() const { return *engine_; }
  // True from the moment Destroy() is called on it (or on an ancestor) until
  // it is gone. Work it owns stops at that moment, not only at the end of
  // the frame.
  bool IsDestroying() const { return destroying_; }

  // True when the object with this id exists and is not being destroyed:
  // the test every scheduler makes before calling back into an owner.
  static bool IsUsable(ObjectId id) {
    Object* o = Detail::ResolveObject(id);
    return o != nullptr && !o->destroying_;
  }

 protected:
  explicit Object(Engine* engine);

 private:
  friend class Node;
  friend class Component;
  friend class Engine;

  Engine* engine_;
  ObjectId id_;
  bool destroying_ = false;
};

// A weak handle to a node or component. Reads as null once the object is
// destroyed; a reused slot never resolves to the new occupant.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) : id_(object != nullptr ? object->Id() : ObjectId{}) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : id_(other.Id()) {  // NOLINT
    static_assert(std::is_base_of_v<T, U>);
  }

  T* Get() const { return static_cast<T*>(Detail::ResolveObject(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p != nullptr && "dereferencing a Ref to a destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace Orvane::Engine
