#pragma once

#include <array>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/phom/logic/PhomDatagram.h"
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

namespace Orvane::Phom {

class PhomCardOnHand;

// The Phom table controller: turns the paced events of the Phom hub into
// what the table shows: the stock pile, every seat's discard pile, its taken
// cards and its laid-down melds, the turn clock and the own turn's buttons,
// the rebuild of a running game from a room state, the resynchronisation
// after the application was paused, and the result of a game.
//
// Seats named by an event that are outside the table are skipped (the rest
// of the event still applies).
class PhomGameplayPlaymate : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using CardRefs = std::vector<Engine::Ref<Table::CardSelect>>;

  static constexpr int kSeats = 4;
  static constexpr double kStartListeningDelay = 0.1;
  static constexpr float kResyncDelayMs = 50;
  static constexpr const char* kResyncStart = "Sẽ mất chút thời gian để đồng bộ trong game, xin hãy chờ!";
  static constexpr const char* kResyncDone = "Đồng bộ đã xong!";
  static constexpr const char* kResultNode = "Phom Result";

  // What the table shows of one seat.
  struct SeatTable {
    CardList discards;  // oldest first
    CardList taken;
    std::vector<Models::RevealInfo> melds;
  };
  // One line of the result: the seat's finishing place, the points of the
  // cards left in hand (ranks 0 to 3 only, else -1), its melds and cards.
  struct ResultLine {
    std::int32_t position = -1;
    std::int32_t rank = -1;
    int mark = -1;
    std::string rankSprite;
    CardList cards;
    std::vector<Models::RevealInfo> melds;
  };

  explicit PhomGameplayPlaymate(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::GameplayView> gpView;
  Engine::Ref<PhomCardOnHand> myCardOnHand;
  std::array<SeatTable, kSeats> seats;
  bool stockShown = false;
  bool isFirstThrow = false;
  bool pauseGame = false;
  Table::TurnCountdown countdown;
  std::vector<ResultLine> results;
  // The messages the table showed, oldest first (resynchronisation notices).
  std::vector<std::string> notices;

  // The finishing image of a rank ("nhat" ... "thua"); empty outside 0 to 9.
  static std::string ConvertNameSprite(std::int32_t rank);
  // That image from the badge atlas, or null.
  static const Engine::Sprite* RankSprite(std::int32_t rank);
  const SeatTable* Seat(std::int32_t position) const;

  // The card objects the table shows of one seat (discards oldest first,
  // melds in the order they were laid down, the cards left at the end).
  struct SeatObjects {
    CardRefs discards;
    CardRefs taken;
    std::vector<CardRefs> melds;
    CardRefs remaining;
  };
  const SeatObjects* Objects(std::int32_t position) const;
  // The seat's place on the screen; none when no seat shows that position.
  Table::location LocationOf(std::int32_t position) const;
  // The discard object marked takeable for the own player, or null.
  Table::CardSelect* TakeableDiscard() const;
  // The text of the result display.
  std::string ResultText() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  SeatTable* SeatAt(std::int32_t position);
  void RebuildSeats();
  // Lays out again every card object of the seat from what the table shows of it.
  void RenderSeat(std::int32_t position);
  void RenderAll();
  void ReturnObjects(SeatObjects& objects);
  Table::CardSelect* MakeTableCard(const Card* card, Engine::Node* layer, Engine::Vector2 at, int scalePreset);
  // Marks the last discard when the own draw turn may take it.
  void RefreshTakeMark();
  void ShowOwnBackCards();
  bool IsOwnSeat(std::int32_t position) const;
  void ShowBackCard(bool willShow);
  void ResetTable();
  void StartClock(std::int32_t position, double turnSeconds, double remaining);
  void Notice(const std::string& text);

  void Instance_onRestartGame(const Datagram::ResponseRestartGamePhom&);
  void Instance_onRoomState(const Datagram::ResponseRoomStateGamePhom& data);
  void Instance_onDealCard(const Datagram::ResponseDealCardGamePhome& data);
  void Instance_CountDown(const Datagram::ResponseCountDown& data);
  void Instance_PickCard(const Datagram::ResponsePickCard& data);
  void Instance_ThrowCard(const Datagram::ResponseThrowCard& data);
  void Instance_TakeCard(const Datagram::ResponseTakeCard& data);
  void Instance_RevealCard(const Datagram::ResponseRevealCard& data);
  void Instance_SendCard(const Datagram::ResponseSendCard& data);
  void Instance_SendCardTurn(const Datagram::ResponseSendCardTurn& data);
  void Instance_Finish(const Datagram::ResponseFinishGamePhom& data);
  void OnFinishGame(const Datagram::FinishList& finished);
  // One seat's part of the end: its image, its cards left in hand, its points.
  void ShowSeatResult(const ResultLine& line);

  std::array<SeatObjects, kSeats> objects_;
  Engine::Ref<Table::CardSelect> takeable_;
  std::vector<Engine::Subscription> subscriptions_;
  Engine::ScopedTimer startListening_;
  Engine::Ref<Engine::Node> stock_;
  Engine::Ref<Engine::Node> resultView_;
};

}  // namespace Orvane::Phom
