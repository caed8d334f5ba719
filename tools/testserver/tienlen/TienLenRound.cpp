/*
 * Plays one deal from the sorted hands to the finishing order, keeping hands, passes and ranks in
 * vectors that share one index, the place of the seat in the sorted seat list. Play checks a move
 * and hands it to Accept, which takes the cards, ranks a player who runs out and moves the turn
 * on; Pass moves the turn by itself. TimeOut and BotMove pick a move and go through these same
 * paths. An empty challenge means that the seat to move leads freely, and a trick closes by
 * clearing it together with the passes.
 */
#include "testserver/tienlen/TienLenRound.h"

#include <algorithm>

#include "games/tienlen_sam/rules/CardsOut.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "domain/cards/CharCardEncryptor.h"

namespace Orvane::TestServer::TienLen {

namespace {

using TLDL::Utils::CardsOut;
using TLDL::Utils::CardsOutSet;
using TLDL::Utils::CardsOutType;

// The front of a sorted hand is its lowest card. The choice of the first leader, TimeOut and
// BotMove count on that.
void SortTL(CardList& cards) { std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR); }

// Strictly greater, so equal cards do not beat each other.
bool Beats(const CardList& cards, const CardList& challenge) {
  return TLDL::Utils::TLCardsOutComparator().Compare(CardsOut(cards), CardsOut(challenge)) > 0;
}

// The plays four consecutive pairs may cut even out of turn.
bool CuttableByFourPairs(const CardList& challenge) {
  // Four consecutive pairs are in the list themselves, so a higher set may cut a lower one.
  // Callers still ask Beats, as the type alone does not settle it.
  switch (CardsOutSet::Classify(challenge)) {
    case CardsOutType::HEO:
    case CardsOutType::COUPLE_HEO:
    case CardsOutType::QUADRO:
    case CardsOutType::THREE_STRAIGHT_COUPLE:
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return true;
    default:
      return false;
  }
}

TienLenRound::Outcome Refused(std::string why) {
  TienLenRound::Outcome out;
  out.reason = std::move(why);
  return out;
}

}  // namespace

// Sorting a copy brings repeated cards together while the result keeps the order of the text. The
// repeat must be caught here: Play looks up each card in the full hand, so a card named twice
// would pass there and Accept would try to remove it twice.
std::optional<CardList> DecodeCards(const std::string& text) {
  std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
  if (!cards) return std::nullopt;
  CardList sorted = *cards;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
  return cards;
}

std::string EncodeCards(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Orvane::Utils::CharCardEncryptor::cardChar(c);
  return text;
}

// The deck must hold 13 cards for each seat, and there must be at least one seat. Seats {3, 0} are
// sorted to {0, 3}, so seat 0 gets deck entries 0 to 12 and seat 3 gets 13 to 25.
TienLenRound::TienLenRound(std::vector<int> seats, const std::vector<int>& deck) : seats_(std::move(seats)) {
  std::sort(seats_.begin(), seats_.end());
  hands_.resize(seats_.size());
  passed_.assign(seats_.size(), false);
  ranks_.assign(seats_.size(), 0);
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    for (int k = 0; k < kHandCards; ++k)
      hands_[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * kHandCards + static_cast<std::size_t>(k)])]);
    SortTL(hands_[i]);
  }
  // With the hands sorted, comparing their first cards is enough to find the lowest card dealt.
  std::size_t lead = 0;
  for (std::size_t i = 1; i < hands_.size(); ++i)
    if (Orvane::Utils::ClientTLUtil::CARD_COMPARATOR(hands_[i].front(), hands_[lead].front())) lead = i;
  turn_ = seats_[lead];
}

int TienLenRound::Index(int seat) const {
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  return it == seats_.end() ? -1 : static_cast<int>(it - seats_.begin());
}

const CardList& TienLenRound::Hand(int seat) const {
  static const CardList kNone;
  const int i = Index(seat);
  return i < 0 ? kNone : hands_[static_cast<std::size_t>(i)];
}

bool TienLenRound::Passed(int seat) const {
  const int i = Index(seat);
  return i >= 0 && passed_[static_cast<std::size_t>(i)];
}

int TienLenRound::Rank(int seat) const {
  const int i = Index(seat);
  return i < 0 ? 0 : ranks_[static_cast<std::size_t>(i)];
}

bool TienLenRound::InRound(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return !hands_[i].empty() && !passed_[i];
}

// Starts one place after fromIndex and stops before coming back to it, so the mover is never
// returned. With four seats, from index 2 it tries 3, 0, 1.
std::optional<int> TienLenRound::NextInRound(int fromIndex) const {
  const int n = static_cast<int>(seats_.size());
  for (int step = 1; step < n; ++step) {
    const int i = (fromIndex + step) % n;
    if (InRound(i)) return i;
  }
  return std::nullopt;
}

