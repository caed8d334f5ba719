/*
 * Runs a round of Phom as a state machine over phase_ and turn_. StartRound resets and deals, and
 * has to run first, since it creates the per-seat entries the other methods look up. Move checks
 * the turn and passes each command to Draw, Take, Discard, Reveal or Send; these check the phase,
 * refuse before changing any state, then tell the players and start the next turn. After a
 * lay-down or lay-off, AfterLayDown moves the turn on or scores and ends the round. ActFor plays
 * timeouts and bots through the same methods, under the same checks.
 */
#include "testserver/phom/PhomReferee.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/phom.pb.h"
#include "games/phom/rules/PhomArrangement.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::phom;
using Core::Model::Card;
using Core::Model::CardList;
using Phom::Utils::PhomArrangement;

KvObject Message(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  KvObject params;
  params.PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return params;
}

// Adds the text for one card after another, so the result keeps the order of the pile, hand or
// meld.
std::string Encode(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  return text;
}

void Fill(ingame::PBPlayerPosition* out, const RoundPlayer& player) {
  out->set_position(player.seat);
  out->set_userid(player.userId);
  out->set_username(player.userName);
  out->set_fullname(player.userName);
  out->set_gold(player.gold);
}

// Compares pointers, not rank and suit, so it relies on each card being one shared object, as the
// deal takes them from Card::cards.
bool Has(const CardList& cards, const Card* card) { return std::find(cards.begin(), cards.end(), card) != cards.end(); }

// Erases one entry at most and does nothing when the card is absent.
void Remove(CardList& cards, const Card* card) {
  auto it = std::find(cards.begin(), cards.end(), card);
  if (it != cards.end()) cards.erase(it);
}

// Whether the meld with the card is still one meld holding every card.
bool Extends(const CardList& meld, const Card* card) {
  // OrderCards changes the list it is given, leaving the cards it could not group, so the test
  // works on a copy and notes the size beforehand. A run of three plus a fitting fourth card
  // leaves an empty list and one group of 4; a card that does not fit stays behind and fails the
  // test.
  CardList grown = meld;
  grown.push_back(card);
  const std::size_t size = grown.size();
  std::vector<CardList> order = PhomArrangement::OrderCards(grown);
  return grown.empty() && order.size() == 1 && order.front().size() == size;
}

// The cards of a request, or none for an unreadable text.
std::optional<CardList> CardsOf(const KvObject& params) {
  return Utils::CharCardEncryptor::tryDecode(params.GetText("c").ValueOr(""));
}

}  // namespace

// Walks the sorted seats_ and wraps round: with seats 0, 2 and 3, seat 2 follows 0 and seat 0
// follows 3. A seat that is not in the list gets the first one.
int PhomReferee::NextSeat(int seat) const {
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  if (it == seats_.end() || ++it == seats_.end()) return seats_.front();
  return *it;
}

// Cards laid down or laid off have already left hands_, so the hand itself is the loose cards.
int PhomReferee::Points(int seat) const {
  CardList loose = hands_.at(seat);
  return PhomArrangement::GetMark(loose);
}

