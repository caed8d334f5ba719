#pragma once

#include <cstdint>

namespace Orvane::Utils {

// The kind of network the device uses now.
enum class ENetworkDataType : std::int32_t { None = -1, Unknown = 0, Cable = 1, Wifi = 2, MobileData = 3 };

// What the device reports of its network: none, carrier data or a local
// network (the values of the usual engine enumeration).
enum class ENetworkReachability : std::int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

}  // namespace Orvane::Utils
