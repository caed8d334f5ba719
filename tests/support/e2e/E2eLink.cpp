/*
 * Takes the client's link down and up again by switching the test server between refusing and
 * accepting while the app runs frame by frame. Loss, pause and resume follow in that order, and
 * each wait is bounded by a frame count.
 */
#include "support/e2e/E2eLink.h"

#include <gtest/gtest.h>

#include "network/socket/RealtimeSocket.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Testing {

Realtime::Client* RealtimeClientOf(const E2eClient&) {
  using Core::Network::Socket::SocketHandler;
  if (!SocketHandler::HasInstance()) return nullptr;
  auto socket = std::dynamic_pointer_cast<Core::Network::Socket::RealtimeSocket>(SocketHandler::Instance().GetSocket());
  return socket ? socket->Client() : nullptr;
}

bool CutLinkFor(E2eClient& app, std::chrono::milliseconds down) {
  // Counted before the cut, because being connected again would not by itself prove that a session
  // was resumed.
  const std::size_t resumedBefore = app.server->ResumedSessions();
  // Refusing starts before the cut, so no retry can get in between the two.
  app.server->SetRefuseConnections(true);
  app.server->CutAll();
  const bool lost = app.RunUntil(
      [&] {
        Realtime::Client* client = RealtimeClientOf(app);
        return client != nullptr && !client->IsConnected();
      },
      200);
  if (!lost) {
    app.server->SetRefuseConnections(false);
    ADD_FAILURE() << "the client never saw its link go";
    return false;
  }
  // One frame per 20 ms: 2 s runs 100 frames, and a remainder under 20 ms is dropped.
  const int frames = static_cast<int>(down.count() / 20);
  for (int i = 0; i < frames; ++i) app.RunUntil([] { return false; }, 1);
  app.server->SetRefuseConnections(false);
  const bool resumed = app.RunUntil(
      [&] {
        Realtime::Client* client = RealtimeClientOf(app);
        return client != nullptr && client->IsConnected() && app.server->ResumedSessions() > resumedBefore;
      },
      200);
  if (!resumed) ADD_FAILURE() << "the client did not resume its session";
  return resumed;
}

}  // namespace Orvane::Testing