// One referee plays round after round, so what the last one left must go first: a stale
// lastDiscardSeat_, for instance, would point Take at a pile of the old round.
void PhomReferee::StartRound(ITable& table) {
  seats_.clear();
  hands_.clear();
  discards_.clear();
  taken_.clear();
  melds_.clear();
  meldIds_.clear();
  revealed_.clear();
  discardCount_.clear();
  ranks_.clear();
  lastResult_.reset();
  lastDiscardSeat_.reset();
  nextMeldId_ = 1;
  for (const RoundPlayer& p : table.Players()) seats_.push_back(p.seat);
  std::sort(seats_.begin(), seats_.end());
  // The seed drives both the shuffle and the first seat: with four seats, seed 10 gives 10 % 4 =
  // 2, the third seat in sorted order. The remainder needs at least one seated player.
  const std::vector<int> deck = ShuffledDeck(table.Seed());
  std::size_t next = 0;
  // The first seat of the round (by the round's seed) gets ten cards and
  // starts by discarding.
  const int first = seats_[table.Seed() % seats_.size()];
  // With four seats 10 + 9 + 9 + 9 = 37 cards are dealt, and next then marks where the stock
  // begins.
  for (int seat : seats_) {
    const int count = seat == first ? 10 : 9;
    for (int k = 0; k < count; ++k) hands_[seat].push_back(Card::cards[static_cast<std::size_t>(deck[next++])]);
    // Indexing a map creates an empty entry. The accessors, Sendable and MeldExtendedBy read with
    // at(), which throws for a seat that has none.
    discards_[seat];
    taken_[seat];
    melds_[seat];
    meldIds_[seat];
    revealed_[seat] = false;
  }
  // Draw takes from the back, so the last card of the shuffled deck is drawn first.
  stock_.clear();
  while (next < deck.size()) stock_.push_back(Card::cards[static_cast<std::size_t>(deck[next++])]);

  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : table.Players()) Fill(restart.add_positions(), p);
  table.SendToAll("1l", Message(restart));
  // Each seat is sent its own hand alone, so no player learns another's cards from the deal.
  for (int seat : seats_) {
    pb::PB_Phom_DealCards deal;
    deal.set_cards(Encode(hands_[seat]));
    deal.set_firstposition(first);
    table.SendTo(seat, "1a", Message(deal));
  }
  // The first seat already holds its tenth card, so the round opens with a discard and not a draw.
  turn_ = first;
  phase_ = Phase::Discard;
  table.StartTurn(first, turnLimit_);
}

// Returns false when no round is running. Piles, taken cards and melds of every seat are included,
// but the other seats' hands show as a count.
bool PhomReferee::SendTableState(ITable& table, int seat) {
  if (phase_ == Phase::Ended) return false;
  pb::PB_Phom_RoomState state;
  state.set_state(3);
  state.mutable_roomdata()->set_roomstakes(table.Stake());
  for (const RoundPlayer& p : table.Players()) {
    Fill(state.add_positions(), p);
    auto* player = state.add_players();
    Fill(player->mutable_position(), p);
    player->set_numofcards(static_cast<int>(hands_[p.seat].size()));
    player->set_throwncards(Encode(discards_[p.seat]));
    player->set_takencards(Encode(taken_[p.seat]));
    // Places exist once Score has run, so during play the rank is -1.
    player->set_rank(-1);
    for (std::size_t i = 0; i < melds_[p.seat].size(); ++i) {
      auto* m = player->add_revealedphoms();
      m->set_phomid(meldIds_[p.seat][i]);
      m->set_cards(Encode(melds_[p.seat][i]));
    }
    if (p.seat == seat) player->set_onhandcards(Encode(hands_[p.seat]));
  }
  if (turn_) {
    state.mutable_countdown()->set_position(*turn_);
    state.mutable_countdown()->set_seconds(static_cast<int>(turnLimit_.count() / 1000));
  }
  // Indexed by the enum's value, so the order must follow Phase: Reveal has value 2 and sends 3. A
  // new phase that can reach this line needs its own entry, or the lookup reads past the end.
  static constexpr int kTurnTypes[] = {1, 2, 3, 4, 5};  // by Phase
  state.set_turntype(kTurnTypes[static_cast<int>(phase_)]);
  if (phase_ == Phase::Send && turn_ && *turn_ == seat) state.set_cansendcards(Encode(Sendable(seat)));
  table.SendTo(seat, "10", Message(state));
  return true;
}

