/*
 * Plays through the lobby with a real client and a local hall: listing and sorting rooms,
 * refreshing, joining, leaving, play-now and the offers made when gold is short. Each press goes
 * through the screen's controls, and the outcome is read from row texts, dialogs, the current
 * scene or the requests the server recorded. The fixture logs in as alice and enters one game's
 * lobby; tests that need special rooms, gold or dialog openers put them into the options before
 * that. Refusals are produced either by the hall's own rules or by a handler that replaces its
 * answer.
 */
#include <gtest/gtest.h>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/TableView.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "screens/hall/HallDialogs.h"
#include "screens/lobby/LobbyScene.h"
#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {
namespace {

using Screens::HallDialog;
using Screens::HallDialogs;
using Screens::LobbyPresenter;

// A room of the local hall.
// A room of the local hall; `users` bots sit in it from the start.
TestServer::RoomSetup Room(std::int32_t id, std::int32_t stakes, std::int32_t size, std::int32_t users, bool playing,
                           std::int32_t game = 1) {
  TestServer::RoomSetup room;
  room.roomId = id;
  // Room 201 gets number 1 here, yet the sorting test expects "201" in lbRoomNumber, so the label
  // shows the id and not this number.
  room.roomNumber = id % 100;
  room.game = game;
  room.stakes = stakes;
  room.size = size;
  room.bots = users;
  room.playing = playing;
  return room;
}

class LobbyFlowTest : public ::testing::Test {
 protected:
  // Openers and rooms have to be set in the options, because the client is started and already in
  // the lobby when this returns. The game is chosen by the name of its button.
  void Open(E2eOptions options = {}, const std::string& game = "btnPhom") {
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    ASSERT_TRUE(app->EnterLobby(game));
    app->Frames(2);
  }
  // For use while the lobby is on screen: the node is used without a check, unlike in the helpers
  // for dialogs.
  Engine::TableView* Table() const { return app->Find("tableView")->GetComponent<Engine::TableView>(); }
  // The room ids of the rows, top to bottom.
  std::vector<std::string> RowIds() const {
    // A row without a cell becomes "?", so the other ids keep their positions and a failed
    // comparison shows which row was missing.
    std::vector<std::string> ids;
    Engine::TableView* table = Table();
    for (int row = 0; row < table->RowCount(); ++row) {
      Engine::TableViewCell* cell = table->CellForRow(row);
      ids.push_back(cell != nullptr ? cell->GetNode().Find("lbRoomNumber")->GetComponent<Engine::Text>()->GetText() : "?");
    }
    return ids;
  }
  bool Confirming() const { return app->Find("DialogConfirmView") != nullptr; }
  // Gives an empty text while no message is shown, so tests can wait for it to become non-empty.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::unique_ptr<E2eClient> app;
};

// The default hall's six rooms come out from 105 down to 100. The picture checks compare channels
// with margins and not exact colours.
TEST_F(LobbyFlowTest, RowsShowTheRoomsByStakeDescendingWithTheirState) {
  E2eOptions options;
  options.render = true;
  Open(std::move(options));
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"105", "104", "103", "102", "101", "100"}));
  // Room 105: stake 10000, 1 of 4, playing; Phom needs 5 stakes to sit.
  EXPECT_EQ(app->TextOf("105/lbBetAmount"), Util::Convert::ConvertShortcutMoney(10000));
  EXPECT_EQ(app->TextOf("105/lbPeopleNumber"), "1/4");
  EXPECT_EQ(app->TextOf("105/lbChipNeed"), Util::Convert::ConvertShortcutMoney(50000));
  // One player of four seats scales the bar to 1/4 = 0.25.
  EXPECT_FLOAT_EQ(app->Find("105/slider")->LocalScale().x, 0.25f);

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("lobby_rows.png").empty());
  const auto playing = app->PixelOf(frame, "105/slider", {-45 + 10, 0});
  EXPECT_GT(playing.r, playing.b + 80) << "the playing room's orange bar";
  const auto open = app->PixelOf(frame, "104/slider", {-90 + 10, 0});  // 0 of 4: an empty bar
  EXPECT_LT(open.g, 200);
  const auto row = app->PixelOf(frame, "103", {-520, 0});
  EXPECT_LT((row.r + row.g + row.b) / 3, 120) << "the dark row panel";
  const auto play = app->PixelOf(frame, "btnPlayNow", {-90, -20});
  EXPECT_GT(play.g, play.r + 30) << "the green play-now button";
}

