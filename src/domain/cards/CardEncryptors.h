#pragma once

#include <cstdint>
#include <string>

#include "domain/cards/CardEncryptor.h"

namespace Orvane::Utils {

// Holder of the one shared card codec.
class CardEncryptors {
 public:
  // The encodings the protocol has names for; only CharPerCard exists.
  enum class EncryptorType : std::int32_t {
    SevenBytesAllCards = 0,
    SixBitsPerCard = 1,
    OneBytePerCard = 2,
    Utf8StringPerCard = 3,
    CharPerCard = 4,
  };

  static const CardEncryptor<std::string>& CHAR_CARD_ENCRYTOR;

  // The shared one-character-per-card codec; every game encodes and decodes through it.
  static const CardEncryptor<std::string>& getCharCardEncryptor();
};

}  // namespace Orvane::Utils
