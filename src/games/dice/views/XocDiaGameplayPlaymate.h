#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/dice/logic/XocDiaDatagram.h"
#include "network/model/TableEvents.h"

namespace Orvane::Table {
class GameplayView;
class PlayerView;
struct GroupUser;
}  // namespace Orvane::Table

namespace Orvane::Xocdia {

class OECardOnHand;
class XocDiaGameplay;

// The Xoc Dia table controller: seats the players on a ring of nine
// anchors (the own seat at the bottom), gives the chips their values, makes
// the hand script's three buttons, and turns the hub's events into seats,
// gold, bet areas, flying chips, the banker's buttons, the clock and the
// phase caption. It sends nothing itself.
//
// Amounts are stakes × table stake in 64 bits. Bets, refunds and chats for a
// seat not on the table, and bets on a type without an area, are skipped.
class XocDiaGameplayPlaymate : public Engine::Component {
 public:
  static constexpr int kAnchors = 9;
  static constexpr double kStartListeningDelay = 0.1;
  static constexpr std::int64_t kBankerStakes = 500;
  static constexpr const char* kNewBanker = "Chuyển cái cho người chơi ";
  static constexpr const char* kBankRequested = "Bạn đăng ký làm nhà cái thành công!";
  static constexpr const char* kBankCancelled = "Bạn hủy làm nhà cái thành công!";

  explicit XocDiaGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<OECardOnHand> myCardOnHand;
  bool isTheBank = false;
  bool isGamePlaying = false;
  std::int32_t betSeconds = 0;
  std::int32_t masterTimeSeconds = 0;
  std::int32_t betAmountGame = 0;
  std::array<Engine::Vector2, kAnchors> _points{};

  // The four chip values: stake × 1, 5, 10 and 20.
  static std::vector<std::string> CalculatorGoldView(std::int32_t stake);
  // The seat at that server position, or null.
  Table::PlayerView* SeatOf(int position) const;
  Table::PlayerView* OwnSeat() const;

  void Instance_OnRoomStateGame(const Datagram::ResponseRoomStateGameOE& data);
  void Instance_OnStartGame(const Core::Model::ResponseStartGame& data);
  void Instance_OnStartGame(const Datagram::ResponseGameStartOE& data);
  void Instance_OnBetGame(const Datagram::ResponseBetStartOE& data);
  void Instance_OnBetUserGame(const Datagram::ResponseBetUserOE& data);
  void Instance_OnBetUserReset(const Datagram::ResponseBetUserReset& data);
  void Instance_OnUpdateOE(const Datagram::ResponseUpdateOE& data);
  void Instance_OnBetStop(const Datagram::ResponseBetStopOE& data);
  void Instance_OnTheBankSell(const Datagram::ResponseTheBankSellOE& data);
  void Instance_OnTheBankAllin(const Datagram::ResponseTheBankAllinOE& data);
  void Instance_OnBalance(const Datagram::ResponseBalanceOE& data);
  void Instance_OnResultGame(const Datagram::ResponseResultOE& data);
  void Instance_OnEndGame(const Datagram::ResponseEndGameOE& data);
  void Instance_OnRestartGame(const Datagram::ResponseRestartGameOE& data);
  void Instance_OnTheBankRequest(const Datagram::ResponseTheBankRequestOE& data);
  void Instance_OnTheBankCancel(const Datagram::ResponseTheBankCancelOE& data);
  void Instance_OnTheBankNew(const Datagram::ResponseTheBankNewOE& data);
  void Instance_OnNoTheBank(const Datagram::ResponseNotheBankOE& data);
  void Instance_OnUserEnter(const Datagram::ResponseUserEnterOE& data);
  void Instance_OnUserExit(const Datagram::ResponseUserExitOE& data);
  void Instance_OnError(const Datagram::ResponseErrorOE& data);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  XocDiaGameplay* Game() const;
  bool Ready() const;
  void ComputeAnchors();
  void MakeButtons();
  Engine::Node* SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player, int anchor);
  void PlaceSeat(Engine::Node* seat, int anchor);
  void Instance_PlayerInPlayMode();
  void Instance_PlayerInViewMode();
  void Reseat();
  // One chip action on a seat: the area's total, the seat's stakes and gold, the flight.
  void SeatBet(Table::PlayerView& seat, Utils::BetType type, Utils::BetValue value, bool own);
  void Actions(const std::vector<Utils::OEActionPosition>& actions);
  void AniHandBet(Table::PlayerView& seat, bool isMain);
  // Up to five chips of the amount fly from the area to the point, 0.05 s apart.
  void StartAniHandBet(Engine::Vector2 point, std::int64_t amount, Utils::BetType type);
  void ResetWidgets();
  void ShowBankerBadge();
  Engine::Vector2 PointOf(const Table::PlayerView& seat) const;
  std::int64_t Gold(std::int64_t times) const { return times * betAmountGame; }

  std::vector<Engine::Subscription> subscriptions_;
  Engine::ScopedTimer startListening_;
  bool anchorsReady_ = false;
};

}  // namespace Orvane::Xocdia
