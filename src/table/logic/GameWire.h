#pragma once

// The checks every game logic puts a server payload through before it
// changes anything: the message under "m", the cards of a text, the room the
// event is for. A payload that fails gets one log line naming the game and
// the command, and the caller drops the event.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/OrvaneMain.h"
#include "domain/cards/Card.h"
#include "domain/cards/CharCardEncryptor.h"
#include "foundation/logging/Logger.h"
#include "network/payload/PayloadUtility.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Table {

class GameWire {
 public:
  using CardList = Core::Model::CardList;

  explicit GameWire(std::string_view game) : game_(game) {}

  void Drop(const std::string& cmd, const std::string& why) const {
    Logger::LogWarning("{0} {1}: {2}; message dropped", {game_, cmd, why});
  }
  // The protobuf message under "m", or none (logged).
  template <class T>
  std::optional<T> Read(const Realtime::KvObject* payload, const std::string& cmd) const {
    std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, "m");
    if (!message) Drop(cmd, "no readable message under \"m\"");
    return message;
  }
  // The unsigned byte under `key`, or none (logged).
  std::optional<std::uint8_t> ReadByte(const Realtime::KvObject* payload, std::string_view key,
                                       const std::string& cmd) const {
    if (payload != nullptr)
      if (auto value = payload->GetByte(key)) return *value;
    Drop(cmd, "no byte under \"" + std::string(key) + "\"");
    return std::nullopt;
  }
  // The cards of a text in its order, or none (logged) for a character
  // outside the deck, a card named twice, or more than `maxCards`.
  std::optional<CardList> DecodeCards(const std::string& text, const std::string& cmd, std::string_view what,
                                      std::size_t maxCards) const {
    std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
    if (!cards) {
      Drop(cmd, "unknown card character in " + std::string(what));
      return std::nullopt;
    }
    if (cards->size() > maxCards) {
      Drop(cmd, std::string(what) + " holds " + std::to_string(cards->size()) + " cards");
      return std::nullopt;
    }
    CardList sorted = *cards;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
      Drop(cmd, std::string(what) + " names a card twice");
      return std::nullopt;
    }
    return cards;
  }
  // False (logged) when the parameters name a room other than the one joined.
  bool ForJoinedRoom(const Realtime::KvObject& params, const std::string& cmd) const {
    if (auto room = params.GetInt("room"); room) {
      auto joined = OrvaneMain::Instance().RoomInfo();
      if (joined && *room != joined->roomId) {
        Drop(cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
        return false;
      }
    }
    return true;
  }

 private:
  std::string game_;
};

}  // namespace Orvane::Table
