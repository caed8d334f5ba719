/*
 * Gives records their change events and output forms, and merges one record into another.
 * UpdateData pairs members through the virtual GetClassInfo of both sides, so the two records may
 * be of different classes. The forms are built by shared helpers that take the record itself.
 */
#include "network/model/AbstractData.h"

#include <vector>

#include "foundation/json/JsonUtil.h"

namespace Orvane::Core::Model {

const ClassInfo& AbstractData::StaticClassInfo() {
  // Built on first use; asking for the base's info here builds that one first, whatever the order
  // of static initialisation.
  static const ClassInfo info("AbstractData", &ModelObject::StaticClassInfo(), {});
  return info;
}

const ClassInfo& AbstractData::GetClassInfo() const { return StaticClassInfo(); }

void AbstractData::DispatchDataChanged() { onDataChanged.Invoke(*this); }

void AbstractData::DispatchAttribute(const std::string& propertyName, bool autoDispatchDataChanged) {
  onAttributeChange.Invoke(*this, propertyName);
  if (autoDispatchDataChanged) DispatchDataChanged();
}

Json AbstractData::ToDictionary() const { return DictionaryOf(*this); }

std::string AbstractData::ToJson() const { return Utils::JsonUtil::Serialize(ToDictionary()); }

Realtime::KvObject AbstractData::ToServerObject() const { return ServerObjectOf(*this); }

std::string AbstractData::ToString() const { return ServerObjectOf(*this, true).Dump(); }

void AbstractData::UpdateData(const IDataModel& data, bool nullAble, bool autoDispatch) {
  // A source that is not a ModelObject copies nothing, but onDataChanged is still raised when
  // autoDispatch is set.
  const auto* source = dynamic_cast<const ModelObject*>(&data);
  if (source != nullptr) {
    const ClassInfo& target = GetClassInfo();
    // Pairs first, then the copies: the source may be this record itself.
    std::vector<std::pair<const MemberInfo*, const MemberInfo*>> pairs;
    for (const MemberInfo* from : source->GetClassInfo().Properties()) {
      const MemberInfo* to = target.FindProperty(from->Name());
      if (to != nullptr && to->Type().SameTypeAs(from->Type())) pairs.emplace_back(from, to);
    }
    for (const auto& [from, to] : pairs) {
      // Listeners run between the copies: one told of the first name still sees the old values of
      // later pairs.
      if (nullAble || !from->IsNull(*source)) to->SetValue(*this, from->GetValue(*source));
      if (autoDispatch) onAttributeChange.Invoke(*this, to->Name());
    }
  }
  if (autoDispatch) DispatchDataChanged();
}

const ClassInfo& DataModel::StaticClassInfo() {
  static const ClassInfo info("DataModel", &AbstractData::StaticClassInfo(), {});
  return info;
}

const ClassInfo& DataModel::GetClassInfo() const { return StaticClassInfo(); }

void DataModel::GetObjectData(SerializationInfo& info) const {
  const SerializationInfo form = SerializationOf(*this);
  for (const auto& [name, value] : form.ToJson().items()) info.AddValue(name, value);
}

}  // namespace Orvane::Core::Model
