#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "games/maubinh/logic/MBDatagram.h"
#include "network/model/DataGameConfig.h"
#include "network/model/TableEvents.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Table {
class GameplayView;
class PlayerView;
}  // namespace Orvane::Table

namespace Orvane::MB {

class MBCardOnHand;

// The Mau Binh table controller: turns the hub's events into the seats (up
// to four), the deal, who is still arranging, the own hand's phases, the
// rebuild from a room state, the end and restart, and the phased result
// show. Every decision comes from the server.
//
// The result show (IEOnResult) waits 1 s, then runs its phases in order:
// jackpot and instant wins, fouled hands, the back, middle and front rows,
// the full reveal with the sweeps between two seats, the sweep of the whole
// table and the ace bonus; a phase with something to show floats each
// seat's chi x stake and waits 4 s, an empty one is skipped at once.
class MBGameplayPlaymate : public Engine::Component {
 public:
  static constexpr double kStartListeningDelay = 0.1;
  static constexpr double kFirstWait = 1;
  static constexpr double kPhaseWait = 4;
  static constexpr float XSizeBig = 120, YSizeBig = 150, XSizeSmall = 40, YSizeSmall = 60;

  struct TotalGold {
    Table::GroupUser user;
    std::int64_t totalgold = 0;  // 64 bits: chi x stake overflows 32 at high stakes
  };
  // What one phase of the show floated, seat by seat (for tests and checks).
  struct ShownPhase {
    std::string name;
    std::vector<std::pair<std::int32_t, std::int64_t>> totals;  // position, amount
  };

  explicit MBGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<MBCardOnHand> myCardOnHand;
  std::vector<TotalGold> totalGold;
  std::shared_ptr<const Core::Model::MauBinhConfig> gameconfig;
  Engine::RoutineHandle _result;
  std::vector<Table::GroupUser> listUser;
  int lengthUser = 0;
  std::array<Table::PointPlayer, 4> pointPlayer;
  std::optional<Core::Model::ResponseJarBurn> dataJar;
  // The phases of the last show, in order.
  std::vector<ShownPhase> shown;

  // Each seat's total over the phases of the last show, by position.
  std::map<std::int32_t, std::int64_t> ShownTotals() const;
  bool ShowRunning() const { return _result.IsRunning(); }

  // --- geometry (in the seat layer) ----------------------------------------------------
  Engine::Vector2 AnchorPointPlayer(Table::location lc) const;
  Engine::Vector2 GetAnchorPointDealCard(Table::location lc) const;
  Engine::Vector2 GetAnchorPointDealCardBig() const;
  Engine::Vector2 GetAnchorPointMB(Table::location lc) const;
  Engine::Vector2 GetAnchorPointToiTrangMB(Table::location lc) const;
  Engine::Vector2 GetAnchorPointChat(Table::location lc) const { return AnchorPointPlayer(lc); }

  // --- seats ---------------------------------------------------------------------------------
  void Instance_PlayerInPlayMode();
  void Instance_PlayerInViewMode();
  std::vector<std::shared_ptr<Core::Model::DataPlayerController>> GetListUserAfterSorted() const;
  Engine::Node* SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player);

  // --- the result show ---------------------------------------------------------------------------
  void CalculatorTotalGold(std::int32_t positon, std::int32_t chiCount, int lose);
  static Engine::Routine IEOnResult(Engine::Ref<MBGameplayPlaymate> self, std::shared_ptr<const Models::MBResult> result);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void EnsureGeometry();
  bool PlayerPlays() const;
  void Place(Table::location lc, const std::shared_ptr<Core::Model::DataPlayerController>& player,
             std::vector<Table::GroupUser>& placed);
  void FinishLayout(std::vector<Table::GroupUser> placed);
  void Snapshot();
  void StopResult();
  void HideSeatBadges();
  Table::PlayerView* ViewAt(std::int32_t position, Table::GroupUser** seat = nullptr);

  void Instance_onStartGame(const Core::Model::ResponseStartGame&);
  void Instance_onCancelGame(const Core::Model::ResponseCancelGame&);
  void Instance_onUserReady(const Core::Model::ResponseUserReady& data);
  void Instance_onJarBurn(const Core::Model::ResponseJarBurn& data) { dataJar = data; }
  void Instance_onRestartGame(const Datagram::ResponseRestartGameMB&);
  void Instance_onRoomState(const Datagram::ResponseRoomStateGameMB& data);
  void Instance_onDealCard(const Datagram::ResponseDealCardMB& data);
  void Instance_onSort(const Datagram::ResponseSortCardMB& data);
  void Instance_onResult(const Datagram::ResponseResultMB& data);
  void Instance_onEndMB(const Datagram::ResponseEndMB&);

  // The phases of the show; each says whether it showed something.
  void FloatTally();
  void EndPhase(const char* name);
  bool PhaseInstantWins(const Models::MBResult& result);
  bool PhaseFouled(const Models::MBResult& result);
  bool PhaseRow(const Models::MBResult& result, int row);
  bool PhaseReveal(const Models::MBResult& result);
  bool PhaseSweepAll(const Models::MBResult& result);
  bool PhaseAces(const Models::MBResult& result);
  void HideBranchImages();
  void CloseShow();

  std::vector<Engine::Subscription> subscriptions_;
  Engine::ScopedTimer startListening_;
  bool geometry_ = false;
  Engine::Vector2 layerSize_{1280, 720};
  Engine::Vector2 cardLayerSize_{1280, 720};
};

}  // namespace Orvane::MB
