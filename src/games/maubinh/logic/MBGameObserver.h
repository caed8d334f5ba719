#pragma once

#include "engine/Event.h"
#include "games/maubinh/logic/MBDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::MB {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using MBHub = Table::GameEventHub<ResponseStartGame, ResponseCancelGame, ResponseJarBurn, ResponseMCommand, ResponseChat,
                                  ResponseRestartGameMB, ResponseRoomStateGameMB, ResponseUserReady, ResponseEndMB,
                                  ResponseSortCardMB, ResponseDealCardMB, ResponseResultMB>;
}  // namespace Detail

// The Mau Binh event hub: the typed events of the table's view events,
// raised as the game logic releases them. Made on first use, kept for the
// run. Starting it twice listens once. Main thread only.
class MBGameObserver final : public Detail::MBHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static MBGameObserver& Instance();

  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseCancelGame>& onCancelGame = On<Core::Model::ResponseCancelGame>();
  Ev<Core::Model::ResponseMCommand>& onMCommand = On<Core::Model::ResponseMCommand>();
  Ev<Core::Model::ResponseUserReady>& onReady = On<Core::Model::ResponseUserReady>();
  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseRestartGameMB>& onReStart = On<Datagram::ResponseRestartGameMB>();
  Ev<Datagram::ResponseRoomStateGameMB>& onRoomState = On<Datagram::ResponseRoomStateGameMB>();
  Ev<Datagram::ResponseEndMB>& onEndMB = On<Datagram::ResponseEndMB>();
  Ev<Datagram::ResponseDealCardMB>& onDealCard = On<Datagram::ResponseDealCardMB>();
  Ev<Datagram::ResponseSortCardMB>& onSort = On<Datagram::ResponseSortCardMB>();
  Ev<Datagram::ResponseResultMB>& onResult = On<Datagram::ResponseResultMB>();

  // Listens on the game channel and lets the Mau Binh logic release its
  // queued events (the first one inside this call).
  void StartGame();

 private:
  MBGameObserver() = default;
};

}  // namespace Orvane::MB
