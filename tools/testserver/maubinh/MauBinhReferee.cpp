// The Mau Binh referee.
//
//   helpers ........... messages, seats, encoding
//   scoring ........... Score, InstantChi, BotArrangement, ShowSeconds
//   the round ......... deal, arranging clock, bots, time-out
//   moves ............. "6a", "6b"
//   settlement ........ result, end, gold
//   table state ....... "60" for a player who (re)joins
#include "testserver/maubinh/MauBinhReferee.h"

#include <algorithm>
#include <numeric>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/common.pb.h"
#include "games/maubinh/rules/MBComparators.h"
#include "games/maubinh/rules/MBToiTrangResolver.h"
#include "games/maubinh/rules/MBTypeResolver.h"
#include "games/maubinh/rules/MBUtil.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::maubinh;
using Core::Model::Card;
using Core::Model::CardList;
using MB::Utils::MBToiTrangType;
using MB::Utils::MBTypeInfo;
using MB::Utils::MBTypeInfoComparator;
using MB::Utils::MBTypeResolver;

// Mau Binh's own payloads sit under the empty key; the shared seat messages under "m".
KvObject Under(const std::string& key, const google::protobuf::Message& message) {
  // SerializeToString writes raw protobuf bytes into a std::string used only as a buffer; they go
  // out as a byte array, not as text, so zero bytes inside the message survive.
  std::string bytes;
  message.SerializeToString(&bytes);
  KvObject params;
  params.PutByteArray(key, Realtime::KvBytes(bytes.begin(), bytes.end()));
  return params;
}

// The seat travels as a single unsigned byte, so only seat numbers from 0 to 255 come through
// unchanged.
KvObject SeatByte(int seat) {
  KvObject params;
  params.PutByte("", static_cast<std::uint8_t>(seat));
  return params;
}

// RoundPlayer supplies one name here, so it fills both the user name and the full name. The gold
// is whatever the given snapshot holds, not a live balance.
void Fill(ingame::PBPlayerPosition* out, const RoundPlayer& player) {
  out->set_position(player.seat);
  out->set_userid(player.userId);
  out->set_username(player.userName);
  out->set_fullname(player.userName);
  out->set_gold(player.gold);
}

// One cardChar result per card, appended in list order. The order must be kept, because a hand's
// rows are told apart only by position.
std::string Encode(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Orvane::Utils::CharCardEncryptor::cardChar(c);
  return text;
}

// Takes both lists by value so that sorting leaves the callers' order alone. The elements are Card
// pointers, so this compares identities: the sort order means nothing in itself, but equal sets
// end up equal. A card sent twice in place of another makes the lists differ.
bool SameCards(CardList a, CardList b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

int Aces(const CardList& hand) {
  return static_cast<int>(std::count_if(hand.begin(), hand.end(), [](const Card* c) { return c->rank == Core::Model::Rank::ACE; }));
}

void AddLine1(google::protobuf::RepeatedPtrField<pb::PB_MauBinh_1User>* lines, int seat, std::int64_t chi) {
  auto* line = lines->Add();
  line->set_position(seat);
  line->set_chicount(static_cast<std::int32_t>(chi));
}

void AddLine2(google::protobuf::RepeatedPtrField<pb::PB_MauBinh_2User>* lines, int winner, int loser, int chi) {
  auto* line = lines->Add();
  line->set_winnerposition(winner);
  line->set_loserposition(loser);
  line->set_chicount(chi);
}

// The strongest row of `size` cards among `cards` (first found of equals), and the rest.
std::pair<CardList, CardList> BestRow(const CardList& cards, std::size_t size) {
  // Tries every choice of `size` cards, so the cost grows with the binomial coefficient: 13 cards
  // give 1287 rows of five, 8 cards give 56. `size` must not exceed the number of cards, or the
  // fill below would run past the mask.
  const std::size_t n = cards.size();
  std::vector<bool> pick(n, false);
  // With the picked flags all in front, the mask is the last permutation in lexicographic order.
  // prev_permutation therefore visits each combination once and returns false after the final one.
  std::fill(pick.begin(), pick.begin() + static_cast<std::ptrdiff_t>(size), true);
  MBTypeResolver resolver;
  CardList best;
  MBTypeInfo bestInfo;
  do {
    CardList row;
    for (std::size_t i = 0; i < n; ++i)
      if (pick[i]) row.push_back(cards[i]);
    MBTypeInfo info = resolver.resolveType(row);
    // The empty check lets the first row in before bestInfo means anything. The strict comparison
    // keeps the earlier of two equal rows, which makes the result depend only on the order of the
    // input.
    if (best.empty() || MBTypeInfoComparator::Compare(info, bestInfo) > 0) {
      best = row;
      bestInfo = info;
    }
  } while (std::prev_permutation(pick.begin(), pick.end()));
  // What is left over keeps its input order, so a second search over it is just as repeatable.
  CardList rest;
  for (const Card* c : cards)
    if (std::find(best.begin(), best.end(), c) == best.end()) rest.push_back(c);
  return {best, rest};
}

}  // namespace

