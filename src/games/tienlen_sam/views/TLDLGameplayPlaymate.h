#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/tienlen_sam/logic/SheddingSeats.h"
#include "games/tienlen_sam/logic/TLDLDatagram.h"
#include "table/logic/TurnCountdown.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
struct Sprite;
}
namespace Orvane::Table {
class CardSelect;
class GameplayView;
class PlayerView;
}  // namespace Orvane::Table

namespace Orvane::TLDL {

class TLCardOnHand;

// The finishing-place pictures.
class TLDLRank {
 public:
  // "nhat", "nhi", "ba", "bet", "toi_trang", "thua", "cong" for places 1 to 7; "" otherwise.
  static const char* ConvertNameSprite(int place);
  // The place's picture from the badge atlas, or null.
  static const Engine::Sprite* GetSpriteRankGameTLDL(int place);
};

// The table controller of Tien Len: the seats around the own one, the turn
// clock, the deal, the plays on the table, passes, round ends, finishing
// places, the result with the losers' cards, the restart and the rebuild of
// a running game from a room state.
class TLDLGameplayPlaymate : public Engine::Component {
 public:
  using CardList = Core::Model::CardList;
  using CardRefs = std::vector<Engine::Ref<Table::CardSelect>>;

  static constexpr double kStartListeningDelay = 0.1;
  static constexpr double kNewRoundDelay = 0.5;

  explicit TLDLGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<TLCardOnHand> myCardOnHand;
  int turn = 0;
  std::array<Table::PointPlayer, 4> pointPlayer;
  // The running turn clock, in game time, as the table shows it.
  Table::TurnCountdown countdown;

  bool mainGave() const { return mainGave_; }
  void SetMainGave(bool value);

  void Instance_onRestartGame(const Datagram::ResponseRestartGameTLMN& data);
  void Instance_onRoomState(const Datagram::ResponseRoomStateGameTLMN& data);
  void Instance_onDealCard(const Datagram::ResponseDealCardGameTLMN& data);
  void Instance_CountDown(const Datagram::ResponseCountDownGameTLMN& data);
  void Instance_onThrowCard(const Datagram::ResponseThrowCardGameTLMN& data);
  void Instance_onGaveupGame(const Datagram::ResponseGaveupGameTLMN& data);
  void Instance_onStartGame(const Core::Model::ResponseStartGame& data);
  void Instance_onThrowRefused(const Datagram::ResponseThrowRefusedTLMN& data);

  void GetPointPlayer();
  void NewRound();
  CardRefs InstantiateCard(const CardList& cards, float x, float y);
  void FinishGame(const Datagram::PlayerList& finished);
  void Instance_PlayerInPlayMode();
  void Instance_PlayerInViewMode();
  Engine::Node* SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player);
  Datagram::PlayerList GetListUserAfterSorted() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // What a shedding game played on this table (Sam) puts in Tien Len's
  // place: the seats of its game logic, its hub, its result pictures, the
  // chop by four consecutive pairs.
  virtual Shedding::SheddingSeats* Seats() const;
  virtual void SubscribeHub();
  virtual void StartHub();
  virtual void EndHub();
  virtual const Engine::Sprite* RankSprite(int rank) const;
  virtual bool ChopsByFourPairs() const { return true; }
  // One final hand of the result, once its picture is shown (Sam shows a
  // held-back jackpot there).
  virtual void OnFinalHand(const Core::Model::DataPlayerController& /*hand*/, Table::GroupUser& /*group*/,
                           Table::PlayerView& /*seat*/) {}
  // The seats' view and the table's turn clock.
  Table::PlayerView* SeatOf(int position) const;
  void StartClock(int position, double remaining);
  void StopClock();
  // Makes the own cards of a deal or a rebuild, face up, on the own hand's layer.
  CardRefs MakeOwnCards(const CardList& cards);

  std::vector<Engine::Subscription> subscriptions_;

 private:
  bool mainGave_ = false;
  Engine::ScopedTimer startListening_;
  Engine::ScopedTimer newRoundTimer_;
};

}  // namespace Orvane::TLDL
