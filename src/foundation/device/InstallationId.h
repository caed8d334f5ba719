#pragma once

#include <filesystem>
#include <string>

namespace Orvane::Device {

// The device's identifier as the client reports it: a random UUID made on
// the first run and kept in "<directory>/device_id" (0600), never derived
// from the machine's own identifiers. A file that is missing or does not
// hold a UUID is replaced by a new one; when it cannot be written the new
// identifier still serves this run (with a warning).
class InstallationId {
 public:
  static constexpr const char* kFileName = "device_id";

  static std::string Get(const std::filesystem::path& directory);
  // A new random version-4 UUID in its 36-character text form.
  static std::string NewUuid();
  static bool IsUuid(std::string_view text);
};

}  // namespace Orvane::Device
