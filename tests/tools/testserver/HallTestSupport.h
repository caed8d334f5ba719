#pragma once

// The hall over the real socket: an in-process server and hall on a manual
// clock, and logged-in test clients whose extension responses are read by
// command code. Moving the clock runs the hall's timers on the test's
// thread; the answers they send are then waited for on the clients.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/realtime/RealtimeTestSupport.h"
#include "testserver/HallService.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::TestServer::Testing {

using Realtime::ManualTimerSource;
using Realtime::Testing::TestClient;
using namespace std::chrono_literals;

class HallTest : public ::testing::Test {
 protected:
  // A hall for tests: alice (250000 gold), bob (80000), carol (2000); no
  // bots, a 5 s countdown, 5 % fee, seed 7; and the given rooms.
  static HallSettings Settings(std::vector<RoomSetup> rooms) {
    HallSettings settings;
    settings.accounts = {{"alice", "a1", 1001, 250000, "Alice", 0},
                         {"bob", "b1", 1002, 80000, "Bob", 0},
                         {"carol", "c1", 1003, 2000, "Carol", 0}};
    settings.config = HallService::DefaultConfig();
    settings.rooms = std::move(rooms);
    settings.countdown = 5s;
    settings.seed = 7;
    return settings;
  }
  static RoomSetup Room(std::int32_t id, std::int32_t game, std::int32_t stake, std::int32_t size = 4) {
    RoomSetup room;
    room.roomId = id;
    room.roomNumber = id % 100;
    room.game = game;
    room.stakes = stake;
    room.size = size;
    return room;
  }

  void Start(HallSettings settings) {
    // The hall's timers are driven in steps of seconds without waiting for
    // the loopback network; the link's liveness (tested on its own) is left
    // out on both sides, or a step could outrun a ping's answer.
    ServerSettings serverSettings;
    serverSettings.timers = clock;
    serverSettings.pingAfter = Milliseconds{0};
    serverSettings.linkTimeout = Milliseconds{0};
    serverSettings.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    };
    server = std::make_unique<RealtimeServer>(serverSettings);
    hall = std::make_unique<HallService>(*server, std::move(settings));
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
  }

  void TearDown() override {
    clients.clear();
    hall.reset();
    if (server) server->Stop();
  }

  // Connected and logged in (its "auth" arrived).
  TestClient& LogIn(const std::string& name, const std::string& password) {
    clients.push_back(std::make_unique<TestClient>(
        clock, Realtime::ClientOptions{.pingAfter = Milliseconds{0}, .linkTimeout = Milliseconds{0}}));
    TestClient& client = *clients.back();
    client->Connect(Realtime::Testing::LocalConfig(server->Port()));
    EXPECT_TRUE(client.WaitForEvent(Realtime::EventType::Connection));
    client->Send(Realtime::LoginRequest{name, "", "1w", KvObject().PutText("$", "1").PutText("7", password)});
    EXPECT_TRUE(WaitCmd(client, "auth")) << name;
    return client;
  }

  // In the lobby of a game: "lj" and its "rs" arrived.
  void EnterLobby(TestClient& client, std::int32_t game) {
    const std::size_t lists = Count(client, "rs");
    Send(client, "sg", KvObject().PutByte("g", static_cast<std::uint8_t>(game)));
    EXPECT_TRUE(WaitCmd(client, "rs", lists + 1));
  }

  // Joined: "rj" arrived.
  void Join(TestClient& client, std::int32_t roomId) {
    const std::size_t joins = Count(client, "rj");
    Send(client, "jr", KvObject().PutInt("r", roomId).PutByte("t", 3));
    EXPECT_TRUE(WaitCmd(client, "rj", joins + 1));
  }

  static void Send(TestClient& client, const std::string& cmd, KvObject params = {},
                   std::optional<std::int32_t> room = {}) {
    client->Send(Realtime::ExtensionRequest{cmd, std::move(params), room});
  }

  // The parameters of every extension response with that code, in order.
  static std::vector<KvObject> Responses(TestClient& client, const std::string& cmd) {
    client->ProcessEvents();
    std::vector<KvObject> found;
    for (const auto& event : client.events) {
      if (event.type != Realtime::EventType::ExtensionResponse) continue;
      if (event.params.GetText("cmd").ValueOr("") != cmd) continue;
      found.push_back(event.params.GetObject("params").ValueOr(KvObject()));
    }
    return found;
  }
  static std::size_t Count(TestClient& client, const std::string& cmd) { return Responses(client, cmd).size(); }
  static bool WaitCmd(TestClient& client, const std::string& cmd, std::size_t count = 1) {
    return client.WaitFor([&] { return Count(client, cmd) >= count; });
  }
  // The codes of the extension responses, in order.
  static std::vector<std::string> Commands(TestClient& client) {
    client->ProcessEvents();
    std::vector<std::string> codes;
    for (const auto& event : client.events) {
      if (event.type == Realtime::EventType::ExtensionResponse) codes.push_back(event.params.GetText("cmd").ValueOr(""));
    }
    return codes;
  }

  template <class Message>
  static Message Read(const KvObject& params, const std::string& key = "m") {
    Message message;
    auto bytes = params.GetByteArray(key).ValueOr({});
    EXPECT_TRUE(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    return message;
  }
  template <class Message>
  static Message Last(TestClient& client, const std::string& cmd, const std::string& key = "m") {
    auto all = Responses(client, cmd);
    EXPECT_FALSE(all.empty()) << cmd;
    return all.empty() ? Message() : Read<Message>(all.back(), key);
  }

  // Until the client has every extension response the hall sent it.
  void Sync(TestClient& client, const std::string& name) {
    const SessionId session = *hall->SessionOf(name);
    ASSERT_TRUE(client.WaitFor([&] { return Commands(client).size() >= hall->SentTo(session); })) << name;
  }

  // Waits until the hall holds a state (requests and session ends are
  // handled on the server's thread).
  bool WaitHall(const std::function<bool()>& predicate) { return server->WaitFor(predicate, 10s); }

  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
  std::mutex logMutex;
  std::vector<std::string> log;
  std::unique_ptr<RealtimeServer> server;
  std::unique_ptr<HallService> hall;
  std::vector<std::unique_ptr<TestClient>> clients;
};

}  // namespace Orvane::TestServer::Testing
