#pragma once

#include <string>

#include "engine/Event.h"
#include "network/model/MemberInfo.h"
#include "network/model/ModelForms.h"
#include "network/model/SerializationInfo.h"

namespace Orvane::Core::Model {

// What listeners and generic code see of a record.
class IDataModel {
 public:
  virtual ~IDataModel() = default;
  virtual Json ToDictionary() const = 0;
  virtual std::string ToString() const = 0;
};

// The base of every record: change events and the dictionary, JSON and
// server-object forms. Never built by itself.
class AbstractData : public ModelObject, public IDataModel {
 public:
  static const ClassInfo& StaticClassInfo();
  const ClassInfo& GetClassInfo() const override;

  // Raised when the record changed as a whole. A view adds its listener
  // with itself as the owner (onDataChanged.Add(this, ...)), so the listener
  // ends with the view.
  Engine::Event<const IDataModel&> onDataChanged;
  // Raised with the name of a changed member.
  Engine::Event<const IDataModel&, const std::string&> onAttributeChange;

  void DispatchDataChanged();
  // onAttributeChange with the name, then (when asked) onDataChanged.
  void DispatchAttribute(const std::string& propertyName, bool autoDispatchDataChanged);

  // One entry per member (fields too): own class first, then the bases,
  // nearer first; null values included.
  Json ToDictionary() const override;
  // The dictionary form as JSON text, with plain member names and nested
  // records written inline.
  std::string ToJson() const;
  // The public properties that hold a value, typed as the game server's
  // key-value objects; a property of another type is left out with an error
  // log ("Not found suitable for the type of '{0}'").
  Realtime::KvObject ToServerObject() const;
  // The debug dump of the server-object form (for logs only).
  std::string ToString() const override;

  // Copies every property of data whose name and type match a property of
  // this record, in data's member order. A null source value is copied only
  // when nullAble. With autoDispatch, each pair's name is reported to
  // onAttributeChange (whether or not a value was copied), and onDataChanged
  // follows the last pair.
  void UpdateData(const IDataModel& data, bool nullAble, bool autoDispatch);

 protected:
  AbstractData() = default;
  explicit AbstractData(RestoreTag tag) : ModelObject(tag) {}
  // A copy has the members, not the listeners.
  AbstractData(const AbstractData& other) : ModelObject(other) {}
  AbstractData& operator=(const AbstractData& other) {
    ModelObject::operator=(other);
    return *this;
  }
};

// The serialisable base of nearly every record. The serialisation form holds
// the public properties by name; the restore path (Restore<T>) starts from a
// record whose members all hold zero values, without running the class's
// constructor, and fills it by name.
class DataModel : public AbstractData {
 public:
  static const ClassInfo& StaticClassInfo();
  const ClassInfo& GetClassInfo() const override;

  DataModel() = default;

  // Writes the serialisation form: every public property except "dict".
  virtual void GetObjectData(SerializationInfo& info) const;

 protected:
  explicit DataModel(RestoreTag tag) : AbstractData(tag) {}
  friend struct Restorer;
};

}  // namespace Orvane::Core::Model
