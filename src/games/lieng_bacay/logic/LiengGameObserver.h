#pragma once

#include "engine/Event.h"
#include "games/lieng_bacay/logic/LiengDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::Lieng {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using LiengHub = Table::GameEventHub<ResponseStartGame, ResponseJarBurn, ResponseCancelGame, ResponseMCommand,
                                     ResponseChat, ResponseRestartGameLieng, ResponseRoomStateGameLieng,
                                     ResponseCountDownLieng, ResponseFinishGameLieng, ResponseActionGameLieng,
                                     ResponseDealCardLieng>;
}  // namespace Detail

// The Lieng event hub: the typed events of the Lieng table's view events,
// raised while a Lieng table is open. Starting it twice listens once. Made
// on first use, kept for the run. Main thread only.
class LiengGameObserver final : public Detail::LiengHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static LiengGameObserver& Instance();

  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseCancelGame>& onCancelGame = On<Core::Model::ResponseCancelGame>();
  Ev<Core::Model::ResponseMCommand>& onMCommand = On<Core::Model::ResponseMCommand>();
  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseRestartGameLieng>& onReStart = On<Datagram::ResponseRestartGameLieng>();
  Ev<Datagram::ResponseRoomStateGameLieng>& onRoomState = On<Datagram::ResponseRoomStateGameLieng>();
  Ev<Datagram::ResponseCountDownLieng>& onCountDown = On<Datagram::ResponseCountDownLieng>();
  Ev<Datagram::ResponseFinishGameLieng>& onFinish = On<Datagram::ResponseFinishGameLieng>();
  Ev<Datagram::ResponseActionGameLieng>& onAction = On<Datagram::ResponseActionGameLieng>();
  Ev<Datagram::ResponseDealCardLieng>& onDealCard = On<Datagram::ResponseDealCardLieng>();

  // Listens and lets the Lieng logic release its queued events.
  void StartGame();
  using Detail::LiengHub::EndGame;

 private:
  LiengGameObserver() = default;
};

}  // namespace Orvane::Lieng
