#pragma once

// The requests the Tien Len table sends and the view events its game logic
// hands to the views.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/TableEvents.h"
#include "network/model/UserInfo.h"
#include "network/socket/RequestPool.h"
#include "domain/cards/Card.h"

namespace Orvane::TLDL::Utils {

// One player's hand in a room state.
class TLMNHandInfo {
 public:
  TLMNHandInfo() = default;
  TLMNHandInfo(std::int32_t position, std::string name) : position_(position), name_(std::move(name)) {}

  std::int32_t getPosition() const { return position_; }
  void setPosition(std::int32_t position) { position_ = position; }
  const std::string& getName() const { return name_; }
  const std::string& getFullname() const { return fullname_; }
  void setFullname(std::string fullname) { fullname_ = std::move(fullname); }
  std::int32_t getOnHandCardsNum() const { return onHandCardsNum_; }
  void setOnHandCardsNum(std::int32_t count) { onHandCardsNum_ = count; }
  const Core::Model::CardList& getOnHandCards() const { return onHandCards_; }
  void setOnHandCards(Core::Model::CardList cards) { onHandCards_ = std::move(cards); }
  bool getGiveup() const { return giveup_; }
  void setGiveup(bool giveup) { giveup_ = giveup; }
  // Finishing place; 0 or less while still playing.
  std::int32_t getRank() const { return rank_; }
  void setRank(std::int32_t rank) { rank_ = rank; }

 private:
  std::int32_t position_ = 0;
  std::string name_;
  std::string fullname_;
  std::int32_t onHandCardsNum_ = 0;
  Core::Model::CardList onHandCards_;
  bool giveup_ = false;
  std::int32_t rank_ = 0;
};

// The table's state in a room state message (no member 2).
enum class TLMNRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

}  // namespace Orvane::TLDL::Utils

namespace Orvane::TLDL::Models {
// The player type of the Tien Len game logic; the lists hold the shared records.
class TLDLPlayerController : public Core::Model::DataPlayerController {};
}  // namespace Orvane::TLDL::Models

namespace Orvane::TLDL::Datagram {

using Core::Model::CardList;
using Core::Model::DataModel;
using PlayerList = std::vector<std::shared_ptr<Core::Model::DataPlayerController>>;

class RequestPool {
 public:
  using Request = Core::Network::Socket::RequestPool::Request;
  // "tc" with the cards as one text under "c", in list order, to the current room.
  static Request GetThrowCardsRequest(const CardList& cards);
  // "gu" with no parameters, to the current room.
  static Request GetGiveUpRequest();
  RequestPool() = delete;
};

// The seat whose turn begins now.
class ResponseCountDownGameTLMN : public DataModel {
 public:
  std::int32_t nextPosition = -1;
  ORVANE_MEMBERS(ResponseCountDownGameTLMN, DataModel)
  ResponseCountDownGameTLMN() = default;
  explicit ResponseCountDownGameTLMN(std::int32_t nextPosition) : nextPosition(nextPosition) {}
};

// The own dealt cards, sorted; the final hands when the deal ends the game.
class ResponseDealCardGameTLMN : public DataModel {
 public:
  CardList cards;
  PlayerList finished;
  ORVANE_MEMBERS(ResponseDealCardGameTLMN, DataModel)
  ResponseDealCardGameTLMN() = default;
  ResponseDealCardGameTLMN(CardList cards, PlayerList finished)
      : cards(std::move(cards)), finished(std::move(finished)) {}
};

// A seat passed; whether a new round starts.
class ResponseGaveupGameTLMN : public DataModel {
 public:
  std::int32_t giveUpPosition = -1;
  bool newRound = false;
  ORVANE_MEMBERS(ResponseGaveupGameTLMN, DataModel)
  ResponseGaveupGameTLMN() = default;
  ResponseGaveupGameTLMN(std::int32_t giveUpPosition, bool newRound)
      : giveUpPosition(giveUpPosition), newRound(newRound) {}
};

// The seats changed or a new hand is prepared.
class ResponseRestartGameTLMN : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseRestartGameTLMN, DataModel)
  ResponseRestartGameTLMN() = default;
};

// The full table of a running or ended hand.
class ResponseRoomStateGameTLMN : public DataModel {
 public:
  std::vector<Utils::TLMNHandInfo> hands;
  CardList lastThrownCards;
  CardList cardOnHand;
  std::int32_t positionThrowCard = -1;
  std::optional<Core::Model::CountDownInfo> countDownInfo;
  ORVANE_MEMBERS(ResponseRoomStateGameTLMN, DataModel)
  ResponseRoomStateGameTLMN() = default;
  ResponseRoomStateGameTLMN(std::vector<Utils::TLMNHandInfo> hands, CardList lastThrownCards, CardList cardOnHand,
                            std::int32_t positionThrowCard, std::optional<Core::Model::CountDownInfo> countDownInfo)
      : hands(std::move(hands)),
        lastThrownCards(std::move(lastThrownCards)),
        cardOnHand(std::move(cardOnHand)),
        positionThrowCard(positionThrowCard),
        countDownInfo(countDownInfo) {}
};

// Cards played.
class ResponseThrowCardGameTLMN : public DataModel {
 public:
  CardList cards;
  std::int32_t throwPosition = -1;
  bool newRound = false;
  PlayerList finishedHand;
  PlayerList finished;
  ORVANE_MEMBERS(ResponseThrowCardGameTLMN, DataModel)
  ResponseThrowCardGameTLMN() = default;
  ResponseThrowCardGameTLMN(CardList cards, std::int32_t throwPosition, bool newRound, PlayerList finishedHand,
                            PlayerList finished)
      : cards(std::move(cards)),
        throwPosition(throwPosition),
        newRound(newRound),
        finishedHand(std::move(finishedHand)),
        finished(std::move(finished)) {}
};

// The server refused the own play it was sent (its error reply came instead
// of the play): the hand keeps its cards and the player chooses again.
class ResponseThrowRefusedTLMN : public DataModel {
 public:
  CardList cards;
  std::string message;
  ORVANE_MEMBERS(ResponseThrowRefusedTLMN, DataModel)
  ResponseThrowRefusedTLMN() = default;
  ResponseThrowRefusedTLMN(CardList cards, std::string message) : cards(std::move(cards)), message(std::move(message)) {}
};

}  // namespace Orvane::TLDL::Datagram
