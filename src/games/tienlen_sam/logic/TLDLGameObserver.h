#pragma once

#include "engine/Event.h"
#include "games/tienlen_sam/logic/TLDLDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::TLDL {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using TLDLHub = Table::GameEventHub<ResponseChat, ResponseStartGame, ResponseCancelGame, ResponseMCommand,
                                    ResponseRestartGameTLMN, ResponseRoomStateGameTLMN, ResponseCountDownGameTLMN,
                                    ResponseThrowCardGameTLMN, ResponseDealCardGameTLMN, ResponseGaveupGameTLMN,
                                    ResponseJarBurn, ResponseThrowRefusedTLMN>;
}  // namespace Detail

// The Tien Len event hub: the typed events of the table's view events,
// raised while a Tien Len table is open. Made on first use, kept for the run.
class TLDLGameObserver final : public Detail::TLDLHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static TLDLGameObserver& Instance();

  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseCancelGame>& onCancelGame = On<Core::Model::ResponseCancelGame>();
  Ev<Core::Model::ResponseMCommand>& onMCommand = On<Core::Model::ResponseMCommand>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseRestartGameTLMN>& onReStartGame = On<Datagram::ResponseRestartGameTLMN>();
  Ev<Datagram::ResponseRoomStateGameTLMN>& onRoomStateGame = On<Datagram::ResponseRoomStateGameTLMN>();
  Ev<Datagram::ResponseThrowCardGameTLMN>& onThrowCardGame = On<Datagram::ResponseThrowCardGameTLMN>();
  Ev<Datagram::ResponseCountDownGameTLMN>& onCountDown = On<Datagram::ResponseCountDownGameTLMN>();
  Ev<Datagram::ResponseDealCardGameTLMN>& onDealCardGame = On<Datagram::ResponseDealCardGameTLMN>();
  Ev<Datagram::ResponseGaveupGameTLMN>& onGaveupGame = On<Datagram::ResponseGaveupGameTLMN>();
  // The own play was refused by the server.
  Ev<Datagram::ResponseThrowRefusedTLMN>& onThrowRefused = On<Datagram::ResponseThrowRefusedTLMN>();

  // Listens and lets the Tien Len logic release its queued events.
  void StartGame();
  using Detail::TLDLHub::EndGame;

 private:
  TLDLGameObserver() = default;
};

}  // namespace Orvane::TLDL
