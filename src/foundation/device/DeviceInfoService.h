#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/device/DeviceInfo.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Device {

// The device's identity and SIM as the screens ask for them. On a
// computer the SIM answers come from DeviceInfoDesktop; another platform
// installs its own bridge with SetInfo.
class DeviceInfoService final : public BaseSingleton<DeviceInfoService> {
 public:
  void SetInfo(std::unique_ptr<IDeviceInfo> info);
  // Where the installation's identifier is kept; the engine's persistent
  // data directory unless set.
  void SetDataDirectory(std::filesystem::path directory);

  // The per-installation identifier (InstallationId), read once.
  std::string DeviceUniqueId();
  bool IsSupportSimCard() const { return info_->IsSupportSimCard(); }
  std::string IMEI() const { return info_->IMEI(); }
  std::string PhoneNumber() const { return info_->PhoneNumber(); }
  std::string SimSerialNumber() const { return info_->SimSerialNumber(); }
  std::string GetNetworkOperatorName() const { return info_->NetworkOperatorName(); }
  std::string GetNetworkOperatorCode() const { return info_->NetworkOperatorCode(); }
  // The carrier number of the operator code (Util::GetTelcoFromNetworkCode).
  int GetTelco() const;

 protected:
  friend BaseSingleton<DeviceInfoService>;
  DeviceInfoService() = default;
  void Init() override;

 private:
  std::unique_ptr<IDeviceInfo> info_;
  std::mutex mutex_;
  std::filesystem::path directory_;
  std::string uniqueId_;
};

}  // namespace Orvane::Device
