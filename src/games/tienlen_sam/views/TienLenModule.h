#pragma once

namespace Orvane::TLDL {

// Registers Tien Len with the application and the shared table: the game
// module of TLMN and TLDL (which also serves every game without a module
// of its own), the default hand script and table controller, and the hub's
// table-wide events. Call once at start-up, from the composition root.
void RegisterTienLen();

}  // namespace Orvane::TLDL
