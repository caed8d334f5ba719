/*
 * Expands the three row lists into constant arrays and returns views of them.
 */
#include "network/commands/Fields.h"

#include <array>

namespace Orvane::Fields {

// The trailing comma separates the rows, and #name stores the constant's spelling as text.
#define ORVANE_CODE_ROW(name, code) NamedCode{#name, code},

namespace ClientToServer {
std::span<const NamedCode> Table() {
  // Static, because the returned span only points at the rows.
  static constexpr std::array rows{ORVANE_CLIENT_TO_SERVER_CODES(ORVANE_CODE_ROW)};
  return rows;
}
}  // namespace ClientToServer

namespace ServerToClient {
std::span<const NamedCode> Table() {
  static constexpr std::array rows{ORVANE_SERVER_TO_CLIENT_CODES(ORVANE_CODE_ROW)};
  return rows;
}
}  // namespace ServerToClient

namespace Keys {
std::span<const NamedCode> Table() {
  static constexpr std::array rows{ORVANE_PARAMETER_KEYS(ORVANE_CODE_ROW)};
  return rows;
}
}  // namespace Keys

#undef ORVANE_CODE_ROW

}  // namespace Orvane::Fields
