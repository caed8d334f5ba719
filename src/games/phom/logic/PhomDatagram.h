#pragma once

// The Phom table's vocabulary besides the command codes: the kinds of turn,
// the small model records, the requests the table sends and the view events
// its game logic hands to the views.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "domain/cards/Card.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace Orvane::Phom::Models {

using Core::Model::CardList;

// The kind of a running turn. There is no member 0: 0 means no turn is known.
enum class PhomTurnType : std::uint8_t {
  PICK_OR_TAKE_CARD = 1,
  THROW_CARD = 2,
  REAVEAL_PHOM = 3,
  SEND_CARD = 4,
  NULL_TURN = 5,
};

// The table's state in a room state message (no member 2).
enum class PhomRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

// One meld laid down: the server's id of it (the target of later lay-offs)
// and its cards in the server's order.
struct RevealInfo {
  std::int32_t key = -1;
  CardList cards;
  RevealInfo() = default;
  RevealInfo(std::int32_t key, CardList cards) : key(key), cards(std::move(cards)) {}
};

// One lay-off: the seat whose meld receives the cards, that meld's id, the cards.
struct SendCardInfo {
  std::int32_t position = -1;
  std::int32_t key = -1;
  CardList cards;
  SendCardInfo() = default;
  SendCardInfo(std::int32_t position, std::int32_t key, CardList cards)
      : position(position), key(key), cards(std::move(cards)) {}
};

// One seat in a room state.
struct PhomHandInfo {
  std::int32_t position = -1;
  std::int32_t rank = -1;  // finishing place; below 0 while the game runs
  std::int32_t numberCard = 0;
  CardList onHandCards;     // the own hand only
  CardList onTackenCards;   // taken from discards
  CardList onThrowCards;    // own discards, oldest first
  std::vector<RevealInfo> onRevealedPhoms;
};

// A seated player with the melds of a final hand; made only for final hands
// (position, rank, cards left in hand and melds set).
class PhomPlayerController : public Core::Model::DataPlayerController {
 public:
  std::optional<std::vector<RevealInfo>> phom;
};

}  // namespace Orvane::Phom::Models

namespace Orvane::Phom::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;
using Models::PhomTurnType;
using Models::RevealInfo;
using Models::SendCardInfo;
using FinishList = std::vector<std::shared_ptr<Models::PhomPlayerController>>;

class RequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  // Every request goes to the room last joined; the cards are one text under
  // "c" in list order (an empty list sends an empty text).
  static Request GetPickCardsRequest();                        // "1a", no parameters
  static Request GetThrowCardsRequest(const CardList& cards);  // "1b"
  static Request GetTakeCardRequest(const CardList& cards);    // "1c"
  static Request GetRevealRequest(const CardList& cards);      // "1d"
  static Request GetSendCardRequest(const CardList& cards);    // "1e"
  RequestPool() = delete;
};

// A seat's turn begins: the seat, the turn's full length, the seconds already
// gone (0 as the logic builds it), the kind of turn.
class ResponseCountDown : public DataModel {
 public:
  std::int32_t position = -1;
  float time = 0;
  float remainingTime = 0;
  PhomTurnType turnType = PhomTurnType::NULL_TURN;
  ORVANE_MEMBERS(ResponseCountDown, DataModel)
  ResponseCountDown() = default;
  ResponseCountDown(std::int32_t position, float time, float remainingTime, PhomTurnType turnType)
      : position(position), time(time), remainingTime(remainingTime), turnType(turnType) {}
};

// The own dealt cards in the server's order (never null); the final hands
// when the deal ended the game.
class ResponseDealCardGamePhome : public DataModel {
 public:
  CardList myCards;
  FinishList finished;
  ORVANE_MEMBERS(ResponseDealCardGamePhome, DataModel)
  ResponseDealCardGamePhome() = default;
  ResponseDealCardGamePhome(CardList myCards, FinishList finished)
      : myCards(std::move(myCards)), finished(std::move(finished)) {}
};

// A seat drew; the drawn card only in the drawer's own copy (none otherwise).
class ResponsePickCard : public DataModel {
 public:
  std::optional<CardList> cards;
  std::int32_t position = -1;
  FinishList finished;
  ORVANE_MEMBERS(ResponsePickCard, DataModel)
  ResponsePickCard() = default;
  ResponsePickCard(std::optional<CardList> cards, std::int32_t position, FinishList finished)
      : cards(std::move(cards)), position(position), finished(std::move(finished)) {}
};

