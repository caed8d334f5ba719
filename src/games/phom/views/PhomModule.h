#pragma once

namespace Orvane::Phom {

// Registers Phom with the application and the shared table: the game module
// of Phom rooms, the hand script and table controller of a Phom table, and
// the hub's table-wide events. Call once at start-up, from the composition
// root.
void RegisterPhom();

}  // namespace Orvane::Phom
