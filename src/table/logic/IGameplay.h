#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "network/model/AbstractData.h"
#include "table/cards/Card.h"
#include "table/logic/SocketResponse.h"

namespace Orvane::Core::Model {

// What the scene flow and the table views reach of the game logic being
// played (and of the floating dice mini-game's logic).
class IGameplay {
 public:
  virtual ~IGameplay() = default;

  // The table scene begins / ends.
  virtual void EnterGameplay() = 0;
  virtual void ExitGameplay() = 0;
  // The game's own handling of one server event at the table, after the
  // scene's common handling.
  virtual void ProcessEvents(const std::string& eventType, const ISocketResponse& response) = 0;
  // Hands one view event to the table's observers (see AbstractGameplay).
  virtual void DispathToClient(const std::string& command, std::shared_ptr<DataModel> data) = 0;

  // Whether the views take view events now.
  virtual bool IsClientListening() const = 0;
  virtual void SetIsClientListening(bool listening) = 0;

  // The table stake.
  virtual std::int32_t betAmount() const = 0;
  virtual void SetBetAmount(std::int32_t amount) = 0;
  // Whether the player to act is the own user.
  virtual bool IsMainTurn() const = 0;
  virtual void SetIsMainTurn(bool value) = 0;
  // Whether the own user takes part in the game now being played.
  virtual bool IsMainPlayerInGame() const = 0;
  virtual void SetIsMainPlayerInGame(bool value) = 0;

  // Whether the cards form no legal play in this game.
  virtual bool IsUncategoryCards(const CardList& cards) = 0;
  // The play the rules engine suggests for the own hand against the cards to
  // beat, completing the cards already picked.
  virtual CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) = 0;
};

}  // namespace Orvane::Core::Model
