#pragma once

namespace Orvane::Lieng {

// Registers Lieng with the application and the shared table: its game
// module, its hand script and table controller, and the hub's table-wide
// events. Call once at start-up, from the composition root.
void RegisterLieng();

}  // namespace Orvane::Lieng
