#pragma once

#include "engine/Event.h"
#include "games/lieng_bacay/logic/BaCayDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::BaCay {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using BaCayHub = Table::GameEventHub<ResponseRestartGameBaCay, ResponseRoomStateGameBaCay, ResponseJarBurn,
                                     ResponseNewMaterGameBaCay, ResponseStartBetGameBaCay, ResponseSelectMaterGameBaCay,
                                     ResponseStartGame, ResponseMCommand, ResponseUserBetGameBaCay,
                                     ResponseDealCardGameBaCay, ResponseRevealCardGameBaCay, ResponseFinishGameBaCay,
                                     ResponseBoderGameBaCay, ResponseReplyBoderGameBaCay, ResponseChickenGameBaCay,
                                     ResponseChat>;
}  // namespace Detail

// The Ba Cay event hub: the typed events of the Ba Cay table's view events,
// raised while a Ba Cay table is open, and the own cards of the current
// deal. Made on first use, kept for the run. A cancel or ready record finds
// no event here and is dropped.
class BaCayGameObserver final : public Detail::BaCayHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;
  using CardList = Core::Model::CardList;

  static BaCayGameObserver& Instance();

  Ev<Datagram::ResponseRestartGameBaCay>& onReStart = On<Datagram::ResponseRestartGameBaCay>();
  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Datagram::ResponseRoomStateGameBaCay>& onRoomState = On<Datagram::ResponseRoomStateGameBaCay>();
  Ev<Datagram::ResponseNewMaterGameBaCay>& onNewMaster = On<Datagram::ResponseNewMaterGameBaCay>();
  Ev<Datagram::ResponseStartBetGameBaCay>& onStartBet = On<Datagram::ResponseStartBetGameBaCay>();
  Ev<Datagram::ResponseSelectMaterGameBaCay>& onThiChuong = On<Datagram::ResponseSelectMaterGameBaCay>();
  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseMCommand>& onMGame = On<Core::Model::ResponseMCommand>();
  Ev<Datagram::ResponseUserBetGameBaCay>& onUserBet = On<Datagram::ResponseUserBetGameBaCay>();
  Ev<Datagram::ResponseDealCardGameBaCay>& onDealCard = On<Datagram::ResponseDealCardGameBaCay>();
  Ev<Datagram::ResponseRevealCardGameBaCay>& onRevealCard = On<Datagram::ResponseRevealCardGameBaCay>();
  Ev<Datagram::ResponseFinishGameBaCay>& onFinish = On<Datagram::ResponseFinishGameBaCay>();
  Ev<Datagram::ResponseBoderGameBaCay>& onInviterBoder = On<Datagram::ResponseBoderGameBaCay>();
  Ev<Datagram::ResponseReplyBoderGameBaCay>& onReplyBoder = On<Datagram::ResponseReplyBoderGameBaCay>();
  Ev<Datagram::ResponseChickenGameBaCay>& onBetChicken = On<Datagram::ResponseChickenGameBaCay>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();

  // The own three cards of the current deal; the table stores a deal's
  // cards here when it carries any.
  CardList cards;

  // Listens (once, however often it is called) and lets the Ba Cay logic
  // release its queued events.
  void StartGame();
  using Detail::BaCayHub::EndGame;

 private:
  BaCayGameObserver() = default;
};

}  // namespace Orvane::BaCay
