#pragma once

#include <span>

#include "domain/cards/Card.h"

namespace Orvane::Utils {

// A codec of card lists whose encoded form has the type T.
template <class T>
class CardEncryptor {
 public:
  virtual ~CardEncryptor() = default;
  virtual T encode(std::span<const Core::Model::Card* const> cards) const = 0;
  virtual Core::Model::CardList decode(const T& bytes) const = 0;
};

}  // namespace Orvane::Utils
