#pragma once

#include <string>

#include "domain/cards/Card.h"
#include "network/model/MemberTraits.h"

namespace Orvane::Core::Model {

// A card in a member's list: one of the 52 shared cards, written as its text
// ("A♠", "10♥") and read back to the same shared card.
template <>
struct ValueTraits<const Card*> {
  static constexpr ValueKind kind = ValueKind::Unsupported;
  static constexpr ValueKind arrayKind = ValueKind::Unsupported;

  static std::string Name() { return "Card"; }
  static bool IsNull(const Card* card) { return card == nullptr; }
  static Json ToDictionary(const Card* card) { return card != nullptr ? Json(card->ToString()) : Json(nullptr); }
  static Json ToSerialized(const Card* card) { return ToDictionary(card); }
  static bool FromSerialized(const Json& json, const Card*& out, std::string& error) {
    if (json.is_null()) {
      out = nullptr;
      return true;
    }
    if (json.is_string()) {
      for (const Card* card : Card::cards) {
        if (card->ToString() == json.get_ref<const std::string&>()) {
          out = card;
          return true;
        }
      }
    }
    error = Detail::TypeMismatch(json, "Card");
    return false;
  }
  static void Reset(const Card*& card) { card = nullptr; }
};

}  // namespace Orvane::Core::Model
