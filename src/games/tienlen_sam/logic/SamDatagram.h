#pragma once

// The requests the Sam table sends and the view events its game logic hands
// to the views.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"

namespace Orvane::Sam {

// One player's hand in a room state. The room state fills neither the names
// nor the cards.
class SamHandInfo {
 public:
  SamHandInfo() = default;

  std::int32_t position = -1;
  std::int32_t onHandCardsNum = 0;
  bool giveup = false;
  // One card left.
  bool onecard = false;
  std::int32_t rank = -1;
  std::string name;
  std::string fullname;
  Core::Model::CardList onHandCards;
};

// The table's state in a room state message (no member 2).
enum class SamRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

}  // namespace Orvane::Sam

namespace Orvane::Sam::Models {
// The player type of the Sam game logic; the lists hold the shared records.
class SamPlayerController : public Core::Model::DataPlayerController {};
}  // namespace Orvane::Sam::Models

namespace Orvane::Sam::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;
using PlayerList = std::vector<std::shared_ptr<Core::Model::DataPlayerController>>;

class SamRequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  // "2b" with the cards as one text under "c", in list order, to the current room.
  static Request GetThrowCardsRequest(const CardList& cards);
  // "2a", "2c" and "2d" with no parameters, to the current room.
  static Request GetGiveUpRequest();
  static Request GetAnounceRequest();
  static Request GetCancelAnounceRequest();
  SamRequestPool() = delete;
};

// The seat whose turn (or announcement turn) begins now.
class ResponseCountDownGameSam : public DataModel {
 public:
  std::int32_t nextPosition = -1;
  ORVANE_MEMBERS(ResponseCountDownGameSam, DataModel)
  ResponseCountDownGameSam() = default;
  explicit ResponseCountDownGameSam(std::int32_t nextPosition) : nextPosition(nextPosition) {}
};

// The own dealt cards, sorted; the final hands when the deal ends the game.
class ResponseDealCardGameSam : public DataModel {
 public:
  CardList cards;
  PlayerList finished;
  ORVANE_MEMBERS(ResponseDealCardGameSam, DataModel)
  ResponseDealCardGameSam() = default;
  ResponseDealCardGameSam(CardList cards, PlayerList finished) : cards(std::move(cards)), finished(std::move(finished)) {}
};

class ResponseFinishGameSam : public DataModel {
 public:
  PlayerList finished;
  ORVANE_MEMBERS(ResponseFinishGameSam, DataModel)
  ResponseFinishGameSam() = default;
  explicit ResponseFinishGameSam(PlayerList finished) : finished(std::move(finished)) {}
};

// A seat passed; whether a new round starts; the final hands when the pass ends the game.
class ResponseGaveupGameSam : public DataModel {
 public:
  std::int32_t giveUpPosition = -1;
  bool newRound = false;
  PlayerList finished;
  ORVANE_MEMBERS(ResponseGaveupGameSam, DataModel)
  ResponseGaveupGameSam() = default;
  ResponseGaveupGameSam(std::int32_t giveUpPosition, bool newRound, PlayerList finished)
      : giveUpPosition(giveUpPosition), newRound(newRound), finished(std::move(finished)) {}
};

// The seats changed or the table restarts: the table rebuilds its seats.
class ResponseRestartGameSam : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRestartGameSam, DataModel)
  ResponseRestartGameSam() = default;
};

// The full table of a running or ended hand. The cards to beat and their
// seat are read from the game logic.
class ResponseRoomStateGameSam : public DataModel {
 public:
  CardList cardsOnHands;
  std::vector<SamHandInfo> hands;
  std::optional<Core::Model::CountDownInfo> countDownInfo;
  // The seat that announced Sam; -1 for none.
  std::int32_t samUser = -1;
  // Seconds left in the announcement phase; 0 or less: no phase running.
  std::int32_t announceSamCountdownSeconds = -1;
  ORVANE_MEMBERS(ResponseRoomStateGameSam, DataModel)
  ResponseRoomStateGameSam() = default;
  ResponseRoomStateGameSam(CardList cardsOnHands, std::vector<SamHandInfo> hands,
                           std::optional<Core::Model::CountDownInfo> countDownInfo, std::int32_t samUser,
                           std::int32_t announceSamCountdownSeconds)
      : cardsOnHands(std::move(cardsOnHands)),
        hands(std::move(hands)),
        countDownInfo(countDownInfo),
        samUser(samUser),
        announceSamCountdownSeconds(announceSamCountdownSeconds) {}
};

class ResponseSamAnnounceGame : public DataModel {
 public:
  std::int32_t announcePosition = -1;
  ORVANE_MEMBERS(ResponseSamAnnounceGame, DataModel)
  ResponseSamAnnounceGame() = default;
  explicit ResponseSamAnnounceGame(std::int32_t announcePosition) : announcePosition(announcePosition) {}
};

class ResponseSamCancelAnnounceGame : public DataModel {
 public:
  std::int32_t cancelPosition = -1;
  ORVANE_MEMBERS(ResponseSamCancelAnnounceGame, DataModel)
  ResponseSamCancelAnnounceGame() = default;
  explicit ResponseSamCancelAnnounceGame(std::int32_t cancelPosition) : cancelPosition(cancelPosition) {}
};

// The announcement phase is over; this seat leads.
class ResponseSamNextAnnoumce : public DataModel {
 public:
  std::int32_t firstPosition = -1;
  ORVANE_MEMBERS(ResponseSamNextAnnoumce, DataModel)
  ResponseSamNextAnnoumce() = default;
  explicit ResponseSamNextAnnoumce(std::int32_t firstPosition) : firstPosition(firstPosition) {}
};

// Cards played (empty when the message named no seat or no cards).
class ResponseThrowCardGameSam : public DataModel {
 public:
  CardList cards;
  std::int32_t throwPosition = -1;
  // The player who played has one card left.
  bool oneCard = false;
  PlayerList finished;
  ORVANE_MEMBERS(ResponseThrowCardGameSam, DataModel)
  ResponseThrowCardGameSam() = default;
  ResponseThrowCardGameSam(CardList cards, std::int32_t throwPosition, bool oneCard, PlayerList finished)
      : cards(std::move(cards)), throwPosition(throwPosition), oneCard(oneCard), finished(std::move(finished)) {}
};

// The server refused the own play it was sent (its error reply came instead
// of the play): the hand keeps its cards and the player chooses again.
class ResponseThrowRefusedSam : public DataModel {
 public:
  CardList cards;
  std::string message;
  ORVANE_MEMBERS(ResponseThrowRefusedSam, DataModel)
  ResponseThrowRefusedSam() = default;
  ResponseThrowRefusedSam(CardList cards, std::string message) : cards(std::move(cards)), message(std::move(message)) {}
};

}  // namespace Orvane::Sam::Datagram
