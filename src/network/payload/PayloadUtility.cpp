/*
 * Reads the command name, command code and parameter object out of a received key-value object; an
 * entry that cannot be read comes back as an empty result.
 */
#include "network/payload/PayloadUtility.h"

namespace Orvane::Utils::Utility {

std::string GetCommandName(const KvObject* obj) {
  if (obj == nullptr) return "";
  return obj->GetText("command").ValueOr("");
}

std::optional<std::string> CommandOf(const KvObject& eventParams) {
  auto cmd = eventParams.GetText("cmd");
  if (!cmd) return std::nullopt;
  return *cmd;
}

const KvObject* PayloadOf(const KvObject& eventParams) {
  auto params = eventParams.GetObject("params");
  return params ? &*params : nullptr;
}

}  // namespace Orvane::Utils::Utility