MoveVerdict PhomReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  if (phase_ == Phase::Ended || !turn_ || *turn_ != seat) return MoveVerdict::Refuse("Chưa đến lượt của bạn");
  // A draw carries no cards, so it is handled before the card text is decoded.
  if (cmd == "1a") return Draw(table, seat);
  std::optional<CardList> cards = CardsOf(params);
  if (!cards) return MoveVerdict::Refuse("Bài không hợp lệ");
  if (cmd == "1b") return Discard(table, seat, *cards);
  if (cmd == "1c") return Take(table, seat, *cards);
  if (cmd == "1d") return Reveal(table, seat, *cards);
  // A command other than the four above ends up here as a lay-off.
  return Send(table, seat, *cards);
}

MoveVerdict PhomReferee::Draw(ITable& table, int seat) {
  if (phase_ != Phase::Draw) return MoveVerdict::Refuse("Không thể bốc bài lúc này");
  // With four seats the first one has 3 draw turns and the others 4 each, 15 in all, which is just
  // what a 52-card deck leaves after 37 are dealt.
  if (stock_.empty()) return MoveVerdict::Refuse("Hết bài");
  const Card* card = stock_.back();
  stock_.pop_back();
  hands_[seat].push_back(card);
  phase_ = Phase::Discard;
  // Two versions go out: the drawing seat sees the card, the others learn no more than who drew.
  pb::PB_Phom_PickCard mine;
  mine.set_pickposition(seat);
  mine.set_pickcard(Encode({card}));
  pb::PB_Phom_PickCard others;
  others.set_pickposition(seat);
  for (int s : seats_) table.SendTo(s, "1d", Message(s == seat ? mine : others));
  table.StartTurn(seat, turnLimit_);
  return MoveVerdict::Accept();
}

std::optional<int> PhomReferee::LastDiscarder() const { return lastDiscardSeat_; }

MoveVerdict PhomReferee::Take(ITable& table, int seat, const CardList& cards) {
  if (phase_ != Phase::Draw) return MoveVerdict::Refuse("Không thể ăn bài lúc này");
  auto from = LastDiscarder();
  // The request must name the top card of the last discarder's pile. A second take in the same
  // turn is impossible, because a take moves the phase on to Discard.
  if (!from || discards_[*from].empty() || cards.size() != 1 || cards[0] != discards_[*from].back())
    return MoveVerdict::Refuse("Không có bài để ăn");
  // The check gets the earlier taken cards together with the new one, as all of them must end up
  // in melds at the lay-down.
  CardList withDiscard = taken_[seat];
  withDiscard.push_back(cards[0]);
  if (!PhomArrangement::CanTake(hands_[seat], withDiscard)) return MoveVerdict::Refuse("Không thể ăn quân bài này");
  // The card leaves the pile, but discardCount_ stays as it is, so the discarder still reaches its
  // lay-down after four discards.
  discards_[*from].pop_back();
  // A taken card sits in both lists: hands_ counts it as held, and taken_ bars it from being
  // discarded or laid off.
  hands_[seat].push_back(cards[0]);
  taken_[seat].push_back(cards[0]);
  phase_ = Phase::Discard;
  pb::PB_Phom_TakeCard take;
  take.set_takeposition(seat);
  take.set_takecard(Encode(cards));
  table.SendToAll("1g", Message(take));
  table.StartTurn(seat, turnLimit_);
  return MoveVerdict::Accept();
}

