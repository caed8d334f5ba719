/*
 * Runs a round of Sam in phases: StartRound deals and opens the announcement, then play goes on
 * until Finish settles the gold. An announcement, a decline from every seat or the timer starts
 * play and picks the leader. Play and Pass then move turn_ round the table against challenge_, the
 * cards to beat, and ActFor calls them for timeouts and bots. The per-player vectors are ordered
 * like seats_, not by seat number, so a seat goes through Index before it is used on them.
 */
#include "testserver/sam/SamReferee.h"

#include <algorithm>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::sam;
using Core::Model::Card;
using Core::Model::CardList;
using Sam::Utils::SamCardComparator;
using Sam::Utils::SamCardsOutComparator;
using Sam::Utils::SamCardsOutSet;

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

void SortTL(CardList& cards) { std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR); }

// The lowest card in Sam order (suits break ties in Tien Len order).
const Card* Lowest(const CardList& hand) {
  // The result of min_element is dereferenced, so the hand must not be empty. Sam order decides
  // first, and the second comparator is asked when it returns 0.
  return *std::min_element(hand.begin(), hand.end(), [](const Card* a, const Card* b) {
    const int d = SamCardComparator().Compare(a, b);
    return d != 0 ? d < 0 : Orvane::Utils::ClientTLUtil::CARD_COMPARATOR(a, b);
  });
}

// The cards must form a combination even when leading. With an empty challenge that is enough;
// otherwise they must compare strictly higher, so an equal combination does not beat.
bool Beats(const CardList& cards, const CardList& challenge) {
  auto mine = SamCardsOutSet::getSamCardsOut(cards);
  if (!mine) return false;
  if (challenge.empty()) return true;
  auto theirs = SamCardsOutSet::getSamCardsOut(challenge);
  return theirs && SamCardsOutComparator().Compare(*mine, *theirs) > 0;
}

}  // namespace

// Gives -1 for someone who is not in this round. A caller that casts the result to an index has to
// rule that out first.
int SamReferee::Index(int seat) const {
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  return it == seats_.end() ? -1 : static_cast<int>(it - seats_.begin());
}

// --- the deal and the announcement phase --------------------------------------------------

void SamReferee::StartRound(ITable& table) {
  // A copy of the players at the deal: whoever sits down later is not part of this round, and
  // Finish caps payments by the gold recorded here.
  players_ = table.Players();
  seats_.clear();
  for (const RoundPlayer& p : players_) seats_.push_back(p.seat);
  std::vector<int> deck = ShuffledDeck(table.Seed());
  // A preset deck serves one round, and just when it has enough cards for every seat. It is
  // dropped either way, so one that is too short does not wait for a later round.
  if (nextDeck && nextDeck->size() >= seats_.size() * kHandCards) deck = std::move(*nextDeck);
  nextDeck.reset();
  hands_.assign(seats_.size(), {});
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    // Each seat gets a consecutive block of the deck: index 2 starts at 2 * kHandCards.
    for (int k = 0; k < kHandCards; ++k)
      hands_[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * kHandCards + static_cast<std::size_t>(k)])]);
    SortTL(hands_[i]);
  }
  passed_.assign(seats_.size(), false);
  declined_.assign(seats_.size(), false);
  ranks_.assign(seats_.size(), -1);
  challenge_.clear();
  challengeSeat_ = -1;
  samSeat_ = -1;
  lastResult_.reset();
  lastJackpot_.reset();
  phase_ = Phase::Announcing;
  // The timers below keep this number. A timer left from an earlier round finds round_ changed and
  // does nothing.
  const int round = ++round_;

  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : players_) Fill(restart.add_positions(), p);
  table.SendToAll("2h", Message(restart));
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    pb::PB_Sam_DealCards deal;
    deal.set_cards(Encode(hands_[i]));
    table.SendTo(seats_[i], "2a", Message(deal));
  }
  // Both timers check the phase as well, because an announcement or the last decline may have
  // ended it before they fire.
  table.Schedule(table.BotThink(), [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Announcing) BotsAnnounceOrDecline(t);
  });
  table.Schedule(announceLimit_, [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Announcing) EndAnnouncement(t);
  });
}

void SamReferee::BotsAnnounceOrDecline(ITable& table) {
  // The phase is checked on each pass because Announce, or the Decline that completes the set,
  // starts play in the middle of the loop.
  for (std::size_t i = 0; i < players_.size() && phase_ == Phase::Announcing; ++i) {
    if (!players_[i].bot || declined_[i]) continue;
    // A bot announces when its whole hand is one combination, which ActFor then lays down in a
    // single play as the leader.
    if (SamCardsOutSet::getSamCardsOut(hands_[i])) {
      Announce(table, players_[i].seat);
    } else {
      Decline(table, players_[i].seat);
    }
  }
}