// Starts at fromIndex itself and ignores passes: whoever won the trick leads the next one, or the
// next seat still holding cards if the winner has gone out.
std::optional<int> TienLenRound::NextWithCards(int fromIndex) const {
  const int n = static_cast<int>(seats_.size());
  for (int step = 0; step < n; ++step) {
    const int i = (fromIndex + step) % n;
    if (!hands_[static_cast<std::size_t>(i)].empty()) return i;
  }
  return std::nullopt;
}

std::optional<int> TienLenRound::SeatThatMayCut() const {
  if (ended_ || challenge_.empty() || !CuttableByFourPairs(challenge_)) return std::nullopt;
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (passed_[i] && !CutOf(seats_[i]).empty()) return seats_[i];
  return std::nullopt;
}

// Does not look at whether the seat has passed; SeatThatMayCut tests that before asking.
CardList TienLenRound::CutOf(int seat) const {
  const int i = Index(seat);
  if (ended_ || i < 0 || challenge_.empty() || !CuttableByFourPairs(challenge_)) return {};
  CardList hand = hands_[static_cast<std::size_t>(i)];
  if (hand.empty() || !CardsOutSet::IsFourStraightCoupleInHand(hand)) return {};
  CardList cut = CardsOutSet::FourStraightCoupleInHand(hand);
  return cut.size() == 8 && Beats(cut, challenge_) ? cut : CardList{};
}

CardList TienLenRound::ChopOnTwos(int seat) const {
  const CardsOutType table = CardsOutSet::Classify(challenge_);
  if (table != CardsOutType::HEO && table != CardsOutType::COUPLE_HEO) return {};
  CardList hand = Hand(seat);
  // The hint engine's candidates, and (its search against a 2 is partial)
  // every four of a kind and the hand's four consecutive pairs as well.
  std::vector<CardList> candidates = TLDL::Utils::TLMNSuggestion::findAllCard(hand, challenge_);
  // Each four of a kind is added once, when the loop stands on the first of its cards; the other
  // three find the same group but are not its front.
  for (const Card* card : hand) {
    CardList same;
    for (const Card* other : hand)
      if (other->rank == card->rank) same.push_back(other);
    if (same.size() == 4 && same.front() == card) candidates.push_back(same);
  }
  if (CardsOutSet::IsFourStraightCoupleInHand(hand)) candidates.push_back(CardsOutSet::FourStraightCoupleInHand(hand));
  // A candidate replaces the kept one when the kept one beats it, which leaves the cheapest chop
  // and saves stronger ones. The same chop found twice changes nothing.
  std::optional<CardList> weakest;
  for (const CardList& candidate : candidates) {
    const CardsOutType type = CardsOutSet::Classify(candidate);
    if (type != CardsOutType::QUADRO && type != CardsOutType::FOUR_STRAIGHT_COUPLE) continue;
    if (!Beats(candidate, challenge_)) continue;
    if (!weakest || Beats(*weakest, candidate)) weakest = candidate;
  }
  return weakest.value_or(CardList{});
}

pb::PB_TLMN_DealCards TienLenRound::DealOf(int seat) const {
  pb::PB_TLMN_DealCards deal;
  deal.set_cards(EncodeCards(Hand(seat)));
  deal.set_nextposition(turn_);
  return deal;
}

void TienLenRound::Finish(pb::PB_TLMN_Finish* finish) const {
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    auto* hand = finish->add_hands();
    hand->set_position(seats_[i]);
    hand->set_rank(ranks_[i]);
    if (!hands_[i].empty()) hand->set_cards(EncodeCards(hands_[i]));
  }
}

// Every check comes before Accept, so a refused play leaves hands, turn and challenge as they
// were.
TienLenRound::Outcome TienLenRound::Play(int seat, const CardList& cards) {
  const int index = Index(seat);
  if (ended_ || index < 0) return Refused("Ván đã kết thúc");
  if (cards.empty()) return Refused("Chưa chọn bài");
  CardList& hand = hands_[static_cast<std::size_t>(index)];
  for (const Card* c : cards)
    if (std::find(hand.begin(), hand.end(), c) == hand.end()) return Refused("Bài không có trên tay");
  if (CardsOutSet::Classify(cards) == CardsOutType::UNCATEGORIZED) return Refused("Bài đánh không hợp lệ");
  if (seat != turn_) {
    // Out of turn only the cut of four consecutive pairs after a pass.
    const bool cut = passed_[static_cast<std::size_t>(index)] && CuttableByFourPairs(challenge_) &&
                     CardsOutSet::Classify(cards) == CardsOutType::FOUR_STRAIGHT_COUPLE && Beats(cards, challenge_);
    if (!cut) return Refused("Chưa đến lượt của bạn");
  } else if (!challenge_.empty() && !Beats(cards, challenge_)) {
    return Refused("Bài không chặn được");
  }
  return Accept(seat, cards);
}

