#pragma once

#include "engine/Event.h"
#include "games/tienlen_sam/logic/SamDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::Sam {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using SamHub = Table::GameEventHub<ResponseMCommand, ResponseStartGame, ResponseCancelGame, ResponseChat,
                                   ResponseRoomStateGameSam, ResponseRestartGameSam, ResponseDealCardGameSam,
                                   ResponseSamAnnounceGame, ResponseSamCancelAnnounceGame, ResponseSamNextAnnoumce,
                                   ResponseCountDownGameSam, ResponseThrowCardGameSam, ResponseGaveupGameSam,
                                   ResponseFinishGameSam, ResponseJarBurn, ResponseThrowRefusedSam>;
}  // namespace Detail

// The Sam event hub: the typed events of the Sam table's view events, raised
// while a Sam table is open. Made on first use, kept for the run.
class SamGameObserver final : public Detail::SamHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static SamGameObserver& Instance();

  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Core::Model::ResponseMCommand>& onMCommand = On<Core::Model::ResponseMCommand>();
  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseCancelGame>& onCancelGame = On<Core::Model::ResponseCancelGame>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseRoomStateGameSam>& onRoomStateGame = On<Datagram::ResponseRoomStateGameSam>();
  Ev<Datagram::ResponseRestartGameSam>& onRestartGame = On<Datagram::ResponseRestartGameSam>();
  Ev<Datagram::ResponseDealCardGameSam>& onDealCardGame = On<Datagram::ResponseDealCardGameSam>();
  Ev<Datagram::ResponseSamAnnounceGame>& annoumceSam = On<Datagram::ResponseSamAnnounceGame>();
  Ev<Datagram::ResponseSamCancelAnnounceGame>& cancelAnnoumceSam = On<Datagram::ResponseSamCancelAnnounceGame>();
  Ev<Datagram::ResponseSamNextAnnoumce>& nextAnnoumceSam = On<Datagram::ResponseSamNextAnnoumce>();
  Ev<Datagram::ResponseThrowCardGameSam>& onThrowCardGame = On<Datagram::ResponseThrowCardGameSam>();
  Ev<Datagram::ResponseCountDownGameSam>& onCountDown = On<Datagram::ResponseCountDownGameSam>();
  Ev<Datagram::ResponseGaveupGameSam>& onGaveupGame = On<Datagram::ResponseGaveupGameSam>();
  Ev<Datagram::ResponseFinishGameSam>& onFinishGameSam = On<Datagram::ResponseFinishGameSam>();
  Ev<Datagram::ResponseThrowRefusedSam>& onThrowRefused = On<Datagram::ResponseThrowRefusedSam>();

  // Listens and lets the Sam logic release its queued events.
  void StartGame();
  using Detail::SamHub::EndGame;

 private:
  SamGameObserver() = default;
};

}  // namespace Orvane::Sam
