/*
 * Looks up the shared game kinds by code, byte, short name or name, walking one fixed table in
 * which the first match wins.
 */
#include "domain/gametype/GameType.h"

namespace Orvane {

const std::array<const GameType*, 12>& GameType::All() {
  static constexpr std::array<const GameType*, 12> all{&PHOM, &TLMN, &BACAY,   &SAM, &TLDL, &COTUONG,
                                                        &POKER, &LIENG, &OE, &MB,   &TX,  &BC};
  return all;
}

const GameType* GameType::fromIntValue(std::int32_t val) {
  for (const GameType* type : All())
    if (type->intValue_ == val) return type;
  return nullptr;
}

const GameType* GameType::fromByteValue(std::uint8_t val) {
  // Byte 0xFF becomes -1, not 255, so bytes from 128 up match no code.
  return fromIntValue(static_cast<std::int8_t>(val));
}

const GameType* GameType::fromShortName(std::optional<std::string_view> shortName) {
  if (!shortName || shortName->size() != 1) return nullptr;
  // TX shares "t" with TLMN but stands later, so table order decides.
  for (const GameType* type : All())
    if (type->shortName_ == *shortName) return type;
  return nullptr;
}

const GameType* GameType::fromName(std::optional<std::string_view> name) {
  if (!name) return nullptr;
  for (const GameType* type : All())
    if (type->name_ == *name) return type;
  return nullptr;
}

}  // namespace Orvane
