#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/flow/IGameplay.h"
#include "domain/cards/Card.h"
#include "network/model/AbstractData.h"
#include "table/logic/SocketResponse.h"

namespace Orvane::Core::Model {

// What the scene flow and the table views reach of the game logic being
// played (OrvaneMain::GameLogic()). The scene flow drives the members of
// Core::IGameplay (EnterGameplay, ExitGameplay, ProcessEvents,
// DispathToClient, IsMainPlayerInGame); the tables and hand views read the
// rest.
class IGameplay : public Core::IGameplay {
 public:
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
  virtual void SetIsMainPlayerInGame(bool value) = 0;

  // Whether the cards form no legal play in this game.
  virtual bool IsUncategoryCards(const CardList& cards) = 0;
  // The play the rules engine suggests for the own hand against the cards to
  // beat, completing the cards already picked.
  virtual CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) = 0;
};

}  // namespace Orvane::Core::Model