// The announcer leads at once, so the lowest card has no say in who starts.
void SamReferee::Announce(ITable& table, int seat) {
  samSeat_ = seat;
  phase_ = Phase::Playing;
  turn_ = seat;
  pb::PB_Sam_Announce announce;
  announce.set_announceposition(seat);
  table.SendToAll("2b", Message(announce));
  StartTurn(table);
}

void SamReferee::Decline(ITable& table, int seat) {
  declined_[static_cast<std::size_t>(Index(seat))] = true;
  pb::PB_Sam_Cancel cancel;
  cancel.set_cancelposition(seat);
  table.SendToAll("2i", Message(cancel));
  // The last decline ends the phase early instead of waiting for the timer.
  if (std::all_of(declined_.begin(), declined_.end(), [](bool d) { return d; })) EndAnnouncement(table);
}

void SamReferee::EndAnnouncement(ITable& table) {
  // Nobody announced: the holder of the lowest card leads.
  std::size_t lead = 0;
  // Putting two seats' lowest cards through Lowest again compares them in the same order as within
  // a hand; the lead moves to i when its card is the lower one.
  for (std::size_t i = 1; i < hands_.size(); ++i)
    if (Lowest({Lowest(hands_[i]), Lowest(hands_[lead])}) == Lowest(hands_[i])) lead = i;
  turn_ = seats_[lead];
  phase_ = Phase::Playing;
  pb::PB_Sam_FirstPlayer first;
  first.set_firstposition(turn_);
  table.SendToAll("2c", Message(first));
  StartTurn(table);
}

void SamReferee::StartTurn(ITable& table) { table.StartTurn(turn_, turnLimit_); }

// --- moves ------------------------------------------------------------------------------------------

MoveVerdict SamReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  const int index = Index(seat);
  if (index < 0) return MoveVerdict::Refuse("Bạn không chơi ván này");
  // Announcing is open to all players at once, so the phase is checked here but not the turn. A
  // seat that has declined cannot change its mind.
  if (cmd == kAnnounce || cmd == kDecline) {
    if (phase_ != Phase::Announcing) return MoveVerdict::Refuse("Đã hết thời gian báo sâm");
    if (declined_[static_cast<std::size_t>(index)]) return MoveVerdict::Refuse("Bạn đã bỏ báo sâm");
    if (cmd == kAnnounce) {
      Announce(table, seat);
    } else {
      Decline(table, seat);
    }
    return MoveVerdict::Accept();
  }
  if (phase_ != Phase::Playing) return MoveVerdict::Refuse("Chưa đến lượt đánh");
  if (seat != turn_) return MoveVerdict::Refuse("Chưa đến lượt của bạn");
  // A pass needs no cards, so it is settled before the text is read.
  if (cmd == kPass) return Pass(table, seat);
  auto text = params.GetText("c");
  std::optional<CardList> cards = text ? Orvane::Utils::CharCardEncryptor::tryDecode(*text) : std::nullopt;
  if (!cards || cards->empty()) return MoveVerdict::Refuse("Bài đánh không hợp lệ");
  // Works once: the next readable play is refused whatever it holds, and the flag is cleared. A
  // pass or an unreadable play leaves it set.
  if (refuseNextPlay) {
    refuseNextPlay = false;
    return MoveVerdict::Refuse("Bài đánh không chặn được");
  }
  return Play(table, seat, *cards);
}

