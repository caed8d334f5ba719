#pragma once

// A second person at the client's table on a bare connection of the test
// server: no pings and no link timeout, so he holds his seat for as long as
// the test keeps him and never plays (his turns run out). His events are
// the client's own to read.
//
//   std::unique_ptr<Realtime::Testing::TestClient> bob;
//   ASSERT_TRUE(SeatRawPlayer(*app, bob, "bob", "bob123", kLieng, kRoom));
//   (*bob)->Send(Realtime::ExtensionRequest{"lr", {}, {}});

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/realtime/RealtimeTestSupport.h"
#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {

// How many extension responses of that command the raw client has had.
inline std::size_t ResponsesOf(Realtime::Testing::TestClient& client, const std::string& cmd) {
  client->ProcessEvents();
  std::size_t n = 0;
  for (const auto& event : client.events)
    n += event.type == Realtime::EventType::ExtensionResponse && event.params.GetText("cmd").ValueOr("") == cmd ? 1 : 0;
  return n;
}

// Connects `client` to the app's game server, logs in, picks the game and
// joins the room as a player, each step answered before the next.
inline ::testing::AssertionResult SeatRawPlayer(E2eClient& app, std::unique_ptr<Realtime::Testing::TestClient>& client,
                                                const std::string& user, const std::string& password,
                                                std::uint8_t game, std::int32_t room) {
  client = std::make_unique<Realtime::Testing::TestClient>(
      app.clock, Realtime::ClientOptions{.pingAfter = Realtime::Milliseconds{0}, .linkTimeout = Realtime::Milliseconds{0}});
  Realtime::Testing::TestClient& raw = *client;
  raw->Connect(Realtime::Testing::LocalConfig(app.server->Port()));
  if (!raw.WaitForEvent(Realtime::EventType::Connection)) return ::testing::AssertionFailure() << user << " not connected";
  raw->Send(Realtime::LoginRequest{user, "", "1w", Realtime::KvObject().PutText("$", "1").PutText("7", password)});
  if (!raw.WaitFor([&] { return ResponsesOf(raw, "auth") > 0; }))
    return ::testing::AssertionFailure() << user << " not logged in";
  raw->Send(Realtime::ExtensionRequest{"sg", Realtime::KvObject().PutByte("g", game), {}});
  if (!raw.WaitFor([&] { return ResponsesOf(raw, "rs") > 0; }))
    return ::testing::AssertionFailure() << user << " got no rooms of game " << int{game};
  raw->Send(Realtime::ExtensionRequest{"jr", Realtime::KvObject().PutInt("r", room).PutByte("t", 3), {}});
  if (!raw.WaitFor([&] { return ResponsesOf(raw, "rj") > 0; }))
    return ::testing::AssertionFailure() << user << " not seated in room " << room;
  return ::testing::AssertionSuccess();
}

}  // namespace Orvane::Testing