// A seat discarded; the seat named to draw next (-1 for none).
class ResponseThrowCard : public DataModel {
 public:
  CardList cards;
  std::int32_t position = -1;
  std::int32_t nextPosition = -1;
  ORVANE_MEMBERS(ResponseThrowCard, DataModel)
  ResponseThrowCard() = default;
  ResponseThrowCard(CardList cards, std::int32_t position, std::int32_t nextPosition)
      : cards(std::move(cards)), position(position), nextPosition(nextPosition) {}
};

// A seat took the last discard; a discard may move between piles with it.
class ResponseTakeCard : public DataModel {
 public:
  CardList takeCards;
  CardList moveCards;
  std::int32_t takePos = -1;
  std::int32_t movePosTo = -1;
  std::int32_t movePosFrom = -1;
  FinishList finished;
  ORVANE_MEMBERS(ResponseTakeCard, DataModel)
  ResponseTakeCard() = default;
  ResponseTakeCard(CardList takeCards, CardList moveCards, std::int32_t takePos, std::int32_t movePosTo,
                   std::int32_t movePosFrom, FinishList finished)
      : takeCards(std::move(takeCards)),
        moveCards(std::move(moveCards)),
        takePos(takePos),
        movePosTo(movePosTo),
        movePosFrom(movePosFrom),
        finished(std::move(finished)) {}
};

// A seat laid down melds.
class ResponseRevealCard : public DataModel {
 public:
  std::int32_t position = -1;
  std::vector<RevealInfo> reveals;
  std::int32_t nextposition = -1;
  ORVANE_MEMBERS(ResponseRevealCard, DataModel)
  ResponseRevealCard() = default;
  ResponseRevealCard(std::int32_t position, std::vector<RevealInfo> reveals, std::int32_t nextposition)
      : position(position), reveals(std::move(reveals)), nextposition(nextposition) {}
};

// A seat laid off cards onto others' melds.
class ResponseSendCard : public DataModel {
 public:
  std::int32_t position = -1;
  std::vector<SendCardInfo> sendInfo;
  std::int32_t nextposition = -1;
  ORVANE_MEMBERS(ResponseSendCard, DataModel)
  ResponseSendCard() = default;
  ResponseSendCard(std::int32_t position, std::vector<SendCardInfo> sendInfo, std::int32_t nextposition)
      : position(position), sendInfo(std::move(sendInfo)), nextposition(nextposition) {}
};

// The lay-off turn begins with the cards that may be laid off (never empty).
class ResponseSendCardTurn : public DataModel {
 public:
  CardList cardSend;
  ORVANE_MEMBERS(ResponseSendCardTurn, DataModel)
  ResponseSendCardTurn() = default;
  explicit ResponseSendCardTurn(CardList cardSend) : cardSend(std::move(cardSend)) {}
};

// The lay-down turn begins.
class ResponseRevealTurn : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRevealTurn, DataModel)
  ResponseRevealTurn() = default;
};

// The final hands.
class ResponseFinishGamePhom : public DataModel {
 public:
  FinishList cardGameUsers;
  ORVANE_MEMBERS(ResponseFinishGamePhom, DataModel)
  ResponseFinishGamePhom() = default;
  explicit ResponseFinishGamePhom(FinishList cardGameUsers) : cardGameUsers(std::move(cardGameUsers)) {}
};

// The seats changed or the table restarts: the table rebuilds its seats.
class ResponseRestartGamePhom : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRestartGamePhom, DataModel)
  ResponseRestartGamePhom() = default;
};

// The whole table of a running or ended game: one record per player in
// message order, the turn clock (none when no turn runs), the kind of turn,
// the own cards that may be laid off now.
class ResponseRoomStateGamePhom : public DataModel {
 public:
  std::vector<Models::PhomHandInfo> hands;
  std::optional<Core::Model::CountDownInfo> countDownInfo;
  PhomTurnType turnType = PhomTurnType::NULL_TURN;
  CardList canSendCards;
  ORVANE_MEMBERS(ResponseRoomStateGamePhom, DataModel)
  ResponseRoomStateGamePhom() = default;
  ResponseRoomStateGamePhom(std::vector<Models::PhomHandInfo> hands, std::optional<Core::Model::CountDownInfo> clock,
                            PhomTurnType turnType, CardList canSendCards)
      : hands(std::move(hands)), countDownInfo(clock), turnType(turnType), canSendCards(std::move(canSendCards)) {}
};

}  // namespace Orvane::Phom::Datagram
