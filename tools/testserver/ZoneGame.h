#pragma once

// A game the hall runs at zone level, outside every room, for whoever joins
// it from any screen (Tai Xiu). The hall installs its request codes as hall
// requests, hands it the requests and the ended sessions under the hall's
// lock, and counts the gold it holds in TotalGold.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/realtime/KvObject.h"
#include "platform/realtime/Timers.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::TestServer {

struct HallAccount;

// What a zone game uses of the hall. Every member runs under the hall's lock.
class IZoneEnv {
 public:
  virtual ~IZoneEnv() = default;
  virtual void Send(SessionId session, const std::string& cmd, const KvObject& params) = 0;
  // The session's logged-in account; null before a login.
  virtual HallAccount* AccountOf(SessionId session) = 0;
  virtual HallAccount* AccountNamed(const std::string& userName) = 0;
  virtual Realtime::TimerHandle After(Realtime::Milliseconds delay, std::function<void()> fn) = 0;
  virtual Realtime::Milliseconds Now() const = 0;
  // An "er" with the text.
  virtual void Refuse(SessionId session, const std::string& message) = 0;
  virtual void FeeCollected(std::int64_t fee) = 0;
  virtual void Log(const std::string& line) = 0;
  virtual std::uint64_t Seed() const = 0;
};

class IZoneGame {
 public:
  virtual ~IZoneGame() = default;
  virtual std::string Name() const = 0;
  // The request codes the hall hands to OnRequest.
  virtual std::vector<std::string> Commands() const = 0;
  // Once, when the hall is made; the env outlives the game.
  virtual void Start(IZoneEnv& env) = 0;
  virtual void OnRequest(SessionId session, const std::string& cmd, const KvObject& params) = 0;
  virtual void SessionEnded(SessionId session) = 0;
  // Gold that is nobody's account now: bets waiting for the result, the
  // game's own bots' purses.
  virtual std::int64_t GoldHeld() const = 0;
};

using ZoneGameFactory = std::function<std::unique_ptr<IZoneGame>()>;

}  // namespace Orvane::TestServer
