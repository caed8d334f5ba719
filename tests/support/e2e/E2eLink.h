#pragma once

// The client's link to the game server, broken as a real network breaks it,
// for end-to-end tests of the reconnection window:
//
//   ASSERT_TRUE(CutLinkFor(app, 2s));   // down for 2 s of the manual clock, then resumed
//
// The server closes the connection without a word and refuses new ones for
// that long, so the client's retries fail while the frames (and the tables'
// timers on the shared clock) move on; then it accepts again and the
// client's next retry resumes the same session with its token.

#include <chrono>

#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {

// The real-time client of the composed application; null before its socket.
Realtime::Client* RealtimeClientOf(const E2eClient& app);

// True once the session was resumed (bounded: a retry comes once a second).
// `down` must stay below the reconnection window (10 s).
bool CutLinkFor(E2eClient& app, std::chrono::milliseconds down);

}  // namespace Orvane::Testing