MoveVerdict PhomReferee::Discard(ITable& table, int seat, const CardList& cards) {
  if (phase_ != Phase::Discard) return MoveVerdict::Refuse("Không thể đánh bài lúc này");
  if (cards.size() != 1 || !Has(hands_[seat], cards[0])) return MoveVerdict::Refuse("Bài không hợp lệ");
  if (Has(taken_[seat], cards[0])) return MoveVerdict::Refuse("Không thể đánh quân bài đã ăn");
  Remove(hands_[seat], cards[0]);
  discards_[seat].push_back(cards[0]);
  ++discardCount_[seat];
  // Tells Take which pile to look at. It outlasts the seat's lay-down, so the next seat can still
  // take a fourth discard.
  lastDiscardSeat_ = seat;
  pb::PB_Phom_ThrowCard m;
  m.set_throwcard(Encode(cards));
  m.set_throwposition(seat);
  // The first three discards pass the turn straight on. On the fourth, turn_ stays here, and the
  // next seat draws once this one has laid down and laid off.
  if (discardCount_[seat] >= kDiscardsEach) {
    // The seat's last discard: it lays down its melds now.
    phase_ = Phase::Reveal;
    m.set_revealturn(true);
    table.SendToAll("1e", Message(m));
    table.StartTurn(seat, turnLimit_);
  } else {
    const int next = NextSeat(seat);
    phase_ = Phase::Draw;
    turn_ = next;
    m.set_pickposition(next);
    table.SendToAll("1e", Message(m));
    table.StartTurn(next, turnLimit_);
  }
  return MoveVerdict::Accept();
}

// Builds the melds in a local list first, so a refusal leaves the hand as it was.
MoveVerdict PhomReferee::Reveal(ITable& table, int seat, const CardList& cards) {
  if (phase_ != Phase::Reveal) return MoveVerdict::Refuse("Không thể hạ bài lúc này");
  for (const Card* c : cards)
    if (!Has(hands_[seat], c)) return MoveVerdict::Refuse("Bài không hợp lệ");
  // The cards must split into melds, with every taken card in one.
  std::vector<CardList> melds;
  // An empty request lays down nothing and skips the meld checks. ActFor falls back on it to keep
  // the round moving.
  if (!cards.empty()) {
    CardList rest = cards;
    CardList taken;
    for (const Card* c : taken_[seat])
      if (Has(cards, c)) taken.push_back(c);
    if (taken.size() != taken_[seat].size()) return MoveVerdict::Refuse("Phải hạ phỏm có quân bài đã ăn");
    CardList others;
    for (const Card* c : cards)
      if (!Has(taken, c)) others.push_back(c);
    // TakenCards picks partners for the taken cards out of others, and OrderCards then groups what
    // remains. A card left in others after both belongs to no meld, so the request is refused.
    if (!taken.empty()) melds = PhomArrangement::TakenCards(others, taken);
    std::vector<CardList> more = PhomArrangement::OrderCards(others);
    if (!others.empty()) return MoveVerdict::Refuse("Phỏm không hợp lệ");
    for (auto& m : more) melds.push_back(std::move(m));
  }
  pb::PB_Phom_Reveal m;
  m.set_revealposition(seat);
  for (const CardList& meld : melds) {
    auto* out = m.add_phoms();
    out->set_phomid(nextMeldId_);
    out->set_cards(Encode(meld));
    // The laid cards leave the hand, so Sendable and Points see the rest. melds_ and meldIds_ grow
    // together, which keeps one index valid for both.
    for (const Card* c : meld) Remove(hands_[seat], c);
    melds_[seat].push_back(meld);
    meldIds_[seat].push_back(nextMeldId_++);
  }
  // Set even when nothing was laid down, since the round ends when each seat has had this turn,
  // not when each has a meld.
  revealed_[seat] = true;
  // The seat lays off next when it holds a card that extends another seat's meld.
  const CardList sendable = Sendable(seat);
  // The message has been held back until now because it also says whether this seat goes on to lay
  // off.
  if (!sendable.empty()) {
    phase_ = Phase::Send;
    m.set_sendcardturn(true);
    m.set_sendcards(Encode(sendable));
    table.SendToAll("1i", Message(m));
    table.StartTurn(seat, turnLimit_);
    return MoveVerdict::Accept();
  }
  AfterLayDown(table, seat, "1i", m);
  return MoveVerdict::Accept();
}

// Searches in seat order and then meld order, and stops at the first match.
std::optional<std::pair<int, std::size_t>> PhomReferee::MeldExtendedBy(int seat, const Card* card) const {
  for (int other : seats_) {
    if (other == seat) continue;
    const auto& melds = melds_.at(other);
    for (std::size_t i = 0; i < melds.size(); ++i)
      if (Extends(melds[i], card)) return std::pair{other, i};
  }
  return std::nullopt;
}

