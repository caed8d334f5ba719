#pragma once

// The checks every game logic makes on a server payload before it changes
// anything: the log line of a dropped event, the message of the joined room
// only, and a protobuf message read under its key. Header only; `game`
// names the game in the log lines.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "network/payload/PayloadUtility.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Table::TableWire {

inline void Drop(std::string_view game, const std::string& cmd, const std::string& why) {
  Logger::LogWarning("{0} {1}: {2}; message dropped", {std::string(game), cmd, why});
}

// False (logged) when the parameters name a room other than the one joined.
inline bool ForJoinedRoom(std::string_view game, const Realtime::KvObject& params, const std::string& cmd) {
  if (auto room = params.GetInt("room"); room) {
    auto joined = OrvaneMain::Instance().RoomInfo();
    if (joined && *room != joined->roomId) {
      Drop(game, cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
      return false;
    }
  }
  return true;
}

// The protobuf message under `key`, or none (logged).
template <class T>
std::optional<T> Read(std::string_view game, const Realtime::KvObject* payload, std::string_view key,
                      const std::string& cmd) {
  std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, key);
  if (!message) Drop(game, cmd, "no readable message under \"" + std::string(key) + "\"");
  return message;
}

}  // namespace Orvane::Table::TableWire