// --- helpers ------------------------------------------------------------------------------------

std::size_t MauBinhReferee::Index(int seat) const {
  // An unknown seat yields seats_.size(), one past the last valid index. Playing tests for exactly
  // that value, and the header's accessors turn it into an out_of_range exception through at().
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  return it == seats_.end() ? seats_.size() : static_cast<std::size_t>(it - seats_.begin());
}

bool MauBinhReferee::Playing(int seat) const { return Index(seat) < seats_.size(); }

// --- scoring ------------------------------------------------------------------------------------

int MauBinhReferee::InstantChi(int type) {
  // The chi is what each single opponent pays, not a total. Any type not named here falls to the
  // default of 6, so a new type would score 6 unless it gets its own case.
  switch (static_cast<MBToiTrangType>(type)) {
    case MBToiTrangType::RONG_CUON: return 24;
    case MBToiTrangType::SANH_RONG: return 12;
    case MBToiTrangType::UNCATEGORY: return 0;
    default: return 6;
  }
}

// Compares every pair of seats once. A pair is settled by instant wins, by fouls or row by row, in
// that order of precedence, and each transfer adds to one side what it takes from the other, which
// keeps the sum at zero. `seats` and `hands` must run in parallel.
MauBinhScore MauBinhReferee::Score(const std::vector<int>& seats, const std::vector<CardList>& hands) {
  const std::size_t n = seats.size();
  MauBinhScore score;
  score.chi.assign(n, 0);
  std::vector<int> instant(n, static_cast<int>(MBToiTrangType::UNCATEGORY));
  std::vector<bool> fouled(n, false);
  std::vector<std::array<MBTypeInfo, 3>> rows(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto* player = score.message.add_players();
    player->set_position(seats[i]);
    player->set_onhandcards(Encode(hands[i]));
    if (auto type = MB::Utils::MBToiTrangResolver::ResolveToiTrangType(hands[i])) instant[i] = static_cast<int>(*type);
    if (auto r = MB::Utils::MBUtil::ResolveRows(hands[i])) rows[i] = *r;
    // An instant win takes precedence, so such a hand is not marked fouled whatever its row order.
    // A hand that the rules library cannot judge counts as fouled.
    fouled[i] = instant[i] == static_cast<int>(MBToiTrangType::UNCATEGORY) &&
                MB::Utils::MBUtil::IsBinhLung(hands[i]).value_or(true);
  }
  const auto none = static_cast<int>(MBToiTrangType::UNCATEGORY);
  // These sums stay apart from score.chi until the end because the result message reports each
  // kind on its own line per seat. Row and sweep chi are reported per pair and go straight into
  // score.chi.
  std::vector<std::int64_t> instantNet(n, 0), fouledNet(n, 0), aceNet(n, 0);
  std::vector<bool> inInstant(n, false), inFouled(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      // One instant win in the pair is enough to skip aces, fouls and rows between these two. Both
      // are flagged before the draw check, so seats that draw still get a line, with 0 from this
      // pair.
      if (instant[i] != none || instant[j] != none) {
        inInstant[i] = inInstant[j] = true;
        // The lower type is the stronger instant win; the same type draws.
        if (instant[i] == instant[j]) continue;
        const bool iWins = instant[j] == none || (instant[i] != none && instant[i] < instant[j]);
        const std::size_t w = iWins ? i : j, l = iWins ? j : i;
        // The winner's type alone sets the price: SANH_RONG against an ordinary hand moves 12 chi,
        // and against a weaker instant win it moves 12 as well.
        instantNet[w] += InstantChi(instant[w]);
        instantNet[l] -= InstantChi(instant[w]);
        continue;
      }
      // Aces count by difference: three against one gives +2 and -2. This comes before the foul
      // check, so ace chi also move when one or both hands are fouled.
      aceNet[i] += Aces(hands[i]) - Aces(hands[j]);
      aceNet[j] += Aces(hands[j]) - Aces(hands[i]);
      if (fouled[i] || fouled[j]) {
        inFouled[i] = inFouled[j] = true;
        // Two fouled hands pay each other nothing for the foul, though both stay flagged for a
        // line in the message.
        if (fouled[i] && fouled[j]) continue;
        const std::size_t w = fouled[j] ? i : j, l = fouled[j] ? j : i;
        fouledNet[w] += kFouledChi;
        fouledNet[l] -= kFouledChi;
        continue;
      }
      // wins[0] counts the rows taken by seat i, wins[1] those taken by seat j.
      int wins[2] = {0, 0};
      google::protobuf::RepeatedPtrField<pb::PB_MauBinh_2User>* rowLines[3] = {
          score.message.mutable_chi1(), score.message.mutable_chi2(), score.message.mutable_chi3()};
      for (std::size_t r = 0; r < 3; ++r) {
        const int cmp = MBTypeInfoComparator::Compare(rows[i][r], rows[j][r]);
        // A tied row pays nobody and also rules out a sweep, since neither side can then reach
        // three wins.
        if (cmp == 0) continue;
        const std::size_t w = cmp > 0 ? i : j, l = cmp > 0 ? j : i;
        AddLine2(rowLines[r], seats[w], seats[l], 1);
        score.chi[w] += 1;
        score.chi[l] -= 1;
        ++wins[cmp > 0 ? 0 : 1];
      }
      // The bonus comes on top of the rows: three rows at 1 chi plus kSweepChi of 3 make 6 chi
      // from that opponent.
      if (wins[0] == 3 || wins[1] == 3) {
        const std::size_t w = wins[0] == 3 ? i : j, l = wins[0] == 3 ? j : i;
        AddLine2(score.message.mutable_sapho(), seats[w], seats[l], kSweepChi);
        score.chi[w] += kSweepChi;
        score.chi[l] -= kSweepChi;
      }
    }
  }
  // Instant and foul lines appear for each seat involved, even with a net of 0, while an ace line
  // appears only when its net is not 0. ShowSeconds counts the lists that are not empty, so these
  // conditions also affect how long the show lasts.
  for (std::size_t i = 0; i < n; ++i) {
    if (inInstant[i]) AddLine1(score.message.mutable_maubinh(), seats[i], instantNet[i]);
    if (inFouled[i]) AddLine1(score.message.mutable_binhlung(), seats[i], fouledNet[i]);
    if (aceNet[i] != 0) AddLine1(score.message.mutable_chiat(), seats[i], aceNet[i]);
    score.chi[i] += instantNet[i] + fouledNet[i] + aceNet[i];
  }
  return score;
}