// Tests each card alone against the melds as they lie. With 5-6-7 of a suit on the table and 8 and
// 9 of that suit in hand, it lists the 8 but not the 9, although Send accepts 8 then 9 in one
// request.
CardList PhomReferee::Sendable(int seat) const {
  CardList out;
  for (const Card* c : hands_.at(seat))
    if (!Has(taken_.at(seat), c) && MeldExtendedBy(seat, c)) out.push_back(c);
  return out;
}

MoveVerdict PhomReferee::Send(ITable& table, int seat, const CardList& cards) {
  if (phase_ != Phase::Send) return MoveVerdict::Refuse("Không thể gửi bài lúc này");
  for (const Card* c : cards)
    if (!Has(hands_[seat], c) || Has(taken_[seat], c)) return MoveVerdict::Refuse("Bài không hợp lệ");
  // Each card goes onto the first meld it extends, in the request's order;
  // the whole lay-off is refused when one card fits nowhere.
  std::map<int, std::vector<CardList>> grown = melds_;
  // Groups the cards by target meld, so two cards sent to one meld share one entry in the message.
  std::vector<std::tuple<int, std::size_t, CardList>> placed;
  for (const Card* c : cards) {
    std::optional<std::pair<int, std::size_t>> target;
    for (int other : seats_) {
      if (other == seat || target) continue;
      for (std::size_t i = 0; i < grown[other].size() && !target; ++i)
        if (Extends(grown[other][i], c)) target = std::pair{other, i};
    }
    if (!target) return MoveVerdict::Refuse("Không thể gửi quân bài này");
    // Later cards are tested against the grown copy: onto 5-6-7, the order 8, 9 works, while 9, 8
    // is refused at the 9. melds_ itself stays untouched until every card has a place.
    grown[target->first][target->second].push_back(c);
    auto same = std::find_if(placed.begin(), placed.end(), [&](const auto& p) {
      return std::get<0>(p) == target->first && std::get<1>(p) == target->second;
    });
    if (same == placed.end()) {
      placed.emplace_back(target->first, target->second, CardList{c});
    } else {
      std::get<2>(*same).push_back(c);
    }
  }
  pb::PB_Phom_SendCard m;
  m.set_sendposition(seat);
  // All cards fit, so the real hands and melds change now. An empty request has nothing here and
  // simply gives up the lay-off.
  for (const auto& [to, index, sent] : placed) {
    auto* out = m.add_sendcards();
    out->set_cards(Encode(sent));
    out->set_toplayer(to);
    out->set_tophom(meldIds_[to][index]);
    for (const Card* c : sent) {
      Remove(hands_[seat], c);
      melds_[to][index].push_back(c);
    }
  }
  AfterLayDown(table, seat, "1j", m);
  return MoveVerdict::Accept();
}

// A template because the lay-down and the lay-off message both have the finish and pick position
// fields it fills.
template <class M>
void PhomReferee::AfterLayDown(ITable& table, int seat, const std::string& cmd, M& m) {
  if (std::all_of(seats_.begin(), seats_.end(), [&](int s) { return revealed_[s]; })) {
    // Score must come first: it sets the ranks copied into the message and the result handed to
    // EndRound.
    Score(table);
    auto* finish = m.mutable_finish();
    for (int s : seats_) {
      auto* hand = finish->add_players();
      hand->set_position(s);
      hand->set_rank(ranks_[s]);
      hand->set_onhandcards(Encode(hands_[s]));
      for (std::size_t i = 0; i < melds_[s].size(); ++i) {
        auto* out = hand->add_phoms();
        out->set_phomid(meldIds_[s][i]);
        out->set_cards(Encode(melds_[s][i]));
      }
    }
    table.SendToAll(cmd, Message(m));
    table.EndRound(*lastResult_);
    return;
  }
  const int next = NextSeat(seat);
  phase_ = Phase::Draw;
  turn_ = next;
  m.set_pickposition(next);
  table.SendToAll(cmd, Message(m));
  table.StartTurn(next, turnLimit_);
}

