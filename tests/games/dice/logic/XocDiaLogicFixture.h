#pragma once

// A Xoc Dia game logic with a joined room, a recording socket and the own
// user (id 100), fed with fake server events; every view event it releases
// is kept.

#include "game/ingame/oe.pb.h"
#include "games/dice/logic/XocDiaGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace oe = ::v2::game::message::protobuf::ingame::oe;

class XocDiaLogicTest : public GameLogicTest<Xocdia::XocDiaGameplay, /*room*/ 9, /*game type*/ 9> {
 protected:
  // The seats, each holding `gold`.
  static std::string Seats(const char* field, std::initializer_list<int> seats, std::int64_t gold = 10000) {
    std::string text;
    for (int s : seats) text += std::string(field) + " { " + Seat(s) + " gold: " + std::to_string(gold) + " } ";
    return text;
  }
  void SendBytes(const std::string& cmd, std::vector<std::uint8_t> bytes) {
    SendRaw(cmd, Realtime::KvObject().PutByteArray("", std::move(bytes)));
  }
};

}  // namespace Orvane::Testing
