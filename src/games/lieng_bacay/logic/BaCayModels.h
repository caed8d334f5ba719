#pragma once

// The models the Ba Cay view events carry: side bets, the banker contest,
// each seat's hand in a room state, the final hands and the phase clocks.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "domain/cards/Card.h"
#include "network/model/UserInfo.h"

namespace Orvane::BaCay::Models {

using Core::Model::CardList;

// A side bet between two seats that are not the banker.
struct BaCayBienGioi {
  std::int32_t indexInvition = -1;  // the seat that offered
  std::int32_t indexInvited = -1;   // the seat that was asked
  std::int32_t amount = 0;
  bool accepted = false;

  BaCayBienGioi() = default;
  BaCayBienGioi(std::int32_t inviter, std::int32_t invitee, std::int32_t gold, bool accept)
      : indexInvition(inviter), indexInvited(invitee), amount(gold), accepted(accept) {}
  bool operator==(const BaCayBienGioi&) const = default;
};

// The card one seat drew in the banker contest.
struct BaCayChuongHand {
  std::int32_t position = -1;
  CardList cards;
  BaCayChuongHand() = default;
  BaCayChuongHand(std::int32_t seat, CardList drawn) : position(seat), cards(std::move(drawn)) {}
};

// The banker contest: who drew what, and the seat chosen as banker.
struct BaCayChuong {
  std::int32_t chuongPosition = -1;
  std::vector<BaCayChuongHand> chuongHand;
  BaCayChuong() = default;
  BaCayChuong(std::int32_t seat, std::vector<BaCayChuongHand> hands) : chuongPosition(seat), chuongHand(std::move(hands)) {}
};

// One seat's part of a running game, from a room state.
struct BaCayHandInfo {
  std::int32_t betAmount = 0;
  CardList onHandCards;
  CardList selectChuongCards;
  CardList revealedCards;
  std::vector<BaCayBienGioi> bienGiois;
  BaCayHandInfo() = default;
  BaCayHandInfo(std::int32_t bet, CardList onHand, CardList contest, CardList revealed, std::vector<BaCayBienGioi> sideBets)
      : betAmount(bet),
        onHandCards(std::move(onHand)),
        selectChuongCards(std::move(contest)),
        revealedCards(std::move(revealed)),
        bienGiois(std::move(sideBets)) {}
};

// A seat of a room state: its position and its hand (no user data).
class BaCayPlayerController : public Core::Model::DataPlayerController {
 public:
  BaCayHandInfo handInfo;
};

// The cards of one hand not yet shown at the finish.
struct BacayFinishHand {
  std::int32_t position = -1;
  CardList reaminCards;
  BacayFinishHand() = default;
  BacayFinishHand(std::int32_t seat, CardList cards) : position(seat), reaminCards(std::move(cards)) {}
};

struct BacayFinish {
  std::int32_t chickenWin = -1;  // the pot figure the server reports; not shown
  std::vector<BacayFinishHand> hands;
  BacayFinish() = default;
  BacayFinish(std::int32_t chicken, std::vector<BacayFinishHand> list) : chickenWin(chicken), hands(std::move(list)) {}
};

// Seconds left in each phase; negative when the phase is not running.
struct CountDownContain {
  std::int32_t betCountdown = -1;
  std::int32_t dealCardToFinishCountdown = -1;
  std::int32_t selectChuongCountdown = -1;
  std::int32_t finishedToRestartCountDown = -1;
  CountDownContain() = default;
  CountDownContain(std::int32_t bet, std::int32_t dealToFinish, std::int32_t selectChuong, std::int32_t finishToRestart)
      : betCountdown(bet),
        dealCardToFinishCountdown(dealToFinish),
        selectChuongCountdown(selectChuong),
        finishedToRestartCountDown(finishToRestart) {}
};

}  // namespace Orvane::BaCay::Models
