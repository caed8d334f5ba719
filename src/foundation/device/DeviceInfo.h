#pragma once

#include <string>

namespace Orvane::Device {

// What the client reads of the phone's SIM card.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual bool IsSupportSimCard() const = 0;
  // The three identifiers below are never logged, stored or sent; nothing
  // of the client uses them.
  virtual std::string IMEI() const = 0;
  virtual std::string SimSerialNumber() const = 0;
  virtual std::string PhoneNumber() const = 0;
  virtual std::string NetworkOperatorName() const = 0;
  // The SIM operator's MCC followed by its MNC ("45204").
  virtual std::string NetworkOperatorCode() const = 0;
};

// A computer has no SIM: empty texts, and the operator code "0" (no
// carrier), so the top-up screen preselects none.
class DeviceInfoDesktop final : public IDeviceInfo {
 public:
  bool IsSupportSimCard() const override { return false; }
  std::string IMEI() const override { return {}; }
  std::string SimSerialNumber() const override { return {}; }
  std::string PhoneNumber() const override { return {}; }
  std::string NetworkOperatorName() const override { return {}; }
  std::string NetworkOperatorCode() const override { return "0"; }
};

}  // namespace Orvane::Device
