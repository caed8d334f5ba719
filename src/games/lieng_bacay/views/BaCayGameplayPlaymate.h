#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/lieng_bacay/logic/BaCayDatagram.h"
#include "network/model/TableEvents.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Table {
class GameplayView;
class PlayerView;
}  // namespace Orvane::Table

namespace Orvane::BaCay {

class BaCayCardOnHand;

// The Ba Cay table controller: up to seven seats around the own one, the
// four phases of a game (banker contest, betting, deal and reveal, finish)
// with their phase images and clocks, the stakes, side bets and pot
// payments on the seats, each hand's points once its three cards are known,
// the receipts and the jackpot, and the rebuild of the whole table from a
// room state. It shows what the server says; the own requests go out
// through the hand script and the own-card group.
//
// A seat named by an event that no seat holds is skipped; the rest of the
// event still applies.
class BaCayGameplayPlaymate : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr int kAnchors = 7;
  static constexpr double kStartListeningDelay = 0.1;
  static constexpr double kRevealGroupDelay = 1.2;
  static constexpr double kShowChuongDelay = 1.5;
  static constexpr const char* kChuongMessage = " Chương được chuyển cho người chơi {0} ";
  static constexpr const char* kTurnContest = "text_thichuong";
  static constexpr const char* kTurnBet = "text_datcuoc";
  static constexpr const char* kTurnDeal = "text_nambai";
  static constexpr const char* kTurnFinish = "text_ketthucvan";

  explicit BaCayGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<BaCayCardOnHand> myCardOnHand;
  std::vector<Table::GroupUser> listUser;
  int lenghtUser = 0;
  std::int32_t posMater = -1;
  std::array<Table::PointPlayer, kAnchors> pointPlayer;
  std::optional<Core::Model::ResponseJarBurn> dataJar;
  std::optional<Table::GroupUser> userJar;
  // The points each seat shows, by seat position, this game.
  std::map<std::int32_t, int> shownPoints;
  // The phase image the table shows for the running phase ("" before any).
  std::string phaseSprite;
  // The banker announcements shown, oldest first.
  std::vector<std::string> announcements;

  // --- seats and anchors ----------------------------------------------------------
  void GetPointPlayer();
  Engine::Vector2 GetAnchorPointPlayer(Table::location lc) const;
  Engine::Vector2 GetAnchorPointCard(Table::location lc) const;
  Engine::Vector2 GetAnchorPointMark(Table::location lc) const;
  void Instance_PlayerInPlayMode();
  void Instance_PlayerInViewMode();
  std::vector<std::shared_ptr<Core::Model::DataPlayerController>> GetListUserAfterSorted();
  Engine::Node* SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player);
  Table::GroupUser* SeatAt(std::int32_t position);
  Table::PlayerView* ViewAt(std::int32_t position);
  void ShowChuong();

  // --- events -----------------------------------------------------------------------
  void Instance_onRestartGame(const Datagram::ResponseRestartGameBaCay& data);
  void Instance_onRoomState(const Datagram::ResponseRoomStateGameBaCay& data);
  void Instance_NewMaster(const Datagram::ResponseNewMaterGameBaCay& data);
  void Instance_StartBet(const Datagram::ResponseStartBetGameBaCay& data);
  void Instance_ThiChuong(const Datagram::ResponseSelectMaterGameBaCay& data);
  void Instance_UserBet(const Datagram::ResponseUserBetGameBaCay& data);
  void Instance_DealCard(const Datagram::ResponseDealCardGameBaCay& data);
  void Instance_RevealCard(const Datagram::ResponseRevealCardGameBaCay& data);
  void Intance_Finish(const Datagram::ResponseFinishGameBaCay& data);
  void Intance_InviterBoder(const Datagram::ResponseBoderGameBaCay& data);
  void Intance_ReplyBoder(const Datagram::ResponseReplyBoderGameBaCay& data);
  void Intance_BetChicken(const Datagram::ResponseChickenGameBaCay& data);
  void Instance_OnChat(const Core::Model::ResponseChat& data);
  void Instance_onMCommand(const Core::Model::ResponseMCommand& data);
  void Instance_onJarBurn(const Core::Model::ResponseJarBurn& data);
  void onMCommandView(std::int32_t userId, std::int64_t gold, std::int64_t goldAmount);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void RebuildSeats();
  void ShowPoints(Table::GroupUser& seat, const CardList& known);
  void AnnounceJackpot(Table::GroupUser& seat);
  void StartPhase(const char* sprite, int seconds);
  bool MainPlays() const;
  bool IsOwnSeat(std::int32_t position) const;
  void PlaceSeats(const std::vector<std::pair<int, std::shared_ptr<Core::Model::DataPlayerController>>>& places,
                  std::vector<Table::GroupUser>& kept);

  int selectChuongSeconds_ = 3;
  int dealToFinishSeconds_ = 10;
  int finishToRestartSeconds_ = 5;
  bool gameRunning_ = false;
  std::vector<Engine::Subscription> subscriptions_;
  Engine::ScopedTimer startListening_;
  Engine::ScopedTimer showChuong_;
  Engine::ScopedTimer revealGroup_;
};

}  // namespace Orvane::BaCay
