#pragma once

#include "domain/cards/Card.h"
#include "games/maubinh/logic/MBGameplay.h"

namespace Orvane::MB::API {

// What the Mau Binh hand view and table send. Fire and forget: an answer, if
// any, comes back as a server event. Main thread.
class APIMBGame {
 public:
  using CardList = Core::Model::CardList;

  // The Mau Binh game logic being played; null when the table's logic is
  // none or another game's.
  static MBGameplay* GetMBGameplay();
  // "6a": the cards must already be in data order (back, middle, front row).
  static void SortDone(const CardList& cards);
  static void SortUnDone();                     // "6b"
  static void Anounce(const CardList& cards);   // "6c"
  static void Ready();                          // "ry"
  static void CancelReady();                    // "uy"

  APIMBGame() = delete;
};

}  // namespace Orvane::MB::API
