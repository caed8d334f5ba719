/*
 * Answers questions about the device from a replaceable SIM bridge and a cached installation
 * identifier. The mutex guards the directory and the identifier, not the bridge.
 */
#include "foundation/device/DeviceInfoService.h"

#include "engine/Preferences.h"
#include "foundation/device/InstallationId.h"
#include "foundation/util/Util.h"

namespace Orvane::Device {

void DeviceInfoService::Init() {
  info_ = std::make_unique<DeviceInfoDesktop>();
}

void DeviceInfoService::SetInfo(std::unique_ptr<IDeviceInfo> info) {
  if (info) info_ = std::move(info);
}

void DeviceInfoService::SetDataDirectory(std::filesystem::path directory) {
  std::lock_guard lock(mutex_);
  directory_ = std::move(directory);
  // An empty identifier means "not read yet", so the next DeviceUniqueId call looks in the new
  // directory.
  uniqueId_.clear();
}

std::string DeviceInfoService::DeviceUniqueId() {
  std::lock_guard lock(mutex_);
  if (uniqueId_.empty()) {
    uniqueId_ = InstallationId::Get(directory_.empty() ? Engine::PersistentDataPath() : directory_);
  }
  return uniqueId_;
}

int DeviceInfoService::GetTelco() const {
  return Util::GetTelcoFromNetworkCode(info_->NetworkOperatorCode());
}

}  // namespace Orvane::Device
