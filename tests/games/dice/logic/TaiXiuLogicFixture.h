#pragma once

// The Tai Xiu mini-game logic made through its entry, with a recording
// socket; every view event it releases on the game channel is kept. Server
// events carry their message under the empty key, as Tai Xiu's do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/OrvaneMain.h"
#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "game/ingame/taixiu.pb.h"
#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/logic/TaiXiuGamePlay.h"
#include "games/dice/logic/TaiXiuMain.h"
#include "network/model/TableEvents.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"

namespace Orvane::Testing {

namespace tx = ::v2::game::message::protobuf::ingame::taixiu;

// An extension response with the message's bytes under "" of "params".
inline Core::Network::Socket::ServerResponse TaiXiuEvent(const std::string& cmd,
                                                         const google::protobuf::Message& message) {
  Realtime::KvObject payload;
  const std::string bytes = message.SerializeAsString();
  payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return ServerEventRaw(cmd, std::move(payload));
}

class TaiXiuLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::ResetApplicationState();
    TaiXiu::TaiXiuMain::ResetSingleton();
    OrvaneMain::InstallSetting(log);
    Core::Network::Socket::SocketHandler::Instance().Init(socket);
    subscription = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
        [this](const std::string& command, const std::shared_ptr<Core::Model::DataModel>& data) {
          commands.push_back(command);
          views.push_back(data);
        });
  }
  void TearDown() override {
    TaiXiu::TaiXiuGameObserver::Instance().EndGame();
    TaiXiu::TaiXiuMain::ResetSingleton();
    Core::ResetApplicationState();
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
  template <class T>
  std::vector<const T*> Of() const {
    std::vector<const T*> out;
    for (const auto& v : views)
      if (auto* t = dynamic_cast<const T*>(v.get())) out.push_back(t);
    return out;
  }
  void Clear() {
    commands.clear();
    views.clear();
    socket->requests.clear();
  }

  std::shared_ptr<RecordingSettings> log = std::make_shared<RecordingSettings>();
  Engine::Engine engine;
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::vector<std::string> commands;
  std::vector<std::shared_ptr<Core::Model::DataModel>> views;
  Engine::Subscription subscription;
};

}  // namespace Orvane::Testing
