#pragma once

#include <memory>
#include <vector>

#include "network/model/UserInfo.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Node;
}

namespace Orvane::Table {

class CanvasGameCard;
class GameplayView;

// The seats of a four-seat card table, bound from the game logic's players:
// the same for every card game, whatever its rules.
//
// Play mode (the own user plays): the own seat sits at `main`; the other
// players follow in the order they play after the own one (one other player
// sits at the top, two or three at right, top, left). View mode (the own user
// watches): every player sits at the anchor of its seat number (0 bottom,
// 1 right, 2 top, 3 left); a watcher waiting for the next game gets an own
// seat with the "dang_xem" badge. Seats are found again by user id and
// rebound; new ones come from the pool "Player"; seats no longer needed go
// back to it. A player whose seat number is off the table is skipped.
class TableSeats {
 public:
  using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;
  using PlayerList = std::vector<PlayerPtr>;

  static constexpr location kAnchors[4] = {location::bottom, location::right, location::top, location::left};
  static constexpr const char* kWatchingBadge = "dang_xem";

  // A new seat object for the player, under the canvas's player layer.
  static Engine::Node* MakeSeat(PlayerPtr player, const CanvasGameCard& canvas);
  static void PlayMode(GameplayView& view, const CanvasGameCard& canvas, const PlayerPtr& mainPlayer,
                       const PlayerList& othersAfterMe);
  static void ViewMode(GameplayView& view, const CanvasGameCard& canvas, const PlayerPtr& mainPlayer, bool mainPending,
                       const PlayerList& bySeat);

  TableSeats() = delete;
};

}  // namespace Orvane::Table