MauBinhReferee::CardList MauBinhReferee::BotArrangement(const CardList& hand) {
  // A hand of another size goes back unchanged, because the two searches below need ten cards at
  // least.
  if (hand.size() != static_cast<std::size_t>(kHandCards)) return hand;
  // The choice is greedy: the best five of 13, then the best five of the remaining 8, which leaves
  // three for the front. The middle row comes from cards the back row search also had, so it
  // cannot beat the back row.
  auto [back, rest] = BestRow(hand, 5);
  auto [middle, front] = BestRow(rest, 5);
  CardList out = back;
  out.insert(out.end(), middle.begin(), middle.end());
  out.insert(out.end(), front.begin(), front.end());
  return out;
}

int MauBinhReferee::ShowSeconds(const PB_MauBinh_Result& r) {
  // Each list with at least one line counts as one phase, however many lines it holds. A result
  // with all three rows and aces has four phases: 1 + 4 * 4 = 17 seconds.
  const bool phases[] = {r.maubinh_size() > 0, r.binhlung_size() > 0, r.chi1_size() > 0, r.chi2_size() > 0,
                         r.chi3_size() > 0,   r.sapho_size() > 0,    r.has_saplang(),    r.chiat_size() > 0};
  return kShowFirstWait + kShowPhase * static_cast<int>(std::count(std::begin(phases), std::end(phases), true));
}

