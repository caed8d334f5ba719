#pragma once

#include <functional>
#include <map>
#include <memory>

#include "core/flow/IGameplay.h"
#include "domain/gametype/GameType.h"

namespace Orvane::Core {

// The entry object of a game module. The registry makes a fresh one for
// every room join of its game (StartListen); when the flow then enters the
// table scene it builds the game logic, which is installed as
// OrvaneMain::GameLogic and kept in `game`.
class GameModule {
 public:
  virtual ~GameModule() = default;
  virtual void StartListen() {}
  virtual std::shared_ptr<IGameplay> CreateGameplay() = 0;

  std::shared_ptr<IGameplay> game;
};

// The game modules by game type. Each game registers itself once, at
// start-up, so that the framework starts it without linking against it.
//
//   GameModules::Register(GameType::PHOM, [] { return std::make_shared<PhomMain>(); });
//
// A game type without a module of its own is served by the module of TLDL
// (the Tien Len module serves TLMN, TLDL and every other game).
class GameModules {
 public:
  using Factory = std::function<std::shared_ptr<GameModule>()>;

  static void Register(const GameType& type, Factory factory);
  static void Unregister(const GameType& type);
  static void Clear();
  static bool Has(const GameType& type);

  // Drops the started module; its pending subscription goes with it.
  static void ResetGame();
  // ResetGame, then a fresh module of the game (TLDL's for null or a game
  // without one), subscribed to the next scene change: when it goes to the
  // table, the module's game logic becomes OrvaneMain::GameLogic. Logs and
  // does nothing when no module serves the game.
  static void StartListen(const GameType* gameType);
  // The module started last; null before the first start.
  static std::shared_ptr<GameModule> Current();
};

}  // namespace Orvane::Core
