#pragma once

namespace Orvane::Xocdia {

// Registers Xoc Dia with the application and the shared table: the game
// module of Xoc Dia rooms, the hand script and table controller of a Xoc Dia
// table, and the hub's table-wide events. Call once at start-up, from the
// composition root.
void RegisterXocDia();

}  // namespace Orvane::Xocdia