// --- the round ------------------------------------------------------------------------------------

void MauBinhReferee::StartRound(ITable& table) {
  // This snapshot lasts for the whole round. players_, seats_, dealt_, arranged_ and done_ share
  // one index per player, so they must be rebuilt together.
  players_ = table.Players();
  seats_.clear();
  for (const RoundPlayer& p : players_) seats_.push_back(p.seat);
  std::vector<int> deck = ShuffledDeck(table.Seed());
  // A preset deck is used only if it has the same length as the shuffled one. It is cleared either
  // way, so it affects one deal at most.
  if (nextDeck && nextDeck->size() == deck.size()) deck = *nextDeck;
  nextDeck.reset();
  dealt_.assign(seats_.size(), {});
  // Player i takes thirteen consecutive deck entries from i * 13, so the second player gets
  // entries 13 to 25. The deck must hold thirteen entries for each seat.
  for (std::size_t i = 0; i < seats_.size(); ++i)
    for (std::size_t k = 0; k < static_cast<std::size_t>(kHandCards); ++k)
      dealt_[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * kHandCards + k])]);
  // An empty arrangement means that nothing was submitted yet; TimeOut and TableState both fall
  // back to the dealt hand on that sign.
  arranged_.assign(seats_.size(), {});
  done_.assign(seats_.size(), false);
  timedOut_.clear();
  score_.reset();
  lastResult_.reset();
  phase_ = Phase::Arranging;
  secondsLeft_ = static_cast<int>(playLimit_.count() / 1000);
  // The timers below capture this number by value. One left over from an earlier round then finds
  // a different round_ and does nothing.
  const int round = ++round_;

  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : players_) Fill(restart.add_positions(), p);
  KvObject seatsMessage;
  {
    std::string bytes;
    restart.SerializeToString(&bytes);
    seatsMessage.PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()));
  }
  table.SendToAll("6f", seatsMessage);
  // Each hand goes only to its own seat, unlike the seat list before it, which goes to everyone.
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    KvObject deal;
    deal.PutText("", Encode(dealt_[i]));
    table.SendTo(seats_[i], "6a", deal);
  }
  table.Schedule(table.BotThink(), [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Arranging) BotsArrange(t);
  });
  table.Schedule(playLimit_ + grace_, [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Arranging) TimeOut(t);
  });
  table.Schedule(std::chrono::seconds(1), [this, round](ITable& t) { Tick(t, round); });
}

