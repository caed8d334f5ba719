/*
 * Hands log messages to subscribed listeners. LogToEngine passes a line to the engine's log, whose
 * sink, once installed, prints it to stderr and calls Publish, which reaches the listeners. The
 * registry is shared by all threads under one mutex, while the exception mark is kept per thread.
 */
#include "foundation/debug/LogFeed.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/EngineLog.h"

namespace Orvane::Debug {
namespace {

struct Entry {
  std::uint64_t id;
  // Shared, so that a listener being called by Publish stays alive when another thread
  // unsubscribes it.
  std::shared_ptr<LogFeed::Listener> listener;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
  // Starts at 1 because Subscribe returns 0 for an empty listener; unsubscribing 0 therefore
  // removes nothing.
  std::uint64_t nextId = 1;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;  // threads may log while the process exits
  return *registry;
}

// Set while LogToEngine hands an exception line to the engine's log.
thread_local bool exceptionLine = false;

const char* LevelName(Engine::LogLevel level) {
  switch (level) {
    case Engine::LogLevel::Info: return "info";
    case Engine::LogLevel::Warning: return "warning";
    case Engine::LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

std::uint64_t LogFeed::Subscribe(Listener listener) {
  if (!listener) return 0;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const std::uint64_t id = r.nextId++;
  r.entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void LogFeed::Unsubscribe(std::uint64_t id) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.entries, [id](const Entry& e) { return e.id == id; });
}

void LogFeed::Publish(ConsoleLogType type, std::string_view message, std::string_view stackTrace) {
  // The listeners are copied under the lock and called after it is released, so a listener may
  // itself subscribe, unsubscribe or publish without deadlock. One that is unsubscribed in between
  // can still receive this message.
  std::vector<std::shared_ptr<Listener>> listeners;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    listeners.reserve(r.entries.size());
    for (const auto& e : r.entries) listeners.push_back(e.listener);
  }
  for (const auto& listener : listeners) {
    try {
      (*listener)(message, stackTrace, type);
    } catch (...) {
      // A failing listener never takes the logging thread down.
    }
  }
}

void LogFeed::InstallEngineSink() {
  Engine::SetLogSink([](Engine::LogLevel level, std::string_view message) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[engine %s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    ConsoleLogType type = ConsoleLogType::Log;
    // Tested before the level, since an exception line arrives with level Error and would
    // otherwise be published as an ordinary error.
    if (exceptionLine) {
      type = ConsoleLogType::Exception;
    } else if (level == Engine::LogLevel::Warning) {
      type = ConsoleLogType::Warning;
    } else if (level == Engine::LogLevel::Error) {
      type = ConsoleLogType::Error;
    }
    Publish(type, message);
  });
}

void LogFeed::RemoveEngineSink() {
  Engine::SetLogSink({});
}

void LogFeed::LogToEngine(Utils::Loggers::ELogType type, std::string_view text) {
  using Utils::Loggers::ELogType;
  switch (type) {
    case ELogType::Info: Engine::Log(Engine::LogLevel::Info, text); return;
    case ELogType::Warning: Engine::Log(Engine::LogLevel::Warning, text); return;
    case ELogType::Error: Engine::Log(Engine::LogLevel::Error, text); return;
    case ELogType::Exception:
      // The engine's levels have no value for exceptions, so this flag carries the difference to
      // the sink. It works as long as the sink runs on this thread before Engine::Log returns;
      // errors logged by other threads meanwhile keep their type.
      exceptionLine = true;
      Engine::Log(Engine::LogLevel::Error, text);
      exceptionLine = false;
      return;
  }
  // Reached only by a value outside the four enumerators, which is still logged, as information.
  Engine::Log(Engine::LogLevel::Info, text);
}

}  // namespace Orvane::Debug
