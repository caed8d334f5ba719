/*
 * Runs one hand of a betting card game: everyone antes, seats in turn raise, call or fold, and one
 * winner collects the bets. StartRound copies the players and sizes the per-player vectors, which
 * all share the index of seats_. Moves, time-outs and bots end in Raise, Call or Fold; these
 * update the bets and flags first and then call Announce, which passes the turn on or runs
 * Showdown. A player's gold stays at its starting amount throughout, and bets_ holds the total put
 * in so far, so the two are compared directly.
 */
#include "testserver/lieng/LiengReferee.h"

#include <algorithm>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/rules/LiengCardsResolver.h"
#include "games/lieng_bacay/rules/LiengComparators.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::lieng;
using Core::Model::Card;
using Core::Model::CardList;
using Lieng::Utils::LiengCards;
using Lieng::Utils::LiengCardsComparator;
using Lieng::Utils::LiengCardsResolver;
using Lieng::Utils::LiengType;

KvObject Message(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  KvObject params;
  params.PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return params;
}

void Fill(ingame::PBPlayerPosition* out, const RoundPlayer& player) {
  out->set_position(player.seat);
  out->set_userid(player.userId);
  out->set_username(player.userName);
  out->set_fullname(player.userName);
  out->set_gold(player.gold);
}

std::string Encode(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Orvane::Utils::CharCardEncryptor::cardChar(c);
  return text;
}

// The result is dereferenced without a check, so pass only a dealt hand that the resolver can
// value.
LiengCards Resolve(const CardList& hand) { return *LiengCardsResolver().resolve(hand); }

}  // namespace

int LiengReferee::Index(int seat) const {
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  return it == seats_.end() ? -1 : static_cast<int>(it - seats_.begin());
}

// Bets of folded players stay in the sum.
std::int64_t LiengReferee::Pot() const {
  std::int64_t pot = 0;
  for (std::int64_t bet : bets_) pot += bet;
  return pot;
}

// A player whose bet has reached their gold is all in: they get no more turns but still take part
// in the showdown.
bool LiengReferee::CanAct(std::size_t i) const { return !folded_[i] && bets_[i] < players_[i].gold; }

// The number of raises is counted for the whole table, not per player. The gold must exceed the
// highest bet, so that at least one more can be put on top.
bool LiengReferee::RaiseAllowed(int seat) const {
  const int index = Index(seat);
  return index >= 0 && raises_ < kMaxRaises && players_[static_cast<std::size_t>(index)].gold > highest_;
}

// Walks the table once and checks the given seat last: with four players, from index 2, the order
// is 3, 0, 1, 2. A seat is due if it has not acted since the last raise or is behind the highest
// bet. An empty result means the betting is over.
std::optional<int> LiengReferee::NextToAct(int seat) const {
  const std::size_t n = seats_.size();
  const std::size_t from = At(seat);
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = (from + k) % n;
    if (CanAct(i) && (!acted_[i] || bets_[i] < highest_)) return seats_[i];
  }
  return std::nullopt;
}

// --- the deal -------------------------------------------------------------------------------

void LiengReferee::StartRound(ITable& table) {
  // Needs at least one player, because the highest bet and the first turn are both taken from the
  // list.
  players_ = table.Players();
  seats_.clear();
  for (const RoundPlayer& p : players_) seats_.push_back(p.seat);
  const std::vector<int> deck = ShuffledDeck(table.Seed());
  const std::size_t n = seats_.size();
  hands_.assign(n, {});
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < kHandCards; ++k) hands_[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * kHandCards + k])]);
  // Everyone antes the stake, or all they hold.
  bets_.assign(n, 0);
  // At a stake of 100 a player with 60 gold antes 60 and is all in at once; gold below zero antes
  // nothing.
  for (std::size_t i = 0; i < n; ++i) bets_[i] = std::clamp<std::int64_t>(table.Stake(), 0, std::max<std::int64_t>(players_[i].gold, 0));
  highest_ = *std::max_element(bets_.begin(), bets_.end());
  folded_.assign(n, false);
  acted_.assign(n, false);
  actions_.assign(n, kActNone);
  raises_ = 0;
  winner_ = -1;
  lastResult_.reset();
  phase_ = Phase::Betting;
  // The first to act moves round the table from round to round.
  const std::size_t first = static_cast<std::size_t>(round_++) % n;
  turn_ = seats_[first];
  // Skips an opener whose ante took all their gold. If nobody can act, the opener is kept so that
  // turn_ still names a seat. This must be settled before the deal messages, which carry turn_.
  if (!CanAct(first)) turn_ = NextToAct(turn_).value_or(turn_);

  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : players_) Fill(restart.add_positions(), p);
  table.SendToAll("4z", Message(restart));
  for (std::size_t i = 0; i < n; ++i) {
    pb::PB_Lieng_DealCards deal;
    deal.set_cards(Encode(hands_[i]));
    deal.set_nextposition(turn_);
    table.SendTo(seats_[i], "4a", Message(deal));
  }
  table.StartTurn(turn_, turnLimit_);
}

