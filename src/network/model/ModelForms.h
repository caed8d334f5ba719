#pragma once

#include <memory>
#include <string>

#include "network/model/MemberInfo.h"
#include "network/model/SerializationInfo.h"
#include "platform/realtime/KvObject.h"

// The generic forms of any object with a member table. They walk the table of
// the object's dynamic class and never look at anything else.
namespace Orvane::Core::Model {

// Every member (fields too), own class first, then the bases nearer first.
Json DictionaryOf(const ModelObject& object);

// Every property except one named "dict", in the same order.
SerializationInfo SerializationOf(const ModelObject& object);

// Every property with a value and a declared type the game server knows. A
// property of another type is left out with an error log. For debug dumps,
// maskSecrets writes the dump mask in place of every secret member's value.
Realtime::KvObject ServerObjectOf(const ModelObject& object, bool maskSecrets = false);

// Sets every member to its zero value (0, false, null).
void ResetMembers(ModelObject& object);

// Sets each property from the pair of the same name. A missing name leaves
// the property as it is and logs (except for "dict"); a value that does not
// convert to the property's type stops the restore: false, with the reason.
bool RestoreMembers(ModelObject& object, const SerializationInfo& info, std::string& error);

// Builds objects for the restore path: the restoring constructor, then zero
// values everywhere. The classes befriend it.
struct Restorer {
  template <class T>
  static std::shared_ptr<T> CreateZeroed() {
    std::shared_ptr<T> object(new T(RestoreTag{}));
    ResetMembers(*object);
    return object;
  }
};

// The restore path of a class: a zeroed object filled from the form; null
// (with the reason) when a stored value does not convert.
template <class T>
std::shared_ptr<T> Restore(const SerializationInfo& info, std::string& error) {
  std::shared_ptr<T> object = Restorer::CreateZeroed<T>();
  if (!RestoreMembers(*object, info, error)) return nullptr;
  return object;
}

}  // namespace Orvane::Core::Model
