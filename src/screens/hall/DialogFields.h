#pragma once

// What the hall's dialog views share when they bind their template's
// controls by name and answer with a message.

#include <memory>
#include <string>
#include <type_traits>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Node.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Screens::DialogFields {

// Binds `field` to the first descendant of `root` named `name` (the node
// itself, or its component T); a template without it is logged under the
// dialog's name, and the field stays empty.
template <class T>
void Bind(Engine::Node& root, Engine::Ref<T>& field, const char* name, const char* dialog) {
  if (field) return;
  if (Engine::Node* node = root.FindDeep(name)) {
    if constexpr (std::is_same_v<T, Engine::Node>) {
      field = node;
    } else {
      field = node->GetComponent<T>();
    }
  }
  if (!field) Logger::LogError("The {0} has no {1}", {std::string(dialog), std::string(name)});
}

// The first text at or below the child `child` of `row`.
inline Engine::Text* FirstText(Engine::Node& row, const char* child) {
  Engine::Node* node = row.FindDeep(child);
  return node != nullptr ? node->GetComponentInChildren<Engine::Text>(true) : nullptr;
}

// A plain message and an admin message, both with an empty title.
inline void Message(const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}
inline void AdminMessage(const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessageAdmin>("", text));
}

}  // namespace Orvane::Screens::DialogFields
