/*
 * Builds the per-class member tables and answers lookups on them. Each table owns its own entries
 * and links to its base table, whose entries it lists after its own through plain pointers. The
 * base table must therefore be complete first and outlive the derived one.
 */
#include "network/model/MemberInfo.h"

#include <cassert>

namespace Orvane::Core::Model {

// Flags the given entry itself and returns the same pointer, so the call can wrap an entry inside
// a table list. The entry must not be null.
std::shared_ptr<MemberInfo> Secret(std::shared_ptr<MemberInfo> member) {
  member->secret_ = true;
  return member;
}

ClassInfo::ClassInfo(std::string name, const ClassInfo* base, std::vector<std::shared_ptr<MemberInfo>> ownMembers)
    : name_(std::move(name)), base_(base), storage_(std::move(ownMembers)) {
  for (const std::shared_ptr<MemberInfo>& member : storage_) {
    assert(member && "a member table entry is null");
    assert(member->declaringClass_ == nullptr && "a member table entry belongs to one class");
    member->declaringClass_ = this;
    ownMembers_.push_back(member.get());
  }
  members_ = ownMembers_;
  // The base's list already includes its own bases, so one append covers the whole chain.
  if (base_ != nullptr) members_.insert(members_.end(), base_->Members().begin(), base_->Members().end());
  for (const MemberInfo* member : members_) {
    if (member->IsProperty()) properties_.push_back(member);
  }
#ifndef NDEBUG
  // Every form is keyed by member name, so a name must not repeat along the
  // class chain.
  for (std::size_t i = 0; i < members_.size(); ++i) {
    for (std::size_t j = i + 1; j < members_.size(); ++j) {
      assert(members_[i]->Name() != members_[j]->Name() && "a member name repeats in a class chain");
    }
  }
#endif
}

// Fields are not searched: a field's name gives null, like an unknown name.
const MemberInfo* ClassInfo::FindProperty(std::string_view name) const {
  for (const MemberInfo* member : properties_) {
    if (member->Name() == name) return member;
  }
  return nullptr;
}

// Compares table addresses, which relies on one table per class.
bool ClassInfo::IsSameOrDerivedFrom(const ClassInfo& other) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->base_) {
    if (info == &other) return true;
  }
  return false;
}

const ClassInfo& ModelObject::StaticClassInfo() {
  static const ClassInfo info("ModelObject", nullptr, {});
  return info;
}

const ClassInfo& ModelObject::GetClassInfo() const { return StaticClassInfo(); }

}  // namespace Orvane::Core::Model
