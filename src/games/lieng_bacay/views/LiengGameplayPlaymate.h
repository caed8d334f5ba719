#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/lieng_bacay/logic/LiengDatagram.h"
#include "network/model/DataGameConfig.h"
#include "table/logic/SeatedPlayers.h"
#include "table/logic/TurnCountdown.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Table {
class GameplayView;
class PlayerView;
}  // namespace Orvane::Table

namespace Orvane::Lieng {

class LiengCardOnHand;

// What the Lieng table keeps per seat (in the seat's game-data slot): the
// gold the seat has put into the pot (64-bit), its last action, and the kind
// of its shown hand ("" until shown).
struct LiengSeat {
  std::int64_t bet = 0;
  int action = 0;
  std::string kind;
};

// The Lieng table controller: seats for up to five players on six anchors,
// each seat's bet badge, the pot, the action icons, the turn ring, the three
// buttons of the own turn, dealt and shown cards through the hand view, the
// kind or points of every shown hand, the winner of the showdown by the
// rules library, chat and jackpots; and the raise request from the slider.
//
// An event naming a seat no one shows is skipped for that seat.
class LiengGameplayPlaymate : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr double kStartListeningDelay = 0.1;
  static constexpr const char* kResultNode = "Lieng Result";

  explicit LiengGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<LiengCardOnHand> myCardOnHand;
  std::shared_ptr<const Core::Model::LiengConfig> gameconfig;
  std::vector<Table::GroupUser> listUser;
  std::array<Table::PointPlayer, 6> pointPlayer;
  // The bet level of the last raise or call seen; caps the own raise.
  std::int64_t toalRaise = 0;
  std::optional<Core::Model::ResponseJarBurn> dataJar;
  std::optional<Table::GroupUser> userJar;
  Table::TurnCountdown countdown;
  // The seat whose shown hand the rules library ranks best; -1 before a showdown.
  std::int32_t showdownWinner = -1;
  // A hand runs: from its deal (or room state) to its showdown.
  bool handInPlay = false;

  // The slider's raise: capped at the own gold less toalRaise, never 0 or less.
  void OnClickRaise(std::int64_t goldRaise);

  // Anchors in the player layer.
  Engine::Vector2 GetAnchorPointPlayer(Table::location lc) const;
  Engine::Vector2 GetAnchorPointCard(Table::location lc) const;
  Engine::Vector2 GetAnchorPointChat(Table::location lc) const;
  Engine::Vector2 GetAnchorButton(int n) const;
  // The pot of the seats: the sum of their 64-bit bets.
  static std::int64_t PotOf(const std::vector<Table::GroupUser>& users);
  static std::string getPot(const std::vector<Table::GroupUser>& users);
  // The seat showing that position, or null.
  Table::PlayerView* SeatOf(std::int32_t position) const;
  Table::location LocationOf(std::int32_t position) const;
  std::string ResultText() const;

  void Instance_OnChat(const Core::Model::ResponseChat& data);
  void Instance_onRestartGame(const Datagram::ResponseRestartGameLieng& data);
  void Instance_onRoomState(const Datagram::ResponseRoomStateGameLieng& data);
  void Instance_onCountDown(const Datagram::ResponseCountDownLieng& data);
  void Instance_onFinish(const Datagram::ResponseFinishGameLieng& data);
  void Instance_onAction(const Datagram::ResponseActionGameLieng& data);
  void Instance_onDealCard(const Datagram::ResponseDealCardLieng& data);
  void Instance_onJarBurn(const Core::Model::ResponseJarBurn& data);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void GetPointPlayer();
  void CreateButton();
  void Instance_PlayerInPlayMode();
  void Instance_PlayerInViewMode();
  void PlaceSeats(const std::vector<std::pair<Table::location, Table::SeatedPlayers::PlayerPtr>>& places,
                  std::vector<Table::GroupUser> kept);
  Engine::Node* SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player);
  void CountDownPlayer(std::int32_t position, float time, float remainingTime);
  void ShowIcon(Table::PlayerView* seat, int action);
  void SetBet(Table::PlayerView* seat, std::int64_t bet);
  void MarkCard(Table::PlayerView* seat, Table::location location, const CardList& cards);
  void ShowResult(bool shown);
  void ShowPot();
  void StopRing();

  std::vector<Engine::Subscription> subscriptions_;
  Engine::ScopedTimer startListening_;
  Engine::Ref<Engine::Node> result_;
  std::vector<std::pair<std::int32_t, std::string>> resultLines_;
};

}  // namespace Orvane::Lieng
