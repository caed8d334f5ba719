#pragma once

namespace Orvane::BaCay {

// Registers Ba Cay with the application and the shared table: its game
// module, its hand script and table controller, the hub's table-wide events
// and the side-bet answer of the seats. Call once at start-up, from the
// composition root.
void RegisterBaCay();

}  // namespace Orvane::BaCay
