/*
 * Connects a table to the rules kept in TienLenRound: it deals, turns requests and timeouts into
 * calls on the round, and tells the table what came of them. A player's move, a timeout, a bot's
 * turn and a bot's cut each yield an outcome that goes through Apply, which sends the messages and
 * then ends the round or starts the next turn. round_ stays after the hand is over, so the entry
 * points check both that it exists and that it has not ended.
 */
#include "testserver/tienlen/TienLenReferee.h"

#include <algorithm>
#include <string>

#include "game/ingame/common.pb.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::tlmn;

// The table state of a room state sent between hands.
constexpr int kWaiting = 1;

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

bool PlaysThisRound(const ITable& table, int seat) {
  const std::vector<RoundPlayer>& players = table.Players();
  return std::any_of(players.begin(), players.end(), [&](const RoundPlayer& p) { return p.seat == seat; });
}

}  // namespace

void TienLenReferee::StartRound(ITable& table) {
  std::vector<int> seats;
  for (const RoundPlayer& p : table.Players()) seats.push_back(p.seat);
  std::vector<int> deck = ShuffledDeck(table.Seed());
  // A preset deck is taken only if it can fill every seat's hand; a shorter one is still dropped
  // by the reset, and the shuffled deck is dealt.
  if (nextDeck && nextDeck->size() >= seats.size() * TienLen::TienLenRound::kHandCards) deck = std::move(*nextDeck);
  nextDeck.reset();
  round_ = std::make_unique<TienLen::TienLenRound>(seats, deck);
  lastResult_.reset();
  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : table.Players()) Fill(restart.add_positions(), p);
  table.SendToAll("2", Message(restart));
  // Each seat is sent only its own hand, after the restart message and before the first turn
  // starts.
  for (const RoundPlayer& p : table.Players()) table.SendTo(p.seat, "0d", Message(round_->DealOf(p.seat)));
  table.StartTurn(*round_->Turn(), turnLimit_);
}

bool TienLenReferee::SendTableState(ITable& table, int seat) {
  pb::PB_TLMN_RoomState state;
  if (!round_ || round_->Ended()) {
    // Between hands: who sits where and the stake, so a newcomer sees the
    // table as it waits for the next deal.
    state.set_state(kWaiting);
    state.mutable_roomdata()->set_roomstakes(table.Stake());
    for (const RoundPlayer& p : table.Seated()) Fill(state.add_positions(), p);
    table.SendTo(seat, "0", Message(state));
    return true;
  }
  state.set_state(3);
  state.mutable_roomdata()->set_roomstakes(table.Stake());
  for (const RoundPlayer& p : table.Players()) {
    Fill(state.add_positions(), p);
    auto* player = state.add_players();
    Fill(player->mutable_position(), p);
    // The players' hands go out as counts; the cards themselves are sent further down for the
    // asking seat alone.
    player->set_cardnum(static_cast<int>(round_->Hand(p.seat).size()));
    player->set_giveup(round_->Passed(p.seat));
    player->set_rank(round_->Rank(p.seat));
  }
  // Those seated since the deal watch this hand and play the next.
  for (const RoundPlayer& p : table.Seated())
    if (!PlaysThisRound(table, p.seat)) Fill(state.add_pendingpositions(), p);
  state.set_onhandcards(TienLen::EncodeCards(round_->Hand(seat)));
  state.set_lastthrowncards(TienLen::EncodeCards(round_->Challenge()));
  if (auto turn = round_->Turn()) {
    state.mutable_countdown()->set_position(*turn);
    state.mutable_countdown()->set_seconds(static_cast<int>(turnLimit_.count() / 1000));
  }
  table.SendTo(seat, "0", Message(state));
  return true;
}

MoveVerdict TienLenReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  if (!round_ || round_->Ended()) return MoveVerdict::Refuse("Ván chưa bắt đầu");
  if (cmd == kPass) return Apply(table, round_->Pass(seat));
  auto text = params.GetText("c");
  std::optional<TienLen::CardList> cards = text ? TienLen::DecodeCards(*text) : std::nullopt;
  if (!cards) return MoveVerdict::Refuse("Bài đánh không hợp lệ");
  // Used up only by a play whose cards could be read; a pass or unreadable cards leave it set. The
  // round is not touched, so the turn stands as it was.
  if (refuseNextPlay) {
    refuseNextPlay = false;
    return MoveVerdict::Refuse("Bài không chặn được");
  }
  return Apply(table, round_->Play(seat, *cards));
}

void TienLenReferee::TurnTimedOut(ITable& table, int seat) {
  // The verdict is dropped, as no client request waits for an answer here.
  if (round_ && !round_->Ended()) Apply(table, round_->TimeOut(seat));
}

void TienLenReferee::BotTurn(ITable& table, int seat) {
  if (round_ && !round_->Ended()) Apply(table, round_->BotMove(seat));
}

MoveVerdict TienLenReferee::Apply(ITable& table, const TienLen::TienLenRound::Outcome& outcome) {
  if (!outcome.accepted) return MoveVerdict::Refuse(outcome.reason);
  if (outcome.play) table.SendToAll("0t", Message(*outcome.play));
  if (outcome.pass) table.SendToAll("0g", Message(*outcome.pass));
  if (outcome.ended) {
    lastResult_ = ResultOf(*round_, table.Players(), table.Stake(), table.FeePercent());
    table.EndRound(*lastResult_);
  } else {
    table.StartTurn(*round_->Turn(), turnLimit_);
    // Offered only after a play, and once the next turn is running, so a cut can come in during
    // another seat's turn.
    if (outcome.play) OfferCutToBots(table);
  }
  return MoveVerdict::Accept();
}

void TienLenReferee::OfferCutToBots(ITable& table) {
  const std::optional<int> cutter = round_->SeatThatMayCut();
  if (!cutter) return;
  const std::vector<RoundPlayer>& players = table.Players();
  auto player = std::find_if(players.begin(), players.end(), [&](const RoundPlayer& p) { return p.seat == *cutter; });
  // Only bots are served here; a player sends a cut as a normal play through Move.
  if (player == players.end() || !player->bot) return;
  const TienLen::TienLenRound* round = round_.get();
  const TienLen::CardList challenge = round_->Challenge();
  const int seat = *cutter;
  // Other moves may come during the delay, so the round's address and the challenge are copied now
  // and compared when it fires. The address serves only for that comparison and is not followed.
  table.Schedule(table.BotThink() / 2, [this, round, challenge, seat](ITable& t) {
    // Only if nothing happened since: the same round, the same cards to cut.
    if (round_.get() != round || round_->Ended() || round_->Challenge() != challenge) return;
    const TienLen::CardList cut = round_->CutOf(seat);
    // A seat that has not passed can still act on its own turn. The cut goes through Apply, so it
    // may itself be offered to a bot for cutting.
    if (!cut.empty() && round_->Passed(seat)) Apply(t, round_->Play(seat, cut));
  });
}

RoundResult TienLenReferee::ResultOf(const TienLen::TienLenRound& round, const std::vector<RoundPlayer>& players,
                                     std::int64_t stake, std::int32_t feePercent) {
  const std::vector<int> order = round.Ranks();
  // The first rank is the winner; with no ranks the first player is, so players must not be empty.
  return WinnerTakesStakes(players, order.empty() ? players.front().seat : order.front(), stake, feePercent);
}

}  // namespace Orvane::TestServer