TEST_F(LobbyFlowTest, ColumnSortsFlipTheirDirectionAndKeepEqualKeysInOrder) {
  TestServer::HallSettings hall = TestServer::HallService::LocalPlay();
  // The values overlap on purpose: two stakes, two rooms with 2 players, and two playing states.
  // Each of these sorts therefore has ties, which show whether equal rows keep their order.
  hall.rooms = {Room(201, 500, 4, 2, false), Room(202, 1000, 4, 4, false), Room(203, 500, 4, 0, true),
                Room(204, 1000, 4, 2, true)};
  E2eOptions options;
  options.hall = hall;
  Open(std::move(options));
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"202", "204", "201", "203"})) << "stake descending, stable";
  // The presses form one chain, so entries cannot be moved or removed alone: every sort starts
  // from the order the last one left. By player count, 204 comes before 201 (both have 2) because
  // the stake sort before it ended with 204 ahead. A flipped direction reverses the keys but not
  // the ties, as 202, 204, 201, 203 shows.
  const struct {
    const char* button;
    std::vector<std::string> order;
  } presses[] = {
      {"btnRoom", {"204", "203", "202", "201"}},      // first press: descending
      {"btnRoom", {"201", "202", "203", "204"}},
      {"btnBet", {"201", "203", "202", "204"}},       // first press: ascending, equal stakes keep their order
      {"btnBet", {"202", "204", "201", "203"}},
      {"btnQuantity", {"203", "204", "201", "202"}},  // 0, 2, 2, 4
      {"btnState", {"201", "202", "203", "204"}},     // not playing first, ties kept
      {"btnState", {"203", "204", "201", "202"}},
  };
  for (const auto& press : presses) {
    // Adds the button's name to a failure inside the loop, which would otherwise not tell which
    // press went wrong.
    SCOPED_TRACE(press.button);
    ASSERT_TRUE(app->Press(press.button));
    app->Frames(2);
    EXPECT_EQ(RowIds(), press.order);
  }
}

TEST_F(LobbyFlowTest, RefreshAsksOnceAndIsLockedForThreeSeconds) {
  Open();
  ASSERT_TRUE(app->Press("btnRefreshTable"));
  // Waits for the loading icon to go as well, so that the locked button seen next is due to the
  // time lock and not to a request still running.
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("f5") == 1 && app->Find("LoadingIcon") == nullptr; }));
  app->Frames(20);
  EXPECT_FALSE(app->Find("btnRefreshTable")->GetComponent<Engine::CanvasGroup>()->interactable);
  // Press still reports success on the locked button; what must not change is the number of
  // requests.
  ASSERT_TRUE(app->Press("btnRefreshTable"));
  app->Frames(10);
  EXPECT_EQ(app->RequestsOf("f5"), 1u) << "a second press within 3 s does nothing";
  // The 20, 10 and 120 frames make 150, which is 3 s at 20 ms each. The frames spent waiting for
  // the answer come on top, so the lock has ended.
  app->Frames(120);
  ASSERT_TRUE(app->Press("btnRefreshTable"));
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("f5") == 2; }));
}

TEST_F(LobbyFlowTest, PressingARowJoinsThatRoom) {
  Open();
  // Rows are named after their room id, which makes the row itself the control to press.
  ASSERT_TRUE(app->Press("102"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::GameplayScene; }));
  EXPECT_EQ(app->LastRequest("jr")->params.GetInt("r").ValueOr(0), 102);
  EXPECT_TRUE(app->WaitForScreen("GameplayScene"));
}

