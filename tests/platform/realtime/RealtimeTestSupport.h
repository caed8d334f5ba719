#pragma once

// A client wired for tests: it records every event and log line, and waits
// for them by draining on the test's thread whenever the client reports
// pending events (never by sleeping).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/Client.h"

namespace Orvane::Realtime::Testing {

using namespace std::chrono_literals;

// Generous: only a broken build ever waits this long.
inline constexpr Milliseconds kPatience{10'000};

inline ConnectConfig LocalConfig(int port) {
  ConnectConfig config;
  config.host = "127.0.0.1";
  config.port = port;
  config.zone = "1w";
  config.tls.enabled = false;
  return config;
}

class TestClient {
 public:
  explicit TestClient(std::shared_ptr<ITimerSource> clock, ClientOptions options = {})
      : client_(WithClock(std::move(options), std::move(clock))) {
    for (const std::string& type : Client::EventTypes()) {
      client_.AddEventListener(type, [this](const Event& event) { events.push_back(event); });
    }
    for (LogLevel level : kAllLogLevels) {
      client_.AddLogListener(level, [this](const Event& event) { logs.push_back(event); });
    }
  }

  Client* operator->() { return &client_; }
  Client& client() { return client_; }

  // Drains and re-tests predicate each time events arrive.
  bool WaitFor(const std::function<bool()>& predicate, Milliseconds timeout = kPatience) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      client_.ProcessEvents();
      if (predicate()) return true;
      auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !client_.WaitForEvents(1, left)) {
        client_.ProcessEvents();
        return predicate();
      }
    }
  }

  bool WaitForEvent(std::string_view type, std::size_t count = 1, Milliseconds timeout = kPatience) {
    return WaitFor([&] { return Count(type) >= count; }, timeout);
  }

  std::size_t Count(std::string_view type) const {
    std::size_t n = 0;
    for (const Event& event : events) n += event.type == type ? 1 : 0;
    return n;
  }

  const Event* Last(std::string_view type) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->type == type) return &*it;
    }
    return nullptr;
  }

  std::vector<std::string> Types() const {
    std::vector<std::string> types;
    for (const Event& event : events) types.push_back(event.type);
    return types;
  }

  bool LogContains(std::string_view text) const {
    for (const Event& log : logs) {
      if (log.params.GetText("message").ValueOr("").find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<Event> events;
  std::vector<Event> logs;

 private:
  static ClientOptions WithClock(ClientOptions options, std::shared_ptr<ITimerSource> clock) {
    options.timers = std::move(clock);
    return options;
  }

  // Last: destroyed first, so no callback reaches the members above.
  Client client_;
};

}  // namespace Orvane::Realtime::Testing
