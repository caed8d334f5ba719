#include "screens/common/DialogOpeners.h"

#include <map>

#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

namespace {
std::map<std::string, DialogOpeners::Opener, std::less<>>& Openers() {
  static std::map<std::string, DialogOpeners::Opener, std::less<>> openers;
  return openers;
}
}  // namespace

void DialogOpeners::Register(std::string name, Opener opener) {
  if (!opener) {
    Openers().erase(name);
    return;
  }
  Openers()[std::move(name)] = std::move(opener);
}

bool DialogOpeners::Has(std::string_view name) { return Openers().find(name) != Openers().end(); }

bool DialogOpeners::Open(std::string_view name, const DialogRequest& request) {
  auto it = Openers().find(name);
  if (it == Openers().end()) {
    Logger::LogWarning("The {0} dialog is not available yet", {std::string(name)});
    return false;
  }
  // NOTE: a copy, so that an opener which re-registers its name does not
  // destroy the function while it runs.
  Opener opener = it->second;
  opener(request);
  return true;
}

void DialogOpeners::Clear() { Openers().clear(); }

}  // namespace Orvane::Screens