TEST_F(LobbyFlowTest, LeavingTheTableComesBackToTheLobbyWithItsRowsTrue) {
  Open();
  ASSERT_TRUE(app->Press("102"));
  ASSERT_TRUE(app->WaitForScreen("GameplayScene"));
  // The table's back button (the header bar's) sends the leave request.
  API::Client::APIGamePlay::QuitGame(nullptr);
  ASSERT_TRUE(app->WaitForScreen("LobbyScene"));
  // The lobby screen can be there before its rows are, and the row helpers need the filled table.
  ASSERT_TRUE(app->RunUntil([&] { return !app->FindAll("lbRoomNumber").empty(); }));
  app->Frames(2);
  EXPECT_EQ(app->RequestsOf("lr"), 1u);
  EXPECT_EQ(RowIds().size(), 6u);
  // The count is taken after the return, so it would read 3/4 if the leave had not reached the
  // room or the list were an old one.
  EXPECT_EQ(app->TextOf("102/lbPeopleNumber"), "2/4") << "the user has left room 102 again";
}

TEST_F(LobbyFlowTest, PlayNowJoinsAFittingRoom) {
  Open();
  ASSERT_TRUE(app->Press("btnPlayNow"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Scene() == EScene::GameplayScene; }));
  EXPECT_EQ(app->RequestsOf("pl"), 1u);
}

TEST_F(LobbyFlowTest, AJoinRefusedForLackOfGoldOffersATopUp) {
  int topUps = 0;
  E2eOptions options;
  options.beforeStart = [&] { HallDialogs::SetOpener(HallDialog::TopUp, [&](const auto&) { ++topUps; }); };
  Open(std::move(options));
  // Installed after Open, so login and entering the lobby run normally and just the join request
  // gets this answer. The code in the reply decides what the client offers.
  app->server->OnExtension("jr", [](TestServer::Session& session, const TestServer::RequestRecord&) {
    session.Send("er", ErrorReply("Bạn không đủ vàng", LobbyPresenter::kCodeNotEnoughGold));
  });
  ASSERT_TRUE(app->Press("105"));
  ASSERT_TRUE(app->RunUntil([&] { return Confirming(); }));
  EXPECT_EQ(app->TextOf("DialogConfirmView/Content"), LobbyPresenter::kNotEnoughGold);
  EXPECT_EQ(app->TextOf("DialogConfirmView/Title"), "THÔNG BÁO");
  // The shell shows every refusal's text as well; it covers the offer.
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  // The message lies on top of the question, so it has to be closed first or the confirm button
  // could not be reached.
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonTrue"));
  // The opener runs on the answer, not on the refusal: the count becomes 1 after ButtonTrue was
  // pressed.
  EXPECT_EQ(topUps, 1);
  EXPECT_EQ(app->Scene(), EScene::LobbyScene);

  // Another refusal shows the server's message after half a second.
  app->server->OnExtension("jr", [](TestServer::Session& session, const TestServer::RequestRecord&) {
    session.Send("er", ErrorReply("Bàn đã đầy", 5));
  });
  ASSERT_TRUE(app->Press("104"));
  ASSERT_TRUE(app->RunUntil([&] { return MessageText() == "Bàn đã đầy"; }));
  // Code 5 is not the code for missing gold, so the text is shown alone, without a question.
  EXPECT_FALSE(Confirming());
}

