#pragma once

// The client's open table as a game's end-to-end test reads it, and the
// table such a test sits at.
//
//   E2eTableSetup table{.roomId = 210, .game = 4, .seed = 2028};
//   E2eOptions options = TableOptions(table);
//   options.hall.referees[4] = [this] { ... };
//   app = std::make_unique<E2eClient>(std::move(options));
//   app->Start();
//   ASSERT_TRUE(PlayNow(*app, "btnSam", [&] { return Hand() != nullptr && Table() != nullptr; }));
//
//   Sam::SamCardOnHand* Hand() const { return HandScript<Sam::SamCardOnHand>(*app); }
//   Sam::SamGameplayPlaymate* Table() const { return TableController<Sam::SamGameplayPlaymate>(*app); }

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/e2e/E2eClient.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "testserver/Referee.h"
#include "table/view/GameplayView.h"

namespace Orvane::Testing {

// One room of the game under test, filled by the hall's bots up to `fillTo`
// seats with the own player, at the hall's pace.
struct E2eTableSetup {
  std::int32_t roomId = 0;
  std::int32_t game = 0;
  std::int32_t stakes = 100;
  std::int32_t size = 4;
  std::uint64_t seed = 1;
  std::int32_t fillTo = 4;
  Realtime::Milliseconds botDelay{300};
  Realtime::Milliseconds botThink{200};
  Realtime::Milliseconds countdown{1000};
  bool render = false;
  // Drops the local hall's own rooms first (they are of game 1).
  bool onlyRoom = false;
};

// The local hall with that room and pace; the caller adds the referee and
// whatever else its game needs.
E2eOptions TableOptions(const E2eTableSetup& setup);

// Logs alice in, enters the lobby by `lobbyButton`, presses "btnPlayNow" and
// runs until `seated` holds (at most `maxFrames`). The result names the step
// that failed.
::testing::AssertionResult PlayNow(E2eClient& app, const std::string& lobbyButton, const std::function<bool()>& seated,
                                   int maxFrames = 3000);

// The open table's view, or null away from the table.
Table::GameplayView* TableView(const E2eClient& app);

// The open table's hand view, or null.
Table::CardOnHands* TableHandView(const E2eClient& app);

// The game's script on the hand view (its buttons and cards), or null.
template <class Script>
Script* HandScript(const E2eClient& app) {
  Table::CardOnHands* hand = TableHandView(app);
  if (hand == nullptr || !hand->ScriptHandGame) return nullptr;
  return hand->ScriptHandGame->GetComponent<Script>();
}

// The game's table controller (seats, clock, results), or null.
template <class Controller>
Controller* TableController(const E2eClient& app) {
  Table::GameplayView* view = TableView(app);
  return view != nullptr && view->scriptHandler ? view->scriptHandler->GetComponent<Controller>() : nullptr;
}

// The own seat as the game's logic holds it, -1 without logic or seat.
template <class Logic>
int OwnSeat(Logic* logic) {
  auto me = logic != nullptr ? logic->MainPlayer() : nullptr;
  return me ? me->position : -1;
}

// Clicks a card or control of the hand where a player does (left of its
// middle, where overlapping cards still show), then runs `frames` frames.
void TapNode(E2eClient& app, Engine::Node& node, int frames);

// Taps one card of the hand script's cards.
template <class Script, class Card>
::testing::AssertionResult TapCard(E2eClient& app, const Script& hand, const Card* card, int frames = 20) {
  Table::CardSelect* select = hand.FindCard(card);
  if (select == nullptr) return ::testing::AssertionFailure() << "no card " << card->getCardstring() << " in the hand";
  TapNode(app, select->GetNode(), frames);
  return ::testing::AssertionSuccess();
}

// Presses one of the hand script's game buttons by name; false when it has
// none of that name or another node covers it.
template <class Script>
bool PressHandButton(E2eClient& app, const Script& hand, const char* button) {
  Engine::Node* node = hand.canvasContains->canvasButtonGame->Find(button);
  return node != nullptr && app.PressNode(*node);
}

// The round's fee plus every seat's change: zero when the round moved no
// gold into or out of the hall but its fee.
std::int64_t GoldBalance(const TestServer::RoundResult& result);

// Reads alice's gold at the hall, then runs until the own seat shows it (at
// most `maxFrames`).
::testing::AssertionResult OwnSeatShowsHallGold(E2eClient& app, int maxFrames);

}  // namespace Orvane::Testing
