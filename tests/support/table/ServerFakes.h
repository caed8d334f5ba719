#pragma once

// Fakes of what the game server sends a table: an extension response whose
// parameters carry the command under "cmd" and the protobuf message as bytes
// under "m" of "params", as the socket hands it to a game logic.
//
//   auto r = Orvane::Testing::ServerEvent("0g", FromText<PB_TLMN_GiveUp>("giveUpPosition: 1 nextPosition: 2"));
//   logic.ProcessEvents(r.Type(), r);
//
// Library `table_test_support`; include as "support/table/ServerFakes.h".

#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "network/socket/SocketMessages.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Testing {

// The parameters of an extension response: {"cmd": cmd, "params": payload,
// "room": room (when given)}.
Realtime::KvObject ExtensionParams(std::string_view cmd, Realtime::KvObject payload,
                                   std::optional<std::int32_t> room = std::nullopt);
// A payload object holding the message's bytes under "m".
Realtime::KvObject MessagePayload(const google::protobuf::Message& message);

Core::Network::Socket::ServerResponse ServerEvent(std::string_view cmd, const google::protobuf::Message& message,
                                                  std::optional<std::int32_t> room = std::nullopt);
// An extension response with this payload as it is (a missing or broken "m").
Core::Network::Socket::ServerResponse ServerEventRaw(std::string_view cmd, Realtime::KvObject payload,
                                                     std::optional<std::int32_t> room = std::nullopt);

// Steps an engine with a manual clock: fixed frames, game time, or frames
// until a condition holds (at most a bound, so a test never waits forever).
class FrameStepper {
 public:
  explicit FrameStepper(Engine::Engine& engine, double dt = 1.0 / 60.0) : engine_(engine), dt_(dt) {}
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(dt_);
  }
  // Frames until `seconds` of game time have passed.
  void Advance(double seconds) {
    const double until = engine_.Time().time + seconds;
    while (engine_.Time().time + 1e-9 < until) engine_.Frame(dt_);
  }
  // Frames until the condition holds; false when it still fails after maxFrames.
  bool Until(const std::function<bool()>& condition, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      engine_.Frame(dt_);
    }
    return condition();
  }
  double Now() const { return engine_.Time().time; }

 private:
  Engine::Engine& engine_;
  double dt_;
};

}  // namespace Orvane::Testing
