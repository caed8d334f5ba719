/*
 * Fills the start-up records and converts some of their values: address bytes become dotted text,
 * and a version's four numbers become one integer. Client details take their device id from one
 * callback shared by the whole process, so it must be installed before the first object that
 * should carry the id is constructed.
 */
#include "network/model/MetaRecords.h"

#include <charconv>
#include <mutex>

namespace Orvane::Core::Model {

namespace {

// Held both while the callback is replaced and while it runs.
std::mutex uniqueIdMutex;
// The local static is built on first use, so a source can be installed even during static
// initialization elsewhere.
std::function<std::string()>& UniqueIdSource() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

DataServerInfo::DataServerInfo(std::int32_t id, std::optional<std::string> name,
                               const std::optional<std::vector<std::uint8_t>>& ipBytes,
                               const std::optional<std::vector<std::uint8_t>>& assetIpBytes, std::int32_t port)
    : id(id),
      name(std::move(name)),
      ip(ConvertByteArrayToString(ipBytes)),
      assetIp(ConvertByteArrayToString(assetIpBytes)),
      port(port) {}

std::optional<std::string> DataServerInfo::ConvertByteArrayToString(
    const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes || bytes->empty()) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(static_cast<unsigned>((*bytes)[i]));
  }
  return text;
}

DataPromotionInfo::DataPromotionInfo(std::optional<std::string> webUrl, std::optional<std::string> iconUrl,
                                     std::optional<std::string> eventName)
    : webUrl(std::move(webUrl)), iconUrl(std::move(iconUrl)), eventName(std::move(eventName)) {}

DataSupportInfo::DataSupportInfo(std::optional<std::string> phone, std::optional<std::string> fb)
    : phone(std::move(phone)), fbSupport(std::move(fb)) {}

DataSmsInfo::DataSmsInfo(std::optional<std::string> shortCode, std::optional<std::string> command)
    : shortCode(std::move(shortCode)), command(std::move(command)) {}

DataVersionUpdate::DataVersionUpdate(std::optional<std::string> versionString,
                                     std::optional<std::string> versionUpdateMessage,
                                     std::optional<std::string> updateUrl, bool forceUpdate)
    : versionString(std::move(versionString)),
      versionUpdateMessage(std::move(versionUpdateMessage)),
      updateUrl(std::move(updateUrl)),
      forceUpdate(forceUpdate) {}

Version::Version(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build)
    : major{major}, minor{minor}, patch{patch}, build{build} {}  // braces: glibc may define major() and minor() as macros

void Version::LoadDefault() {
  major = 10;
  minor = 0;
  patch = 0;
  build = 0;
}

std::string Version::ToString() const {
  return std::to_string(major) + std::to_string(minor) + std::to_string(patch) + std::to_string(build);
}

std::optional<std::int32_t> Version::ToInt32() const {
  const std::string text = ToString();
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The restoring constructor does not pass through here, so a restored object starts without these
// defaults.
DataClientDetails::DataClientDetails() { LoadDefault(); }

void DataClientDetails::LoadDefault() {
  version = std::make_shared<Version>();
  version->LoadDefault();
  platform = kDefaultPlatform;
  bundleId = kDefaultBundleId;
  {
    std::lock_guard lock(uniqueIdMutex);
    // The callback runs under the lock, so it must not construct a DataClientDetails or call
    // SetUniqueIdSource: std::mutex is not recursive.
    uniqueId = UniqueIdSource() ? UniqueIdSource()() : std::string();
  }
  distributor = kDefaultDistributor;
  device = kDefaultDevice;
}

void DataClientDetails::SetUniqueIdSource(std::function<std::string()> source) {
  std::lock_guard lock(uniqueIdMutex);
  UniqueIdSource() = std::move(source);
}

}  // namespace Orvane::Core::Model
