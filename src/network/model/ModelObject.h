#pragma once

namespace Orvane::Core::Model {

class ClassInfo;

// Selects the constructor that the restore path uses: it builds an object
// without running the body of the class's ordinary constructor. The restore
// path then sets every member to its zero value itself.
struct RestoreTag {
  explicit RestoreTag() = default;
};

// Root of every class that describes its members in a member table: the data
// records and the plain objects they hold. It has no state.
class ModelObject {
 public:
  virtual ~ModelObject() = default;

  // The member table of this class (the root's is empty).
  static const ClassInfo& StaticClassInfo();
  // The member table of the object's dynamic class.
  virtual const ClassInfo& GetClassInfo() const;

 protected:
  ModelObject() = default;
  explicit ModelObject(RestoreTag) {}
  ModelObject(const ModelObject&) = default;
  ModelObject& operator=(const ModelObject&) = default;
};

}  // namespace Orvane::Core::Model