void PhomReferee::Score(ITable& table) {
  // Fewest points first; a seat without a meld comes after every seat with
  // one; ties go to the earlier seat.
  std::vector<int> order = seats_;
  // False sorts before true, so a seat with a meld and 20 points, {false, 20}, beats a seat
  // without one and 5 points, {true, 5}. The stable sort over the sorted seats settles ties.
  auto key = [&](int s) { return std::pair<bool, int>{melds_[s].empty(), Points(s)}; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  for (std::size_t i = 0; i < order.size(); ++i) ranks_[order[i]] = static_cast<int>(i);
  lastResult_ = WinnerTakesStakes(table.Players(), order.front(), table.Stake(), table.FeePercent());
  // Ends the phase before the final message goes out; from here Move refuses and ActFor returns at
  // once.
  phase_ = Phase::Ended;
  turn_.reset();
}

void PhomReferee::ActFor(ITable& table, int seat) {
  // A timeout or bot call for a seat that is no longer on turn must not move for someone else.
  if (!turn_ || *turn_ != seat) return;
  switch (phase_) {
    case Phase::Draw: {
      // Take when the rules allow it, else draw.
      auto from = LastDiscarder();
      if (from && !discards_[*from].empty()) {
        CardList withDiscard = taken_[seat];
        withDiscard.push_back(discards_[*from].back());
        if (PhomArrangement::CanTake(hands_[seat], withDiscard) && Take(table, seat, {discards_[*from].back()}).accepted)
          return;
      }
      Draw(table, seat);
      return;
    }
    case Phase::Discard: {
      // The highest loose card of the best arrangement that was not taken.
      CardList hand = hands_[seat];
      for (const Card* c : taken_[seat]) Remove(hand, c);
      CardList rest = hand;
      PhomArrangement::OrderCards(rest);
      const CardList& pool = rest.empty() ? (hand.empty() ? hands_[seat] : hand) : rest;
      if (pool.empty()) return;
      const Card* worst = *std::max_element(pool.begin(), pool.end(), [](const Card* a, const Card* b) {
        return PhomArrangement::GetMark(CardList{a}) < PhomArrangement::GetMark(CardList{b});
      });
      Discard(table, seat, {worst});
      return;
    }
    case Phase::Reveal: {
      CardList hand = hands_[seat];
      CardList others;
      for (const Card* c : hand)
        if (!Has(taken_[seat], c)) others.push_back(c);
      CardList cards;
      // Taken cards get their partners first, as Reveal refuses a lay-down that leaves one out;
      // the other melds come from what remains.
      if (!taken_[seat].empty()) {
        CardList rest = others;
        for (const auto& m : PhomArrangement::TakenCards(rest, taken_[seat])) cards.insert(cards.end(), m.begin(), m.end());
        others = rest;
        for (const Card* c : taken_[seat]) Remove(others, c);
      }
      CardList rest = others;
      std::vector<CardList> more = PhomArrangement::OrderCards(rest);
      // When cards are left over, the last group is kept out of the lay-down; when none are, every
      // group goes in.
      if (!rest.empty() && !more.empty()) more.pop_back();
      for (const auto& m : more) cards.insert(cards.end(), m.begin(), m.end());
      if (!Reveal(table, seat, cards).accepted) Reveal(table, seat, {});
      return;
    }
    // Should the joint lay-off be refused, an empty one is accepted in this phase, so the turn
    // still moves on.
    case Phase::Send:
      // Lay off every card that extends another seat's meld.
      if (!Send(table, seat, Sendable(seat)).accepted) Send(table, seat, {});
      return;
    case Phase::Ended:
      return;
  }
}

}  // namespace Orvane::TestServer
