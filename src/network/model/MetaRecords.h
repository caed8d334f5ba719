#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

// The start-up meta data from the web server, and the client's own identity
// that goes with every login and with the meta request.
namespace Orvane::Core::Model {

// The game server's entry of the meta data.
class DataServerInfo : public DataModel {
 public:
  std::int32_t id = 0;
  std::optional<std::string> name;
  std::optional<std::string> ip;       // dotted decimal
  std::optional<std::string> assetIp;  // dotted decimal; kept, never read
  std::int32_t port = 0;

  ORVANE_MEMBERS(DataServerInfo, DataModel,
                 ORVANE_PROPERTY(id),
                 ORVANE_PROPERTY(name),
                 ORVANE_PROPERTY(ip),
                 ORVANE_PROPERTY(assetIp),
                 ORVANE_PROPERTY(port))

  DataServerInfo() = default;
  // The addresses come as the bytes of the wire integer, most significant
  // first.
  DataServerInfo(std::int32_t id, std::optional<std::string> name, const std::optional<std::vector<std::uint8_t>>& ipBytes,
                 const std::optional<std::vector<std::uint8_t>>& assetIpBytes, std::int32_t port);

  // Each byte as an unsigned decimal number, joined by "."; none for no bytes.
  static std::optional<std::string> ConvertByteArrayToString(const std::optional<std::vector<std::uint8_t>>& bytes);
};

class DataPromotionInfo : public DataModel {
 public:
  std::optional<std::string> webUrl;
  std::optional<std::string> iconUrl;
  std::optional<std::string> eventName;

  ORVANE_MEMBERS(DataPromotionInfo, DataModel,
                 ORVANE_PROPERTY(webUrl),
                 ORVANE_PROPERTY(iconUrl),
                 ORVANE_PROPERTY(eventName))

  DataPromotionInfo() = default;
  DataPromotionInfo(std::optional<std::string> webUrl, std::optional<std::string> iconUrl,
                    std::optional<std::string> eventName);
};

class DataSupportInfo : public DataModel {
 public:
  std::optional<std::string> phone;      // dialled from the support dialog
  std::optional<std::string> fbSupport;  // support page link

  ORVANE_MEMBERS(DataSupportInfo, DataModel,
                 ORVANE_PROPERTY(phone),
                 ORVANE_PROPERTY(fbSupport))

  DataSupportInfo() = default;
  DataSupportInfo(std::optional<std::string> phone, std::optional<std::string> fb);
};

// The SMS that recovers a password.
class DataSmsInfo : public DataModel {
 public:
  std::optional<std::string> shortCode;
  std::optional<std::string> command;

  ORVANE_MEMBERS(DataSmsInfo, DataModel,
                 ORVANE_PROPERTY(shortCode),
                 ORVANE_PROPERTY(command))

  DataSmsInfo() = default;
  DataSmsInfo(std::optional<std::string> shortCode, std::optional<std::string> command);
};

class DataVersionUpdate : public DataModel {
 public:
  std::optional<std::string> versionString;  // kept, never read
  std::optional<std::string> versionUpdateMessage;
  std::optional<std::string> updateUrl;  // the store id of the update
  bool forceUpdate = false;

  ORVANE_MEMBERS(DataVersionUpdate, DataModel,
                 ORVANE_PROPERTY(versionString),
                 ORVANE_PROPERTY(versionUpdateMessage),
                 ORVANE_PROPERTY(updateUrl),
                 ORVANE_PROPERTY(forceUpdate))

  DataVersionUpdate() = default;
  DataVersionUpdate(std::optional<std::string> versionString, std::optional<std::string> versionUpdateMessage,
                    std::optional<std::string> updateUrl, bool forceUpdate);
};

class DataMetaInfo : public DataModel {
 public:
  std::shared_ptr<DataServerInfo> server;  // null when the reply has none
  std::optional<std::string> mainternanceMessage;
  std::shared_ptr<DataPromotionInfo> promotion;  // kept, never read
  std::shared_ptr<DataSupportInfo> supportInfo;
  std::shared_ptr<DataSmsInfo> smsInfo;  // the forgotten-password SMS
  std::shared_ptr<DataVersionUpdate> versionUpdate;

  ORVANE_MEMBERS(DataMetaInfo, DataModel,
                 ORVANE_PROPERTY(server),
                 ORVANE_PROPERTY(mainternanceMessage),
                 ORVANE_PROPERTY(promotion),
                 ORVANE_PROPERTY(supportInfo),
                 ORVANE_PROPERTY(smsInfo),
                 ORVANE_PROPERTY(versionUpdate))

  DataMetaInfo() = default;
};

// The application's version. Its text is the four numbers run together.
class Version : public DataModel {
 public:
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t patch = 0;
  std::int32_t build = 0;

  ORVANE_MEMBERS(Version, DataModel,
                 ORVANE_PROPERTY(major),
                 ORVANE_PROPERTY(minor),
                 ORVANE_PROPERTY(patch),
                 ORVANE_PROPERTY(build))

  Version() = default;
  Version(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build);

  // 10.0.0.0
  void LoadDefault();
  // "{0}{1}{2}{3}": 1.0.70.2 gives "10702".
  std::string ToString() const override;
  // The integer that the text reads as (what login requests carry); none
  // when the text is not a 32-bit integer.
  std::optional<std::int32_t> ToInt32() const;
};

// The client's identity.
class DataClientDetails : public DataModel {
 public:
  static constexpr const char* kDefaultPlatform = "i";
  static constexpr const char* kDefaultBundleId = "com.orvane.client";
  static constexpr const char* kDefaultDistributor = "1";
  static constexpr const char* kDefaultDevice = "GT-I9999";

  std::shared_ptr<Version> version;
  std::optional<std::string> platform;  // platform letter
  std::optional<std::string> bundleId;
  std::optional<std::string> uniqueId;  // device identifier
  std::optional<std::string> distributor;
  std::optional<std::string> device;  // device model

  ORVANE_MEMBERS(DataClientDetails, DataModel,
                 ORVANE_PROPERTY(version),
                 ORVANE_PROPERTY(platform),
                 ORVANE_PROPERTY(bundleId),
                 ORVANE_PROPERTY(uniqueId),
                 ORVANE_PROPERTY(distributor),
                 ORVANE_PROPERTY(device))

  // Runs LoadDefault.
  DataClientDetails();

  // Version 10.0.0.0, platform "i", the default bundle id, the installation's
  // device id, distributor "1", device "GT-I9999".
  void LoadDefault();

  // Where LoadDefault takes the device id from; the settings install it at
  // start-up. Without one the id is empty.
  static void SetUniqueIdSource(std::function<std::string()> source);
};

enum class DeviceType : std::int32_t { IOS = 1, ANDROID = 2, WP = 3, WEB = 4 };

// The platform letter of each kind of device.
struct DeviceSet {
  inline static const std::map<DeviceType, std::string> DEVICE_LIST{
      {DeviceType::IOS, "i"}, {DeviceType::ANDROID, "a"}, {DeviceType::WP, "w"}, {DeviceType::WEB, "h"}};
};

}  // namespace Orvane::Core::Model