// --- moves ------------------------------------------------------------------------------------

MoveVerdict LiengReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  // Comes first because the handlers look up the seat's index without expecting a stranger.
  if (Index(seat) < 0) return MoveVerdict::Refuse("Bạn không chơi ván này");
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Ván chơi đã kết thúc");
  if (seat != turn_) return MoveVerdict::Refuse("Chưa đến lượt của bạn");
  if (cmd == kCall) return Call(table, seat);
  if (cmd == kFold) return Fold(table, seat);
  // What is neither a call nor a fold is read as a raise, with its amount in "b".
  auto gold = params.GetInt("b");
  if (!gold) return MoveVerdict::Refuse("Số tiền tố không hợp lệ");
  return Raise(table, seat, *gold);
}

// The amount goes on top of the highest bet, not on top of the player's own. With 200 the highest
// and 100 already in, a raise of 300 brings the player to 500, which costs them 400 more.
MoveVerdict LiengReferee::Raise(ITable& table, int seat, std::int64_t gold) {
  const std::size_t i = At(seat);
  if (!RaiseAllowed(seat)) return MoveVerdict::Refuse("Bạn không được tố thêm");
  if (gold <= 0) return MoveVerdict::Refuse("Số tiền tố không hợp lệ");
  if (highest_ + gold > players_[i].gold) return MoveVerdict::Refuse("Bạn không đủ tiền để tố");
  highest_ += gold;
  bets_[i] = highest_;
  ++raises_;
  // Everyone else has to answer the raise.
  acted_.assign(acted_.size(), false);
  // Has to follow the reset above, or the raiser would be asked to answer their own raise.
  acted_[i] = true;
  actions_[i] = kActRaise;
  Announce<pb::PB_Lieng_Raise>(table, seat, "4b");
  return MoveVerdict::Accept();
}

// Also serves as a check when the player already matches the highest bet. With 300 gold against
// 500 the bet stops at 300 and counts as all in, as does a call that takes exactly the last of the
// gold.
MoveVerdict LiengReferee::Call(ITable& table, int seat) {
  const std::size_t i = At(seat);
  const bool allIn = players_[i].gold <= highest_;
  bets_[i] = std::min(highest_, players_[i].gold);
  acted_[i] = true;
  actions_[i] = allIn ? kActCallAllIn : kActCall;
  Announce<pb::PB_Lieng_Call>(table, seat, "4c");
  return MoveVerdict::Accept();
}

// The bet stays in bets_, so Showdown still takes it from the player.
MoveVerdict LiengReferee::Fold(ITable& table, int seat) {
  const std::size_t i = At(seat);
  folded_[i] = true;
  acted_[i] = true;
  actions_[i] = kActFold;
  Announce<pb::PB_Lieng_Fold>(table, seat, "4d");
  return MoveVerdict::Accept();
}

// Expects bets and flags to be updated already, since it derives the next step from them. The
// finish travels inside the message of the move that caused it, so clients get both together.
template <class Out>
void LiengReferee::Announce(ITable& table, int seat, const char* cmd) {
  Out message;
  message.set_position(seat);
  message.set_betamount(bets_[At(seat)]);
  const auto standing = std::count(folded_.begin(), folded_.end(), false);
  // With a single player left standing the hand ends at once, even if that player has not acted.
  const std::optional<int> next = standing > 1 ? NextToAct(seat) : std::nullopt;
  if (next) {
    turn_ = *next;
    message.set_nextposition(turn_);
    message.set_raisedisabled(!RaiseAllowed(turn_));
    table.SendToAll(cmd, Message(message));
    table.StartTurn(turn_, turnLimit_);
    return;
  }
  // Showdown sets lastResult_, which EndRound needs below. The message goes out before EndRound,
  // so the table is sent the hands before the round is closed.
  Showdown(table, message.mutable_finish());
  table.SendToAll(cmd, Message(message));
  table.EndRound(*lastResult_);
}

