/*
 * Gives dialog data its default button captions, its equality test and its link to the view that
 * shows it.
 */
#include "core/dialogs/AbstractDialogData.h"

#include <typeinfo>

#include "core/dialogs/DialogView.h"

namespace Orvane::Service {

std::string AbstractDialogData::GetButtonName(DialogAnswer button) const {
  if (!button.has_value()) return "Đóng";
  return *button ? "Đồng ý" : "Hủy bỏ";
}

bool AbstractDialogData::EqualTo(const IDialogData& other) const {
  return typeid(*this) == typeid(other) && Title() == other.Title() && Content() == other.Content() &&
         ButtonCallback() == other.ButtonCallback();
}

void AbstractDialogData::AttachView(const DialogView* view) {
  view_ = view != nullptr ? view->Id() : Engine::ObjectId{};
}

// The view is held by id and looked up anew on each call. A live view that has since been refilled
// with other data does not count as showing this one.
bool AbstractDialogData::IsShowing() const {
  if (!Engine::Object::IsUsable(view_)) return false;
  const auto* view = dynamic_cast<const DialogView*>(Engine::Detail::ResolveObject(view_));
  return view != nullptr && view->CurrentData().get() == this;
}

}  // namespace Orvane::Service
