#pragma once

#include "engine/Event.h"
#include "games/dice/logic/XocDiaDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::Xocdia {

class XocDiaGameplay;

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them: the room
// state before the restart it derives from.
using XocDiaHub = Table::GameEventHub<
    ResponseMCommand, ResponseJarBurn, ResponseStartGame, ResponseRoomStateGameOE, ResponseRestartGameOE,
    ResponseGameStartOE, ResponseEndGameOE, ResponseBetStartOE, ResponseResultOE, ResponseTheBankCancelOE,
    ResponseNotheBankOE, ResponseTheBankNewOE, ResponseTheBankSellOE, ResponseTheBankAllinOE, ResponseBetStopOE,
    ResponseTheBankRequestOE, ResponseErrorOE, ResponseChat, ResponseUpdateOE, ResponseBetUserReset,
    ResponseBetUserOE, ResponseUserEnterOE, ResponseUserExitOE, ResponseBalanceOE>;
}  // namespace Detail

// The Xoc Dia event hub: the typed events of the table's view events,
// raised while a Xoc Dia table is open. Made on first use, kept for the run.
class XocDiaGameObserver final : public Detail::XocDiaHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static XocDiaGameObserver& Instance();
  // The table's game logic; null outside a Xoc Dia table.
  static XocDiaGameplay* Game();

  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseMCommand>& onMGame = On<Core::Model::ResponseMCommand>();
  Ev<Datagram::ResponseRestartGameOE>& onRestart = On<Datagram::ResponseRestartGameOE>();
  Ev<Datagram::ResponseRoomStateGameOE>& onRoomState = On<Datagram::ResponseRoomStateGameOE>();
  Ev<Datagram::ResponseGameStartOE>& onStartGameOE = On<Datagram::ResponseGameStartOE>();
  Ev<Datagram::ResponseEndGameOE>& onEndGame = On<Datagram::ResponseEndGameOE>();
  Ev<Datagram::ResponseBetUserOE>& onBetUserGame = On<Datagram::ResponseBetUserOE>();
  Ev<Datagram::ResponseBetStartOE>& onBetStart = On<Datagram::ResponseBetStartOE>();
  Ev<Datagram::ResponseResultOE>& onResult = On<Datagram::ResponseResultOE>();
  Ev<Datagram::ResponseTheBankCancelOE>& onTheBankCancel = On<Datagram::ResponseTheBankCancelOE>();
  Ev<Datagram::ResponseNotheBankOE>& onNoTheBank = On<Datagram::ResponseNotheBankOE>();
  Ev<Datagram::ResponseTheBankNewOE>& onTheBankNew = On<Datagram::ResponseTheBankNewOE>();
  Ev<Datagram::ResponseUpdateOE>& onUpdateOE = On<Datagram::ResponseUpdateOE>();
  Ev<Datagram::ResponseTheBankSellOE>& onTheBankSell = On<Datagram::ResponseTheBankSellOE>();
  Ev<Datagram::ResponseTheBankAllinOE>& onTheBankAllin = On<Datagram::ResponseTheBankAllinOE>();
  Ev<Datagram::ResponseBetStopOE>& onBetStop = On<Datagram::ResponseBetStopOE>();
  Ev<Datagram::ResponseTheBankRequestOE>& onTheBankRequest = On<Datagram::ResponseTheBankRequestOE>();
  Ev<Datagram::ResponseBetUserReset>& onBetUserReset = On<Datagram::ResponseBetUserReset>();
  Ev<Datagram::ResponseErrorOE>& onError = On<Datagram::ResponseErrorOE>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseUserEnterOE>& onUserEnter = On<Datagram::ResponseUserEnterOE>();
  Ev<Datagram::ResponseUserExitOE>& onUserExit = On<Datagram::ResponseUserExitOE>();
  Ev<Datagram::ResponseBalanceOE>& onBalanceOE = On<Datagram::ResponseBalanceOE>();
  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();

  // Listens and lets the Xoc Dia logic release its queued events; a second
  // start while listening adds no second delivery.
  void StartGame();
  using Detail::XocDiaHub::EndGame;

 private:
  XocDiaGameObserver() = default;
};

}  // namespace Orvane::Xocdia
