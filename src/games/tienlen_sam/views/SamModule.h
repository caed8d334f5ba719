#pragma once

namespace Orvane::Sam {

// Registers Sam with the application and the shared table: its game module,
// its hand script and table controller, and the hub's table-wide events.
// Call once at start-up, from the composition root, after RegisterTienLen.
void RegisterSam();

}  // namespace Orvane::Sam