MoveVerdict SamReferee::Play(ITable& table, int seat, const CardList& cards) {
  CardList& hand = hands_[static_cast<std::size_t>(Index(seat))];
  CardList sorted = cards;
  SortTL(sorted);
  // Sorting puts equal pointers side by side, so a card named twice shows up here. The ownership
  // check below would let it through, and the second erase would then find no card to remove.
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return MoveVerdict::Refuse("Bài đánh không hợp lệ");
  for (const Card* c : sorted)
    if (std::find(hand.begin(), hand.end(), c) == hand.end()) return MoveVerdict::Refuse("Bạn không có quân bài này");
  if (!Beats(sorted, challenge_)) return MoveVerdict::Refuse("Bài đánh không chặn được");

  // Nothing changes before this point, so a refused play leaves the hand and the challenge as they
  // were.
  for (const Card* c : sorted) hand.erase(std::find(hand.begin(), hand.end(), c));
  challenge_ = sorted;
  challengeSeat_ = seat;
  pb::PB_Sam_ThrowCards play;
  play.set_throwposition(seat);
  play.set_throwcards(Encode(sorted));
  play.set_onecard(hand.size() == 1);
  // A Sam is stopped the moment someone else beats the announcer.
  const bool samStopped = samSeat_ >= 0 && seat != samSeat_;
  if (hand.empty() || samStopped) {
    // Finish fills the last part of the message and sets lastResult_, which EndRound reads below.
    // With a stopped Sam the payment follows samSeat_, not the seat passed in.
    Finish(table, hand.empty() ? seat : samSeat_, samStopped, play.mutable_finish());
    // The jackpot bursts before the result, so the table can show it on the winning hand.
    if (seat == samSeat_ && !samStopped && table.Stake() >= kJackpotTableStakes) {
      // The cast makes the product 64-bit. This is reached when the announcer empties the hand at
      // a table with high enough stakes; a burst that pays nothing is not recorded.
      const std::int64_t won = table.BurstJar(seat, static_cast<std::int64_t>(kJackpotStakes) * table.Stake());
      if (won > 0) lastJackpot_ = JackpotWin{seat, won};
    }
    table.SendToAll("2f", Message(play));
    table.EndRound(*lastResult_);
    return MoveVerdict::Accept();
  }
  // The next player still in the round; none left means the round closes on the player's pass turn.
  const int n = static_cast<int>(seats_.size());
  int next = Index(seat);
  for (int k = 1; k <= n; ++k) {
    // The remainder wraps round the table: with four seats, index 3 looks at 0, 1 and 2 before
    // coming back to itself.
    const int i = (Index(seat) + k) % n;
    if (i == Index(seat) || Playing(i)) {
      next = i;
      break;
    }
  }
  turn_ = seats_[static_cast<std::size_t>(next)];
  play.set_nextposition(turn_);
  table.SendToAll("2f", Message(play));
  StartTurn(table);
  return MoveVerdict::Accept();
}

MoveVerdict SamReferee::Pass(ITable& table, int seat) {
  // Whoever leads has nothing to pass on and must play.
  if (challenge_.empty() || challengeSeat_ == seat) return MoveVerdict::Refuse("Bạn không được bỏ lượt");
  const int n = static_cast<int>(seats_.size());
  const int index = Index(seat);
  passed_[static_cast<std::size_t>(index)] = true;
  pb::PB_Sam_GiveUp pass;
  pass.set_giveupposition(seat);
  // Starts from the owner of the cards on the table and moves to the first seat after the passing
  // one that is still in. With four seats, if index 1 played and 2 and 3 have passed, a pass by 0
  // leads back to 1.
  int next = Index(challengeSeat_);
  for (int k = 1; k < n; ++k) {
    const int i = (index + k) % n;
    if (Playing(i)) {
      next = i;
      break;
    }
  }
  if (seats_[static_cast<std::size_t>(next)] == challengeSeat_) {
    // Everyone else passed: the last player leads a new round.
    pass.set_newround(true);
    // Passes last until the lead comes back. Clearing them lets everyone in again, and the empty
    // challenge_ lets the leader open with any combination.
    passed_.assign(seats_.size(), false);
    challenge_.clear();
  }
  turn_ = seats_[static_cast<std::size_t>(next)];
  pass.set_nextposition(turn_);
  table.SendToAll("2e", Message(pass));
  StartTurn(table);
  return MoveVerdict::Accept();
}

void SamReferee::ActFor(ITable& table, int seat, bool suggest) {
  const CardList& hand = Hand(seat);
  // With no challenge Pass would be refused, so the leader has to play something: the lowest card,
  // unless the announcer can go out at once.
  if (challenge_.empty()) {
    // An announcer whose hand is one combination lays it all down: nothing wins the Sam as surely.
    const bool whole = seat == samSeat_ && SamCardsOutSet::getSamCardsOut(hand).has_value();
    Play(table, seat, whole ? CardList(hand) : CardList{Lowest(hand)});
    return;
  }
  if (suggest) {
    CardList best = Sam::Utils::SamSuggestion::best(hand, challenge_, {});
    // Nobody stops a Sam by accident: a bot plays against the announcer as it would anyway.
    if (!best.empty() && Play(table, seat, best).accepted) return;
  }
  // Reached on a timeout, or when a bot has no suggestion or its suggestion is refused.
  Pass(table, seat);
}

// A timeout does not look for cards that beat the challenge: it passes, or makes the leader's
// default play. The check skips a call that comes after the turn has moved on.
void SamReferee::TurnTimedOut(ITable& table, int seat) {
  if (phase_ == Phase::Playing && seat == turn_) ActFor(table, seat, false);
}

void SamReferee::BotTurn(ITable& table, int seat) {
  if (phase_ == Phase::Playing && seat == turn_) ActFor(table, seat, true);
}

// --- the end -------------------------------------------------------------------------------------------

