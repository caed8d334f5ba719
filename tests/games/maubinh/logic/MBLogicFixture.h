#pragma once

// A Mau Binh game logic with a joined room, a recording socket and the own
// user on seat 0, fed with fake server events; every view event it releases
// is kept.

#include "game/ingame/maubinh.pb.h"
#include "games/maubinh/logic/MBGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace mbpb = ::v2::game::message::protobuf::ingame::maubinh;

class MBLogicTest : public GameLogicTest<MB::MBGameplay, /*room*/ 11, /*game type*/ 11> {
 public:
  void SeatFour() { Send<ingame::PBRestartGame>("6f", Seats("positions", {0, 1, 2, 3})); }
};

}  // namespace Orvane::Testing
