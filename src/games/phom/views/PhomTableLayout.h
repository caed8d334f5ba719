#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Phom {

// Where the cards of the Phom table lie around a seat: its discard pile, its
// laid-down melds and the cards it took. Pure arithmetic over the seat's
// anchor, so the table and its tests agree on every place.
class PhomTableLayout {
 public:
  using location = Table::location;
  using Vector2 = Engine::Vector2;

  // The spacing of the cards of a pile, a meld and a row of taken cards.
  static constexpr float kDistance = 35;
  // Each further meld of a seat lies this much below the one before.
  static constexpr float kMeldStep = 50;
  // A side seat's taken cards stack downwards from this far above its point.
  static constexpr float kTakenStep = 45;

  // The own seat is laid out as the bottom one.
  static location Area(location lc) { return lc == location::main ? location::bottom : lc; }

  // The anchor of a seat's first meld, from the seat's anchor.
  static Vector2 RevealPosition(location lc, Vector2 seatAnchor);
  // The anchor of a seat's discard pile, from the seat's anchor (for the own
  // seat, `main`, the own avatar's).
  static Vector2 PileAnchor(location lc, Vector2 seatAnchor);

  // The n cards of a meld: from the anchor rightwards for the left seat,
  // ending at the anchor for the right seat, centred on x 0 for top and
  // bottom (the anchor's x is not used there).
  static std::vector<Vector2> MeldPlaces(location lc, int n, Vector2 anchor);
  // The anchor of a seat's k-th meld (from 0).
  static Vector2 MeldAnchor(Vector2 first, int k) { return {first.x, first.y - kMeldStep * static_cast<float>(k)}; }
  // The n discards of a pile, oldest first, from the pile's anchor rightwards.
  static std::vector<Vector2> PilePlaces(int n, Vector2 anchor);
  // The k-th card (from 0) a seat took, beside the point the table gives:
  // side seats stack downwards from 45 above it, top and bottom run rightwards.
  static Vector2 TakenPlace(location lc, int k, Vector2 point);
  // The cards left in hand at the end: a row from the point, 35 apart; for
  // the right seat the row ends at the point and still reads left to right.
  static std::vector<Vector2> RemainingPlaces(location lc, int n, Vector2 point);

  PhomTableLayout() = delete;
};

}  // namespace Orvane::Phom
