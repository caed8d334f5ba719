/*
 * Sets up a hall with a room for the game under test, brings alice to a table through the client's
 * own buttons, and reads the open table back from the node tree. The lookups start from the
 * table's node and give null while it is absent, so a wait built on them simply runs more frames.
 */
#include "support/e2e/E2eTable.h"

#include "table/view/PlayerView.h"

namespace Orvane::Testing {

E2eOptions TableOptions(const E2eTableSetup& setup) {
  E2eOptions options;
  options.render = setup.render;
  // Cleared before the push below, which then leaves the new room as the only one.
  if (setup.onlyRoom) options.hall.rooms.clear();
  TestServer::RoomSetup room;
  room.roomId = setup.roomId;
  room.roomNumber = 1;
  room.game = setup.game;
  room.stakes = setup.stakes;
  room.size = setup.size;
  // The room asks for no bots of its own; filling is left to the hall's bot settings below.
  room.bots = 0;
  options.hall.rooms.push_back(room);
  options.hall.bots.delay = setup.botDelay;
  options.hall.bots.think = setup.botThink;
  options.hall.bots.fillTo = setup.fillTo;
  options.hall.countdown = setup.countdown;
  options.hall.seed = setup.seed;
  return options;
}

::testing::AssertionResult PlayNow(E2eClient& app, const std::string& lobbyButton, const std::function<bool()>& seated,
                                   int maxFrames) {
  if (!app.LogInAs("alice", "alice123")) return ::testing::AssertionFailure() << "no login as alice";
  if (!app.EnterLobby(lobbyButton)) return ::testing::AssertionFailure() << "no lobby behind " << lobbyButton;
  if (!app.Press("btnPlayNow")) return ::testing::AssertionFailure() << "btnPlayNow not pressed";
  if (!app.RunUntil(seated, maxFrames))
    return ::testing::AssertionFailure() << "not seated at the table within " << maxFrames << " frames";
  return ::testing::AssertionSuccess();
}

Table::GameplayView* TableView(const E2eClient& app) {
  Engine::Node* node = app.Find(Table::GameplayView::kNodeName);
  return node != nullptr ? node->GetComponent<Table::GameplayView>() : nullptr;
}

Table::CardOnHands* TableHandView(const E2eClient& app) {
  Table::GameplayView* view = TableView(app);
  return view != nullptr ? view->cardOnHand.Get() : nullptr;
}

void TapNode(E2eClient& app, Engine::Node& node, int frames) {
  const Engine::Rect r = node.LocalRect();
  // The point is chosen in the node's own space and then mapped to the world: a rect at (0, 0) of
  // 100 by 40 is clicked at (20, 20).
  app.engine.GetInput().InjectClick(node.LocalToWorld({r.x + r.width * 0.2f, r.y + r.height * 0.5f}));
  app.Frames(frames);
}

// A fee of 5 with changes of +95 and -100 gives 0.
std::int64_t GoldBalance(const TestServer::RoundResult& result) {
  std::int64_t sum = result.fee;
  for (const auto& change : result.changes) sum += change.amount;
  return sum;
}

::testing::AssertionResult OwnSeatShowsHallGold(E2eClient& app, int maxFrames) {
  // Read once, so the wait compares with this amount even if the hall's gold changes while frames
  // run.
  const auto gold = app.hall->Gold("alice");
  if (!gold.has_value()) return ::testing::AssertionFailure() << "alice holds no gold at the hall";
  const bool shown = app.RunUntil(
      [&] {
        Table::GameplayView* view = TableView(app);
        Table::GroupUser* me = view != nullptr ? view->MainPlayer() : nullptr;
        return me != nullptr && Table::GameplayView::ViewOf(*me)->golUser() == *gold;
      },
      maxFrames);
  if (!shown) return ::testing::AssertionFailure() << "the own seat shows the hall's gold " << *gold;
  return ::testing::AssertionSuccess();
}

}  // namespace Orvane::Testing
