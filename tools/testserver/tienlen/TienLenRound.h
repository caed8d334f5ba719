#pragma once

// One round (one deal to its result) of Tien Len as the test server plays
// it, with the rules of our own rules library: what beats what, the four
// consecutive pairs that may cut a 2 out of turn, the suggestion bots play.
// It keeps the authoritative hands and turns and answers every move with the
// table messages to send; the referee around it does the sending and the
// timing. Seats are those of the table; every call names one of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ingame/tlmn.pb.h"
#include "domain/cards/Card.h"

namespace Orvane::TestServer::TienLen {

using Core::Model::Card;
using Core::Model::CardList;
namespace pb = ::v2::game::message::protobuf::ingame::tlmn;

class TienLenRound {
 public:
  static constexpr int kHandCards = 13;

  // Deals 13 cards to each seat (in seat order, 13 at a time) from `deck`, a
  // permutation of the deck indices 0..51. The holder of the lowest card in
  // Tien Len order leads the first round.
  TienLenRound(std::vector<int> seats, const std::vector<int>& deck);

  struct Outcome {
    bool accepted = false;
    std::string reason;               // why a move was refused
    std::optional<pb::PB_TLMN_ThrowCards> play;
    std::optional<pb::PB_TLMN_GiveUp> pass;
    bool ended = false;               // the round is over: see Ranks()
  };

  // A play from a seat: in turn, or out of turn the cut of four consecutive
  // pairs by a seat that passed this round on a play they may cut.
  Outcome Play(int seat, const CardList& cards);
  // A pass from the seat whose turn it is; the leader of a round cannot pass.
  Outcome Pass(int seat);
  // What a seat whose time ran out does: the leader plays its lowest card,
  // anyone else passes.
  Outcome TimeOut(int seat);
  // What a bot does: on a 2 or a pair of 2s the chop it holds (four of a
  // kind or four consecutive pairs that beat it), else the rules engine's
  // suggestion, or its lowest card when it leads, or a pass.
  Outcome BotMove(int seat);

  // --- state the client can see ---
  std::optional<int> Turn() const { return ended_ ? std::nullopt : std::optional<int>(turn_); }
  const CardList& Hand(int seat) const;
  const CardList& Challenge() const { return challenge_; }
  int ChallengeSeat() const { return challengeSeat_; }
  bool Passed(int seat) const;
  bool Ended() const { return ended_; }
  // Finishing places by seat (1 = first out); 0 while still playing.
  int Rank(int seat) const;
  // The seats in finishing order once the round is over.
  std::vector<int> Ranks() const { return finishOrder_; }
  const std::vector<int>& Seats() const { return seats_; }
  // A seat that passed this round and could cut the cards on the table with
  // four consecutive pairs now (the cut the referee must wait for).
  std::optional<int> SeatThatMayCut() const;
  // That seat's cut: the four consecutive pairs of its hand; empty for any
  // other seat.
  CardList CutOf(int seat) const;
  // The weakest chop of the seat's hand that beats the 2 or pair of 2s on the
  // table: four of a kind or four consecutive pairs; empty when there is none.
  CardList ChopOnTwos(int seat) const;
  // The deal message of one seat.
  pb::PB_TLMN_DealCards DealOf(int seat) const;

 private:
  int Index(int seat) const;
  bool InRound(int index) const;
  std::optional<int> NextInRound(int fromIndex) const;
  std::optional<int> NextWithCards(int fromIndex) const;
  Outcome Accept(int seat, const CardList& cards);
  void Finish(pb::PB_TLMN_Finish* finish) const;

  std::vector<int> seats_;
  std::vector<CardList> hands_;
  std::vector<bool> passed_;
  std::vector<int> ranks_;
  std::vector<int> finishOrder_;
  CardList challenge_;
  int challengeSeat_ = -1;
  int turn_ = 0;  // seat
  bool ended_ = false;
};

// The cards of a request's text; none for an unknown character or a card
// named twice.
std::optional<CardList> DecodeCards(const std::string& text);
std::string EncodeCards(const CardList& cards);

}  // namespace Orvane::TestServer::TienLen
