#pragma once

// The Tai Xiu mini-game logic made through its entry, with a recording
// socket; every view event it releases on the game channel is kept. Server
// events carry their message under the empty key, as Tai Xiu's do.

#include "game/ingame/taixiu.pb.h"
#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/logic/TaiXiuGamePlay.h"
#include "games/dice/logic/TaiXiuMain.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {

namespace tx = ::v2::game::message::protobuf::ingame::taixiu;

// An extension response with the message's bytes under "" of "params".
inline Core::Network::Socket::ServerResponse TaiXiuEvent(const std::string& cmd,
                                                         const google::protobuf::Message& message) {
  return ServerEventRaw(cmd, EmptyKeyPayload(message));
}

class TaiXiuLogicTest : public GameEventRecorder {
 protected:
  void SetUp() override {
    TaiXiu::TaiXiuMain::ResetSingleton();
    GameEventRecorder::SetUp();
    Record();
  }
  void TearDown() override {
    TaiXiu::TaiXiuGameObserver::Instance().EndGame();
    TaiXiu::TaiXiuMain::ResetSingleton();
    GameEventRecorder::TearDown();
  }

  TaiXiu::TaiXiuGamePlay& Logic() { return TaiXiu::APIs::APITaiXiuGame::GetTaiXiuGamePlay(); }
  // The logic made and listening.
  void Listen() { Logic().SetIsClientListening(true); }

  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    auto response = TaiXiuEvent(cmd, FromText<T>(text));
    Logic().ProcessEvents(response.Type(), response);
    engine.Frame(1.0 / 60);
  }
  // The requests sent so far go too.
  void Clear() {
    GameEventRecorder::Clear();
    socket->requests.clear();
  }
};

}  // namespace Orvane::Testing
