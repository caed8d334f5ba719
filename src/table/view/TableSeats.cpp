/*
 * Decides which player sits where and brings the seat objects of a table in line with that.
 * PlayMode and ViewMode each turn their player list into pairs of place and player, then hand them
 * to PlaceSeats. That step reuses seats by user id, takes missing ones from the pool, returns
 * leftovers and replaces view.listUser. The modes differ in the own seat: PlayMode keeps it in
 * that list, while ViewMode puts a waiting player's seat in view.listUserView.
 */
#include "table/view/TableSeats.h"

#include <algorithm>
#include <utility>

#include "core/pools/PoolManager.h"
#include "engine/Node.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Table {

namespace {

using Places = std::vector<std::pair<location, TableSeats::PlayerPtr>>;

// Binds the places to seats (reusing the seats of the same users, the own
// seat aside) and returns every other seat of the table to the pool.
void PlaceSeats(GameplayView& view, const CanvasGameCard& canvas, const Places& places, std::vector<GroupUser>& kept) {
  const Engine::Node* layer = canvas.canvasPlayer.Get();
  for (const auto& [lc, player] : places) {
    if (!player) continue;
    const Engine::Vector2 at = view.GetPositionPlayer(lc, layer);
    // The own seat is never matched, even for the same user id, so it survives only if the caller
    // has already put it in `kept`.
    auto found = std::find_if(view.listUser.begin(), view.listUser.end(), [&](const GroupUser& g) {
      PlayerView* v = GameplayView::ViewOf(g);
      return v != nullptr && g.location != location::main && v->UserId() == player->id;
    });
    if (found != view.listUser.end()) {
      // A reused seat is updated and moved, and takes the new place in the list; it is not bound
      // afresh as in MakeSeat.
      GameplayView::ViewOf(*found)->UpdateDataPlayerController(player);
      found->obj->SetLocalPosition({at.x, at.y, 0});
      kept.emplace_back(lc, found->obj.Get());
      continue;
    }
    Engine::Node* node = TableSeats::MakeSeat(player, canvas);
    if (node == nullptr) continue;
    node->SetLocalPosition({at.x, at.y, 0});
    kept.emplace_back(lc, node);
  }
  for (const GroupUser& seat : view.listUser) {
    // Compares seat objects and not users, so a reused seat counts as staying whatever its new
    // place is.
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  // Replaced last, because the search and the clean-up above both read the old list. The caller's
  // `kept` is moved from and must not be read afterwards.
  view.listUser = std::move(kept);
}

}  // namespace

// Takes a seat from the pool and binds it to the player, but leaves the position to the caller.
// Null means the pool gave nothing, and callers then leave that player without a seat.
Engine::Node* TableSeats::MakeSeat(PlayerPtr player, const CanvasGameCard& canvas) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(PlayerView::kPool, true) : nullptr;
  if (node == nullptr) return nullptr;
  auto* seat = node->GetComponent<PlayerView>();
  seat->SetDataPlayerController(std::move(player));
  node->SetParent(canvas.canvasPlayer.Get(), false);
  seat->canvasMCommand = canvas.canvasMCommand;
  node->SetLocalScale({1, 1, 1});
  return node;
}

void TableSeats::PlayMode(GameplayView& view, const CanvasGameCard& canvas, const PlayerPtr& mainPlayer,
                          const PlayerList& othersAfterMe) {
  std::vector<GroupUser> kept;
  auto own = std::find_if(view.listUser.begin(), view.listUser.end(), [](const GroupUser& g) { return g.location == location::main; });
  // An own seat whose object or view is gone is not kept; a new one is made if the main player is
  // known.
  if (own != view.listUser.end() && own->obj && GameplayView::ViewOf(*own) != nullptr) {
    PlayerView* v = GameplayView::ViewOf(*own);
    // Without a main player the existing own seat stays with its present binding.
    if (mainPlayer) v->UpdateDataPlayerController(mainPlayer);
    v->ShowHighlight(true);
    kept.push_back(*own);
  } else if (mainPlayer) {
    if (Engine::Node* node = MakeSeat(mainPlayer, canvas)) {
      const Engine::Vector2 at = view.GetPositionPlayer(location::main, canvas.canvasPlayer.Get());
      node->SetLocalPosition({at.x, at.y, 0});
      node->GetComponent<PlayerView>()->ShowHighlight(true);
      kept.emplace_back(location::main, node);
    }
  }
  view.onWaitingView(othersAfterMe.empty());
  Places places;
  // A single opponent sits at the top, facing the own seat. Otherwise opponent i takes kAnchors[i
  // + 1], so three use entries 1 to 3, and a fourth or later one gets no seat.
  for (std::size_t i = 0; i < othersAfterMe.size() && i < 3; ++i)
    places.emplace_back(othersAfterMe.size() == 1 ? location::top : kAnchors[i + 1], othersAfterMe[i]);
  PlaceSeats(view, canvas, places, kept);
}

void TableSeats::ViewMode(GameplayView& view, const CanvasGameCard& canvas, const PlayerPtr& mainPlayer, bool mainPending,
                          const PlayerList& bySeat) {
  if (mainPending && mainPlayer) {
    if (Engine::Node* node = MakeSeat(mainPlayer, canvas)) {
      const Engine::Vector2 at = view.GetPositionPlayer(location::main, canvas.canvasPlayer.Get());
      node->SetLocalPosition({at.x, at.y, 0});
      auto* seat = node->GetComponent<PlayerView>();
      seat->ShowActionPlayer(true, kWatchingBadge);
      seat->ShowHighlight(true);
      // PlaceSeats reads only listUser, so this seat is neither reused nor returned to the pool
      // there.
      view.listUserView.emplace_back(location::main, node);
    }
  }
  Places places;
  // The position indexes kAnchors directly, so the range test must come first; players outside 0
  // to 3 are left out.
  for (const auto& p : bySeat)
    if (p && p->position >= 0 && p->position < 4) places.emplace_back(kAnchors[p->position], p);
  // Starts empty, unlike in PlayMode, so an own seat left in listUser goes back to the pool.
  std::vector<GroupUser> kept;
  PlaceSeats(view, canvas, places, kept);
}

}  // namespace Orvane::Table
