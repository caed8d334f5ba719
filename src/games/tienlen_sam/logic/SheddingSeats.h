#pragma once

// What the two shedding games (Tien Len and Sam) share in their game logic:
// the seats of the hand and the players waiting, whose turn it is, the
// queries on them, and the checks every payload goes through before it
// changes anything.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Utility.h"
#include "network/payload/PayloadUtility.h"
#include "network/model/UserInfo.h"
#include "network/model/MemberTraits.h"
#include "network/model/TableEvents.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Shedding {

using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;
using PlayerList = std::vector<PlayerPtr>;
using CardList = Core::Model::CardList;

// The seated players of a shedding table and the queries the views ask.
class SheddingSeats {
 public:
  std::shared_ptr<Core::Model::UserInfo> userInfo;
  PlayerPtr CurrentPlayer;
  PlayerList ListPlayerInGame;
  PlayerList PendingPlayer;

  PlayerPtr MainPlayer() const;
  PlayerPtr GetPlayer(std::int32_t id) const;
  PlayerPtr GetPlayerWithPosition(std::int32_t position) const;
  // Sorts ListPlayerInGame by seat (stable) and returns it.
  const PlayerList& listPlayerInGame();
  int GetIndexMainPlayer();
  PlayerList GetPlayerNotMain() const;
  bool IsMainPlayer(std::int32_t id) const;
  bool IsPlayerInGame(std::int32_t id) const;
  bool IsPlayerInPending(std::int32_t id) const;
  bool IsMainPlayerInPending() const;

 protected:
  bool MainSeated() const;
  bool MainHasTurn() const;
  bool SeatHeld(std::int32_t position) const { return GetPlayerWithPosition(position) != nullptr; }
};

// The checks on payloads. `game` names the game in the log lines.
class SheddingWire {
 public:
  // The cards of a text, or none (logged, naming the command) for a text
  // with a character outside the deck, a card named twice, or more than
  // `maxCards`. The cards keep the text's order.
  static std::optional<CardList> DecodeCards(const char* game, const std::string& text, const std::string& cmd,
                                             const char* what, std::size_t maxCards);
  static void Drop(const char* game, const std::string& cmd, const std::string& why);
  // The protobuf message under "m", or none (logged).
  template <class T>
  static std::optional<T> Read(const char* game, const Realtime::KvObject* payload, const std::string& cmd) {
    std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, "m");
    if (!message) Drop(game, cmd, "no readable message under \"m\"");
    return message;
  }
  // False (logged) when the parameters name a room other than the one joined.
  static bool ForJoinedRoom(const char* game, const Realtime::KvObject& params, const std::string& cmd);
  // Tien Len order, stable.
  static void SortTL(CardList& cards);
  SheddingWire() = delete;
};

}  // namespace Orvane::Shedding
