// The hall through real clients on the real socket: refusals, the room
// list, quick join, leaving, bots, chat and ready, the countdown.

#include <gtest/gtest.h>

#include "game/common.pb.h"
#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"
#include "HallTestSupport.h"

namespace Orvane::TestServer::Testing {
namespace {

namespace Zone = ::game::message::protobuf::zone;
namespace InGame = ::v2::game::message::protobuf::ingame::common;
using Common = ::game::message::protobuf::common::PBPublicMessage;

// Keeps the order of the list, so comparing the rows checks the order of the rooms as well as
// their ids and player counts.
std::vector<std::pair<std::int32_t, std::int32_t>> IdsAndCounts(const Zone::PBRoomList& list) {
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  for (const auto& room : list.goldrooms()) rows.emplace_back(room.roomid(), room.usercount());
  return rows;
}

TEST_F(HallTest, EveryRefusalAnswersErWithItsCode) {
  // One seat with a bot on it: the room is full without a second client.
  auto full = Room(205, 2, 100, 1);
  full.bots = 1;
  auto locked = Room(202, 2, 100);
  locked.locked = true;
  auto secret = Room(203, 2, 100);
  secret.password = "pw";
  Start(Settings({Room(201, 2, 100), locked, secret, Room(204, 2, 10000), full, Room(501, 5, 500)}));
  TestClient& carol = LogIn("carol", "c1");  // 2000 gold
  EnterLobby(carol, 2);

  struct Case {
    const char* name;
    const char* cmd;
    KvObject params;
    HallError code;
  };
  // Each case must be refused without seating carol, or the later ones would meet the refusal for
  // a seated player instead of their own.
  const std::vector<Case> cases = {
      {"no such room", "jr", KvObject().PutInt("r", 999), HallError::NoRoom},
      {"locked", "jr", KvObject().PutInt("r", 202), HallError::RoomLocked},
      {"password missing", "jr", KvObject().PutInt("r", 203), HallError::WrongPassword},
      {"password wrong", "jr", KvObject().PutInt("r", 203).PutText("p", "nope"), HallError::WrongPassword},
      {"too poor to sit", "jr", KvObject().PutInt("r", 204), HallError::NotEnoughGold},
      {"full", "jr", KvObject().PutInt("r", 205), HallError::RoomFull},
      {"stake position past the table", "pls", KvObject().PutByte("i", 11), HallError::BadStake},
      {"no stake position", "pls", KvObject(), HallError::BadStake},
      {"too poor to create", "pls", KvObject().PutByte("i", 9), HallError::NotEnoughGold},
  };
  // Counts all refusals since login, because WaitCmd looks at the whole event list. Each request
  // must therefore add exactly one "er".
  std::size_t errors = 0;
  for (const Case& c : cases) {
    Send(carol, c.cmd, c.params);
    ASSERT_TRUE(WaitCmd(carol, "er", ++errors)) << c.name;
    auto error = Last<Zone::PB_Error>(carol, "er");
    EXPECT_EQ(error.errorcode(), static_cast<std::int32_t>(c.code)) << c.name;
    EXPECT_FALSE(error.errormessage().empty()) << c.name;
  }
  // Quick join: every room of TLDL costs more than carol has; no Lieng room.
  EnterLobby(carol, 5);
  Send(carol, "pl", KvObject().PutByte("t", 3));
  ASSERT_TRUE(WaitCmd(carol, "er", ++errors));
  // 2 says that rooms of the game exist but cost too much; 4, below, that the game has no room at
  // all.
  EXPECT_EQ(Last<Zone::PB_Error>(carol, "er").errorcode(), 2);
  EnterLobby(carol, 8);
  Send(carol, "pl", KvObject().PutByte("t", 3));
  ASSERT_TRUE(WaitCmd(carol, "er", ++errors));
  EXPECT_EQ(Last<Zone::PB_Error>(carol, "er").errorcode(), 4);
  // Covers every refusal so far: none of them also let her in.
  EXPECT_EQ(Count(carol, "rj"), 0u);

  // The right password seats her; a second join while seated is refused.
  EnterLobby(carol, 2);
  Send(carol, "jr", KvObject().PutInt("r", 203).PutText("p", "pw"));
  ASSERT_TRUE(WaitCmd(carol, "rj"));
  auto joined = Last<InGame::PB_RoomJoin>(carol, "rj");
  EXPECT_EQ(joined.roomid(), 203);
  EXPECT_EQ(joined.gametype(), 2);
  Send(carol, "jr", KvObject().PutInt("r", 201));
  ASSERT_TRUE(WaitCmd(carol, "er", ++errors));
  EXPECT_EQ(Last<Zone::PB_Error>(carol, "er").errorcode(), 3);
  // The refused second join left her in the first room.
  EXPECT_EQ(hall->RoomOf(*hall->SessionOf("carol")), 203);
}

TEST_F(HallTest, TheRoomListStaysTrueAsPlayersComeAndGo) {
  Start(Settings({Room(201, 2, 100), Room(202, 2, 500), Room(101, 1, 100)}));
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  TestClient& carol = LogIn("carol", "c1");
  EnterLobby(alice, 2);
  EnterLobby(bob, 2);
  EnterLobby(carol, 1);  // another game's lobby
  using Rows = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Only the rooms of bob's own game are listed, so 101 is absent. Room lists are read under the
  // key "c", not the default "m".
  EXPECT_EQ(IdsAndCounts(Last<Zone::PBRoomList>(bob, "rs", "c")), (Rows{{201, 0}, {202, 0}}));
  // The baseline for carol: nothing that happens in game 2 may send her another list.
  const std::size_t carolLists = Count(carol, "rs");

  Join(alice, 201);
  // bob's first list came with entering the lobby; the second is sent to him because alice sat
  // down.
  ASSERT_TRUE(WaitCmd(bob, "rs", 2));
  EXPECT_EQ(IdsAndCounts(Last<Zone::PBRoomList>(bob, "rs", "c")), (Rows{{201, 1}, {202, 0}}));

  // bob makes a room at the stake position 1 (100): the list grows, and he
  // sits there (out of the lobby: no list for him).
  Send(bob, "pls", KvObject().PutByte("i", 1));
  ASSERT_TRUE(WaitCmd(bob, "rj"));
  const auto made = Last<InGame::PB_RoomJoin>(bob, "rj");
  // The hall picks the new room's id, so the test reads it from the join and asks only that it is
  // above the configured ones of this game.
  EXPECT_GT(made.roomid(), 202);
  auto view = hall->Room(made.roomid());
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->setup.stakes, 100);
  EXPECT_TRUE(view->created);