void SamReferee::Finish(ITable& table, int winnerSeat, bool samStopped, pb::PB_Sam_Finish* out) {
  phase_ = Phase::Ended;
  const std::int64_t stake = table.Stake();
  RoundResult result;
  std::int64_t pot = 0;
  // Takes no more than the player holds, with gold below zero counted as zero: someone who owes
  // 500 and has 300 pays 300. The return value is what was really paid, so the pot cannot outgrow
  // the payments.
  auto pay = [&](std::size_t i, std::int64_t amount) {
    const std::int64_t paid = std::clamp<std::int64_t>(amount, 0, std::max<std::int64_t>(players_[i].gold, 0));
    if (paid > 0) result.changes.push_back({players_[i].seat, -paid});
    return paid;
  };
  std::size_t receiver = static_cast<std::size_t>(Index(winnerSeat));
  if (samSeat_ >= 0 && samStopped) {
    // The failed announcer pays every other player the Sam stakes.
    const std::size_t sam = static_cast<std::size_t>(Index(samSeat_));
    // The announcer's gold is split evenly when it cannot cover everyone: owing 2000 to each of
    // three players with 4500 in hand, each gets 1500. The division needs at least two seats.
    const std::int64_t each = std::min<std::int64_t>(kSamStakes * stake, players_[sam].gold / static_cast<std::int64_t>(seats_.size() - 1));
    const std::int64_t paid = pay(sam, each * static_cast<std::int64_t>(seats_.size() - 1));
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      // Ranks are set before the skip below, so they are complete even when the announcer had
      // nothing to pay.
      ranks_[i] = i == sam ? kSamFailed : kStoppedSam;
      if (i == sam || paid == 0) continue;
      // The fee comes off each share, rounded down: 5 percent of 1500 is 75, so the player
      // receives 1425. Over three players the fee is 225, and 3 * 1425 + 225 matches the 4500
      // paid.
      const std::int64_t fee = each * std::clamp(table.FeePercent(), 0, 100) / 100;
      result.changes.push_back({seats_[i], each - fee});
      result.fee += fee;
    }
  } else {
    for (std::size_t i = 0; i < seats_.size(); ++i) {
      if (i == receiver) continue;
      // A won Sam costs each loser the same fixed amount. Otherwise the loss grows with the cards
      // still in hand: at stake 100, six cards cost 600.
      const std::int64_t owed = samSeat_ >= 0 ? kSamStakes * stake : stake * static_cast<std::int64_t>(hands_[i].size());
      pot += pay(i, owed);
      ranks_[i] = samSeat_ >= 0 ? kLostToSam : kLose;
    }
    ranks_[receiver] = samSeat_ >= 0 ? kSamWon : kWin;
    // Here the fee is taken once from the whole pot, so the losers' payments equal the winner's
    // gain plus the fee.
    result.fee = pot * std::clamp(table.FeePercent(), 0, 100) / 100;
    if (pot > 0) result.changes.push_back({winnerSeat, pot - result.fee});
  }
  // However the round ended, all remaining hands are shown with their ranks; the hand of a player
  // who went out is empty.
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    auto* hand = out->add_hands();
    hand->set_position(seats_[i]);
    hand->set_rank(ranks_[i]);
    hand->set_cards(Encode(hands_[i]));
  }
  lastResult_ = std::move(result);
}

// Returns false when no round is running. During one, the caller gets its own hand, and the
// others' hands appear as counts.
bool SamReferee::SendTableState(ITable& table, int seat) {
  if (phase_ != Phase::Announcing && phase_ != Phase::Playing) return false;
  pb::PB_Sam_RoomState state;
  state.set_state(3);
  state.mutable_roomdata()->set_roomstakes(table.Stake());
  for (std::size_t i = 0; i < players_.size(); ++i) {
    Fill(state.add_positions(), players_[i]);
    auto* player = state.add_players();
    Fill(player->mutable_position(), players_[i]);
    player->set_cardnum(static_cast<int>(hands_[i].size()));
    player->set_giveup(passed_[i]);
    player->set_onecard(hands_[i].size() == 1);
  }
  // Those seated since the deal watch this hand and play the next.
  for (const RoundPlayer& p : table.Seated())
    if (Index(p.seat) < 0) Fill(state.add_pendingpositions(), p);
  // A watcher has no index in this round and so gets no hand.
  if (int index = Index(seat); index >= 0) state.set_onhandcards(Encode(hands_[static_cast<std::size_t>(index)]));
  state.set_lastthrowncards(Encode(challenge_));
  state.set_samuser(samSeat_);
  // Announcing has no player on turn, so it sends its own countdown without a position.
  if (phase_ == Phase::Announcing) {
    state.set_announcesamcountdownseconds(static_cast<int>(announceLimit_.count() / 1000));
  } else {
    state.mutable_countdown()->set_position(turn_);
    state.mutable_countdown()->set_seconds(static_cast<int>(turnLimit_.count() / 1000));
  }
  table.SendTo(seat, "20", Message(state));
  return true;
}

}  // namespace Orvane::TestServer
