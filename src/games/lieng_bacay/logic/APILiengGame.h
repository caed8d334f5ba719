#pragma once

#include <cstdint>
#include <optional>

#include "domain/cards/Card.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"

namespace Orvane::Lieng::API {

// What the Lieng hand view and table reach of the game: the three requests
// and the hand classifier. No request changes the model: the server's
// answer does. Main thread.
class APILiengGame {
 public:
  // The Lieng game logic being played; null when the table's logic is none or another game's.
  static LiengGameplay* GetLiengGameplay();
  // "4a" {"b": gold}. A raise of nothing or less is never sent (logged).
  static void Raise(std::int64_t gold);
  static void Follow();  // "4b"
  static void Fold();    // "4c"
  static std::optional<Utils::LiengCards> CardsResolver(const Core::Model::CardList& cards);

  APILiengGame() = delete;
};

}  // namespace Orvane::Lieng::API
