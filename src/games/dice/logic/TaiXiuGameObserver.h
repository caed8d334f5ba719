#pragma once

#include <memory>

#include "engine/Event.h"
#include "games/dice/logic/TaiXiuDatagram.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::TaiXiu {

class TaiXiuGamePlay;

namespace Detail {
using namespace Datagrams;
// The datagram types in the order a record is matched against them.
using TaiXiuHub = Table::GameEventHub<ResponseStateTaiXiu, ResponseFinishTaiXiu, ResponseBetTaiXiu,
                                      ResponseNewTaiXiu, ResponseLogTaiXiu, ResponseSoiCau>;
}  // namespace Detail

// The Tai Xiu event hub: hands the mini game's datagrams to the window and
// the icon while it is started. EndGame forgets the instance, so the next
// Instance() is a fresh hub without subscribers; whoever still holds the old
// one (a window removing its handlers) keeps it alive. Main thread only.
class TaiXiuGameObserver final : public Detail::TaiXiuHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static TaiXiuGameObserver& Instance();
  static std::shared_ptr<TaiXiuGameObserver> Shared();
  // The mini-game logic (made on first use).
  static TaiXiuGamePlay& Game();

  Ev<Datagrams::ResponseStateTaiXiu>& onState = On<Datagrams::ResponseStateTaiXiu>();
  Ev<Datagrams::ResponseFinishTaiXiu>& onFinish = On<Datagrams::ResponseFinishTaiXiu>();
  Ev<Datagrams::ResponseBetTaiXiu>& onBet = On<Datagrams::ResponseBetTaiXiu>();
  Ev<Datagrams::ResponseNewTaiXiu>& onNew = On<Datagrams::ResponseNewTaiXiu>();
  Ev<Datagrams::ResponseLogTaiXiu>& onLog = On<Datagrams::ResponseLogTaiXiu>();
  Ev<Datagrams::ResponseSoiCau>& onSoiCau = On<Datagrams::ResponseSoiCau>();

  // Listens on the game channel, lets the logic release its queued events
  // and sends the join request. A second start only sends the join again.
  void StartGame();
  // Stops listening and forgets this instance; sends nothing.
  void EndGame();
  // Ends and forgets the current hub, if any (a freshly composed client).
  static void Reset();

  TaiXiuGameObserver() = default;
};

}  // namespace Orvane::TaiXiu