// The caller must have checked that the cards are in the hand and may be played; nothing is tested
// again here.
TienLenRound::Outcome TienLenRound::Accept(int seat, const CardList& cards) {
  const int index = Index(seat);
  CardList& hand = hands_[static_cast<std::size_t>(index)];
  for (const Card* c : cards) hand.erase(std::find(hand.begin(), hand.end(), c));
  CardList played = cards;
  SortTL(played);
  challenge_ = played;
  challengeSeat_ = seat;
  // A seat that cut after passing is back in the trick and can be given the turn again. For a play
  // in turn the flag is already false.
  passed_[static_cast<std::size_t>(index)] = false;

  Outcome out;
  out.accepted = true;
  pb::PB_TLMN_ThrowCards msg;
  msg.set_throwcards(EncodeCards(played));
  msg.set_throwposition(seat);
  if (hand.empty()) {
    ranks_[static_cast<std::size_t>(index)] = static_cast<int>(finishOrder_.size()) + 1;
    finishOrder_.push_back(seat);
    auto* gone = msg.add_finishedhands();
    gone->set_position(seat);
    gone->set_rank(ranks_[static_cast<std::size_t>(index)]);
  }
  // Once one hand at most is left, its holder takes the last place: with four seats the third to
  // go out gets 3 and the remaining one 4. Finish must run after this, or that seat would be
  // reported with rank 0.
  const auto holding = std::count_if(hands_.begin(), hands_.end(), [](const CardList& h) { return !h.empty(); });
  if (holding <= 1) {
    for (std::size_t i = 0; i < seats_.size(); ++i)
      if (!hands_[i].empty()) {
        ranks_[i] = static_cast<int>(finishOrder_.size()) + 1;
        finishOrder_.push_back(seats_[i]);
      }
    ended_ = true;
    msg.set_nextposition(-1);
    Finish(msg.mutable_finish());
    out.play = msg;
    out.ended = true;
    return out;
  }
  // The turn moves on from the seat that played, also after a cut out of turn. None is left when,
  // for example, seat 0 goes out, seat 1 passes and seat 2 beats the play: seat 2 then leads. At
  // least two hands hold cards here, so NextWithCards finds a seat.
  std::optional<int> next = NextInRound(index);
  if (!next) {
    // Nobody is left to answer: the play closes the round and a new one opens.
    std::fill(passed_.begin(), passed_.end(), false);
    challenge_.clear();
    challengeSeat_ = -1;
    next = NextWithCards(index);
    msg.set_newround(true);
  }
  turn_ = seats_[static_cast<std::size_t>(*next)];
  msg.set_nextposition(turn_);
  out.play = msg;
  return out;
}

TienLenRound::Outcome TienLenRound::Pass(int seat) {
  const int index = Index(seat);
  if (ended_ || index < 0) return Refused("Ván đã kết thúc");
  if (seat != turn_) return Refused("Chưa đến lượt của bạn");
  // This also ensures that a challenger exists for the steps below.
  if (challenge_.empty()) return Refused("Bạn đang có lượt đánh mới");
  passed_[static_cast<std::size_t>(index)] = true;
  Outcome out;
  out.accepted = true;
  pb::PB_TLMN_GiveUp msg;
  msg.set_giveupposition(seat);
  const int challenger = Index(challengeSeat_);
  std::optional<int> next = NextInRound(index);
  // Reaching the challenger means all others have passed or gone out. A challenger without cards
  // is never reached, so then the trick closes when nobody is left: if seat 1 goes out and 2, 3
  // and 0 pass, seat 2 leads.
  if (!next || *next == challenger) {
    std::fill(passed_.begin(), passed_.end(), false);
    next = NextWithCards(challenger);
    challenge_.clear();
    challengeSeat_ = -1;
    msg.set_newround(true);
  }
  turn_ = seats_[static_cast<std::size_t>(*next)];
  msg.set_nextposition(turn_);
  out.pass = msg;
  return out;
}

// The seat to move holds at least one card, because the turn is given only to seats with cards, so
// front() is valid. A single card led needs no check and goes straight to Accept.
TienLenRound::Outcome TienLenRound::TimeOut(int seat) {
  if (ended_ || seat != turn_) return Refused("Chưa đến lượt của bạn");
  if (challenge_.empty()) return Accept(seat, {Hand(seat).front()});
  return Pass(seat);
}

TienLenRound::Outcome TienLenRound::BotMove(int seat) {
  if (ended_ || seat != turn_) return Refused("Chưa đến lượt của bạn");
  if (challenge_.empty()) return Accept(seat, {Hand(seat).front()});
  if (CardList chop = ChopOnTwos(seat); !chop.empty()) return Play(seat, chop);
  CardList hand = Hand(seat);
  CardList suggestion = TLDL::Utils::TLMNSuggestion::best(hand, challenge_, {});
  // A suggestion that does not beat the table becomes a pass, since Play would refuse it and the
  // turn would stay with the bot.
  if (!suggestion.empty() && Beats(suggestion, challenge_)) return Play(seat, suggestion);
  return Pass(seat);
}

}  // namespace Orvane::TestServer::TienLen