// Reschedules itself every second and ends its own chain once the round changes or the arranging
// is over. The count stops at 0 because the phase lasts through the grace time: with a limit of 60
// s and 2 s of grace, ticks still come after zero. It only feeds the countdown in TableState; the
// deadline is a separate timer.
void MauBinhReferee::Tick(ITable& table, int round) {
  if (round != round_ || phase_ != Phase::Arranging) return;
  if (secondsLeft_ > 0) --secondsLeft_;
  table.Schedule(std::chrono::seconds(1), [this, round](ITable& t) { Tick(t, round); });
}

void MauBinhReferee::BotsArrange(ITable& table) {
  // The phase is tested on every pass because MarkDone can settle the round from inside this loop,
  // when a bot is the last one to finish.
  for (std::size_t i = 0; i < players_.size() && phase_ == Phase::Arranging; ++i) {
    if (!players_[i].bot || done_[i]) continue;
    arranged_[i] = BotArrangement(dealt_[i]);
    MarkDone(table, i);
  }
}

// The last seat to finish settles the round at once, without waiting for the timer. Callers must
// store the arrangement first, since Settle scores arranged_ right here.
void MauBinhReferee::MarkDone(ITable& table, std::size_t index) {
  done_[index] = true;
  table.SendToAll("6c", SeatByte(seats_[index]));
  if (std::all_of(done_.begin(), done_.end(), [](bool d) { return d; })) Settle(table);
}

void MauBinhReferee::TimeOut(ITable& table) {
  // As the client's clock does: the arrangement on the screen goes in. A hand
  // never touched is the deal itself (the client lays the deal out so that
  // its submit gives back the dealt order); a reopened one is the last sent.
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (done_[i]) continue;
    timedOut_.push_back(seats_[i]);
    if (arranged_[i].empty()) arranged_[i] = dealt_[i];
    // The flag is set directly instead of through MarkDone, which would settle on the last seat
    // and make the call after the loop a second settlement.
    done_[i] = true;
    table.SendToAll("6c", SeatByte(seats_[i]));
  }
  Settle(table);
}

// --- moves ------------------------------------------------------------------------------------------

MoveVerdict MauBinhReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  if (!Playing(seat)) return MoveVerdict::Refuse("Bạn không chơi ván này");
  const std::size_t index = Index(seat);
  // The client's clock submits once more when it runs out, even after the
  // player finished; once the arranging is over such a late word changes nothing.
  if (phase_ != Phase::Arranging) return MoveVerdict::Accept();
  // Reopening clears only the flag. The arrangement sent before stays in arranged_, and the round
  // cannot settle early until this seat submits again.
  if (cmd == kUndone) {
    done_[index] = false;
    table.SendToAll("6b", SeatByte(seat));
    return MoveVerdict::Accept();
  }
  auto text = params.GetText("");
  std::optional<CardList> cards = text ? Orvane::Utils::CharCardEncryptor::tryDecode(*text) : std::nullopt;
  // The cards must be exactly the dealt ones in any order; the order sent is kept as the rows. A
  // fouled order is accepted here and pays for it in Score.
  if (!cards || cards->size() != static_cast<std::size_t>(kHandCards) || !SameCards(*cards, dealt_[index]))
    return MoveVerdict::Refuse("Bài xếp không hợp lệ");
  arranged_[index] = *cards;
  MarkDone(table, index);
  return MoveVerdict::Accept();
}

// --- settlement ----------------------------------------------------------------------------------------

