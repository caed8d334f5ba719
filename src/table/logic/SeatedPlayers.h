#pragma once

// What every game logic keeps of its seats and checks of its payloads, in
// one place so that each game reads the wire the same way: the seated
// players and whose turn it is, the queries the table views ask of them,
// and the checks a server message passes before it changes anything.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "network/model/UserInfo.h"
#include "network/payload/PayloadUtility.h"

namespace Orvane::Realtime {
class KvObject;
}

namespace Orvane::Table {

// The seated players of a table. Main thread only.
class SeatedPlayers {
 public:
  using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;
  using PlayerList = std::vector<PlayerPtr>;

  std::shared_ptr<Core::Model::UserInfo> userInfo;
  // The seat whose turn runs; null when none is known.
  PlayerPtr CurrentPlayer;
  PlayerList ListPlayerInGame;

  PlayerPtr MainPlayer() const;
  PlayerPtr GetPlayer(std::int32_t id) const;
  PlayerPtr GetPlayerWithPosition(std::int32_t position) const;
  // Sorts ListPlayerInGame by seat (stable), keeps that order and returns it.
  const PlayerList& listPlayerInGame();
  // The own index in the seat order (sorting as listPlayerInGame); -1 when
  // the own user is not seated.
  int GetIndexMainPlayer();
  PlayerList GetPlayerNotMain() const;
  bool IsMainPlayer(std::int32_t id) const;
  bool IsPlayerInGame(std::int32_t id) const;
  bool MainSeated() const;
  // The turn runs on the own seat.
  bool MainHasTurn() const;
  bool SeatHeld(std::int32_t position) const { return GetPlayerWithPosition(position) != nullptr; }
};

// The checks on a game's payloads. `game` names the game in the log lines.
class PayloadChecks {
 public:
  using CardList = Core::Model::CardList;

  static void Drop(const char* game, const std::string& cmd, const std::string& why);
  // The protobuf message under "m", or none (logged).
  template <class T>
  static std::optional<T> Read(const char* game, const Realtime::KvObject* payload, const std::string& cmd) {
    std::optional<T> message = Orvane::Utils::Utility::ProtobufToObject<T>(payload, "m");
    if (!message) Drop(game, cmd, "no readable message under \"m\"");
    return message;
  }
  // The cards of a text in its order, or none (logged) for a character
  // outside the deck, a card named twice, or more than maxCards.
  static std::optional<CardList> DecodeCards(const char* game, const std::string& text, const std::string& cmd,
                                             const char* what, std::size_t maxCards);
  // False (logged) when the parameters name a room other than the one joined.
  static bool ForJoinedRoom(const char* game, const Realtime::KvObject& params, const std::string& cmd);

  PayloadChecks() = delete;
};

}  // namespace Orvane::Table
