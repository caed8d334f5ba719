#pragma once

#include <cstdint>

#include "domain/cards/Card.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"

namespace Orvane::BaCay::API {

// What the Ba Cay views reach of the game: the game logic and the requests.
// Main thread. Requests go out without a reply callback; the table changes
// when the server's answer arrives. An amount that is not above 0 or does
// not fit the wire's 32 bits is not sent (logged).
class APIBaCay {
 public:
  using CardList = Core::Model::CardList;

  // The Ba Cay game logic being played; null when the table's logic is none or another game's.
  static BaCayGameplay* GetBaCayGameplay();
  static void SendBet(std::int64_t gold);
  static void SendInviteBoder(std::int32_t index, std::int64_t gold);
  static void ReplyBoder(std::int32_t index, bool accept);
  static void SendBetChiken();
  static void SendRevealAll();
  static void SendRevealOne(const CardList& cards);

  APIBaCay() = delete;
};

}  // namespace Orvane::BaCay::API