void MauBinhReferee::Settle(ITable& table) {
  // Leaving the arranging phase first turns the pending time-out, bot and tick timers into no-ops,
  // and later moves are accepted without effect.
  phase_ = Phase::Showing;
  score_ = Score(seats_, arranged_);
  table.SendToAll("6d", Under("", score_->message));

  // Every chi moves whole between the players: no fee, so the amounts the
  // result show floats are the gold receipts. A loser pays at most what he
  // holds; the winners then share what was paid in proportion.
  const std::int64_t stake = table.Stake();
  RoundResult result;
  std::int64_t paid = 0, won = 0;
  std::vector<std::int64_t> change(seats_.size(), 0);
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const std::int64_t amount = score_->chi[i] * stake;
    if (amount < 0) {
      // The payment is capped by the gold held at the start of the round, with a negative balance
      // counted as zero. change[i] is zero or negative, so subtracting it below raises `paid`.
      change[i] = -std::min(-amount, std::max<std::int64_t>(players_[i].gold, 0));
      paid -= change[i];
    } else {
      won += amount;
    }
  }
  std::int64_t given = 0;
  std::size_t largest = seats_.size();
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const std::int64_t amount = score_->chi[i] * stake;
    if (amount <= 0) continue;
    // When all losers pay in full, `paid` equals `won` and each winner gets the exact amount.
    // Otherwise, at stake 100 with chi +6, +2 and -8 and a loser holding 500, the winners get 600
    // * 500 / 800 = 375 and 200 * 500 / 800 = 125. `won` is above zero here, as this seat's own
    // amount is part of it.
    change[i] = won == paid ? amount : amount * paid / won;
    given += change[i];
    // The strict comparison leaves the earliest seat as `largest` when winnings are equal.
    if (largest == seats_.size() || amount > score_->chi[largest] * stake) largest = i;
  }
  // Integer division can leave a few units over. If the loser above held 501, the shares would
  // still be 375 and 125, and the odd one goes to the largest winner, so the changes sum to zero.
  if (largest < seats_.size()) change[largest] += paid - given;
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (change[i] != 0) result.changes.push_back({seats_[i], change[i]});
  lastResult_ = result;

  const int round = round_;
  // One second is added to the computed show time, so a show of 17 seconds ends the round after
  // 18.
  table.Schedule(std::chrono::seconds(ShowSeconds(score_->message) + 1), [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Showing) Finish(t);
  });
}

// The phase is reset before EndRound, so a state request from then on gets the between-rounds
// form. lastResult_ was filled by Settle and stays readable until the next deal.
void MauBinhReferee::Finish(ITable& table) {
  phase_ = Phase::None;
  table.SendToAll("6e", KvObject());
  table.EndRound(*lastResult_);
}

// --- table state ------------------------------------------------------------------------------------------

bool MauBinhReferee::SendTableState(ITable& table, int seat) {
  if (phase_ == Phase::None) {
    // Between rounds: the seats and the stake, which the client takes only
    // from a room state.
    pb::PB_MauBinh_RoomState state;
    state.set_state(1);
    state.mutable_roomdata()->set_roomstakes(table.Stake());
    for (const RoundPlayer& p : table.Seated()) Fill(state.add_positions(), p);
    table.SendTo(seat, "60", Under("", state));
    return true;
  }
  table.SendTo(seat, "60", Under("", TableState(table.Stake(), seat)));
  return true;
}

// Players come from the round's snapshot, so the gold shown is that from before the settlement,
// even while the result is on display.
MauBinhReferee::PB_MauBinh_RoomState MauBinhReferee::TableState(std::int32_t stake, int seat) const {
  pb::PB_MauBinh_RoomState state;
  state.set_state(phase_ == Phase::Arranging ? 3 : 4);
  state.mutable_roomdata()->set_roomstakes(stake);
  for (const RoundPlayer& p : players_) Fill(state.add_positions(), p);
  // A seat that is not in this round gets the players and the countdown or result, but no hand.
  if (Playing(seat)) {
    const std::size_t index = Index(seat);
    // The client lays these out to arrange again and reopens the hand ("6b").
    state.set_onhandcards(Encode(arranged_[index].empty() ? dealt_[index] : arranged_[index]));
  }
  if (phase_ == Phase::Arranging) {
    state.set_countdown(secondsLeft_);
  } else if (score_) {
    state.set_countdown(0);
    *state.mutable_result() = score_->message;
  }
  return state;
}

}  // namespace Orvane::TestServer
