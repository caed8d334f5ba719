#pragma once

// A Ba Cay game logic with a joined room, a recording socket and the own
// user (seat 0, id 100; user ids are 100 + seat), fed with fake server
// events; every view event it releases is kept.

#include "game/ingame/bacay.pb.h"
#include "games/lieng_bacay/logic/BaCayGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace bacay = ::v2::game::message::protobuf::ingame::bacay;

class BaCayLogicTest : public GameLogicTest<BaCay::BaCayGameplay, /*room*/ 9, /*game type*/ 3> {
 protected:
  // Four seats (own seat 0), waiting, stake 1000, banker at `banker`.
  void SeatFour(int banker = 3) {
    Send<bacay::PB_Bacay_RoomState>("30", "state: 1 roomData { roomStakes: 1000 } chuongPosition: " +
                                              std::to_string(banker) + " " + Seats("positions", {0, 1, 2, 3}));
    Clear();
  }
};

}  // namespace Orvane::Testing
