#pragma once

namespace Orvane::MB {

// Registers Mau Binh with the application and the shared table: the game
// module of Mau Binh rooms, the hand script and table controller of a Mau
// Binh table, and the hub's table-wide events. Call once at start-up, from
// the composition root.
void RegisterMauBinh();

}  // namespace Orvane::MB
