/*
 * Computes where cards lie from a seat and an anchor, using fixed offsets for melds and piles and
 * rows spaced by kDistance. Nothing is stored, so equal arguments give equal places. Where a seat
 * decides the layout, Area folds the own seat into the bottom one, except in PileAnchor, which
 * gives main its own offset.
 */
#include "games/phom/views/PhomTableLayout.h"

#include <algorithm>

namespace Orvane::Phom {

namespace {

bool IsSide(Table::location lc) { return lc == Table::location::left || lc == Table::location::right; }

}  // namespace

Engine::Vector2 PhomTableLayout::RevealPosition(location lc, Vector2 p) {
  switch (Area(lc)) {
    case location::top: return {0, p.y - 130};
    case location::right: return {p.x - 190, 65};
    case location::left: return {p.x + 190, 75};
    case location::bottom: return {0, p.y + 205};
    default: return {0, 0};
  }
}

Engine::Vector2 PhomTableLayout::PileAnchor(location lc, Vector2 p) {
  // Beside each seat, clear of its melds, its taken cards and the own
  // hand's buttons. The own seat's anchor is the own avatar, bottom left.
  switch (lc) {
    case location::top: return {p.x - 300, p.y};
    case location::right: return {p.x - 210, p.y + 170};
    case location::left: return {p.x + 120, p.y - 130};
    case location::bottom: return {p.x + 150, p.y + 195};
    case location::main: return {p.x + 610, p.y + 190};
    default: return {0, 0};
  }
}

std::vector<Engine::Vector2> PhomTableLayout::MeldPlaces(location lc, int n, Vector2 anchor) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) {
    const float step = kDistance * static_cast<float>(i);
    switch (Area(lc)) {
      case location::left: out.push_back({anchor.x + step, anchor.y}); break;
      case location::right: out.push_back({anchor.x - step, anchor.y}); break;
      // The division is on integers, so 3 cards lie at -35, 0 and 35, while 4 lie at -70, -35, 0
      // and 35.
      default: out.push_back({-kDistance * static_cast<float>(n / 2) + step, anchor.y}); break;
    }
  }
  // The right seat's row was built leftwards from the anchor. Reversing makes the first card the
  // leftmost: with the anchor at 500, 3 cards come out at 430, 465 and 500.
  if (Area(lc) == location::right) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<Engine::Vector2> PhomTableLayout::PilePlaces(int n, Vector2 anchor) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) out.push_back({anchor.x + kDistance * static_cast<float>(i), anchor.y});
  return out;
}

Engine::Vector2 PhomTableLayout::TakenPlace(location lc, int k, Vector2 point) {
  const float fk = static_cast<float>(k);
  // Card 0 lies 45 above the point, card 1 on it and card 2 45 below.
  if (IsSide(Area(lc))) return {point.x, point.y + kTakenStep - kTakenStep * fk};
  return {point.x + kDistance * fk, point.y};
}

std::vector<Engine::Vector2> PhomTableLayout::RemainingPlaces(location lc, int n, Vector2 point) {
  std::vector<Vector2> out;
  const float step = Area(lc) == location::right ? -kDistance : kDistance;
  for (int i = 0; i < n; ++i) out.push_back({point.x + step * static_cast<float>(i), point.y});
  if (Area(lc) == location::right) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace Orvane::Phom