  // alice leaves: she is back in the lobby and sees bob's room.
  Send(alice, "lr", {}, 201);
  ASSERT_TRUE(WaitCmd(alice, "lj", 2));
  // Her second list: joining took her out of the lobby, so bob's new room was not sent to her
  // while she sat.
  ASSERT_TRUE(WaitCmd(alice, "rs", 2));
  EXPECT_EQ(IdsAndCounts(Last<Zone::PBRoomList>(alice, "rs", "c")), (Rows{{201, 0}, {202, 0}, {made.roomid(), 1}}));
  // bob leaves his room: it goes, and alice's list says so.
  Sync(alice, "alice");
  // Counted after the Sync, so a list still on its way cannot be taken for the one that bob's
  // leaving causes.
  const std::size_t aliceLists = Count(alice, "rs");
  Send(bob, "lr", {}, made.roomid());
  ASSERT_TRUE(WaitCmd(bob, "lj", 2));
  ASSERT_TRUE(WaitCmd(alice, "rs", aliceLists + 1));
  EXPECT_EQ(IdsAndCounts(Last<Zone::PBRoomList>(alice, "rs", "c")), (Rows{{201, 0}, {202, 0}}));
  EXPECT_FALSE(hall->Room(made.roomid()).has_value());

  // A refresh answers the same list; leaving the game answers "ll" and no
  // list comes any more.
  Send(alice, "f5");
  // One more list for the refresh, on top of the one for bob's room going.
  ASSERT_TRUE(WaitCmd(alice, "rs", aliceLists + 2));
  Send(alice, "ug");
  ASSERT_TRUE(WaitCmd(alice, "ll"));
  const std::size_t afterLeaving = Count(alice, "rs");
  // A join that would send alice a new list if she were still in the lobby.
  Join(bob, 202);
  ASSERT_TRUE(WaitCmd(bob, "1"));
  EXPECT_EQ(Count(alice, "rs"), afterLeaving);
  EXPECT_EQ(Count(carol, "rs"), carolLists);
  EXPECT_EQ(Last<Zone::PBRoomList>(carol, "rs", "c").goldrooms_size(), 1);
}

TEST_F(HallTest, QuickJoinTakesTheFittingRoomWithTheMostCompany) {
  // Takes the room by value, so the caller's setup stays as it was.
  auto withBots = [](RoomSetup room, int bots) {
    room.bots = bots;
    return room;
  };
  auto locked = withBots(Room(203, 2, 100), 2);
  locked.locked = true;
  auto secret = withBots(Room(204, 2, 100), 2);
  secret.password = "pw";
  // The four rooms that carol cannot take all hold more bots than 202: two behind a lock, two
  // behind a password, two filling both seats of 205, and three at a stake too high for her.
  // Choosing by company alone would pick one of them; among the rest, one bot in 202 beats the
  // empty 201.
  Start(Settings({Room(201, 2, 100), withBots(Room(202, 2, 100), 1), locked, secret, withBots(Room(205, 2, 100, 2), 2),
                  withBots(Room(206, 2, 10000), 3)}));
  TestClient& carol = LogIn("carol", "c1");
  TestClient& alice = LogIn("alice", "a1");
  EnterLobby(carol, 2);
  EnterLobby(alice, 2);
  Send(carol, "pl", KvObject().PutByte("t", 3));
  ASSERT_TRUE(WaitCmd(carol, "rj"));
  EXPECT_EQ(Last<InGame::PB_RoomJoin>(carol, "rj").roomid(), 202);  // 206 costs 60000
  // Sent after carol has her seat, so 202 already holds two. alice can pay for 206.
  Send(alice, "pl", KvObject().PutByte("t", 3));
  ASSERT_TRUE(WaitCmd(alice, "rj"));
  EXPECT_EQ(Last<InGame::PB_RoomJoin>(alice, "rj").roomid(), 206);  // three bots beat two seats
}

TEST_F(HallTest, BotsTakeFreeSeatsOneDelayApartAndGoWithTheLastPlayer) {
  Start(Settings({Room(101, 1, 100)}));
  hall->SetBotDelay(2s);
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  EnterLobby(alice, 1);
  EnterLobby(bob, 1);
  Join(alice, 101);
  ASSERT_TRUE(WaitCmd(alice, "1"));  // herself
  // Asks the hall directly: bots sit down while the clock is being moved, so their number can be
  // checked before the message reaches a client.
  auto seatsNow = [&] { return hall->Room(101)->seats.size(); };
  clock->Advance(1999ms);
  EXPECT_EQ(seatsNow(), 1u);
  for (std::size_t bots = 1; bots <= 3; ++bots) {
    // The first bot needs only the millisecond missing from its 2 s; each later one waits a full
    // delay after the one before.
    clock->Advance(bots == 1 ? 1ms : 2000ms);
    EXPECT_EQ(seatsNow(), 1 + bots);
    ASSERT_TRUE(WaitCmd(alice, "1", 1 + bots));
    auto entered = Last<InGame::PBNewPlayer>(alice, "1");
    // alice holds seat 0, so the bots take 1, 2 and 3 in turn.
    EXPECT_EQ(entered.position().position(), static_cast<int>(bots));
    EXPECT_FALSE(entered.position().username().empty());
  }
  clock->Advance(10s);  // full: no fifth
  EXPECT_EQ(seatsNow(), 4u);
  // One list for entering the lobby, one for alice's join and one for each of the three bots.
  ASSERT_TRUE(WaitCmd(bob, "rs", 5));
  EXPECT_EQ(Last<Zone::PBRoomList>(bob, "rs", "c").goldrooms(0).usercount(), 4);

  // The last player goes: the bots go with her.
  Send(alice, "lr", {}, 101);
  ASSERT_TRUE(WaitCmd(alice, "lj", 2));
  EXPECT_TRUE(hall->Room(101)->seats.empty());
  // Waits for the content rather than a number of lists, as the bots' leaving may be told in more
  // than one.
  ASSERT_TRUE(bob.WaitFor([&] { return Last<Zone::PBRoomList>(bob, "rs", "c").goldrooms(0).usercount() == 0; }));

  // With a limit of two seats only one bot comes.
  hall->SetBotFillTo(2);
  Join(alice, 101);
  clock->Advance(10s);
  EXPECT_EQ(seatsNow(), 2u);
}

TEST_F(HallTest, ChatEmoticonsAndReadyAreRelayedWithTheSendersSeat) {
  Start(Settings({Room(101, 1, 100)}));
  TestClient& alice = LogIn("alice", "a1");
  TestClient& bob = LogIn("bob", "b1");
  TestClient& carol = LogIn("carol", "c1");
  for (TestClient* client : {&alice, &bob, &carol}) EnterLobby(*client, 1);
  Join(alice, 101);
  Join(bob, 101);
  // bob sees both seats; alice sees bob arrive.
  ASSERT_TRUE(WaitCmd(bob, "1", 2));
  // Her own entry, then bob's.
  ASSERT_TRUE(WaitCmd(alice, "1", 2));
  EXPECT_EQ(Last<InGame::PBNewPlayer>(alice, "1").position().username(), "bob");
  EXPECT_EQ(Last<InGame::PBNewPlayer>(alice, "1").position().position(), 1);

  Send(carol, "pm", KvObject().PutText("m", "from the lobby"), 101);  // not seated: not relayed
  Send(alice, "pm", KvObject().PutText("m", "xin chào"), 101);
  // The two senders use separate connections, so bob speaks only after alice's line has reached
  // him; otherwise the order checked below would not be fixed.
  ASSERT_TRUE(WaitCmd(bob, "pm"));
  Send(bob, "pm", KvObject().PutText("m", "icon_smile"), 101);
  // The senders get their own lines back too, so both clients hold the same two.
  for (TestClient* client : {&alice, &bob}) {
    ASSERT_TRUE(WaitCmd(*client, "pm", 2));
    auto lines = Responses(*client, "pm");
    EXPECT_EQ(Read<Common>(lines[0]).message(), "xin chào");
    EXPECT_EQ(Read<Common>(lines[0]).position(), 0);
    EXPECT_EQ(Read<Common>(lines[1]).message(), "icon_smile");
    EXPECT_EQ(Read<Common>(lines[1]).position(), 1);
  }
  EXPECT_EQ(Count(carol, "pm"), 0u);

  Send(bob, "ry", {}, 101);
  // Awaited before alice gets ready, so that bob is in the list her answer carries.
  ASSERT_TRUE(WaitCmd(alice, "ry"));
  Send(alice, "ry", {}, 101);
  ASSERT_TRUE(WaitCmd(alice, "ry", 2));
  auto ready = Last<InGame::PBUserReady>(alice, "ry");
  EXPECT_EQ(ready.position(), 0);
  // bob was ready first, yet the list starts with seat 0: it goes by seat, not by who was ready
  // first.
  EXPECT_EQ(std::vector<int>(ready.positions().begin(), ready.positions().end()), (std::vector<int>{0, 1}));
  Send(bob, "uy", {}, 101);
  ASSERT_TRUE(WaitCmd(bob, "uy"));
  auto unready = Last<InGame::PBUserUnReady>(bob, "uy");
  EXPECT_EQ(unready.position(), 1);
  // Only the seats still ready are listed, so bob's own is gone.
  EXPECT_EQ(std::vector<int>(unready.positions().begin(), unready.positions().end()), (std::vector<int>{0}));
  // A table without a referee never counts down.
  clock->Advance(60s);
  // Two players sat there for 60 s, twelve times the 5 s countdown.
  EXPECT_EQ(Count(alice, "3n"), 0u);
}

}  // namespace
}  // namespace Orvane::TestServer::Testing