// A time-out folds. The checks drop one that arrives after the turn has moved on or the hand has
// ended.
void LiengReferee::TurnTimedOut(ITable& table, int seat) {
  if (phase_ == Phase::Betting && seat == turn_) Fold(table, seat);
}

void LiengReferee::BotTurn(ITable& table, int seat) {
  if (phase_ == Phase::Betting && seat == turn_) ActForBot(table, seat);
}

void LiengReferee::ActForBot(ITable& table, int seat) {
  const std::size_t i = At(seat);
  const LiengCards hand = Resolve(hands_[i]);
  const bool strong = hand.type != LiengType::Diem || hand.mark >= 8;
  const bool weak = hand.type == LiengType::Diem && hand.mark <= 3;
  // At least 1, so that twice the stake is a valid raise even at a table with no stake.
  const std::int64_t stake = std::max<std::int64_t>(1, table.Stake());
  // A strong hand raises twice the stake once a hand; a weak one gives up
  // against a raise.
  if (strong && actions_[i] != kActRaise && RaiseAllowed(seat)) {
    // RaiseAllowed makes this at least 1. With 250 gold and a highest bet of 100 the room is 150,
    // so the bot raises 150 instead of 200.
    const std::int64_t room = players_[i].gold - highest_;
    if (Raise(table, seat, std::min(2 * stake, room)).accepted) return;
  }
  // Antes do not exceed the stake, so a higher bet means somebody raised. Without a raise a weak
  // hand stays in by calling.
  if (weak && highest_ > stake) {
    Fold(table, seat);
    return;
  }
  Call(table, seat);
}

// --- the showdown -------------------------------------------------------------------------------

void LiengReferee::Showdown(ITable& table, pb::PB_Lieng_Finish* out) {
  phase_ = Phase::Ended;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (folded_[i]) continue;
    // Only a strictly better hand replaces the best, so among equals the first in seat order wins.
    // Folded hands are neither compared nor shown.
    if (!best || LiengCardsComparator::Compare(Resolve(hands_[i]), Resolve(hands_[*best])) > 0) best = i;
    auto* shown = out->add_hands();
    shown->set_position(seats_[i]);
    shown->set_cards(Encode(hands_[i]));
  }
  const std::size_t w = best.value_or(0);
  winner_ = seats_[w];
  // The winner takes every bet; the house takes its fee from the winnings.
  RoundResult result;
  std::int64_t won = 0;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (i == w || bets_[i] == 0) continue;
    result.changes.push_back({seats_[i], -bets_[i]});
    won += bets_[i];
  }
  // The winner's own bet is left out of the winnings. With bets of 500, 500 and 300 and a winner
  // who put in 500, the others lose 800; a fee of 5 percent takes 40 and the winner gains 760.
  result.fee = won * std::clamp(table.FeePercent(), 0, 100) / 100;
  if (won > 0) result.changes.push_back({winner_, won - result.fee});
  lastResult_ = std::move(result);
}

bool LiengReferee::SendTableState(ITable& table, int seat) {
  pb::PB_Lieng_RoomState state;
  state.mutable_roomdata()->set_roomstakes(table.Stake());
  // Outside the betting the seats come from the table, since players_ may be empty or left from
  // the last hand.
  if (phase_ != Phase::Betting) {
    // No hand runs: the seats and the stake.
    state.set_state(1);
    for (const RoundPlayer& p : table.Seated()) Fill(state.add_positions(), p);
    table.SendTo(seat, "40", Message(state));
    return true;
  }
  state.set_state(3);
  for (std::size_t i = 0; i < players_.size(); ++i) {
    Fill(state.add_positions(), players_[i]);
    auto* player = state.add_players();
    Fill(player->mutable_position(), players_[i]);
    // Only the receiver's own cards are included; for the others the message has just the bet and
    // the last action.
    if (players_[i].seat == seat) player->set_onhandcards(Encode(hands_[i]));
    player->set_betamount(bets_[i]);
    player->set_action(actions_[i]);
  }
  state.mutable_countdown()->set_position(turn_);
  state.mutable_countdown()->set_seconds(static_cast<int>(turnLimit_.count() / 1000));
  table.SendTo(seat, "40", Message(state));
  return true;
}

}  // namespace Orvane::TestServer
