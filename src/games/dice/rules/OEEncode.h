#pragma once

#include <cstdint>

namespace Orvane::Xocdia::Utils {

// The one Xoc Dia value the client packs itself: the bet byte it sends.
class OEEncode {
 public:
  // betType in bits 0-2, the chip in bits 3-7, kept to the low 8 bits.
  static std::uint8_t EncodeBetData(std::int32_t value, std::int32_t betType) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(betType) |
                                     (static_cast<std::uint32_t>(value) << 3));
  }
};

}  // namespace Orvane::Xocdia::Utils