TEST_F(LobbyFlowTest, TheHallsOwnRefusalForLackOfGoldOffersATopUp) {
  int topUps = 0;
  E2eOptions options;
  // Here no handler is replaced: with 1000 gold against the 50,000 that room 105 asks for, the
  // hall refuses by its own rule, which tests client and server together.
  for (auto& account : options.hall.accounts)
    if (account.userName == "alice") account.gold = 1000;  // room 105 needs 5 x 10000
  options.beforeStart = [&] {
    // any_cast throws when data holds another type or nothing at all. A null pointer of the right
    // type passes, so an absent configuration is accepted but an unset argument is not.
    HallDialogs::SetOpener(HallDialog::TopUp, [&](const Screens::HallDialogArgs& args) {
      ++topUps;
      // Handed over as it is, absent or not.
      EXPECT_NO_THROW((void)std::any_cast<std::shared_ptr<Core::Model::TopupConfig>>(args.data));
    });
  };
  Open(std::move(options));
  ASSERT_TRUE(app->Press("105"));
  ASSERT_TRUE(app->RunUntil([&] { return Confirming(); }));
  EXPECT_EQ(app->TextOf("DialogConfirmView/Content"), LobbyPresenter::kNotEnoughGold);
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  // Two different texts are on screen: the question uses the client's own wording, the message
  // repeats what the server sent.
  EXPECT_EQ(MessageText(), TestServer::HallService::kNotEnoughGold);
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonTrue"));
  EXPECT_EQ(topUps, 1);
  EXPECT_EQ(app->Scene(), EScene::LobbyScene);
}

TEST_F(LobbyFlowTest, PlayNowRefusedForLackOfGoldOffersATopUpThenShowsTheMessage) {
  int topUps = 0;
  E2eOptions options;
  options.beforeStart = [&] { HallDialogs::SetOpener(HallDialog::TopUp, [&](const auto&) { ++topUps; }); };
  Open(std::move(options));
  app->server->OnExtension("pl", [](TestServer::Session& session, const TestServer::RequestRecord&) {
    session.Send("er", ErrorReply("Bạn không đủ vàng", LobbyPresenter::kCodeNotEnoughGold));
  });
  ASSERT_TRUE(app->Press("btnPlayNow"));
  // Both must be up at the same time; waiting for one alone could press a button before the other
  // dialog had appeared.
  ASSERT_TRUE(app->RunUntil([&] { return Confirming() && MessageText() == "Bạn không đủ vàng"; }));
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonFalse"));
  EXPECT_EQ(topUps, 0) << "no answer, no top-up";
}

TEST_F(LobbyFlowTest, RoomsWithoutSeatsOrWithHugeStakesAreShownSafely) {
  TestServer::HallSettings hall = TestServer::HallService::LocalPlay();
  // Room 301 has no seats and a stake near the 32-bit limit of 2,147,483,647, while 302 is full.
  // Both belong to game 4, the one whose lobby btnSam opens.
  hall.rooms = {Room(301, 2'000'000'000, 0, 0, false, 4), Room(302, 100, 4, 4, false, 4)};
  E2eOptions options;
  options.hall = hall;
  Open(std::move(options), "btnSam");
  // Dividing 0 players by 0 seats in floating point gives NaN, which would then go into the node's
  // scale.
  EXPECT_FLOAT_EQ(app->Find("301/slider")->LocalScale().x, 0.0f) << "no seats: an empty bar, not NaN";
  // Sam needs 20 stakes: 40 000 000 000, past 32 bits.
  EXPECT_EQ(app->TextOf("301/lbChipNeed"), Util::Convert::ConvertShortcutMoney(std::int64_t{40'000'000'000}));
  // The counterpart of the empty bar: 4 of 4 gives the full scale of 1.
  EXPECT_FLOAT_EQ(app->Find("302/slider")->LocalScale().x, 1.0f);
  EXPECT_EQ(Screens::LobbyRow::StateOf(Core::Model::DataRoomInfo{}), 1) << "0 of 0 is full";
}

TEST_F(LobbyFlowTest, CreateRoomOpensThePickerWithTheOwnGold) {
  std::vector<std::int64_t> golds;
  E2eOptions options;
  options.beforeStart = [&] {
    // Storing the amounts in a list checks the number of calls and the value together: one entry,
    // holding alice's 250000.
    HallDialogs::SetOpener(HallDialog::CreateRoom, [&](const Screens::HallDialogArgs& args) { golds.push_back(args.gold); });
  };
  Open(std::move(options));
  ASSERT_TRUE(app->Press("btnCreateGame"));
  EXPECT_EQ(golds, std::vector<std::int64_t>{250000});
}

}  // namespace
}  // namespace Orvane::Testing
